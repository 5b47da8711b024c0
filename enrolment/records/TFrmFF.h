#pragma once

#include "core/data/Listas.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QVariantList>
#include <optional>

class PainelOperacao;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TOpeRcbMens;
namespace db {
class DataSetModel;
class QueryDataSet;
}  // namespace db

// "FF - FICHA FINANCEIRA": the instalments of one student's enrolments of a period (or of one Lirvane level),
// with the amounts the period module computes. The user ticks the instalments to receive in the mark column,
// in order from the first open one of each enrolment, into the caller's selection list; in the cash desk's
// mode ("OCX") the student's instalments in the basket come into the list when the student is chosen, and
// "CONFIRMAR" hands the list back to the basket. Every load first repairs the student's stored period.
class TFrmFF : public QDialog {
    Q_OBJECT

public:
    // The caller keeps the list; removed operations that came from the basket go back to it when emptied.
    TFrmFF(QWidget* dono, TListFF& lista);
    ~TFrmFF() override;

    // "OCX" the cash-desk hub, "FM" the enrolment bar, empty otherwise.
    QString Modo;
    // Stored form; empty: the session's current period.
    QString PeriodoPreset;

    // Each argument 0 disables, 1 enables, 2 leaves unchanged; operations also need their right and a target.
    void HabilitaBotoes(int fcb, int cpb, int debCre, int multa, int isePar, int plaPgto, int fechar, int outraFF,
                        int imprimir, int confirmar);
    void CarregaFF();
    void PesquisaAluno();
    // Looks the typed code up; false (after saying so) when the student is not registered.
    bool AchaAluno();

    int UltimaParcelaMarcada();
    // The smallest open instalment of the current row's enrolment; 0 when none.
    int PrimeiraParcelaAberta();
    void TotalizaSelecao();
    // What the marked instalments come to: the shown student's only, or all.
    db::Money TotalMarcado(bool soDesteAluno) const;
    void TrazItensDoCaixa();
    void TransfereParaCaixa();

    // Ticks or unticks the grid row, as a click on its mark cell does.
    void MarcaLinha(int linha);

    QLineEdit* EdtCodAluno;
    QPushButton* BtnPesquisar;
    QLineEdit* EdtNomAluno;
    QPushButton* BtnDebCre;
    QPushButton* BtnOpePac;
    QPushButton* BtnAlunoTROU;
    QPushButton* BtnAlunoMT;
    QPushButton* BtnCarnet;
    PainelOperacao* PanFFAbe1;
    QComboBox* DkcPeriodo;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QComboBox* CbxPeriodo;
    QComboBox* DkcNiveis;
    QLineEdit* EdtDatMat;
    QTableView* wwDbgFF;
    QLineEdit* EdtTotPagar;
    QLineEdit* EdtTotPagarTodas;
    PainelOperacao* btnConfirma;
    QPushButton* BtnImprimir;
    PainelOperacao* PanFCB1;
    PainelOperacao* PanCPB1;
    PainelOperacao* PanDebCre1;
    PainelOperacao* PanMulta1;
    PainelOperacao* PanIsePar1;
    PainelOperacao* PanPlaPgto1;
    PainelOperacao* PanExcluir1;
    PainelOperacao* PanTaxaCobranca1;

    db::QueryDataSet* wwQryFF;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaTela();
    QWidget* MontaCabecalho();
    QWidget* MontaBarra();
    void FormShow();
    void FormClose();
    void EdtCodAlunoExit();
    void DepoisDeEscolherAluno();
    void CarregaNiveisLV();
    void CbxPeriodoClick();
    void RdbCurRegClick();
    void RdbCurLVClick();
    void DkcNiveisClick();
    void LblFFAbeClick();
    void DkcPeriodoClick();
    void HabilitaAlunoMT();
    void HabilitaAlunoTROU();
    // Whether the student has enrolments of the shown period with this Flg_Mat.
    bool TemMatriculas(const QString& flgMat);
    void HabilitaSaldoDebCre();
    void HabilitaPacote();
    void MostraOutraFF();
    void MostraDataMatricula();
    void AbreGrade();
    void AposMarcar();
    bool Guarda();
    void AlternaMulta();
    void AlternaTarifa();
    void Alterna(int flag);
    void AbreDebCre();
    void AbreIsencao();
    void AvisaPlanoPgto();
    void AbreFCB();
    void AbreCPB();
    // The bar's close panel: closes an open record, reopens a closed one (state of the last load).
    void FechaOuReabre();
    void FechaFF();
    void Reabre();
    QVariantList NivelFechado() const;
    void BtnDebCreClick();
    void BtnOpePacClick();
    void BtnImprimirClick();
    void BtnCarnetClick();
    void BtnAlunoMTClick();
    void BtnAlunoTROUClick();

    // The shown period: the combo's (stored form) or the Lirvane one.
    QString PeriodoMostrado() const;
    int CodAluno() const;
    TOpeRcbMens* CriaOperacao() const;
    // The key of the grid's current row, and where the list has it.
    TChaveFF ChaveAtual() const;
    std::optional<db::Money> Localiza(const TChaveFF& chave);
    // One operation panel: state as in HabilitaBotoes, its right (none: empty) and whether its target exists.
    void HabilitaPainel(PainelOperacao* painel, int estado, const QString& direito, bool existe);

    TListFF& lista_;
    db::DataSetModel* modelo_;
    QString estadoFF_ = QStringLiteral("A");
    QModelIndex celulaPressionada_;
    bool radiosMudos_ = false;
    bool mostrado_ = false;
};
