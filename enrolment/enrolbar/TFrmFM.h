#pragma once

#include "core/data/Listas.h"
#include "core/data/TDmOpePeriodo.h"
#include "platform/db/Money.h"

#include <QPointer>
#include <QStringList>
#include <QVariantHash>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class PainelClicavel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TFrmConTPM;
class TFrmFM1;
class TFrmHorTur;

// One level and class chosen on the bar, with its plan.
struct TEscolhaFM {
    QString Rotulo;
    int CodCur = 0;
    int NumNiv = 0;
    int NumTur = 0;
    int PlaPgto = 0;
    double PerDes = 0, PerDesAdc1 = 0, PerDesAdc2 = 0, PerDesAdc3 = 0;
    QString DscTPM;
    // Empty a free line; "A" chosen and not written; "F" written in TbMatricula.
    QString Status;
    bool ViaTROU = false;
    QString FlgCAA = QStringLiteral("N");
    QString FlgOriCAA;
    QString FlgDatVen;
    // Due dates (dd/MM/yyyy) of instalments 2..plan.
    QStringList Vencimentos;
    QString TipCur;
    QString SglNiv;

    void LimpaPlano();
};

// "FAZER PRÉ-MATRÍCULA / MATRÍCULA": the enrolment bar, an MDI child from which one student at a time is
// pre-enrolled and enrolled. Its choices are the student's enrolments of the period and of the Lirvane line,
// reloaded from the database, plus the levels chosen and not yet written. One bar is open at a time
// (TFrmFM::Aberta); other screens reach it through ServicoBarraMatricula.
class TFrmFM : public QWidget {
    Q_OBJECT

public:
    explicit TFrmFM(QWidget* parent = nullptr);
    ~TFrmFM() override;

    static TFrmFM* Aberta();

    // The buttons in the order PESQUISAR ALUNO, FI, TURMA, TPM, HE, OUTRO CURSO, PRÉ-MATRICULAR, FF, MATRICULAR,
    // LIMPAR, (ignored), ALTERAR VALIDADE, CANCELAR PRÉ MATRÍCULA, IMPRIMIR FM, OPERAR PACOTE: 0 off, 1 on,
    // 2 unchanged. A button whose screen is not available stays off.
    void HabilitaBotoes(const std::array<int, 15>& e);
    // Reloads the written enrolments; the lines chosen and not written stay when asked (after the step).
    void CarregaMatriculas(bool manterEscolhidas = false);
    void LimpaEscolhas();
    void LimpaBarra();

    // Stored form of the bar's period for a choice: the Lirvane period for the Lirvane line.
    QString PeriodoGuardado(const TEscolhaFM& escolha) const;
    QString PeriodoGuardadoBarra() const;
    bool LirvaneSelecionado() const;
    int CodAluno() const;
    int LinhaSelecionada() const;
    TEscolhaFM* EscolhaSelecionada();
    void SelecionaLinha(int linha);
    // The radio of the course type, without running its handler.
    void MarcaTipoCurso(bool lirvane);
    // The viewer on the chosen enrolment (course and level), or on the student's first one.
    void MostraVisualizador(int codCur = 0, int numNiv = 0);

    QString PeriodoInicial;
    QString Modo = QStringLiteral("ME");
    QString SiglaNivelAtual;
    bool HomonimoEscolhido = false;
    bool MatriculaMantida = false;
    bool TrocandoCurso = false;
    // The student on the bar was created by FI during this visit: only then may the bar delete him.
    bool AlunoCriadoNaVisita = false;
    std::vector<TEscolhaFM> Escolhas;
    TListFF ListaFF;
    // A student received from another unit, pending until the next new choice takes it.
    bool TROURecebido = false;
    QVariantHash LinhaHETROU;
    QString UnidadeOrigem;
    db::Money ValorPagoOrigem;
    // The period whose paid amount the step grew by ValorPagoOrigem in this visit (empty: not yet): it counts
    // once, and goes with the student when the bar deletes him.
    QString PeriodoValorTROU;

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QComboBox* CbxPeriodo;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QListWidget* LbxOutCur;
    QLineEdit* EdtTPM;
    QLineEdit* EdtFlgDatVen;
    TFrmFM1* FrmFM1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void montaTela();
    void PesquisaAluno();
    void AbreFI();
    void EscolheTurma(bool outroCurso);
    // TURMA on a selected line: the choice moves to another class or level; a written one on the server.
    void MudaNivelTurma();
    // The checks of a class chosen in the class dialog: a free place (regular course), no enrolment of the
    // student there and, when asked, no choice of that level yet; says why not.
    bool TurmaAceita(const TFrmHorTur& dialogo, const QString& periodo, bool lirvane, bool testaNivel);
    // A move to another level: asks when the integral values differ (or one cannot be priced).
    bool ConfirmaMudancaValor(const TEscolhaFM& e, const TFrmHorTur& dialogo);
    // Moves the written enrolment, then offers the transfer fee at the cash desk; on a refusal the viewer
    // shows the enrolment where it stayed.
    // Moves a saved enrolment; its plan text afterwards goes into dscTPM.
    bool TrocaTurma(const TEscolhaFM& e, int codCurNov, int numNivNov, int numTurNov, QString& dscTPM);
    void EscolhePlano();
    // The monthly-fee table on the choice's level and plan, with the discounts its proofs fix.
    bool PreparaTPM(TFrmConTPM& tpm, const TEscolhaFM& e);
    static void AplicaPlano(TEscolhaFM& e, const TFrmConTPM& tpm);
    // The plan chosen for a written enrolment, after its checks, through the server; the TPM text it computed.
    bool AlteraPlanoGravado(const TEscolhaFM& e, const TFrmConTPM& tpm, QString& novoTPM);
    void CancelaPreMatricula();
    void AlteraValidade();
    TDmOpePeriodo::ChaveMatricula Chave(const TEscolhaFM& e) const;
    void Matricula(const QString& statusAlvo);
    void AbreFF();
    void AbreTelaAluno(const QString& tela);
    void RecebeTransferencia();
    void Limpar();
    void Imprimir();
    void LinhaClicada();
    void TipoCursoClicado(bool lirvane);
    void PeriodoMudou();
    void MostraPlano(const TEscolhaFM& e);
    void PosicionaVisualizador();
    bool TemEscolhaNaoGravada() const;
    // Deletes the student created in this visit when nothing refers to him; false (with the message shown)
    // when the deletion failed.
    bool ApagaAlunoSemMatricula();
    static void aplica(QWidget* w, int estado, bool comAluno, bool disponivel = true);

    QGroupBox* GrbAluno;
    QGroupBox* GrbBI;
    QPushButton* BtnPesquisar;
    QPushButton* BtnImprimir;
    QLabel* LblPeriodo;
    QPushButton* BtnFI;
    QPushButton* BtnTurma;
    PainelClicavel* PanTPM1;
    QPushButton* BtnHE;
    PainelClicavel* PanOutCurso1;
    QPushButton* BtnPreMat;
    QPushButton* BtnOpePac;
    PainelClicavel* PanCanMat1;
    QPushButton* BtnFF;
    PainelClicavel* PanAltValPM;
    QPushButton* BtnMat;
    QPushButton* BtnLimpar;
    PainelClicavel* PanRecTROU;
    // The name of a student received without a file, for the student record opened next.
    QString NomeTROU;
    bool mostrada_ = false;
};
