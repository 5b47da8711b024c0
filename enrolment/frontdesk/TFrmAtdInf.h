#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrmEnquadra;

// Re-indents the edit's text on every change (IndentaEdit), as the front desk shows its read-only texts.
void IndentaAoMudar(QLineEdit* edit);

// "INFORMAÇÕES": the front desk. One enquiry at a time is held in memory along the bar "BI - BARRA DE
// INFORMAÇÕES"; its only writes are the session's package-simulation table and, through the placement, the
// attendance log. One instance at a time (FrmAtdInf).
class TFrmAtdInf : public QWidget {
    Q_OBJECT

public:
    explicit TFrmAtdInf(QWidget* parent = nullptr);
    ~TFrmAtdInf() override;

    // The open screen, or null.
    static TFrmAtdInf* FrmAtdInf;
    // The open screen brought to the front (restored when minimised), or a new one as a child window of the
    // main window's area.
    static TFrmAtdInf* Abre(QWidget* principal);

    // Enquiry state.
    int CodCurso = 0;
    int NumNivel = 0;
    int NumTurma = 0;
    int PlanoPgto = 0;
    double Desconto = 0, DescontoAdc1 = 0, DescontoAdc2 = 0, DescontoAdc3 = 0;
    QString FlgCAA = QStringLiteral("N");
    QString FlgOriCAA;
    QString FlgDatVen;
    double DescontoTotal = 0;
    // Due dates of instalments 2..plan.
    QStringList DatasVencto{QString()};
    QString EsquemaImpressao;
    QString TurnoInteresse;

    // The ten bar actions, in order: placement, classes, monthly-fee table, book prices, LIEV, extra activities,
    // exams, print options, LIMPAR, FAZER PRÉ-M/M; 0 disable, 1 enable, 2 leave.
    void HabilitaBotoes(const QList<int>& estados);
    void AbreEnquadramento();
    void EscolheTurma();
    void AbreTPM();
    void AbreTPL();
    void AbreLIEV();
    void ImprimeOpcoes();
    void BtnProvasClick();
    void AbreAtividadesExtras();
    void FazPreMatricula();
    void LimpaInformacoes(bool apagaPacote);

    // The enquiry's period in shown form: the combo's for a regular course, the Lirvane line's otherwise.
    QString PeriodoConsulta() const;
    QString PeriodoGuardado() const;
    // The period selected in the combo, stored form, whatever the course.
    QString PeriodoSelecionado() const;
    bool CursoLirvane() const;
    // The placement bar, created with the screen and reused.
    TFrmEnquadra& Enquadra() const { return *enquadra_; }

    // What the placement and the classification test write here.
    void MarcaCursoRegular();
    void MarcaCursoLirvane();
    void DefineNivel(const QString& sigla);
    void DefineTurma(const QString& texto);
    void DefineDataInicio(const QString& texto);
    // Selects a period (stored form) in the period combo.
    void DefinePeriodo(const QString& periodo);
    void MostraCandidatoTeste(const QString& nome, const QString& nivel);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* acao(const char* painel, const char* rotulo, const QString& texto, const QString& dica = {});
    void executa(QPushButton* rotulo, void (TFrmAtdInf::*operacao)());
    void habilitaConforme();
    void avisaLimpeza();
    void CbxPeriodoChange();
    void RdbCurRegClick();
    void RdbCurLVClick();
    void BtnLimparClick();
    void criaTabelaPacote();
    void preparaBarra();
    void descartaPlano();
    bool temPacote() const;

    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QLabel* LblPeriodo;
    QComboBox* CbxPeriodo;
    QList<QPushButton*> acoes_;
    QPushButton* LblEnqCur;
    QPushButton* LblHorTur;
    QPushButton* LblTPM;
    QPushButton* LblTPL;
    QPushButton* LblAtvExtra;
    QPushButton* LblImpOpc;
    QPushButton* LblPreMat;
    QPushButton* BtnProvas;
    QPushButton* BtnLimpar;
    QPushButton* BtnLIEV;
    QLineEdit* EdtNivel;
    QLineEdit* EdtHorTur;
    QLineEdit* EdtDatIniAul;
    QLineEdit* EdtTPM;
    QLineEdit* EdtFlgDatVen;
    QLineEdit* EdtTPL;
    QGroupBox* GrbCCTAluno;
    QLineEdit* EdtNomAlu;
    QLineEdit* EdtClaTeste;
    QLabel* LblDatIniAul1;
    QLabel* LblDatIniAul2;
    TFrmEnquadra* enquadra_;
};
