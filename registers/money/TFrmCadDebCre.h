#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmCadDebCre;
}
class ListaAluno;
class PeriodoAluno;

// "CADASTRO DE DÉBITO/CRÉDITO": amounts put to a student's debit or credit for an enrolled level of a period.
// Entries are only added, never changed; the server keeps the balance and exempts the instalments a credit
// covers. From the menu it serves any student; a modal opener binds it to one (AlunoFixo) and a period.
class TFrmCadDebCre : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadDebCre(QWidget* parent = nullptr);
    ~TFrmCadDebCre() override;

    // Set by a modal opener before showing.
    int AlunoFixo = 0;
    QString PeriodoChamador;

    QString Periodo() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GRAVAR, navigator (the grid), IMPRIMIR, NOVO; CANCELAR follows what it would undo.
    void HabilitaBotoes(int gravar, int navega, int imprimir, int novo);
    void AtualizaCancelar();
    bool TemOQueCancelar() const;
    void CarregaNiveis();
    // Applies the period and student filter; with force, even when it did not change.
    void Refiltra(bool forca = false);
    void MostraCorrente();
    void LimpaCampos();
    void EdtCodAluExit();
    // A student typed or chosen in the search: his levels and, unless a new entry is typed, his entries.
    void AlunoMudou();
    void EdtOutroPerExit();
    void EdtVlrDebCreExit();
    void CbxPeriodoChange();
    void BtnGravarClick();
    void BtnLimparClick();
    void BtnCancelarClick();
    void BtnImprimirClick();

    std::unique_ptr<Ui::TFrmCadDebCre> ui;
    PeriodoAluno* selecao_;
    ListaAluno* lista_;
    int alunoFiltro_ = 0;
    bool novo_ = false;
    bool Navegando = false;
};
