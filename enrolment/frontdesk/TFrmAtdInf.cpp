/*
 * Runs the front desk's enquiry screen: a bar of actions opens modal dialogs, and the level,
 * class, plan and price chosen there come back into read-only fields and members that the next
 * dialog receives. The course radios and the period combo decide which period is consulted and
 * which buttons are on. FazPreMatricula packs what was gathered into an Entrega for the enrolment
 * bar's service, while LimpaInformacoes brings everything back to the empty state. A session temp
 * table, made when the screen opens, holds the simulated package. One screen is reachable at a
 * time through FrmAtdInf, which Abre reuses.
 */
#include "enrolment/frontdesk/TFrmAtdInf.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoBarraMatricula.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/frontdesk/TFrmAtvExtra.h"
#include "enrolment/frontdesk/TFrmConTPL.h"
#include "enrolment/enrolbar/TFrmConTPM.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "enrolment/frontdesk/TFrmHorTur.h"
#include "enrolment/frontdesk/TFrmLIEV.h"
#include "enrolment/frontdesk/TFrmPIAtdInf.h"
#include "enrolment/frontdesk/TFrmProvas.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Set by the constructor and reset by the destructor, so a non-null value means that the screen
// exists; Abre depends on it.
TFrmAtdInf* TFrmAtdInf::FrmAtdInf = nullptr;

namespace {

// The ten widgets of the bar give two rows with this width: index 7 lands on row 7 / 5 = 1, column
// 7 % 5 = 2.
constexpr int kBotoesPorLinha = 5;

// Builds a field that the user can read and copy but not type in, so its content changes through
// code alone. The owner given here deletes it.
QLineEdit* somenteLeitura(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

}  // namespace

// Keeps a field's text indented however it is set. Changing the text inside the slot emits
// textChanged again, and the test for three leading spaces is what ends that recursion; blank text
// is left alone, so clear() really leaves the field empty. Code that reads such a field has to
// trim it.
void IndentaAoMudar(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
        if (!t.trimmed().isEmpty() && !t.startsWith(QLatin1String("   ")))
            IndentaEdit(e);
    });
}

TFrmAtdInf::TFrmAtdInf(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAtdInf"));
    // Closing destroys the screen, so the destructor runs and the next Abre builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("INFORMAÇÕES"));
    auto* layout = new QVBoxLayout(this);

    GrbCCTAluno = new QGroupBox(this);
    GrbCCTAluno->setObjectName(QStringLiteral("GrbCCTAluno"));
    auto* cct = new QHBoxLayout(GrbCCTAluno);
    cct->addWidget(new QLabel(QStringLiteral("Nome do Aluno"), GrbCCTAluno));
    EdtNomAlu = somenteLeitura(GrbCCTAluno, "EdtNomAlu");
    cct->addWidget(EdtNomAlu, 2);
    cct->addWidget(new QLabel(QStringLiteral("Classificado por Teste Para"), GrbCCTAluno));
    EdtClaTeste = somenteLeitura(GrbCCTAluno, "EdtClaTeste");
    cct->addWidget(EdtClaTeste, 1);
    // Hidden until MostraCandidatoTeste fills it; its visibility later tells FazPreMatricula where
    // the student's name comes from.
    GrbCCTAluno->hide();
    GrbCCTAluno->setEnabled(false);
    layout->addWidget(GrbCCTAluno);

    auto* consulta = new QGridLayout;
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };
    consulta->addWidget(rotulo(QStringLiteral("NÍVEL")), 0, 0);
    EdtNivel = somenteLeitura(this, "EdtNivel");
    consulta->addWidget(EdtNivel, 1, 0);
    consulta->addWidget(rotulo(QStringLiteral("TURMA")), 0, 1);
    EdtHorTur = somenteLeitura(this, "EdtHorTur");
    consulta->addWidget(EdtHorTur, 1, 1);
    LblDatIniAul1 = rotulo(QStringLiteral("DATA DE INÍCIO"));
    LblDatIniAul1->setObjectName(QStringLiteral("LblDatIniAul1"));
    LblDatIniAul2 = rotulo(QStringLiteral("DAS AULAS"));
    LblDatIniAul2->setObjectName(QStringLiteral("LblDatIniAul2"));
    auto* datas = new QVBoxLayout;
    datas->addWidget(LblDatIniAul1);
    datas->addWidget(LblDatIniAul2);
    consulta->addLayout(datas, 0, 2);
    EdtDatIniAul = somenteLeitura(this, "EdtDatIniAul");
    consulta->addWidget(EdtDatIniAul, 1, 2);
    consulta->addWidget(rotulo(QStringLiteral("TPM")), 0, 3);
    EdtTPM = somenteLeitura(this, "EdtTPM");
    consulta->addWidget(EdtTPM, 1, 3);
    EdtFlgDatVen = somenteLeitura(this, "EdtFlgDatVen");
    consulta->addWidget(EdtFlgDatVen, 2, 3);
    consulta->addWidget(rotulo(QStringLiteral("LIVRO")), 0, 4);
    EdtTPL = somenteLeitura(this, "EdtTPL");
    consulta->addWidget(EdtTPL, 1, 4);
    layout->addLayout(consulta);
    layout->addStretch();
    for (QLineEdit* e : {EdtNivel, EdtHorTur, EdtDatIniAul})
        IndentaAoMudar(e);

    auto* barra = new QGroupBox(QStringLiteral("BI - BARRA DE INFORMAÇÕES"), this);
    barra->setObjectName(QStringLiteral("GrbBarra"));
    auto* linhas = new QVBoxLayout(barra);
    auto* curso = new QHBoxLayout;
    RdbCurReg = new QRadioButton(QStringLiteral("Curso Regular"), barra);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurReg->setChecked(true);
    RdbCurLV = new QRadioButton(QStringLiteral("Curso Lirvane"), barra);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    RdbCurLV->setProperty("Tag", 1);
    LblPeriodo = new QLabel(QStringLiteral("Período"), barra);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    CbxPeriodo = new QComboBox(barra);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    curso->addWidget(RdbCurReg);
    curso->addWidget(RdbCurLV);
    curso->addWidget(LblPeriodo);
    curso->addWidget(CbxPeriodo);
    curso->addStretch();
    linhas->addLayout(curso);
    // Two rows of buttons, so that the bar fits the width of a laptop's screen.
    auto* botoes = new QGridLayout;
    linhas->addLayout(botoes);
    layout->addWidget(barra);

    LblEnqCur = acao("PanEnqCur1", "LblEnqCur", QStringLiteral("ENQUADRAMENTO\nCONTEÚDO DOS CURSOS"));
    LblHorTur = acao("PanHorTur1", "LblHorTur", QStringLiteral("    HORÁRIO /TURMAS"));
    LblTPM = acao("PanTPM1", "LblTPM", QStringLiteral("PLANOS DE PAGAMENTO TPM"),
                  QStringLiteral("TPM - Tabela de Preços das Mensalidades"));
    LblTPL = acao("PanTPL1", "LblTPL", QStringLiteral("PREÇOS DE LIVROS"));
    LblAtvExtra = acao("PanAtvExtra1", "LblAtvExtra", QStringLiteral("ATIVIDADES EXTRAS"));
    LblImpOpc = acao("PanImpOpc1", "LblImpOpc", QStringLiteral("IMPRIMIR OPÇÕES"),
                     QStringLiteral("Imprime Turmas/Livros/Planos Pgto"));
    LblPreMat = acao("PanPreMat1", "LblPreMat", QStringLiteral("FAZER PRÉ-M/M"));
    BtnProvas = new QPushButton(QStringLiteral("PROVAS"), barra);
    BtnProvas->setObjectName(QStringLiteral("BtnProvas"));
    BtnLimpar = new QPushButton(QStringLiteral("LIMPAR"), barra);
    BtnLimpar->setObjectName(QStringLiteral("BtnLimpar"));
    BtnLIEV = new QPushButton(QStringLiteral("LIEV"), barra);
    BtnLIEV->setObjectName(QStringLiteral("BtnLIEV"));
    BtnLIEV->setToolTip(QStringLiteral("LIEV - Lista de Interessados / Espera de Vaga"));
    // The panel actions enter the grid through their panel, the parent of the button, and the
    // three plain buttons enter directly. Adding them to the layout also makes the group box their
    // parent.
    QList<QWidget*> naBarra;
    for (QPushButton* b : {LblEnqCur, LblHorTur, LblTPM, LblTPL, LblAtvExtra, LblImpOpc, LblPreMat})
        naBarra << b->parentWidget();
    for (QPushButton* b : {BtnProvas, BtnLimpar, BtnLIEV}) {
        b->setAutoDefault(false);
        naBarra << b;
    }
    for (int i = 0; i < naBarra.size(); ++i)
        botoes->addWidget(naBarra.at(i), i / kBotoesPorLinha, i % kBotoesPorLinha);
    // This order is the contract of HabilitaBotoes: position i of a state list governs position i
    // here. It differs from the order on screen, for instance BtnLIEV is 4 here but last in the
    // grid. Moving an entry changes the meaning of each literal list in this class.
    acoes_ = {LblEnqCur, LblHorTur, LblTPM, LblTPL, BtnLIEV, LblAtvExtra, BtnProvas, LblImpOpc, BtnLimpar, LblPreMat};

    connect(LblEnqCur, &QPushButton::clicked, this, [this] { executa(LblEnqCur, &TFrmAtdInf::AbreEnquadramento); });
    connect(LblHorTur, &QPushButton::clicked, this, [this] { executa(LblHorTur, &TFrmAtdInf::EscolheTurma); });
    connect(LblTPM, &QPushButton::clicked, this, [this] { executa(LblTPM, &TFrmAtdInf::AbreTPM); });
    connect(LblTPL, &QPushButton::clicked, this, [this] { executa(LblTPL, &TFrmAtdInf::AbreTPL); });
    connect(LblAtvExtra, &QPushButton::clicked, this, [this] { executa(LblAtvExtra, &TFrmAtdInf::AbreAtividadesExtras); });
    connect(BtnProvas, &QPushButton::clicked, this, &TFrmAtdInf::BtnProvasClick);
    connect(LblImpOpc, &QPushButton::clicked, this, [this] { executa(LblImpOpc, &TFrmAtdInf::ImprimeOpcoes); });
    connect(LblPreMat, &QPushButton::clicked, this, [this] { executa(LblPreMat, &TFrmAtdInf::FazPreMatricula); });
    connect(BtnLIEV, &QPushButton::clicked, this, &TFrmAtdInf::AbreLIEV);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFrmAtdInf::BtnLimparClick);
    // activated comes from a choice by the user and not from setting the index in code, so
    // preparaBarra and DefinePeriodo can select a period without triggering the warning and the
    // clearing.
    connect(CbxPeriodo, &QComboBox::activated, this, &TFrmAtdInf::CbxPeriodoChange);
    connect(RdbCurReg, &QRadioButton::clicked, this, &TFrmAtdInf::RdbCurRegClick);
    connect(RdbCurLV, &QRadioButton::clicked, this, &TFrmAtdInf::RdbCurLVClick);
    // Position 7 is LblImpOpc: printing comes on once a level is known and there is a period to
    // print, the combo's or Lirvane's own. textChanged also fires on setText, so a level brought
    // by a dialog counts.
    connect(EdtNivel, &QLineEdit::textChanged, this, [this] {
        if ((CursoLirvane() || !CbxPeriodo->currentText().trimmed().isEmpty()) && !EdtNivel->text().trimmed().isEmpty())
            HabilitaBotoes({2, 2, 2, 2, 2, 2, 2, 1, 2, 2});
    });
    // The focus event comes through the filter before the click is complete, so the old enquiry is
    // cleared before the course changes.
    for (QRadioButton* r : {RdbCurReg, RdbCurLV})
        r->installEventFilter(this);

    // One dialog kept for the life of the screen, unlike the others, which are built for each use:
    // the student's name typed there is read later by AbreLIEV and FazPreMatricula.
    enquadra_ = new TFrmEnquadra(this);
    criaTabelaPacote();
    preparaBarra();
    FrmAtdInf = this;
}

TFrmAtdInf::~TFrmAtdInf()
{
    // The work table goes with the screen; a failure (a lost connection) leaves nothing to keep.
    try {
        // The exception must not get out, because a destructor that throws ends the program.
        conexao().execute(QStringLiteral("DROP TABLE IF EXISTS pg_temp.TbPacMatTmp"));
    } catch (const db::DbError&) {
    }
    // Without this reset Abre would hand out a pointer to a destroyed screen. The comparison keeps
    // an older instance from erasing the pointer of a newer one.
    if (FrmAtdInf == this)
        FrmAtdInf = nullptr;
}

// The package simulation's table: the session's own, so no other workstation sees it, created outside any
// transaction and laid out as the package table without its creation date.
void TFrmAtdInf::criaTabelaPacote()
{
    // A failure is shown and the screen still opens; the enquiry works without the table, but
    // temPacote will then fail and FazPreMatricula stops there.
    try {
        conexao().execute(QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS TbPacMatTmp (Cod_Pac integer NOT NULL, Num_Per varchar(8) NOT NULL, "
            "Cod_Cur smallint NOT NULL, Num_Niv smallint NOT NULL, Num_Tur smallint NOT NULL, Cod_Alu integer NOT NULL, "
            "Cod_Grp smallint NOT NULL, Dat_VigIni timestamp(0) NOT NULL, Pla_Pgto smallint NOT NULL, "
            "Vencimentos varchar(170))"));
        // IF NOT EXISTS may find the table left by an earlier screen of the same session, so its
        // rows are removed. The pg_temp prefix makes sure that a permanent table of the same name
        // is not touched.
        conexao().execute(QStringLiteral("DELETE FROM pg_temp.TbPacMatTmp"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Builds an action as a flat button inside a raised frame and returns the button. The frame is
// reached through parentWidget(), and executa and HabilitaBotoes both count on that, the second
// also on its name starting with "Pan". The hint goes on both, so that it shows over the margin
// too.
QPushButton* TFrmAtdInf::acao(const char* painel, const char* rotulo, const QString& texto, const QString& dica)
{
    auto* pan = new QFrame(this);
    pan->setObjectName(QLatin1String(painel));
    pan->setFrameShape(QFrame::Panel);
    pan->setFrameShadow(QFrame::Raised);
    auto* l = new QHBoxLayout(pan);
    l->setContentsMargins(2, 2, 2, 2);
    auto* b = new QPushButton(texto, pan);
    b->setObjectName(QLatin1String(rotulo));
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    b->setToolTip(dica);
    pan->setToolTip(dica);
    l->addWidget(b);
    return b;
}

// While an action runs its panel stays lowered.
void TFrmAtdInf::executa(QPushButton* rotulo, void (TFrmAtdInf::*operacao)())
{
    // Accepts only buttons made by acao. BtnProvas, BtnLimpar and BtnLIEV have the group box as
    // parent, which is not a QFrame, so the cast would give null; that is why they are connected
    // without passing through here.
    auto* pan = qobject_cast<QFrame*>(rotulo->parentWidget());
    pan->setFrameShadow(QFrame::Sunken);
    (this->*operacao)();
    pan->setFrameShadow(QFrame::Raised);
}

// Applies one state to each action in the order of acoes_: 1 turns it on, 2 leaves it as it is,
// another value turns it off. The shorter of the two lists sets the limit.
void TFrmAtdInf::HabilitaBotoes(const QList<int>& estados)
{
    for (int i = 0; i < acoes_.size() && i < estados.size(); ++i) {
        if (estados.at(i) == 2)
            continue;
        const bool ligado = estados.at(i) == 1;
        // A panel action takes its panel along.
        acoes_.at(i)->setEnabled(ligado);
        // The name test spares the group box: for the plain buttons the parent is the whole bar,
        // and disabling it would switch off the course radios and the period too.
        if (acoes_.at(i)->parentWidget()->objectName().startsWith(QLatin1String("Pan")))
            acoes_.at(i)->parentWidget()->setEnabled(ligado);
    }
    // The hand-over needs the enrolment bar's service.
    if (!ServicoBarraMatricula::instance().Cria) {
        LblPreMat->setEnabled(false);
        LblPreMat->parentWidget()->setEnabled(false);
    }
}

void TFrmAtdInf::habilitaConforme()
{
    // Only the regular course with no period turns the bar off; Lirvane takes its period from the
    // session and does not need the combo.
    const int estado = RdbCurReg->isChecked() && CbxPeriodo->currentText().trimmed().isEmpty() ? 0 : 1;
    // The parentheses matter: QList<int>(10, estado) is ten equal entries, one for each action,
    // while braces would make a list of two numbers.
    HabilitaBotoes(QList<int>(10, estado));
}

// The periods around the current one, the current one chosen; the bar follows.
void TFrmAtdInf::preparaBarra()
{
    const SessionState& s = App::instance().session();
    try {
        PreenchePeriodos(s.Num_PerAtu, CbxPeriodo, 1, 2, 2);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // The session keeps the period in its stored form and the combo shows another; mode 1 of
    // ConvertePeriodo gives the combo's form and mode 0 the stored one. Selecting comes before
    // habilitaConforme, which reads the combo's text.
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(s.Num_PerAtu, 1));
    LblHorTur->setText(QStringLiteral("    HORÁRIO /TURMAS"));
    habilitaConforme();
}

void TFrmAtdInf::closeEvent(QCloseEvent* event)
{
    // Clears the package rows as well, since the simulation ends with the screen.
    LimpaInformacoes(true);
    QWidget::closeEvent(event);
}

bool TFrmAtdInf::CursoLirvane() const { return RdbCurLV->isChecked(); }

// The period in display form, for the dialogs: the session's Lirvane period, or the combo's text,
// which is empty when nothing is chosen.
QString TFrmAtdInf::PeriodoConsulta() const
{
    return CursoLirvane() ? ConvertePeriodo(App::instance().session().sNumPerLV, 1) : CbxPeriodo->currentText().trimmed();
}

// Reads the combo whatever the course; PeriodoGuardado is the one that respects the Lirvane
// choice.
QString TFrmAtdInf::PeriodoSelecionado() const { return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0); }

// The same period as PeriodoConsulta but in stored form, as the vacancy lookup and the enrolment
// bar receive it. Lirvane's is already stored so and needs no conversion.
QString TFrmAtdInf::PeriodoGuardado() const
{
    return CursoLirvane() ? App::instance().session().sNumPerLV : ConvertePeriodo(PeriodoConsulta(), 0);
}

// Warns and clears only if there is a level or a candidate's name on screen. Clearing empties
// both, so a later focus or period change passes silently. The simulated package is kept, because
// the user did not ask to drop it.
void TFrmAtdInf::avisaLimpeza()
{
    if (EdtNivel->text().trimmed().isEmpty() && EdtNomAlu->text().trimmed().isEmpty())
        return;
    ui::Prompts::warning(QStringLiteral("As informações serão apagadas."));
    LimpaInformacoes(false);
}

void TFrmAtdInf::CbxPeriodoChange()
{
    if (CbxPeriodo->currentText().trimmed().isEmpty())
        return;
    // Comes before the clearing, which evaluates the buttons again through habilitaConforme.
    HabilitaBotoes(QList<int>(10, 1));
    avisaLimpeza();
}

// A course radio receiving the focus ends the enquiry on screen.
bool TFrmAtdInf::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == RdbCurReg || watched == RdbCurLV))
        avisaLimpeza();
    // The event is only observed and goes on to the radio, which still needs it to take the focus
    // and the click.
    return QWidget::eventFilter(watched, event);
}

void TFrmAtdInf::RdbCurRegClick()
{
    // Position 1 is LblHorTur, which comes on even without a period; the remaining actions wait
    // for the test at the end, which turns all ten on when the combo has a period.
    HabilitaBotoes({2, 1, 2, 2, 2, 2, 2, 2, 2, 2});
    for (QWidget* w : std::initializer_list<QWidget*>{LblDatIniAul1, LblDatIniAul2, EdtDatIniAul, LblPeriodo, CbxPeriodo})
        w->setEnabled(true);
    LblHorTur->setText(QStringLiteral("    HORÁRIO /TURMAS"));
    if (!CbxPeriodo->currentText().trimmed().isEmpty())
        HabilitaBotoes(QList<int>(10, 1));
}

void TFrmAtdInf::RdbCurLVClick()
{
    // Position 6 is BtnProvas, off for this course. The date and period fields go off as well,
    // since the period comes from the session here.
    HabilitaBotoes({2, 2, 2, 2, 2, 2, 0, 2, 2, 2});
    for (QWidget* w : std::initializer_list<QWidget*>{LblDatIniAul1, LblDatIniAul2, EdtDatIniAul, LblPeriodo, CbxPeriodo})
        w->setEnabled(false);
    LblHorTur->setText(QStringLiteral("                    NÍVEIS"));
}

// setChecked does not emit clicked, so the click's work has to be called by hand;
// MarcaCursoLirvane does the same.
void TFrmAtdInf::MarcaCursoRegular()
{
    RdbCurReg->setChecked(true);
    RdbCurRegClick();
}

void TFrmAtdInf::MarcaCursoLirvane()
{
    RdbCurLV->setChecked(true);
    RdbCurLVClick();
}

void TFrmAtdInf::DefineNivel(const QString& sigla)
{
    EdtNivel->setText(sigla);
    EdtClaTeste->setText(sigla);
}

void TFrmAtdInf::DefineTurma(const QString& texto) { EdtHorTur->setText(texto); }

void TFrmAtdInf::DefineDataInicio(const QString& texto) { EdtDatIniAul->setText(texto); }

void TFrmAtdInf::DefinePeriodo(const QString& periodo)
{
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(periodo, 1));
}

// Shows a candidate classified by a test. With this group visible, FazPreMatricula takes the name
// from here instead of the placement dialog and marks the choice with the FlgCAA and FlgOriCAA
// flags.
void TFrmAtdInf::MostraCandidatoTeste(const QString& nome, const QString& nivel)
{
    GrbCCTAluno->show();
    GrbCCTAluno->setEnabled(true);
    EdtNomAlu->setText(nome);
    EdtClaTeste->setText(nivel);
    EdtNivel->setText(nivel);
}

void TFrmAtdInf::AbreEnquadramento()
{
    // The term is the first character of the displayed period: a text that starts with "2" gives
    // 2, and an empty one gives 0.
    enquadra_->Termo = PeriodoConsulta().left(1).toInt();
    ui::runModal(*enquadra_);
}

// Forgets the payment plan and its discounts but leaves the level and the class, for when the
// level changes under a plan that was chosen for another.
void TFrmAtdInf::descartaPlano()
{
    Desconto = DescontoAdc1 = DescontoAdc2 = DescontoAdc3 = 0;
    PlanoPgto = 0;
    DescontoTotal = 0;
    // Needs at least one entry in the list; AbreTPM and LimpaInformacoes keep that by storing one
    // empty string in place of an empty list.
    DatasVencto[0].clear();
    FlgDatVen.clear();
    EdtTPM->clear();
    EdtFlgDatVen->clear();
}

void TFrmAtdInf::EscolheTurma()
{
    TFrmHorTur dialogo(this);
    dialogo.SiglaNivel = EdtNivel->text().trimmed();
    dialogo.Periodo = PeriodoConsulta();
    const auto [curso, nivel] = ObtemCursoNivel(EdtNivel->text().trimmed());
    dialogo.CodCurso = curso;
    dialogo.NumNivel = nivel;
    dialogo.setWindowTitle(CursoLirvane() ? QStringLiteral("HORÁRIO / NÍVEIS") : QStringLiteral("HORÁRIO / TURMAS"));
    if (ui::runModal(dialogo) != QDialog::Accepted || !dialogo.Selecionou)
        return;
    try {
        // The class is refused before a field or member changes, so the earlier choice stays
        // whole. Lirvane skips the check because that line keeps no count of places.
        if (!CursoLirvane()
            && ObtemVagasTurma(PeriodoGuardado(), dialogo.CodCursoEsc, dialogo.NumNivelEsc, dialogo.NumTurmaEsc) == 0) {
            ui::Prompts::error(QStringLiteral("Turma não possui vaga disponível."));
            return;
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (CursoLirvane()) {
        EdtDatIniAul->clear();
        TurnoInteresse.clear();
    } else {
        EdtDatIniAul->setText(dialogo.DataInicio);
    }
    EdtHorTur->setText(dialogo.DescTurma);
    const QString nivelAtual = EdtNivel->text().trimmed();
    // Has to run before EdtNivel receives the new level, or the two would always be equal. Another
    // class of the same level keeps the plan, and so does a first choice with the level still
    // blank.
    if (!nivelAtual.isEmpty() && nivelAtual != dialogo.SiglaNivel)
        descartaPlano();
    EdtNivel->setText(dialogo.SiglaNivel);
    EdtClaTeste->setText(dialogo.SiglaNivel);
    CodCurso = dialogo.CodCursoEsc;
    NumNivel = dialogo.NumNivelEsc;
    NumTurma = dialogo.NumTurmaEsc;
}

// Hands the current plan to the price table and takes it back changed. On cancel, or without a
// selection, nothing here is altered.
void TFrmAtdInf::AbreTPM()
{
    TFrmConTPM tabela(this);
    tabela.SiglaNivel = EdtNivel->text().trimmed();
    tabela.PeriodoTPM = PeriodoConsulta();
    tabela.Desconto = Desconto;
    tabela.DescontoAdc1 = DescontoAdc1;
    tabela.DescontoAdc2 = DescontoAdc2;
    tabela.DescontoAdc3 = DescontoAdc3;
    tabela.EsquemaVencto = FlgDatVen;
    tabela.Origem = QStringLiteral("ATDINF");
    tabela.PlanoAtual = PlanoPgto;
    tabela.NumTurma = NumTurma;
    tabela.DatasVencto = DatasVencto;
    if (ui::runModal(tabela) != QDialog::Accepted || !tabela.Selecionou)
        return;
    EdtNivel->setText(tabela.SiglaNivel);
    Desconto = tabela.Desconto;
    DescontoAdc1 = tabela.DescontoAdc1;
    DescontoAdc2 = tabela.DescontoAdc2;
    DescontoAdc3 = tabela.DescontoAdc3;
    EdtTPM->setText(tabela.DescTPM);
    PlanoPgto = tabela.PlanoEscolhido;
    // Only the first two characters are kept as the code that goes to printing and to the
    // enrolment bar; the field below shows the full text.
    FlgDatVen = tabela.EsquemaVencto.left(2);
    EdtFlgDatVen->setText(QStringLiteral("Vencimento: ") + tabela.EsquemaVencto);
    DescontoTotal = tabela.DescontoTotal;
    // An empty list becomes one empty string, so that index 0 stays valid for descartaPlano.
    DatasVencto = tabela.DatasVencto.isEmpty() ? QStringList{QString()} : tabela.DatasVencto;
}

void TFrmAtdInf::AbreLIEV()
{
    // Without a level the lookup is skipped and the list opens with course and level 0, so an
    // interested person can be recorded before a level is chosen.
    std::pair<int, int> nivel{0, 0};
    try {
        if (!EdtNivel->text().trimmed().isEmpty())
            nivel = ObtemCursoNivel(EdtNivel->text().trimmed());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    TFrmLIEV lista(this);
    lista.Periodo = PeriodoConsulta();
    lista.Modo = QStringLiteral("BI");
    lista.CodCurso = nivel.first;
    lista.NumNivel = nivel.second;
    lista.DescTurma = EdtHorTur->text().trimmed();
    lista.NomeInteressado = enquadra_->NomeEstudante();
    lista.PlanoPgto = PlanoPgto;
    lista.Turno = TurnoInteresse;
    ui::runModal(lista);
}

void TFrmAtdInf::AbreTPL()
{
    TFrmConTPL tabela(this);
    try {
        std::tie(tabela.CodCurso, tabela.NumNivel) = ObtemCursoNivel(EdtNivel->text().trimmed());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // The two spaces are put in by hand because EdtTPL is not among the fields that IndentaAoMudar
    // watches.
    if (ui::runModal(tabela) == QDialog::Accepted && tabela.Selecionou)
        EdtTPL->setText(QStringLiteral("  ") + FormataMoeda(tabela.PrecoLivro));
}

void TFrmAtdInf::BtnProvasClick()
{
    TFrmProvas provas(this);
    try {
        std::tie(provas.CodCurso, provas.NumNivel) = ObtemCursoNivel(EdtNivel->text().trimmed());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    ui::runModal(provas);
}

void TFrmAtdInf::AbreAtividadesExtras()
{
    TFrmAtvExtra atividades(this);
    try {
        atividades.CodCurso = ObtemCursoNivel(EdtNivel->text().trimmed()).first;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    atividades.TipoCurso = CursoLirvane() ? QStringLiteral("F") : QStringLiteral("R");
    ui::runModal(atividades);
}

void TFrmAtdInf::ImprimeOpcoes()
{
    TFrmPIAtdInf selecao(this);
    selecao.Periodo = PeriodoConsulta();
    selecao.SiglaNivel = EdtNivel->text().trimmed();
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    // With no due-date scheme chosen yet the sheet is built with "PA"; FlgDatVen itself stays
    // empty, so the enrolment bar does not receive this default.
    EsquemaImpressao = FlgDatVen.isEmpty() ? QStringLiteral("PA") : FlgDatVen;
    try {
        ui::WaitCursor espera;
        const report::PageModel ficha =
            TFrmPIAtdInf::Ficha(selecao.Periodo, selecao.PeriodoEscolhido(), selecao.SiglaNivel, selecao.NivelCurso,
                                selecao.ImprimeProfessores(), EsquemaImpressao, DescontoTotal);
        // A sheet without pages ends in a message and does not reach the print dialog.
        if (ficha.pages.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há informações para imprimir."));
            return;
        }
        report::printWithDialog(ficha, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// One row is enough to answer, hence LIMIT 1. A database failure goes up to the caller, which
// shows it.
bool TFrmAtdInf::temPacote() const
{
    db::Query q(conexao(), QStringLiteral("SELECT 1 FROM pg_temp.TbPacMatTmp LIMIT 1"));
    q.exec();
    return q.first();
}

// Gives the enquiry to the enrolment bar. A pending package brings only a reminder and the work
// goes on, but a database failure or a bar already open ends it, so an enrolment in progress is
// not overwritten.
void TFrmAtdInf::FazPreMatricula()
{
    ServicoBarraMatricula& barra = ServicoBarraMatricula::instance();
    if (!barra.Cria)
        return;
    try {
        if (temPacote())
            ui::Prompts::information(QStringLiteral("Efetue as pré-matrículas e em seguida monte o pacote de matrículas."));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (barra.Existe && barra.Existe()) {
        ui::Prompts::information(
            QStringLiteral("A Barra de Matrícula já está aberta. Limpe-a e clique novamente em FAZER PRÉ-M/M."));
        if (barra.Mostra)
            barra.Mostra();
        return;
    }
    ServicoBarraMatricula::Entrega entrega;
    entrega.NomAlu = GrbCCTAluno->isVisible() ? EdtNomAlu->text() : enquadra_->NomeEstudante();
    // A class on screen, or the Lirvane course even without one, sends the full choice in mode
    // "BI". Otherwise only the name goes, in mode "ME", and the period and plan are left out.
    if (!EdtHorTur->text().trimmed().isEmpty() || CursoLirvane()) {
        if (GrbCCTAluno->isVisible()) {
            // These flags are members and remain set after the hand-over until LimpaInformacoes
            // returns them to "N" and empty.
            FlgCAA = QStringLiteral("S");
            FlgOriCAA = QStringLiteral("C");
        }
        ServicoBarraMatricula::Escolha e;
        // Cut to 22 characters, so a class text of 25 loses its last 3. The plan's description is
        // cut to 20 in the same way further down, while TextoTPM carries it whole.
        e.Rotulo = EdtHorTur->text().trimmed().left(22);
        e.TextoNivel = EdtNivel->text().trimmed();
        e.SglNiv = EdtNivel->text().trimmed();
        e.CodCur = CodCurso;
        e.NumNiv = NumNivel;
        e.NumTur = NumTurma;
        e.PlaPgto = PlanoPgto;
        e.PerDes = Desconto;
        e.PerDesAdc1 = DescontoAdc1;
        e.PerDesAdc2 = DescontoAdc2;
        e.PerDesAdc3 = DescontoAdc3;
        e.DscTPM = EdtTPM->text().trimmed().left(20);
        e.Vencimentos = DatasVencto;
        e.FlgCAA = FlgCAA;
        e.FlgOriCAA = FlgOriCAA;
        e.FlgDatVen = FlgDatVen;
        entrega.escolha = e;
        entrega.PeriodoInicial = PeriodoGuardado();
        entrega.TextoTPM = EdtTPM->text().trimmed();
        entrega.TextoFlgDatVen = QStringLiteral("Vencimento: ") + FlgDatVen;
        entrega.Modo = QStringLiteral("BI");
    } else {
        entrega.Modo = QStringLiteral("ME");
    }
    barra.Cria(entrega);
}

void TFrmAtdInf::BtnLimparClick()
{
    if (ui::Prompts::confirm(QStringLiteral("As informações serão apagadas sem fazer PRÉ-M/M. Confirma ?")))
        LimpaInformacoes(true);
}

// Returns the enquiry to its initial state. The package rows go only on request: closing and
// BtnLimpar ask for it, avisaLimpeza does not. A failure there is shown and the rest is cleared
// all the same.
void TFrmAtdInf::LimpaInformacoes(bool apagaPacote)
{
    if (apagaPacote) {
        try {
            conexao().execute(QStringLiteral("DELETE FROM pg_temp.TbPacMatTmp"));
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    Desconto = DescontoAdc1 = DescontoAdc2 = DescontoAdc3 = 0;
    CodCurso = NumNivel = NumTurma = PlanoPgto = 0;
    DescontoTotal = 0;
    FlgDatVen.clear();
    FlgOriCAA.clear();
    FlgCAA = QStringLiteral("N");
    TurnoInteresse.clear();
    DatasVencto = QStringList{QString()};
    for (QLineEdit* e : {EdtNivel, EdtHorTur, EdtTPM, EdtFlgDatVen, EdtTPL})
        e->clear();
    // The date is off while Lirvane is chosen, and then it is left untouched.
    if (EdtDatIniAul->isEnabled())
        EdtDatIniAul->clear();
    // Runs after the level is cleared and decides the buttons again from the course and the period
    // alone.
    habilitaConforme();
    enquadra_->LimpaEnquadramento();
    GrbCCTAluno->hide();
    EdtNomAlu->clear();
}

// Returns the open screen, brought to the front, or builds one. Inside an MDI area its parent is
// the subwindow, which must be restored and raised; a screen opened on its own has none, and that
// step is skipped.
TFrmAtdInf* TFrmAtdInf::Abre(QWidget* principal)
{
    if (FrmAtdInf) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(FrmAtdInf->parentWidget())) {
            if (sub->isMinimized())
                sub->showMaximized();
            sub->raise();
            sub->setFocus();
        }
        FrmAtdInf->raise();
        return FrmAtdInf;
    }
    auto* tela = new TFrmAtdInf;
    // Without a main window, or if it has no MDI area, the screen opens as a window of its own.
    if (QMdiArea* area = principal ? principal->findChild<QMdiArea*>() : nullptr)
        area->addSubWindow(tela)->showMaximized();
    else
        tela->show();
    return tela;
}

// The menu goes through Abre, so choosing the item twice brings the same screen back with its data
// instead of opening a second.
REGISTER_MENU_HANDLER("MitAtdInf", [](QWidget* principal) { TFrmAtdInf::Abre(principal); })
