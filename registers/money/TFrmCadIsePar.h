#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmCadIsePar;
}
class ListaAluno;
class PeriodoAluno;

// "CADASTRO DE ISENÇÃO DE PARCELA": the exemption of the lowest open instalment of a student's enrolment,
// with a justification; the server writes the instalment off. From the menu for any student; a modal opener
// binds it to one (AlunoFixo) and a period (PeriodoChamador).
class TFrmCadIsePar : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadIsePar(QWidget* parent = nullptr);
    ~TFrmCadIsePar() override;

    int AlunoFixo = 0;
    QString PeriodoChamador;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GRAVAR, CANCELAR, navigator (the grid), IMPRIMIR, NOVO, EXCLUIR.
    // GRAVAR, navigator (the grid), IMPRIMIR, NOVO, EXCLUIR; CANCELAR follows what it would undo.
    void HabilitaBotoes(int gravar, int navega, int imprimir, int novo, int excluir);
    void AtualizaCancelar();
    bool TemOQueCancelar() const;
    void CarregaTurmas();
    void CarregaParcelas();
    void Refiltra(bool forca = false);
    void MostraCorrente();
    void LimpaCampos();
    // With period, student, enrolment and instalment chosen, shows the exemption of that key, if any.
    void Pesquisa();
    void EdtCodAluExit();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void BtnImprimirClick();

    std::unique_ptr<Ui::TFrmCadIsePar> ui;
    PeriodoAluno* selecao_;
    ListaAluno* lista_;
    bool Navegando = false;
};
