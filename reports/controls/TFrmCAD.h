#pragma once

#include "core/data/Listas.h"
#include "platform/report/PageModel.h"
#include "reports/controls/DevedoresCAD.h"
#include "reports/controls/TFrmControle.h"

#include <optional>

class CampoData;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "CAD - CONTROLE DE ALUNOS DEVEDORES": the enrolments with instalments overdue up to a date (the whole branch,
// one class or one student) with the contact result of the collection, and the current one's overdue
// instalments; the list's report, the payment-request letter, the attendance sheet, the records, the lock
// preparation and the open debt up to the date.
class TFrmCAD : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCAD(QWidget* parent = nullptr);

    QRadioButton* RbtPorTurma;
    QRadioButton* RbtPorAluno;
    QRadioButton* RbtGeral;
    QLineEdit* EdtTurma;
    QPushButton* BtnTurma;
    QLineEdit* EdtCodAluno;
    QLineEdit* EdtNomAluno;
    QPushButton* BtnAluno;
    QLabel* LblData;
    CampoData* EdtData;
    QTableWidget* GrdAlunos;
    QTableWidget* GrdParcelas;
    QPushButton* BtnImprimir;
    QPushButton* BtnFCH;
    QPushButton* BtnFF;
    QPushButton* BtnFI;
    QPushButton* PanTrancar;
    QPushButton* PanCarta;
    QPushButton* PanCalcular;

    static const int kColunaResultado = 6;

    const QList<controles::LinhaCAD>& Linhas() const { return linhas_; }
    const QList<controles::ParcelaCAD>& Parcelas() const { return parcelas_; }
    // 0 by class, 1 by student, 2 general.
    int Modo() const { return modo_; }
    void EscolheTurma(const controles::ChaveMatricula& turma, const QString& texto);
    void EscolheAluno(int codAlu, const QString& nome);
    // A double-click on a cell: the contact result column records a contact.
    void CelulaClicada(int linha, int coluna);
    // The report of the list; none when a choice is missing (said) or the read failed.
    std::optional<report::PageModel> ModeloImpressao();
    void Imprimir();
    void ImprimirCarta();
    void Trancar();
    void CalculaValorDevido();
    void AbreFCH();
    void AbreFF();
    void AbreFI();

protected:
    void Recarrega() override;

private:
    void MudaModo(int modo);
    // The choices' states of the mode, without reading.
    void AplicaModo(int modo);
    void MudaLinha();
    void DataDigitada(const QString& texto);
    // Reads the list again and returns to the enrolment given (the first row when gone).
    void Carrega(const std::optional<controles::ChaveMatricula>& voltar = std::nullopt);
    void Mostra();
    void LinhaAtual(int linha);
    void HabilitaBotoes();
    const controles::LinhaCAD* atual() const;
    controles::FiltroCAD filtro() const;
    // The typed limit date: none when blank; nothing to read when typed but not a date.
    bool dataUtil(QDate& data) const;

    int modo_ = 2;
    std::optional<controles::ChaveMatricula> turma_;
    std::optional<int> aluno_;
    QList<controles::LinhaCAD> linhas_;
    QList<controles::ParcelaCAD> parcelas_;
    TListFF listaFF_;
};
