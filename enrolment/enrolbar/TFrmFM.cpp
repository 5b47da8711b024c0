/*
 * Runs the enrolment bar, where a student is picked, levels or classes are chosen, a payment plan
 * is set and the choice is pre-enrolled or enrolled. Escolhas and the rows of LbxOutCur run in
 * parallel, one entry per row, with Status "A" for a line chosen but not written and "F" for one
 * read from the database. CarregaMatriculas rebuilds both from the database, and most actions on a
 * written line end by reloading it or showing it in the viewer FrmFM1. After each step
 * HabilitaBotoes applies a table of states from EstadosFM to the buttons. Other modules reach the
 * open bar through the callbacks put in ServicoBarraMatricula at start-up.
 */
#include "enrolment/enrolbar/TFrmFM.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoBarraMatricula.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/TDmOpePeriodo3.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmMain.h"
#include "enrolment/enrolbar/EstadosFM.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/enrolbar/TFrmAltValPreMat.h"
#include "enrolment/enrolbar/TFrmConTPM.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/frontdesk/TFrmHomLIEV.h"
#include "enrolment/frontdesk/TFrmHorTur.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "enrolment/enrolbar/TFrmMat.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <iterator>

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null by itself when the window is destroyed, so Aberta() gives null once the
// bar has closed.
QPointer<TFrmFM> gAberta;

// A line of type "F" is labelled by its level alone; other lines add the class number, so level
// "B2" with class 3 reads "B2.3".
QString rotuloDe(const QString& sglNiv, int numTur, const QString& tipCur)
{
    return tipCur == QLatin1String("F") ? sglNiv.trimmed() : sglNiv.trimmed() + '.' + QString::number(numTur);
}

// These screens are opened by name through the screen registry. A button whose screen is not
// registered stays disabled, so the names must match those registered.
const QString kTelaHE = QStringLiteral("TFrmHE");
const QString kTelaPacote = QStringLiteral("TFrmOpePacMen");
const QString kTelaRecTROU = QStringLiteral("TFrmRecTROU");
const QString kTelaCriterio = QStringLiteral("TFrmCriEnq");

const QString kSemVencimentos = QStringLiteral(
    "Não é possível completar a operação, pois o plano de pagamento selecionado não possui todos as datas de "
    "vencimento cadastradas.\r\n\r\nAcesse o Cadastro de Vencimentos e Eventuais Acréscimos nas Parcelas de "
    "Mensalidades, no menu Iniciar Período, e cadastre as datas de vencimento.");

}  // namespace

// Drops the plan but keeps the course, level, class, label and status, so the line stays in the
// list. With TipCur empty, PeriodoGuardado falls back to the course type marked on the bar; with
// SglNiv empty, MostraPlano looks the level's code up again.
void TEscolhaFM::LimpaPlano()
{
    DscTPM.clear();
    PlaPgto = 0;
    PerDes = PerDesAdc1 = PerDesAdc2 = PerDesAdc3 = 0;
    FlgDatVen.clear();
    TipCur.clear();
    SglNiv.clear();
    // The dates are blanked but the list keeps its length.
    for (QString& v : Vencimentos)
        v.clear();
}

TFrmFM::TFrmFM(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFM"));
    // Closing destroys the bar, its child viewer included, so an accepted close leaves nothing to
    // reopen and the next opening builds a new bar.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FAZER PRÉ-MATRÍCULA / MATRÍCULA"));
    setStyleSheet(QStringLiteral("TFrmFM { background: white; }"));
    montaTela();
    FrmFM1 = new TFrmFM1(this);
    FrmFM1->Chamador = QStringLiteral("FrmFM");
    gAberta = this;
}

TFrmFM::~TFrmFM() = default;

TFrmFM* TFrmFM::Aberta() { return gAberta; }

void TFrmFM::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    GrbAluno = new QGroupBox(this);
    GrbAluno->setObjectName(QStringLiteral("GrbAluno"));
    auto* topo = new QHBoxLayout(GrbAluno);
    BtnPesquisar = Botao(GrbAluno, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"), QStringLiteral("Tela de pesquisa de Alunos"));
    auto* PanAluno = new QFrame(GrbAluno);
    PanAluno->setObjectName(QStringLiteral("PanAluno"));
    auto* aluno = new QHBoxLayout(PanAluno);
    EdtCodAlu = CampoLeitura(PanAluno, "EdtCodAlu");
    EdtCodAlu->setMaximumWidth(110);
    EdtNomAlu = CampoLeitura(PanAluno, "EdtNomAlu");
    EdtNomAlu->setMaxLength(53);
    aluno->addWidget(EdtCodAlu);
    aluno->addWidget(EdtNomAlu, 1);
    BtnImprimir = Botao(GrbAluno, "BtnImprimir", QStringLiteral("&IMPRIMIR FM"), QStringLiteral("Imprime Ficha de Matrícula do aluno"));
    BtnImprimir->setEnabled(false);
    topo->addWidget(BtnPesquisar);
    topo->addWidget(PanAluno, 1);
    topo->addWidget(BtnImprimir);
    layout->addWidget(GrbAluno);

    GrbBI = new QGroupBox(QStringLiteral("BM - BARRA DE MATRÍCULA"), this);
    GrbBI->setObjectName(QStringLiteral("GrbBI"));
    auto* grade = new QGridLayout(GrbBI);
    auto* GrbCurso = new QGroupBox(GrbBI);
    GrbCurso->setObjectName(QStringLiteral("GrbCurso"));
    auto* curso = new QHBoxLayout(GrbCurso);
    RdbCurReg = new QRadioButton(QStringLiteral("Curso Regular"), GrbCurso);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurReg->setChecked(true);
    RdbCurLV = new QRadioButton(QStringLiteral("Curso Lirvane"), GrbCurso);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    LblPeriodo = new QLabel(QStringLiteral("Período"), GrbCurso);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    CbxPeriodo = new QComboBox(GrbCurso);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    curso->addWidget(RdbCurReg);
    curso->addWidget(RdbCurLV);
    curso->addWidget(LblPeriodo);
    curso->addWidget(CbxPeriodo);
    BtnFI = Botao(GrbBI, "BtnFI", QStringLiteral("FI"), QStringLiteral("FI - Ficha Individual"));
    BtnTurma = Botao(GrbBI, "BtnTurma", QStringLiteral("TURMA"));
    PanTPM1 = new PainelClicavel(QStringLiteral("PanTPM1"), {{QStringLiteral("LblTPM"), QStringLiteral("PLANOS DE PAGAMENTO TPM")}}, GrbBI);
    PanTPM1->setToolTip(QStringLiteral("TPM - Tabela de Preços das Mensalidades"));
    BtnHE = Botao(GrbBI, "BtnHE", QStringLiteral("HE"), QStringLiteral("HE - Histórico Escolar"));
    PanOutCurso1 = new PainelClicavel(QStringLiteral("PanOutCurso1"), {{QStringLiteral("LblOutCurso"), QStringLiteral("OUTRO CURSO")}}, GrbBI);
    BtnPreMat = Botao(GrbBI, "BtnPreMat", QStringLiteral("PRÉ-MATRICULAR"));
    BtnOpePac = Botao(GrbBI, "BtnOpePac", QStringLiteral("OPERAR PACOTE"), QStringLiteral("Montar pacote de matrículas"));
    PanCanMat1 = new PainelClicavel(QStringLiteral("PanCanMat1"), {{QStringLiteral("LblCanMat"), QStringLiteral("CANCELAR PRÉ  MATRÍCULA")}}, GrbBI);
    LbxOutCur = new QListWidget(GrbBI);
    LbxOutCur->setObjectName(QStringLiteral("LbxOutCur"));
    auto* PanTPM = new QFrame(GrbBI);
    PanTPM->setObjectName(QStringLiteral("PanTPM"));
    auto* plano = new QVBoxLayout(PanTPM);
    EdtTPM = CampoLeitura(PanTPM, "EdtTPM");
    EdtFlgDatVen = CampoLeitura(PanTPM, "EdtFlgDatVen");
    plano->addWidget(EdtTPM);
    plano->addWidget(EdtFlgDatVen);
    plano->addStretch();
    // The plan and due-date fields are display only; they are filled from the selected line by
    // MostraPlano.
    PanTPM->setEnabled(false);
    BtnFF = Botao(GrbBI, "BtnFF", QStringLiteral("FF"), QStringLiteral("FF - Ficha Financeira"));
    PanAltValPM = new PainelClicavel(QStringLiteral("PanAltValPM"),
                                     {{QStringLiteral("LblAltValPM"), QStringLiteral("ALTERAR VALIDADE PRÉ- MATR.")}}, GrbBI);
    BtnMat = Botao(GrbBI, "BtnMat", QStringLiteral("MATRICULAR"));
    BtnLimpar = Botao(GrbBI, "BtnLimpar", QStringLiteral("LIMPAR"), QStringLiteral("Limpa informações da BM e apaga a FI sem matrícula"));
    PanRecTROU = new PainelClicavel(QStringLiteral("PanRecTROU"),
                                    {{QStringLiteral("LblRecTROU"), QStringLiteral("RECEBER TRANSF. DE OUTRA UNIDADE")}}, GrbBI);

    GrbCurso->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    grade->addWidget(GrbCurso, 0, 0, 1, 4);
    grade->addWidget(BtnFI, 1, 0);
    grade->addWidget(BtnTurma, 1, 1);
    grade->addWidget(PanTPM1, 1, 2);
    grade->addWidget(BtnHE, 1, 3);
    grade->addWidget(PanOutCurso1, 2, 0);
    grade->addWidget(BtnPreMat, 2, 1);
    grade->addWidget(BtnOpePac, 2, 2);
    grade->addWidget(PanCanMat1, 2, 3);
    grade->addWidget(LbxOutCur, 3, 0, 2, 2);
    grade->addWidget(PanTPM, 3, 2, 1, 2);
    grade->addWidget(BtnFF, 4, 2);
    grade->addWidget(PanAltValPM, 4, 3);
    grade->addWidget(BtnMat, 5, 0);
    grade->addWidget(BtnLimpar, 5, 1);
    grade->addWidget(PanRecTROU, 5, 2, 1, 2);
    grade->setRowStretch(3, 1);
    grade->setRowStretch(4, 1);
    layout->addWidget(GrbBI, 1);

    // The code and name are shown with three leading spaces, so "123" becomes "   123". Code that
    // reads these fields has to trim them. An empty text is left empty, because HabilitaBotoes
    // takes an empty code as no student.
    for (QLineEdit* e : {EdtCodAlu, EdtNomAlu})
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            const QString mostrado = QStringLiteral("   ") + t.trimmed();
            if (t != mostrado && !t.trimmed().isEmpty()) {
                // Without the blocker, setText would send textChanged again from inside its own
                // handler.
                const QSignalBlocker b(e);
                e->setText(mostrado);
            }
        });
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmFM::PesquisaAluno);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmFM::AbreFI);
    connect(BtnTurma, &QPushButton::clicked, this, [this] { EscolheTurma(false); });
    connect(PanOutCurso1, &PainelClicavel::clicked, this, [this] { EscolheTurma(true); });
    connect(PanTPM1, &PainelClicavel::clicked, this, &TFrmFM::EscolhePlano);
    connect(BtnPreMat, &QPushButton::clicked, this, [this] { Matricula(QStringLiteral("PM")); });
    connect(BtnMat, &QPushButton::clicked, this, [this] { Matricula(QStringLiteral("MP")); });
    connect(BtnFF, &QPushButton::clicked, this, &TFrmFM::AbreFF);
    connect(BtnHE, &QPushButton::clicked, this, [this] { AbreTelaAluno(kTelaHE); });
    connect(BtnOpePac, &QPushButton::clicked, this, [this] { AbreTelaAluno(kTelaPacote); });
    connect(PanRecTROU, &PainelClicavel::clicked, this, &TFrmFM::RecebeTransferencia);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFrmFM::Limpar);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmFM::Imprimir);
    connect(LbxOutCur, &QListWidget::itemClicked, this, &TFrmFM::LinhaClicada);
    // clicked on a radio button and activated on the combo come only from the user, so the changes
    // made by MarcaTipoCurso and showEvent do not trigger a reload through these connections.
    connect(RdbCurReg, &QRadioButton::clicked, this, [this] { TipoCursoClicado(false); });
    connect(RdbCurLV, &QRadioButton::clicked, this, [this] { TipoCursoClicado(true); });
    connect(CbxPeriodo, &QComboBox::activated, this, &TFrmFM::PeriodoMudou);
    connect(PanCanMat1, &PainelClicavel::clicked, this, &TFrmFM::CancelaPreMatricula);
    connect(PanAltValPM, &PainelClicavel::clicked, this, &TFrmFM::AlteraValidade);
    // Receiving a transfer opens a screen of its own.
    PanRecTROU->setEnabled(TelaRegistrada(kTelaRecTROU));
    resize(900, 560);
}

// --- State

int TFrmFM::CodAluno() const
{
    // Empty or non-numeric text gives 0, which the other methods treat as no student.
    bool ok = false;
    const int c = EdtCodAlu->text().trimmed().toInt(&ok);
    return ok ? c : 0;
}

bool TFrmFM::LirvaneSelecionado() const { return RdbCurLV->isChecked(); }

// The period in stored form: argument 0 of ConvertePeriodo gives the stored form and 1 the form
// shown in the combo. The Lirvane course has its own period, held by the session, and does not use
// the combo.
QString TFrmFM::PeriodoGuardadoBarra() const
{
    if (LirvaneSelecionado())
        return App::instance().session().sNumPerLV;
    return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

// Uses the type of the line, not the radio buttons, because the list can hold lines of both types
// at once and each must be looked up in its own period. The bar's choice decides only for a line
// without a type.
QString TFrmFM::PeriodoGuardado(const TEscolhaFM& escolha) const
{
    if (escolha.TipCur == QLatin1String("F"))
        return App::instance().session().sNumPerLV;
    if (escolha.TipCur == QLatin1String("R"))
        return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
    return PeriodoGuardadoBarra();
}

// The current row survives clearSelection, so the row counts only while it is also selected. This
// lets TipoCursoClicado leave the list with no line chosen.
int TFrmFM::LinhaSelecionada() const
{
    const int linha = LbxOutCur->currentRow();
    return LbxOutCur->currentItem() && LbxOutCur->currentItem()->isSelected() ? linha : -1;
}

// Returns a pointer into Escolhas itself, or null when no line is selected. Adding to or reloading
// the list can invalidate it, so code that opens a dialog or reloads should keep the row number or
// a copy.
TEscolhaFM* TFrmFM::EscolhaSelecionada()
{
    const int linha = LinhaSelecionada();
    return linha >= 0 && linha < static_cast<int>(Escolhas.size()) ? &Escolhas[linha] : nullptr;
}

bool TFrmFM::TemEscolhaNaoGravada() const
{
    return std::any_of(Escolhas.begin(), Escolhas.end(), [](const TEscolhaFM& e) { return e.Status == QLatin1String("A"); });
}

// State 2 leaves the widget as it is, 1 enables it if there is a student and the function is
// available, and other values disable it. State 1 without a student therefore ends up disabled,
// while state 2 keeps an enabled button enabled.
void TFrmFM::aplica(QWidget* w, int estado, bool comAluno, bool disponivel)
{
    if (estado != 2)
        w->setEnabled(estado == 1 && comAluno && disponivel);
}

// The position in the array picks the widget, so the tables in EstadosFM must keep this order.
// Search, FI and clear pass true for the student, since they are needed before one is chosen.
void TFrmFM::HabilitaBotoes(const std::array<int, 15>& e)
{
    const bool aluno = !EdtCodAlu->text().trimmed().isEmpty();
    aplica(BtnPesquisar, e[0], true);
    aplica(BtnFI, e[1], true);
    aplica(BtnTurma, e[2], aluno);
    aplica(PanTPM1, e[3], aluno);
    aplica(BtnHE, e[4], aluno, TelaRegistrada(kTelaHE));
    aplica(PanOutCurso1, e[5], aluno);
    aplica(BtnPreMat, e[6], aluno);
    aplica(BtnFF, e[7], aluno, static_cast<bool>(ServicoCaixa::instance().AbreFichaFinanceira));
    aplica(BtnMat, e[8], aluno);
    aplica(BtnLimpar, e[9], true);
    aplica(PanAltValPM, e[11], aluno);
    aplica(PanCanMat1, e[12], aluno);
    aplica(BtnImprimir, e[13], aluno);
    aplica(BtnOpePac, e[14], aluno, TelaRegistrada(kTelaPacote));
    // State 0 for the plan panel also discards the plan of the selected line if that line is not
    // written. A written line keeps its plan, and state 2 discards nothing. Which line is selected
    // when this runs therefore matters.
    if (e[3] == 0) {
        if (TEscolhaFM* escolha = EscolhaSelecionada(); escolha && escolha->Status == QLatin1String("A")) {
            escolha->LimpaPlano();
            EdtTPM->clear();
            EdtFlgDatVen->clear();
        }
    }
}

void TFrmFM::MarcaTipoCurso(bool lirvane)
{
    // While the flag is set, TipoCursoClicado returns at once, so marking the type from code does
    // not select another line.
    TrocandoCurso = true;
    (lirvane ? RdbCurLV : RdbCurReg)->setChecked(true);
    BtnTurma->setText(lirvane ? QStringLiteral("NÍVEL") : QStringLiteral("TURMA"));
    // The period combo applies to the regular course only; the Lirvane period comes from the
    // session.
    LblPeriodo->setEnabled(!lirvane);
    CbxPeriodo->setEnabled(!lirvane);
    TrocandoCurso = false;
}

void TFrmFM::MostraPlano(const TEscolhaFM& e)
{
    EdtTPM->setText(e.DscTPM);
    EdtFlgDatVen->setText(QStringLiteral("Vencimento: ") + e.FlgDatVen);
    // SiglaNivelAtual is what the plan dialog receives, so it is looked up when the line carries
    // no level code.
    SiglaNivelAtual = e.SglNiv.isEmpty() ? ObtemSiglaNivel(e.CodCur, e.NumNiv) : e.SglNiv;
}

// Selects from code without sending itemClicked; callers that also need the plan, the buttons or
// the viewer updated call LinhaClicada afterwards. A row out of range is ignored.
void TFrmFM::SelecionaLinha(int linha)
{
    if (linha < 0 || linha >= LbxOutCur->count())
        return;
    LbxOutCur->setCurrentRow(linha);
    LbxOutCur->item(linha)->setSelected(true);
}

// --- Show, load and clear

void TFrmFM::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The setup runs on the first show only, so hiding or restoring the bar later does not reload
    // it or lose its choices. Modo, PeriodoInicial and Escolhas must be set before that first
    // show.
    if (mostrada_)
        return;
    mostrada_ = true;
    const SessionState& s = App::instance().session();
    if (PeriodoInicial.trimmed().isEmpty())
        PeriodoInicial = s.Num_PerAtu;
    try {
        // An initial period equal to the session's Lirvane period opens the bar in Lirvane mode
        // and leaves the combo unfilled; TipoCursoClicado fills it if the user changes to the
        // regular course.
        if (PeriodoInicial != s.sNumPerLV) {
            PreenchePeriodos(PeriodoInicial, CbxPeriodo, 1, 1, 1);
            SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(PeriodoInicial, 1));
            MarcaTipoCurso(false);
        } else {
            MarcaTipoCurso(true);
        }
        // A choice handed over by another screen is not in the database yet, so it is selected as
        // it stands instead of loading enrolments, and its due-date scheme starts as "PA".
        if ((Modo == QLatin1String("BI") || Modo == QLatin1String("LIEV")) && !Escolhas.empty()) {
            SelecionaLinha(0);
            TEscolhaFM& e = Escolhas.front();
            e.FlgDatVen = QStringLiteral("PA");
            SiglaNivelAtual = ObtemSiglaNivel(e.CodCur, e.NumNiv);
            EdtFlgDatVen->setText(QStringLiteral("Vencimento: PA"));
            HabilitaBotoes(EstadosFM::Estado(EstadosFM::S1));
        } else if (Modo == QLatin1String("ME") && CodAluno() > 0) {
            CarregaMatriculas();
        } else {
            // Without a combo period or the Lirvane course there is no period to work in, which
            // has a state of its own.
            HabilitaBotoes(EstadosFM::Estado(CbxPeriodo->currentIndex() >= 0 || LirvaneSelecionado() ? EstadosFM::S2
                                                                                                        : EstadosFM::S3));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Leaves LbxOutCur alone; callers clear it themselves first, since rows and entries must stay in
// step.
void TFrmFM::LimpaEscolhas()
{
    EdtTPM->clear();
    EdtFlgDatVen->clear();
    Escolhas.clear();
}

// Rebuilds the list for the current student: it decides what to discard, reads the written
// enrolments, puts back the unwritten lines asked for, then selects the first line and sets the
// buttons from it. A failure is shown and the method returns normally, so callers get no sign of
// it.
void TFrmFM::CarregaMatriculas(bool manterEscolhidas)
{
    ui::WaitCursor espera;
    const int codAlu = CodAluno();
    try {
        bool limpar = true;
        // After AbreFI returned an already registered student, the lines on the bar are the ones
        // picked for the visit, so they are kept. They go only if that student already has an
        // enrolment in one of those levels. The flag is used up here and affects one load.
        if (HomonimoEscolhido) {
            HomonimoEscolhido = false;
            limpar = false;
            for (const TEscolhaFM& e : Escolhas) {
                if (TDmOpePeriodo::QryAchaTurma(PeriodoGuardado(e), e.CodCur, e.NumNiv, codAlu)) {
                    ui::Prompts::error(QStringLiteral("O aluno já está matriculado no nível selecionado no atendimento. Os dados "
                                                      "do atendimento na barra de matrícula serão apagados."));
                    limpar = true;
                    break;
                }
            }
        }
        // Lines chosen and not written go back after the written ones: the viewer selects a written enrolment's
        // line by its position in the query.
        std::vector<TEscolhaFM> mantidas;
        // The copy must be taken before LimpaEscolhas empties the list. When the list is not
        // cleared nothing is copied, as the lines would then appear twice.
        if (limpar && manterEscolhidas)
            std::copy_if(Escolhas.begin(), Escolhas.end(), std::back_inserter(mantidas),
                         [](const TEscolhaFM& e) { return e.Status == QLatin1String("A"); });
        if (limpar) {
            LbxOutCur->clear();
            LimpaEscolhas();
        }
        std::unique_ptr<db::QueryDataSet> q(TDmOpePeriodo::QryBuscaMatric(nullptr));
        // Both periods are bound, the one in the combo and the session's Lirvane one, so a single
        // list can hold regular and Lirvane enrolments.
        q->bind(QStringLiteral("NUM_PER"), ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0));
        q->bind(QStringLiteral("NUM_PERLV"), App::instance().session().sNumPerLV);
        // Without a student a typed null is bound in place of a code of 0.
        q->bind(QStringLiteral("COD_ALU"), codAlu > 0 ? QVariant(codAlu) : QVariant(QMetaType(QMetaType::Int)));
        q->open();
        QString primeiroStatus;
        int lidas = 0;
        for (q->first(); !q->eof(); q->next()) {
            TEscolhaFM e;
            e.TipCur = q->text(QStringLiteral("TIP_CUR")).trimmed();
            e.SglNiv = q->text(QStringLiteral("SGL_NIV")).trimmed();
            e.CodCur = q->value(QStringLiteral("COD_CUR")).toInt();
            e.NumNiv = q->value(QStringLiteral("NUM_NIV")).toInt();
            e.NumTur = q->value(QStringLiteral("NUM_TUR")).toInt();
            e.Rotulo = rotuloDe(e.SglNiv, e.NumTur, e.TipCur);
            e.DscTPM = q->text(QStringLiteral("DSC_TPM")).trimmed();
            e.PlaPgto = q->value(QStringLiteral("PLA_PGTO")).toInt();
            e.PerDes = q->value(QStringLiteral("PER_DES")).toDouble();
            e.PerDesAdc1 = q->value(QStringLiteral("PER_DESADC1")).toDouble();
            e.PerDesAdc2 = q->value(QStringLiteral("PER_DESADC2")).toDouble();
            e.PerDesAdc3 = q->value(QStringLiteral("PER_DESADC3")).toDouble();
            e.Status = QStringLiteral("F");
            e.FlgDatVen = q->text(QStringLiteral("FLG_DATVEN")).trimmed();
            // The first instalment has no entry here, so a plan of n has n - 1 dates, and a plan
            // of 1 has none. For a plan of 4 with two stored dates, one blank is added to make
            // three; four stored dates are an error.
            if (e.PlaPgto > 1) {
                const TDmOpePeriodo::ChaveMatricula k{q->text(QStringLiteral("NUM_PER")).trimmed(), e.CodCur, e.NumNiv, e.NumTur, codAlu};
                e.Vencimentos = TDmOpePeriodo::VencimentosMatricula(k);
                if (e.Vencimentos.size() > e.PlaPgto - 1)
                    throw db::DbError(QStringLiteral("A matrícula em %1 tem mais parcelas que o seu plano.").arg(e.Rotulo));
                while (e.Vencimentos.size() < e.PlaPgto - 1)
                    e.Vencimentos << QString();
            }
            // The status of the first row read decides the buttons further down, because that is
            // the line selected after loading.
            if (lidas++ == 0)
                primeiroStatus = q->text(QStringLiteral("FLG_MAT")).trimmed();
            LbxOutCur->addItem(e.Rotulo);
            Escolhas.push_back(e);
        }
        for (TEscolhaFM& e : mantidas) {
            LbxOutCur->addItem(e.Rotulo);
            Escolhas.push_back(std::move(e));
        }
        if (FrmFM1->isVisible())
            FrmFM1->hide();
        // Nothing written and nothing kept: the student has no lines at all, so there is nothing
        // to select and the viewer stays hidden.
        if (lidas == 0 && LbxOutCur->count() == 0) {
            HabilitaBotoes(EstadosFM::Estado(EstadosFM::S4));
            return;
        }
        SelecionaLinha(0);
        const TEscolhaFM& primeira = Escolhas.front();
        MostraPlano(primeira);
        MarcaTipoCurso(primeira.TipCur == QLatin1String("F"));
        // Only unwritten lines remain, and the viewer shows written enrolments, so it is not
        // opened.
        if (lidas == 0) {
            HabilitaBotoes(EstadosFM::Estado(EstadosFM::S7));
            return;
        }
        // A first enrolment with status "PM" gets a different set of buttons from one with another
        // status.
        HabilitaBotoes(EstadosFM::Estado(primeiroStatus == QLatin1String("PM") ? EstadosFM::S6 : EstadosFM::S5));
        FrmFM1->AlunoFM1 = codAlu;
        FrmFM1->PeriodoFM1 = CbxPeriodo->currentText().trimmed();
        PosicionaVisualizador();
        FrmFM1->show();
        FrmFM1->CarregaLista();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Deletes a student record created during this visit if no enrolment came of it. True means the
// caller may go on, whether the record was deleted or rightly kept; false means the deletion
// failed and the error has been shown.
bool TFrmFM::ApagaAlunoSemMatricula()
{
    const int codAlu = CodAluno();
    // Applies only to a student marked as created in this visit and when the session flag is "S";
    // a student found by search has the mark cleared and is left alone.
    if (codAlu <= 0 || !AlunoCriadoNaVisita || App::instance().session().Flg_SoFI.trimmed() != QLatin1String("S"))
        return true;
    // A written line on the bar already proves an enrolment, so the database is not touched.
    if (std::any_of(Escolhas.begin(), Escolhas.end(), [](const TEscolhaFM& e) { return e.Status == QLatin1String("F"); }))
        return true;
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        db::Transaction t(c);
        db::Query(c, QStringLiteral("SELECT Cod_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU FOR UPDATE"))
            .bind(QStringLiteral("COD_ALU"), codAlu)
            .exec();
        // Under the row lock: a student with an enrolment, or another table refers to, stays.
        if (TDmOpePeriodo::QryTotalMatriculas(codAlu) > 0)
            return true;
        // The amount saved for a received transfer goes before the check of the tables that refer
        // to the student, so that it does not itself count as a reference. If the check still
        // finds one, the method returns without reaching commit.
        if (!PeriodoValorTROU.isEmpty())
            TDmOpePeriodo3::QryDelVlrAcuPgt(PeriodoValorTROU, codAlu);
        if (!TDmOpePeriodo::TabelasDoAluno(codAlu).isEmpty())
            return true;
        TDmOpePeriodo::QryDelFI(codAlu);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
        return false;
    }
    // The marks are cleared only after the commit, so a failed attempt can be repeated when the
    // bar is closed again.
    AlunoCriadoNaVisita = false;
    PeriodoValorTROU.clear();
    return true;
}

void TFrmFM::LimpaBarra()
{
    // Must come before the fields and lists are cleared, as it reads the student code and the
    // lines from them. Its result is not used: an error has already been shown, and the bar is
    // emptied either way.
    ApagaAlunoSemMatricula();
    AlunoCriadoNaVisita = false;
    TROURecebido = false;
    PeriodoValorTROU.clear();
    // Clearing the bar ends a pending transfer, so another one can be received.
    PanRecTROU->setEnabled(TelaRegistrada(kTelaRecTROU));
    EdtTPM->clear();
    EdtFlgDatVen->clear();
    LbxOutCur->clear();
    LimpaEscolhas();
    EdtCodAlu->clear();
    EdtNomAlu->clear();
    // Without a combo period and outside the Lirvane course, the bar goes to the state for no
    // period.
    HabilitaBotoes(EstadosFM::Estado(!LirvaneSelecionado() && CbxPeriodo->currentIndex() < 0 ? EstadosFM::S3 : EstadosFM::S2));
}

void TFrmFM::Limpar()
{
    if (!ui::Prompts::confirm(QStringLiteral("As informações da Barra de Matrícula serão apagadas para permitir um novo "
                                             "atendimento. Confirma ?")))
        return;
    // The second question comes only if there are lines that would be lost because they were never
    // written.
    if (TemEscolhaNaoGravada() &&
        !ui::Prompts::confirm(QStringLiteral("Existem níveis/turmas escolhidas e não matriculadas.Deseja realmente limpar ?")))
        return;
    FrmFM1->Fecha(false);
    LimpaBarra();
}

// Ignoring the event keeps the bar open: when the user decides to stay, and also when the unused
// student record could not be deleted, so that the user can try again.
void TFrmFM::closeEvent(QCloseEvent* event)
{
    if (TemEscolhaNaoGravada() &&
        !ui::Prompts::confirm(QStringLiteral("Existem níveis/turmas escolhidas e não matriculadas. Deseja realmente sair?"))) {
        event->ignore();
        return;
    }
    if (!ApagaAlunoSemMatricula()) {
        event->ignore();
        return;
    }
    FrmFM1->Fecha(false);
    event->accept();
}

void TFrmFM::changeEvent(QEvent* event)
{
    // The viewer is a window of its own and would stay on the screen over a minimised bar.
    // Restoring the bar does not show it again; clicking a written line does.
    if (event->type() == QEvent::WindowStateChange && FrmFM1) {
        if (isMinimized())
            FrmFM1->hide();
    }
    QWidget::changeEvent(event);
}

// --- Student

void TFrmFM::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    // The first value is the code and the second the name, hence the check for at least two.
    EdtCodAlu->setText(pesquisa.ObjTelaAlu.Valores.at(0));
    EdtNomAlu->setText(pesquisa.ObjTelaAlu.Valores.at(1));
    // A student found by search existed before, so clearing or closing the bar must not delete the
    // record.
    AlunoCriadoNaVisita = false;
    if (CodAluno() > 0)
        CarregaMatriculas();
}

void TFrmFM::AbreFI()
{
    // Opens the student record and brings the result back to the bar. There are four outcomes:
    // deleted, an existing student with the same name chosen, saved, or closed without saving,
    // which leaves the student shown on the bar unchanged.
    TFrmFI fi(this);
    const int antes = CodAluno();
    fi.CodAluno = antes;
    fi.Origem = QStringLiteral("FM");
    fi.NomAluBarra = EdtNomAlu->text();
    const bool recebido = !NomeTROU.isEmpty();
    fi.AlunoRecebido = recebido;
    // The name from the transfer is handed over once and emptied, so opening the record again
    // later does not treat the student as received.
    fi.NomAluRecebido = std::exchange(NomeTROU, QString());
    ui::runModal(fi);
    // The received student was not saved, so the transfer is dropped and its panel can be used
    // again.
    if (recebido && !fi.RecebidoGravado) {
        TROURecebido = false;
        PanRecTROU->setEnabled(TelaRegistrada(kTelaRecTROU));
    }
    if (fi.Excluido) {
        // The record is already gone. Clearing the mark and the code first keeps LimpaBarra from
        // trying to delete it again.
        AlunoCriadoNaVisita = false;
        EdtCodAlu->clear();
        LimpaBarra();
        return;
    }
    auto* gravar = fi.findChild<QPushButton*>(QStringLiteral("BtnGravar"));
    // A save is recognised by a student code together with a disabled save button in the dialog.
    const bool gravado = fi.CodAluno > 0 && gravar && !gravar->isEnabled();
    if (fi.HomonimoEscolhido && fi.CodAluno > 0) {
        EdtCodAlu->setText(QString::number(fi.CodAluno));
        EdtNomAlu->setText(fi.findChild<QLineEdit*>(QStringLiteral("EdtNomAlu"))->text());
        AlunoCriadoNaVisita = false;
        // Tells the load that follows to keep the lines already chosen, unless the student is
        // already enrolled in one of their levels.
        HomonimoEscolhido = true;
        CarregaMatriculas();
        return;
    }
    if (!gravado)
        return;
    EdtNomAlu->setText(fi.findChild<QLineEdit*>(QStringLiteral("EdtNomAlu"))->text());
    // The same student was edited, so only the name can differ on the bar and no reload is needed.
    if (antes == fi.CodAluno)
        return;
    EdtCodAlu->setText(QString::number(fi.CodAluno));
    // A record opened without a code is new, so it becomes one that may be deleted if no enrolment
    // follows.
    AlunoCriadoNaVisita = !fi.AbertoComCodigo;
    // The lines chosen before the student was registered stay, now for the new code; selecting the
    // first one again refreshes the buttons, which depend on there being a student.
    if (TemEscolhaNaoGravada()) {
        SelecionaLinha(0);
        LinhaClicada();
    } else {
        CarregaMatriculas();
    }
}

// --- Choices

void TFrmFM::LinhaClicada()
{
    TEscolhaFM* e = EscolhaSelecionada();
    if (!e)
        return;
    // The plan and course type are shown first for both kinds of line. An unwritten line then gets
    // its buttons here; for a written one the viewer sets them once it has loaded the row.
    MostraPlano(*e);
    MarcaTipoCurso(e->TipCur == QLatin1String("F"));
    if (e->Status != QLatin1String("F")) {
        HabilitaBotoes(EstadosFM::Estado(EstadosFM::S7));
        return;
    }
    MostraVisualizador(e->CodCur, e->NumNiv);
}

void TFrmFM::PosicionaVisualizador()
{
    // The viewer stays on top: it opens in the empty column under the plan, where it hides none of the bar's
    // panels; once shown it stays wherever the user puts it.
    if (!FrmFM1->isVisible())
        FrmFM1->move(EdtFlgDatVen->mapToGlobal(QPoint(0, EdtFlgDatVen->height() + 16)));
}

void TFrmFM::MostraVisualizador(int codCur, int numNiv)
{
    FrmFM1->AlunoFM1 = CodAluno();
    FrmFM1->PeriodoFM1 = CbxPeriodo->currentText().trimmed();
    PosicionaVisualizador();
    FrmFM1->show();
    // Showing the row sets the bar's buttons: S9 for a "PM" enrolment, S8 otherwise.
    FrmFM1->CarregaLista(codCur, numNiv);
}

void TFrmFM::EscolheTurma(bool outroCurso)
{
    // With a line selected, the class button changes that line; the other-course panel adds a new
    // one whatever is selected.
    if (!outroCurso && LinhaSelecionada() >= 0) {
        MudaNivelTurma();
        return;
    }
    const bool lirvane = LirvaneSelecionado();
    if (outroCurso)
        ui::Prompts::information(lirvane ? QStringLiteral("Escolha o nível de preferência.")
                                         : QStringLiteral("Escolha o nível e a turma de preferência."));
    else
        ui::Prompts::information(QStringLiteral("Escolha o nível/turma de preferência."));
    TFrmHorTur dialogo(this);
    dialogo.Periodo = lirvane ? ConvertePeriodo(App::instance().session().sNumPerLV, 1) : CbxPeriodo->currentText().trimmed();
    // The checks run after the dialog closes and before anything is added, so a refused class
    // leaves the list as it was. The last argument asks for the level to be new to the list.
    if (ui::runModal(dialogo) != QDialog::Accepted || !dialogo.Selecionou ||
        !TurmaAceita(dialogo, PeriodoGuardadoBarra(), lirvane, true))
        return;
    TEscolhaFM nova;
    nova.TipCur = lirvane ? QStringLiteral("F") : QStringLiteral("R");
    nova.Status = QStringLiteral("A");
    nova.Rotulo = dialogo.DescTurma.left(22);
    nova.CodCur = dialogo.CodCursoEsc;
    nova.NumNiv = dialogo.NumNivelEsc;
    nova.NumTur = dialogo.NumTurmaEsc;
    nova.SglNiv = dialogo.SiglaNivel.trimmed();
    // The first choice added after a transfer is the one marked as coming from it; the exchange
    // clears the flag so that later choices are ordinary ones.
    nova.ViaTROU = std::exchange(TROURecebido, false);
    Escolhas.push_back(nova);
    LbxOutCur->addItem(nova.Rotulo);
    // The new line is selected before the state is applied, because HabilitaBotoes may discard the
    // plan of whichever unwritten line is selected.
    SelecionaLinha(LbxOutCur->count() - 1);
    HabilitaBotoes(EstadosFM::Estado(EstadosFM::S10));
    EdtTPM->clear();
    EdtFlgDatVen->clear();
    SiglaNivelAtual = nova.SglNiv;
    const QVariantMap criterio = AbreTelaRegistrada(kTelaCriterio, this,
                                                    {{QStringLiteral("SiglaNivel"), nova.SglNiv},
                                                     {QStringLiteral("TipoCurso"), lirvane ? 1 : 0}});
    // If the screen returns an empty map, the result reads as 0, which is not Accepted, and the
    // line keeps its flags. Otherwise the flags go on the line just added at the end.
    if (criterio.value(QStringLiteral("Resultado")).toInt() == QDialog::Accepted &&
        criterio.value(QStringLiteral("PorSolicitacao")).toBool()) {
        Escolhas.back().FlgCAA = QStringLiteral("S");
        Escolhas.back().FlgOriCAA = QStringLiteral("E");
    }
}

// Checks a class picked in the dialog: a free place, no HE for this student, and optionally a
// level not yet in the list. A check that fails with an error is shown and counts as a refusal.
bool TFrmFM::TurmaAceita(const TFrmHorTur& dialogo, const QString& periodo, bool lirvane, bool testaNivel)
{
    try {
        // Places are counted for regular classes only.
        if (!lirvane && ObtemVagasTurma(periodo, dialogo.CodCursoEsc, dialogo.NumNivelEsc, dialogo.NumTurmaEsc) <= 0) {
            ui::Prompts::information(QStringLiteral("Turma não possui vaga disponível."));
            return false;
        }
        if (CodAluno() > 0 &&
            TDmOpePeriodo::QryTemHE({periodo, dialogo.CodCursoEsc, dialogo.NumNivelEsc, dialogo.NumTurmaEsc, CodAluno()})) {
            ui::Prompts::information(QStringLiteral("Aluno já possui HE no nível/turma escolhido. Selecione outro nível/turma."));
            return false;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // Skipped when a line moves within its own level, since the line being changed is still in the
    // list and would match itself.
    if (testaNivel && std::any_of(Escolhas.begin(), Escolhas.end(), [&](const TEscolhaFM& e) {
            return e.CodCur == dialogo.CodCursoEsc && e.NumNiv == dialogo.NumNivelEsc;
        })) {
        ui::Prompts::information(QStringLiteral("Nível já escolhido ou matriculado."));
        return false;
    }
    return true;
}

// The key that the database calls use for a line, built with the line's own period and the student
// now on the bar.
TDmOpePeriodo::ChaveMatricula TFrmFM::Chave(const TEscolhaFM& e) const
{
    return {PeriodoGuardado(e), e.CodCur, e.NumNiv, e.NumTur, CodAluno()};
}

void TFrmFM::MudaNivelTurma()
{
    const int linha = LinhaSelecionada();
    const TEscolhaFM* selecionada = EscolhaSelecionada();
    if (!selecionada)
        return;
    // A copy, because the old class is still needed after the dialog and after the transfer, and
    // later steps overwrite the line.
    const TEscolhaFM atual = *selecionada;
    const bool gravada = atual.Status == QLatin1String("F");
    // Both kinds of line use the same dialog, but a written line is a real transfer in the
    // database while an unwritten one changes only on the bar.
    if (!ui::Prompts::confirm(gravada ? QStringLiteral("Atenção. Deseja realmente efetuar uma transferência de nível/turma ?")
                                      : QStringLiteral("Atenção. Deseja realmente efetuar uma mudança de nível/turma ?")))
        return;
    const QString periodo = PeriodoGuardado(atual);
    TFrmHorTur dialogo(this);
    dialogo.Modo = QStringLiteral("CR");
    dialogo.Periodo = ConvertePeriodo(periodo, 1);
    dialogo.SiglaNivel = atual.SglNiv;
    dialogo.CodCurso = atual.CodCur;
    dialogo.NumNivel = atual.NumNiv;
    dialogo.NumTurma = atual.NumTur;
    dialogo.CodAluno = CodAluno();
    dialogo.EstadoEscolha = atual.Status;
    dialogo.TurmaAtual = atual.Rotulo;
    if (ui::runModal(dialogo) != QDialog::Accepted || !dialogo.Selecionou ||
        !TurmaAceita(dialogo, periodo, atual.TipCur == QLatin1String("F"), !dialogo.MesmoNivel))
        return;
    QString dscTPM = atual.DscTPM;
    // The order matters: the value is confirmed first, and only for a change of level, then the
    // database is changed. The line on the bar is altered only if both succeed.
    if (gravada && ((!dialogo.MesmoNivel && !ConfirmaMudancaValor(atual, dialogo)) ||
                    !TrocaTurma(atual, dialogo.CodCursoEsc, dialogo.NumNivelEsc, dialogo.NumTurmaEsc, dscTPM)))
        return;
    HabilitaBotoes(EstadosFM::Estado(EstadosFM::S11));
    TEscolhaFM& e = Escolhas[linha];
    // For a written line this is the plan text returned by the transfer; for an unwritten one it
    // is the text the line had before the state was applied.
    e.DscTPM = dscTPM;
    e.Rotulo = dialogo.DescTurma.left(22);
    e.CodCur = dialogo.CodCursoEsc;
    e.NumNiv = dialogo.NumNivelEsc;
    e.NumTur = dialogo.NumTurmaEsc;
    e.SglNiv = dialogo.SiglaNivel.trimmed();
    LbxOutCur->item(linha)->setText(e.Rotulo);
    SelecionaLinha(linha);
    LinhaClicada();
}

namespace {

// The level's integral value; a failure is shown and gives nothing.
std::optional<db::Money> valorIntegral(const TDmOpePeriodo::ChaveMatricula& k, const QString& sigla)
{
    try {
        // A missing value and a database error both end as an empty result after a message, so the
        // caller need not tell them apart.
        if (std::optional<db::Money> valor = TDmOpePeriodo::ValorIntegral(k))
            return valor;
        ui::Prompts::error(QStringLiteral("Valor das mensalidades não encontrado para o nível %1.").arg(sigla.trimmed()));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    return std::nullopt;
}

}  // namespace

// Compares the full value of the old and new levels for the same period and student. Equal values
// pass without a question; otherwise the user decides.
bool TFrmFM::ConfirmaMudancaValor(const TEscolhaFM& e, const TFrmHorTur& dialogo)
{
    const TDmOpePeriodo::ChaveMatricula atual = Chave(e);
    const std::optional<db::Money> valorAtual = valorIntegral(atual, e.SglNiv);
    const std::optional<db::Money> valorNovo =
        valorIntegral({atual.NumPer, dialogo.CodCursoEsc, dialogo.NumNivelEsc, dialogo.NumTurmaEsc, atual.CodAlu},
                      dialogo.SiglaNivel);
    // A level that cannot be priced counts as a difference: the user decides knowing it.
    if (valorAtual && valorNovo && *valorAtual == *valorNovo)
        return true;
    return ui::Prompts::confirm(QStringLiteral("Atenção. Esta transferência acarretará a alteração no valor da mensalidade. "
                                               "Deseja realmente efetuar a transferência de nível/turma ?"));
}

// Moves a written enrolment and hands back the new plan text through dscTPM, which keeps its old
// value on failure. On failure the viewer is opened again on the unchanged enrolment.
bool TFrmFM::TrocaTurma(const TEscolhaFM& e, int codCurNov, int numNivNov, int numTurNov, QString& dscTPM)
{
    try {
        ui::WaitCursor espera;
        dscTPM = TDmOpePeriodo::StpTransfTurma(Chave(e), codCurNov, numNivNov, numTurNov);
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        MostraVisualizador(e.CodCur, e.NumNiv);
        return false;
    }
    // The move is done whatever happens at the cash desk.
    if (ui::Prompts::confirm(QStringLiteral("Haverá cobrança de taxa de transferência ?")))
        AbreCaixa(this, ChamadorCaixa::Matricula, CodAluno());
    return true;
}

void TFrmFM::EscolhePlano()
{
    TEscolhaFM* e = EscolhaSelecionada();
    if (!e) {
        ui::Prompts::error(QStringLiteral("Atenção: Selecione um Nível/Turma para selecionar o plano de pagamento."));
        return;
    }
    const bool gravada = e->Status == QLatin1String("F");
    if (gravada && !ui::Prompts::confirm(QStringLiteral("Deseja realmente alterar o plano de pagamento desta matrícula ?")))
        return;
    const int linha = LinhaSelecionada();
    TFrmConTPM tpm(this);
    if (!PreparaTPM(tpm, *e) || ui::runModal(tpm) != QDialog::Accepted || !tpm.Selecionou)
        return;
    // The row number outlives the dialog, so the line is fetched again instead of using the
    // pointer taken before it.
    e = &Escolhas[linha];
    QString novoTPM;
    // A written enrolment is changed in the database first; if that is refused, the line on the
    // bar keeps its old plan.
    if (gravada && !AlteraPlanoGravado(*e, tpm, novoTPM))
        return;
    AplicaPlano(*e, tpm);
    // The text returned by the database replaces the one AplicaPlano took from the dialog. For an
    // unwritten line it is empty and the dialog's text stays.
    if (!novoTPM.isEmpty())
        e->DscTPM = novoTPM;
    if (e->SglNiv.isEmpty())
        e->SglNiv = SiglaNivelAtual;
    SelecionaLinha(linha);
    LinhaClicada();
    MostraPlano(Escolhas[linha]);
}

// Loads the dialog with the line's level, plan, dates and discounts. Returns false when the fixed
// discounts cannot be read, and the dialog is then not opened.
bool TFrmFM::PreparaTPM(TFrmConTPM& tpm, const TEscolhaFM& e)
{
    tpm.PeriodoTPM = e.TipCur == QLatin1String("F") ? ConvertePeriodo(App::instance().session().sNumPerLV, 1)
                                                    : CbxPeriodo->currentText().trimmed();
    if (CodAluno() > 0)
        tpm.CodAluno = CodAluno();
    tpm.SiglaNivel = SiglaNivelAtual;
    tpm.NumTurma = e.NumTur;
    tpm.CodCurso = e.CodCur;
    tpm.NumNivel = e.NumNiv;
    tpm.PlanoAtual = e.PlaPgto;
    if (e.PlaPgto >= 2)
        tpm.DatasVencto = e.Vencimentos;
    tpm.EsquemaVencto = e.FlgDatVen;
    tpm.Desconto = e.PerDes;
    tpm.DescontoAdc1 = e.PerDesAdc1;
    tpm.DescontoAdc2 = e.PerDesAdc2;
    tpm.DescontoAdc3 = e.PerDesAdc3;
    try {
        const QList<double> fixos = TDmOpePeriodo::QryObtemDesFCBCPB(Chave(e));
        // When the query gives fixed discounts, they replace the line's own and the panel is
        // locked. Missing positions become 0: a list of 10 and 5 gives 10.00, 5.00, 0.00 and 0.00.
        // Both the fields and the edits are set, so that they agree.
        if (!fixos.isEmpty()) {
            double* campos[] = {&tpm.Desconto, &tpm.DescontoAdc1, &tpm.DescontoAdc2, &tpm.DescontoAdc3};
            const char* edits[] = {"EdtDesc", "EdtDescAdc1", "EdtDescAdc2", "EdtDescAdc3"};
            for (int i = 0; i < 4; ++i) {
                *campos[i] = i < fixos.size() ? fixos.at(i) : 0;
                tpm.findChild<QLineEdit*>(QString::fromLatin1(edits[i]))
                    ->setText(db::formatNumber(*campos[i], QStringLiteral("0.00")));
            }
            tpm.findChild<QFrame*>(QStringLiteral("PnlDesconto"))->setEnabled(false);
        }
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return false;
    }
    return true;
}

void TFrmFM::AplicaPlano(TEscolhaFM& e, const TFrmConTPM& tpm)
{
    e.DscTPM = tpm.DescTPM;
    e.PlaPgto = tpm.PlanoEscolhido;
    e.PerDes = tpm.Desconto;
    e.PerDesAdc1 = tpm.DescontoAdc1;
    e.PerDesAdc2 = tpm.DescontoAdc2;
    e.PerDesAdc3 = tpm.DescontoAdc3;
    e.FlgDatVen = tpm.EsquemaVencto;
    e.Vencimentos.clear();
    // The first instalment is not in the list, so a plan of 4 takes the first three dates, and a
    // plan of 1 leaves the list empty.
    if (e.PlaPgto >= 2)
        e.Vencimentos = tpm.DatasVencto.mid(0, e.PlaPgto - 1);
}

// Changes the plan of a written enrolment. The checks go from status to due dates to paid
// instalments, and the first that fails shows its message and returns false before anything is
// written.
bool TFrmFM::AlteraPlanoGravado(const TEscolhaFM& e, const TFrmConTPM& tpm, QString& novoTPM)
{
    const TDmOpePeriodo::ChaveMatricula k = Chave(e);
    const bool regular = e.TipCur != QLatin1String("F");
    try {
        // The status is read again from the database, since the line on the bar does not hold it
        // and it may have changed since loading.
        const std::optional<QString> status = TDmOpePeriodo::QryAchaMatric(k);
        if (!status || !QStringList{"PM", "MP", "MD"}.contains(*status)) {
            ui::Prompts::error(QStringLiteral("Não é possível alterar o plano de pagamento de um aluno que não esteja "
                                              "pré-matriculado ou matriculado."));
            return false;
        }
        // Regular plans need registered due dates. In a Lirvane plan the dates come from the
        // dialog and are sent with the plan instead.
        if (regular && !PlanoTemVencimentos(k.NumPer, tpm.PlanoEscolhido, tpm.EsquemaVencto)) {
            ui::Prompts::error(kSemVencimentos);
            return false;
        }
        if (TemParcelaPaga(k.NumPer, k.CodCur, k.NumNiv, k.NumTur, k.CodAlu)) {
            ui::Prompts::warning(QStringLiteral(
                "A alteração não foi efetuada, pois, há parcela(s) \rpaga(s) ou isenta(s) na FF deste aluno.\rSomente é "
                "possível alterar o plano de pagamento se não\rhouverem parcelas pagas ou isentas.\rSe necessário, faça "
                "uma devolução de mensalidades ou \rexclusão das isenções antes."));
            return false;
        }
        TDmOpePeriodo::NovoPlano plano;
        plano.PlaPgto = tpm.PlanoEscolhido;
        plano.DscTPM = tpm.DescTPM;
        plano.PerDes = tpm.Desconto;
        plano.PerDesAdc1 = tpm.DescontoAdc1;
        plano.PerDesAdc2 = tpm.DescontoAdc2;
        plano.PerDesAdc3 = tpm.DescontoAdc3;
        plano.FlgDatVen = tpm.EsquemaVencto;
        if (!regular)
            plano.DatasVenctos = tpm.DatasVencto.mid(0, qMax(0, tpm.PlanoEscolhido - 1)).join(',');
        ui::WaitCursor espera;
        novoTPM = TDmOpePeriodo::StpAlteraPlanoPgto(k, plano);
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return false;
    }
    return true;
}

void TFrmFM::CancelaPreMatricula()
{
    const TEscolhaFM* e = EscolhaSelecionada();
    if (!e || e->Status != QLatin1String("F"))
        return;
    // The key is taken before the questions and the reload, because the reload replaces the line
    // it comes from.
    const TDmOpePeriodo::ChaveMatricula k = Chave(*e);
    if (!ui::Prompts::confirm(QStringLiteral("Atenção: deseja cancelar a pré-matrícula %1 %2 ?")
                                  .arg(e->TipCur == QLatin1String("F") ? QStringLiteral("no nível") : QStringLiteral("na turma"),
                                       e->Rotulo.trimmed())))
        return;
    TDmOpePeriodo::PacoteMatricula pacote;
    try {
        pacote = TDmOpePeriodo::QryPacMatAlu(k);
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return;
    }
    // Cancelling one of two enrolments ends the whole package, so the user is told that. With
    // another count only the prices may change, and without a package neither question is asked.
    if (pacote.TotMatPac == 2 &&
        !ui::Prompts::confirm(QStringLiteral(
            "Esta pré-matrícula pertence a um pacote de matrículas o qual possui apenas duas matrículas. Se esta "
            "pré-matrícula for cancelada, todo o pacote também será cancelado e o valor das mensalidades para as demais "
            "pré-matrículas/matrículas do pacote poderá sofrer alteração. Confirma o cancelamento desta pré-matrícula ?")))
        return;
    if (pacote.TotMatPac != 2 && pacote.CodPac > 0 &&
        !ui::Prompts::confirm(QStringLiteral(
            "Esta pré-matrícula pertence a um pacote de matrículas. Se esta pré-matrícula for cancelada, o valor das "
            "mensalidades para as demais pré-matrículas/matrículas do pacote poderá sofrer alteração. Confirma o "
            "cancelamento desta pré-matrícula ?")))
        return;
    bool alunoExiste = true;
    try {
        ui::WaitCursor espera;
        TDmOpePeriodo::StpDelMatricula(k);
        TDmAlunos& dm = TDmAlunos::instancia();
        dm.QryAchaFI->close();
        dm.QryAchaFI->bind(QStringLiteral("COD_ALU"), k.CodAlu);
        dm.QryAchaFI->open();
        // After the deletion the student record is looked up again; if it is gone, the bar must
        // not keep showing a student who no longer exists.
        alunoExiste = !dm.QryAchaFI->isEmpty();
        dm.QryAchaFI->close();
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return;
    }
    CarregaMatriculas();
    if (!alunoExiste)
        LimpaBarra();
}

void TFrmFM::AlteraValidade()
{
    const TEscolhaFM* e = EscolhaSelecionada();
    if (!e || e->Status != QLatin1String("F"))
        return;
    TFrmAltValPreMat dialogo(Chave(*e), this);
    // The viewer loads the enrolment again, so the changed validity shows.
    if (ui::runModal(dialogo) == QDialog::Accepted)
        MostraVisualizador(e->CodCur, e->NumNiv);
}

// Checks the selected line and leaves the actual writing to TFrmMat. statusAlvo is "PM" for a
// pre-enrolment and "MP" for an enrolment; both go through the same checks.
void TFrmFM::Matricula(const QString& statusAlvo)
{
    TEscolhaFM* e = EscolhaSelecionada();
    if (!e)
        return;
    const bool preMatricula = statusAlvo == QLatin1String("PM");
    if (e->DscTPM.trimmed().isEmpty()) {
        ui::Prompts::error(preMatricula ? QStringLiteral("Plano de pagamento não escolhido.")
                                        : QStringLiteral("Plano de Pagamento não escolhido."));
        return;
    }
    const QString periodo = PeriodoGuardado(*e);
    const bool regular = e->TipCur != QLatin1String("F");
    try {
        if (regular && !PlanoTemVencimentos(periodo, e->PlaPgto, e->FlgDatVen)) {
            ui::Prompts::error(kSemVencimentos);
            return;
        }
        // Only a line not yet written is tested for a free place. A pre-enrolment becoming an
        // enrolment is already written and skips the test, so a full class does not stop it.
        if (regular && e->Status == QLatin1String("A") &&
            ObtemVagasTurma(periodo, e->CodCur, e->NumNiv, e->NumTur) <= 0) {
            ui::Prompts::error(QStringLiteral("Turma não possui mais vaga disponível."));
            return;
        }
    } catch (const std::exception& ex) {
        erros::Mostra(ex);
        return;
    }
    const int linha = LinhaSelecionada();
    // Cleared before the step runs, so that a value left by an earlier enrolment does not open the
    // follow-up below.
    MatriculaMantida = false;
    {
        // The block destroys the step before the list is rebuilt, since it works on the line by
        // its row number.
        TFrmMat passo(this, linha, statusAlvo);
        passo.Executa();
    }
    // The other unwritten lines are kept, so several choices can be enrolled one after another.
    CarregaMatriculas(true);
    if (MatriculaMantida) {
        setFocus();
        TFrmHomLIEV homonimos(this);
        homonimos.NomeAluno = EdtNomAlu->text().trimmed();
        homonimos.CarregaHomonimos();
    }
}

// --- Other screens

void TFrmFM::AbreFF()
{
    ServicoCaixa& caixa = ServicoCaixa::instance();
    // The service may have no handler for this screen; calling an empty std::function would throw.
    // HabilitaBotoes makes the same test for the button.
    if (!caixa.AbreFichaFinanceira)
        return;
    caixa.AbreFichaFinanceira(this, ListaFF, CodAluno(), QStringLiteral("FM"), PeriodoGuardadoBarra());
}

void TFrmFM::AbreTelaAluno(const QString& nome)
{
    // An empty map means there is no result to act on, so the reload is skipped. Otherwise the
    // enrolments are read again after the screen has closed.
    if (AbreTelaRegistrada(nome, this, {{QStringLiteral("CodAluno"), CodAluno()},
                                        {QStringLiteral("NomAluno"), EdtNomAlu->text().trimmed()},
                                        {QStringLiteral("Modo"), QStringLiteral("FM")}})
            .isEmpty())
        return;
    if (CodAluno() > 0)
        CarregaMatriculas();
}

// The bar is emptied first; the dialog's origin, history line and paid amount wait for the next new choice.
void TFrmFM::RecebeTransferencia()
{
    if (!ui::Prompts::confirm(QStringLiteral("As informações da Barra de Matrícula serão apagadas. Confirma ?")))
        return;
    if (TemEscolhaNaoGravada() &&
        !ui::Prompts::confirm(QStringLiteral("Existem níveis/turmas escolhidas e não matriculadas. Deseja realmente limpar ?")))
        return;
    FrmFM1->Fecha(false);
    // Comes before the transfer data is set, because it resets the transfer flag and enables the
    // panel again.
    LimpaBarra();
    const QVariantMap r = AbreTelaRegistrada(
        kTelaRecTROU, this, {{QStringLiteral("PeriodoBarra"), ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0)}});
    if (r.value(QStringLiteral("Resultado")).toInt() != QDialog::Accepted) {
        LimpaBarra();
        return;
    }
    TROURecebido = true;
    // One transfer at a time: the panel stays off until the bar is cleared or the received student
    // is left unsaved in AbreFI.
    PanRecTROU->setEnabled(false);
    UnidadeOrigem = r.value(QStringLiteral("UnidadeRecebida")).toString();
    LinhaHETROU = r.value(QStringLiteral("LinhaHERecebida")).toHash();
    ValorPagoOrigem = db::Money::fromVariant(r.value(QStringLiteral("ValorPago")));
    const int aluno = r.value(QStringLiteral("AlunoRecebido")).toInt();
    const QString nome = r.value(QStringLiteral("NomeRecebido")).toString();
    // A code of -1 means that the received student has no record here yet. The name is passed on
    // to AbreFI, which opens the record and, once it is saved, puts the student on the bar.
    if (aluno == -1) {
        ui::Prompts::error(QStringLiteral("Cadastre a FI do aluno recebido."));
        NomeTROU = nome;
        AbreFI();
        return;
    }
    EdtCodAlu->setText(QString::number(aluno));
    EdtNomAlu->setText(nome);
    // Marks the student as created in this visit, so that ApagaAlunoSemMatricula may remove the
    // record if the transfer ends without an enrolment.
    AlunoCriadoNaVisita = true;
    CarregaMatriculas();
}

void TFrmFM::Imprimir()
{
    try {
        ui::WaitCursor espera;
        const QString periodo = ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
        TFrmImCmpPre recibo(TFrmImCmpPre::Modo::FM);
        if (!recibo.CarregaFM(periodo, CodAluno())) {
            ui::Prompts::information(QStringLiteral("Não há ficha de matrícula para imprimir."));
            return;
        }
        recibo.Imprime(this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// --- Course type and period

void TFrmFM::TipoCursoClicado(bool lirvane)
{
    if (TrocandoCurso)
        return;
    MarcaTipoCurso(lirvane);
    // The combo is still empty if the bar was opened in the Lirvane period, so it is filled the
    // first time it is needed.
    if (!lirvane && CbxPeriodo->count() == 0) {
        PreenchePeriodos(App::instance().session().Num_PerAtu, CbxPeriodo, 1, 1, 1);
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(App::instance().session().Num_PerAtu, 1));
    }
    if (!lirvane && CbxPeriodo->currentIndex() < 0)
        return;
    // Without a student there is nothing to search for in the list; only the buttons change.
    if (CodAluno() <= 0) {
        HabilitaBotoes(EstadosFM::Estado(EstadosFM::S15));
        return;
    }
    if (LbxOutCur->count() == 0) {
        HabilitaBotoes(EstadosFM::Estado(EstadosFM::S13));
        return;
    }
    HabilitaBotoes(EstadosFM::Estado(EstadosFM::S14));
    // The first line of the course type chosen, written or not.
    const QString tipo = lirvane ? QStringLiteral("F") : QStringLiteral("R");
    for (int i = 0; i < static_cast<int>(Escolhas.size()); ++i) {
        if (Escolhas[i].TipCur == tipo) {
            SelecionaLinha(i);
            LinhaClicada();
            return;
        }
    }
    // No line of this type: with the selection cleared, the class button adds a new choice instead
    // of changing a line of the other type.
    LbxOutCur->clearSelection();
    EdtTPM->clear();
    EdtFlgDatVen->clear();
}

// Unwritten lines belong to the period they were chosen in, so the plain reload here does not ask
// to keep them. Without a student only the buttons are set.
void TFrmFM::PeriodoMudou()
{
    if (CodAluno() <= 0) {
        HabilitaBotoes(EstadosFM::Estado(EstadosFM::S15));
        return;
    }
    // Another period: the student's enrolments of that period.
    EdtTPM->clear();
    EdtFlgDatVen->clear();
    CarregaMatriculas();
}

// --- Registration

namespace {

void MostraBarra(TFrmFM* barra)
{
    // Inside the main window the bar sits in a subwindow, and it is that subwindow that must be
    // activated. Only a minimised one is maximised; otherwise its size stays.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(barra->parentWidget())) {
        if (sub->isMinimized())
            sub->showMaximized();
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    barra->show();
    barra->raise();
}

// A new bar becomes a maximised child window of the main window.
void MostraNova(TFrmFM* barra)
{
    // Without a main window the bar opens as a window of its own.
    if (TFrmMain* main = App::instance().FrmMain)
        main->mdiArea()->addSubWindow(barra)->showMaximized();
    else
        barra->show();
}

void AbreDoMenu(QWidget*)
{
    // An open bar is brought to the front with its choices intact, instead of starting a second
    // one.
    if (TFrmFM* barra = TFrmFM::Aberta()) {
        MostraBarra(barra);
        return;
    }
    MostraNova(new TFrmFM);
}

// Builds a bar from what another screen hands over. Everything is filled in before MostraNova,
// because the first show reads the mode, the period and the lines, and later shows do not.
void CriaComEntrega(const ServicoBarraMatricula::Entrega& entrega)
{
    auto* barra = new TFrmFM;
    barra->Modo = entrega.Modo;
    barra->PeriodoInicial = entrega.PeriodoInicial;
    if (entrega.CodAlu > 0)
        barra->EdtCodAlu->setText(QString::number(entrega.CodAlu));
    barra->EdtNomAlu->setText(entrega.NomAlu);
    if (entrega.escolha) {
        const ServicoBarraMatricula::Escolha& x = *entrega.escolha;
        TEscolhaFM e;
        e.Rotulo = x.Rotulo.left(22);
        e.CodCur = x.CodCur;
        e.NumNiv = x.NumNiv;
        e.NumTur = x.NumTur;
        e.PlaPgto = x.PlaPgto;
        e.PerDes = x.PerDes;
        e.PerDesAdc1 = x.PerDesAdc1;
        e.PerDesAdc2 = x.PerDesAdc2;
        e.PerDesAdc3 = x.PerDesAdc3;
        e.DscTPM = x.DscTPM;
        // The choice comes from another screen and is not yet written, so closing or clearing the
        // bar will ask before dropping it.
        e.Status = QStringLiteral("A");
        e.Vencimentos = x.Vencimentos;
        e.FlgCAA = x.FlgCAA;
        e.FlgOriCAA = x.FlgOriCAA;
        e.FlgDatVen = x.FlgDatVen;
        e.SglNiv = x.SglNiv;
        // The type follows from the period: the session's Lirvane period gives "F", another one
        // "R". PeriodoGuardado relies on it later.
        e.TipCur = entrega.PeriodoInicial == App::instance().session().sNumPerLV ? QStringLiteral("F") : QStringLiteral("R");
        barra->Escolhas.push_back(e);
        barra->LbxOutCur->addItem(e.Rotulo);
        barra->EdtTPM->setText(entrega.TextoTPM);
    }
    MostraNova(barra);
}

// The initialiser of this constant runs at program start and installs the callbacks, so other
// modules can use the bar without including its class. Each callback looks the bar up when called,
// so showing, reloading, enabling or clearing with no bar open does nothing.
const bool kServico = [] {
    ServicoBarraMatricula& s = ServicoBarraMatricula::instance();
    s.Existe = [] { return TFrmFM::Aberta() != nullptr; };
    s.Mostra = [] {
        if (TFrmFM* b = TFrmFM::Aberta())
            MostraBarra(b);
    };
    // Returns true when no bar is open or it has closed, and false when closeEvent refused. Within
    // the main window the subwindow is closed, so that no empty frame is left behind.
    s.Fecha = [] {
        TFrmFM* b = TFrmFM::Aberta();
        if (!b)
            return true;
        QWidget* janela = qobject_cast<QMdiSubWindow*>(b->parentWidget()) ? b->parentWidget() : b;
        return janela->close();
    };
    s.Cria = CriaComEntrega;
    s.CarregaMatriculas = [] {
        if (TFrmFM* b = TFrmFM::Aberta())
            b->CarregaMatriculas();
    };
    s.HabilitaBotoes = [](const std::array<int, 15>& estados) {
        if (TFrmFM* b = TFrmFM::Aberta())
            b->HabilitaBotoes(estados);
    };
    s.LimpaBarra = [] {
        if (TFrmFM* b = TFrmFM::Aberta())
            b->LimpaBarra();
    };
    return true;
}();

}  // namespace

// Ties the menu item of this name to AbreDoMenu.
REGISTER_MENU_HANDLER("MitMatPreMat", AbreDoMenu)
