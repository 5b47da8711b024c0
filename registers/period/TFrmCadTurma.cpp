/*
 * Keeps the register of classes: creates, shows, validates, saves, deletes, searches and prints
 * them. The visible combos, masks, spins and check boxes are a front for plain edits that the
 * binding knows by name: MontaCampos copies screen to edits, MostraTurma copies edits to screen. A
 * key chosen or typed goes through LocalizaTurma, which fills the edits, searches, and then shows
 * the class or clears the rest. TipoCurso decides which fields apply, and the second tab holds the
 * lessons of a stored activity class. Navegando is held true while code, not the user, changes the
 * fields.
 */
#include "registers/period/TFrmCadTurma.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/period/TFrmAulasExtras.h"
#include "registers/period/TFrmImCadTur.h"
#include "registers/period/TFrmPICadTur.h"
#include "registers/shared/Controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kFormatoHora = QStringLiteral("hh:mm");

// The mask accepts digits in every position, so it lets through times such as 25:70. Whoever reads
// the edit still has to check the parsed time, as horaValida does.
QLineEdit* hora(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99:99;_"));
    return e;
}

// A time mask with nothing typed.
bool horaVazia(const QLineEdit* e)
{
    // With an input mask, text() drops the blanks but keeps the separator, so an untouched edit
    // yields ":" and not an empty string. Removing the colon first is what makes the test work.
    QString t = e->text();
    return t.remove(':').trimmed().isEmpty();
}

// Gives an invalid QTime for a blank, partial or out-of-range time; callers test isValid() or
// horaVazia before they rely on the value.
QTime horaDe(const QLineEdit* e) { return QTime::fromString(e->text().trimmed(), kFormatoHora); }

namespace RADEZE_UNIDADE {
QDate dataDe(const QLineEdit* e) { return LeData(e->text()); }
}  // namespace RADEZE_UNIDADE

// A blank mask also fails here, because it does not parse. Where the time is optional, the caller
// must test horaVazia first. On failure the message is shown and the focus goes to the edit.
bool horaValida(QLineEdit* e, const QString& mensagem)
{
    if (horaDe(e).isValid())
        return true;
    ui::Prompts::error(mensagem);
    e->setFocus();
    return false;
}

}  // namespace

// montaTela has to come first: the configuration refers to the editors by object name, and
// ligaPesquisas uses the page's grid and BtnPesquisar, which montaTela creates.
TFrmCadTurma::TFrmCadTurma(QWidget* parent) : TFrmCadastro(parent)
{
    setObjectName("TFrmCadTurma");
    setWindowTitle(QStringLiteral("CADASTRO DE TURMAS"));
    montaTela();

    Configuracao c;
    c.tabela = QStringLiteral("TbTurmas");
    c.nomeBinding = QStringLiteral("DBITurmas");
    c.camposIndice = QStringLiteral("Num_Per;Cod_Cur;Num_Niv;Num_Tur");
    c.chaves = {"EdtPeriodo", "EdtCodCurso", "EdtNumNivel", "EdtNumTurma"};
    // Most of these are the hidden edits, not the controls the user sees, so a change in a combo,
    // mask or check box reaches them through MontaCampos alone. EdtNumTurma, EdtLetMedPro and
    // EdtNumItv are visible and bound directly. The names must match the object names given in
    // montaTela.
    c.janelas = {"EdtPeriodo", "EdtCodCurso", "EdtNumNivel", "EdtNumTurma", "EdtCodPro", "EdtSala", "EdtNumVagas",
                 "EdtHorIni", "EdtHorFim", "EdtDiasAula", "EdtPriAula", "EdtUltAula", "EdtDatCanTur", "EdtSalMesInt",
                 "EdtSalPriAul", "", "", "", "EdtQtdAulPvt", "EdtLetMedPro", "EdtFlgPgtPro", "EdtNumItv",
                 "EdtHorIniInt", "EdtHorFimInt", "", "EdtSglUni", "EdtCodUF"};
    // Each entry joins the object name of an edit and the label for the user with a colon. Course
    // and level share one label because a single combo, DkcNiveis, fills both.
    c.obrigatorios = {"EdtPeriodo:Período", "EdtCodCurso:Nível da turma", "EdtNumNivel:Nível da turma",
                      "EdtNumTurma:Número da turma", "EdtDiasAula:Dias de aula", "EdtSala:Sala"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados da Turma corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Turma corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Turma");
    c.dicaImprimir = QStringLiteral("Imprime Turmas");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Turma Anterior");
    c.dicaProximo = QStringLiteral("Próxima Turma");
    configura(c);
    ligaPesquisas();
}

// Builds both tabs in code, then the hidden edits, and connects the change signals at the end,
// when the controls they refer to exist.
void TFrmCadTurma::montaTela()
{
    auto* raiz = new QVBoxLayout(areaDados());
    PgcTurmas = new QTabWidget(areaDados());
    PgcTurmas->setObjectName("PgcTurmas");
    raiz->addWidget(PgcTurmas);
    TbsCadTurmas = new QWidget;
    TbsCadTurmas->setObjectName("TbsCadTurmas");
    TbsAulasExtras = new QWidget;
    TbsAulasExtras->setObjectName("TbsAulasExtras");
    PgcTurmas->addTab(TbsCadTurmas, QStringLiteral("TURMAS"));
    PgcTurmas->addTab(TbsAulasExtras, QStringLiteral("AULAS DE ATIVIDADES EXTRAS"));
    // Passing false creates the embedded lessons page without calling its Mostra. The period,
    // level and number controls that turmaAulasExtras reads are built further down, so the page
    // must not be shown from here.
    HabilitaAulasExtras(false);

    auto* g = new QGridLayout(TbsCadTurmas);
    QWidget* p = TbsCadTurmas;

    GrbTipCurso = new QGroupBox(p);
    GrbTipCurso->setObjectName("GrbTipCurso");
    auto* tipos = new QHBoxLayout(GrbTipCurso);
    RbtRegular = new QRadioButton(QStringLiteral("Cursos Regulares"), GrbTipCurso);
    RbtRegular->setObjectName("RbtRegular");
    RbtRegular->setChecked(true);
    RbtRevisao = new QRadioButton(QStringLiteral("Cursos de Revisão"), GrbTipCurso);
    RbtRevisao->setObjectName("RbtRevisao");
    RbtAtividade = new QRadioButton(QStringLiteral("Atividades Extras"), GrbTipCurso);
    RbtAtividade->setObjectName("RbtAtividade");
    for (QRadioButton* r : {RbtRegular, RbtRevisao, RbtAtividade}) {
        tipos->addWidget(r);
        // TrocaTipoCurso must run before CarregaNiveis, since it sets the TipoCurso that the level
        // query binds. The clicked signal is used, so the setChecked in MostraTurma does not start
        // this reload; that method does its own.
        connect(r, &QRadioButton::clicked, this, [this] {
            TrocaTipoCurso();
            CarregaNiveis();
        });
    }
    g->addWidget(GrbTipCurso, 0, 0, 1, 6);

    CbxPeriodo = new QComboBox(p);
    CbxPeriodo->setObjectName("CbxPeriodo");
    DkcNiveis = new QComboBox(p);
    DkcNiveis->setObjectName("DkcNiveis");
    DkcNiveis->setMinimumWidth(100);
    EdtNumTurma = new QLineEdit(p);
    EdtNumTurma->setObjectName("EdtNumTurma");
    g->addWidget(new QLabel(QStringLiteral("Período"), p), 1, 0);
    g->addWidget(CbxPeriodo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Código da turma"), p), 1, 2);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(DkcNiveis);
    codigo->addWidget(new QLabel(QStringLiteral("."), p));
    codigo->addWidget(EdtNumTurma);
    g->addLayout(codigo, 1, 3, 1, 3);

    DkcSalas = new QComboBox(p);
    DkcSalas->setObjectName("DkcSalas");
    SpeNumVagas = new QSpinBox(p);
    SpeNumVagas->setObjectName("SpeNumVagas");
    SpeNumVagas->setRange(0, 9999);
    LblProfessor = new QLabel(QStringLiteral("Nome no horário do professor"), p);
    wwDlcProfessor = new QComboBox(p);
    wwDlcProfessor->setObjectName("wwDlcProfessor");
    g->addWidget(new QLabel(QStringLiteral("Nº da sala"), p), 2, 0);
    g->addWidget(DkcSalas, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Nº máximo de vagas"), p), 2, 2);
    g->addWidget(SpeNumVagas, 2, 3);
    g->addWidget(LblProfessor, 3, 0);
    g->addWidget(wwDlcProfessor, 3, 1, 1, 3);

    auto* datas = new QGroupBox(QStringLiteral("Datas do período"), p);
    datas->setObjectName("GrbDatas");
    auto* ld = new QHBoxLayout(datas);
    wwDclPriAula = new CampoData(datas);
    wwDclPriAula->setObjectName("wwDclPriAula");
    wwDclUltAula = new CampoData(datas);
    wwDclUltAula->setObjectName("wwDclUltAula");
    ld->addWidget(new QLabel(QStringLiteral("1ª aula"), datas));
    ld->addWidget(wwDclPriAula);
    ld->addWidget(new QLabel(QStringLiteral("Última aula"), datas));
    ld->addWidget(wwDclUltAula);
    g->addWidget(datas, 4, 0, 1, 3);

    GrbHorario = new QGroupBox(QStringLiteral("Horários"), p);
    GrbHorario->setObjectName("GrbHorario");
    auto* lh = new QGridLayout(GrbHorario);
    MskHorIni = hora(GrbHorario, "MskHorIni");
    MskHorFim = hora(GrbHorario, "MskHorFim");
    MskHorIniInt = hora(GrbHorario, "MskHorIniInt");
    MskHorFimInt = hora(GrbHorario, "MskHorFimInt");
    // Read only because the duration is derived from the two interval times by CalculaIntervalo;
    // the user never types it.
    EdtNumItv = new QLineEdit(GrbHorario);
    EdtNumItv->setObjectName("EdtNumItv");
    EdtNumItv->setReadOnly(true);
    lh->addWidget(new QLabel(QStringLiteral("Início"), GrbHorario), 0, 0);
    lh->addWidget(MskHorIni, 0, 1);
    lh->addWidget(new QLabel(QStringLiteral("Fim"), GrbHorario), 0, 2);
    lh->addWidget(MskHorFim, 0, 3);
    lh->addWidget(new QLabel(QStringLiteral("Intervalo"), GrbHorario), 1, 0);
    lh->addWidget(MskHorIniInt, 1, 1);
    lh->addWidget(MskHorFimInt, 1, 3);
    lh->addWidget(new QLabel(QStringLiteral("Duração (min.)"), GrbHorario), 1, 4);
    lh->addWidget(EdtNumItv, 1, 5);
    g->addWidget(GrbHorario, 4, 3, 1, 3);

    GrbDias = new QGroupBox(QStringLiteral("Dias de Aula"), p);
    GrbDias->setObjectName("GrbDias");
    auto* ldias = new QHBoxLayout(GrbDias);
    // The order matters: a box's position in dias_ plus one is the digit stored for that day, so
    // Sunday is 1 and Saturday is 7. MontaDiasAula and MostraDiasAula both depend on it.
    const char* nomes[] = {"ChbDom", "ChbSeg", "ChbTer", "ChbQua", "ChbQui", "ChbSex", "ChbSab"};
    const char* textos[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
    for (int i = 0; i < 7; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(textos[i]), GrbDias);
        c->setObjectName(nomes[i]);
        ldias->addWidget(c);
        dias_ << c;
        // The toggled signal also fires when MostraDiasAula sets the boxes from code. Its callers,
        // MostraTurma and LimpaTela, hold Navegando at true during that time.
        connect(c, &QCheckBox::toggled, this, [this] { MarcaAlteracao(); });
    }
    g->addWidget(GrbDias, 5, 0, 1, 6);

    LblDatCanTur = new QLabel(QStringLiteral("Data do cancelamento da turma"), p);
    wwDclDatCanTur = new CampoData(p);
    wwDclDatCanTur->setObjectName("wwDclDatCanTur");
    g->addWidget(LblDatCanTur, 6, 0);
    g->addWidget(wwDclDatCanTur, 6, 1);

    PanRevisao = new QWidget(p);
    PanRevisao->setObjectName("PanRevisao");
    auto* lr = new QHBoxLayout(PanRevisao);
    SpeQtdAulPvt = new QSpinBox(PanRevisao);
    SpeQtdAulPvt->setObjectName("SpeQtdAulPvt");
    SpeQtdAulPvt->setRange(0, 9999);
    EdtLetMedPro = new QLineEdit(PanRevisao);
    EdtLetMedPro->setObjectName("EdtLetMedPro");
    EdtLetMedPro->setMaxLength(5);
    GrbPgtPro = new QGroupBox(QStringLiteral("Há pgto a professor ?"), PanRevisao);
    GrbPgtPro->setObjectName("GrbPgtPro");
    auto* lp = new QHBoxLayout(GrbPgtPro);
    RbtSim = new QRadioButton(QStringLiteral("Sim"), GrbPgtPro);
    RbtSim->setObjectName("RbtSim");
    RbtNao = new QRadioButton(QStringLiteral("Não"), GrbPgtPro);
    RbtNao->setObjectName("RbtNao");
    lp->addWidget(RbtSim);
    lp->addWidget(RbtNao);
    lr->addWidget(new QLabel(QStringLiteral("Qtde. de aulas previstas"), PanRevisao));
    lr->addWidget(SpeQtdAulPvt);
    lr->addWidget(new QLabel(QStringLiteral("Letra média dos professores"), PanRevisao));
    lr->addWidget(EdtLetMedPro);
    lr->addWidget(GrbPgtPro);
    g->addWidget(PanRevisao, 7, 0, 1, 6);

    BtnPesquisar = new QPushButton(QStringLiteral("&PESQUISAR"), p);
    BtnPesquisar->setObjectName("BtnPesquisar");
    BtnPesquisar->setToolTip(QStringLiteral("Tela de pesquisa de Turmas"));
    PanQuaHor = new QPushButton(QStringLiteral("CONSULTAR QUADRO DE HORÁRIOS"), p);
    PanQuaHor->setObjectName("PanQuaHor");
    g->addWidget(BtnPesquisar, 8, 0);
    g->addWidget(PanQuaHor, 8, 1, 1, 2);
    g->setRowStretch(9, 1);
    // The timetable screen is found by its registered name, so this form does not depend on its
    // class. The window is created without a parent and shown beside this one, not modally.
    connect(PanQuaHor, &QPushButton::clicked, this, [this] {
        if (const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find("MitConQuaHor"))
            if (tela->create)
                if (QWidget* w = tela->create(nullptr))
                    w->show();
    });
    PanQuaHor->setEnabled(ScreenRegistry::instance().find("MitConQuaHor") != nullptr);

    // These hidden edits carry the values between the visible controls and the binding. A new
    // bound field with a special control needs an edit here, its name in the configuration, and a
    // copy in both MontaCampos and MostraTurma.
    for (const char* nome : {"EdtPeriodo", "EdtCodCurso", "EdtNumNivel"})
        campoOculto(p, nome);
    EdtPeriodo = p->findChild<QLineEdit*>("EdtPeriodo");
    EdtCodCurso = p->findChild<QLineEdit*>("EdtCodCurso");
    EdtNumNivel = p->findChild<QLineEdit*>("EdtNumNivel");
    EdtCodPro = campoOculto(p, "EdtCodPro");
    EdtSala = campoOculto(p, "EdtSala");
    EdtNumVagas = campoOculto(p, "EdtNumVagas");
    EdtHorIni = campoOculto(p, "EdtHorIni");
    EdtHorFim = campoOculto(p, "EdtHorFim");
    EdtDiasAula = campoOculto(p, "EdtDiasAula");
    EdtPriAula = campoOculto(p, "EdtPriAula");
    EdtUltAula = campoOculto(p, "EdtUltAula");
    EdtDatCanTur = campoOculto(p, "EdtDatCanTur");
    EdtSalMesInt = campoOculto(p, "EdtSalMesInt");
    EdtSalPriAul = campoOculto(p, "EdtSalPriAul");
    EdtQtdAulPvt = campoOculto(p, "EdtQtdAulPvt");
    EdtFlgPgtPro = campoOculto(p, "EdtFlgPgtPro");
    EdtHorIniInt = campoOculto(p, "EdtHorIniInt");
    EdtHorFimInt = campoOculto(p, "EdtHorFimInt");
    EdtSglUni = campoOculto(p, "EdtSglUni");
    EdtCodUF = campoOculto(p, "EdtCodUF");

    // The signals for edits, combos and radio buttons below report user actions only, so filling
    // the screen from code does not trigger them. The spin boxes differ: valueChanged fires for
    // setValue too, which is why Navegando must be true when code sets them.
    auto marca = [this] { MarcaAlteracao(); };
    for (QLineEdit* e : {static_cast<QLineEdit*>(wwDclPriAula), static_cast<QLineEdit*>(wwDclUltAula), MskHorIni,
                         MskHorFim, MskHorIniInt, MskHorFimInt, static_cast<QLineEdit*>(wwDclDatCanTur), EdtLetMedPro})
        connect(e, &QLineEdit::textEdited, this, marca);
    for (QSpinBox* s : {SpeNumVagas, SpeQtdAulPvt})
        connect(s, &QSpinBox::valueChanged, this, marca);
    for (QComboBox* c : {DkcSalas, wwDlcProfessor})
        connect(c, &QComboBox::activated, this, marca);
    for (QRadioButton* r : {RbtSim, RbtNao})
        connect(r, &QRadioButton::clicked, this, marca);
    for (QLineEdit* e : {MskHorIniInt, MskHorFimInt})
        connect(e, &QLineEdit::editingFinished, this, [this] { CalculaIntervalo(); });
    connect(CbxPeriodo, &QComboBox::activated, this, [this] { CbxPeriodoChange(); });
    connect(DkcNiveis, &QComboBox::activated, this, [this] { LocalizaTurma(); });
    connect(EdtNumTurma, &QLineEdit::editingFinished, this, [this] { LocalizaTurma(); });
}

// Creates the lessons page on first use and keeps it; the tab page is its parent and so owns it.
// The page receives a callback instead of a copy of the class, so each call it makes reads the
// screen as it is at that moment.
TFrmAulasExtras* TFrmCadTurma::aulasExtras()
{
    if (!aulasExtras_) {
        aulasExtras_ = new TFrmAulasExtras([this] { return turmaAulasExtras(); }, TbsAulasExtras);
        (new QVBoxLayout(TbsAulasExtras))->addWidget(aulasExtras_);
    }
    return aulasExtras_;
}

// Collects the class on screen for the lessons page, from the visible controls and not from the
// hidden edits, so no MontaCampos is needed before. With no level selected, course and level keep
// the defaults of the struct; a number that is not numeric becomes 0.
TurmaAulasExtras TFrmCadTurma::turmaAulasExtras() const
{
    TurmaAulasExtras t;
    t.numPer = periodo();
    t.periodoExibido = CbxPeriodo->currentText().trimmed();
    const QVariantList nivel = DkcNiveis->currentIndex() < 0 ? QVariantList{} : DkcNiveis->currentData().toList();
    if (!nivel.isEmpty()) {
        t.codCur = nivel.at(0).toInt();
        t.numNiv = nivel.at(1).toInt();
        t.sglNiv = DkcNiveis->currentText();
    }
    t.numTur = EdtNumTurma->text().trimmed().toInt();
    // The two dates are handed over as the editors themselves, not as text, so the lessons page
    // works on the same fields the user sees here.
    t.priAula = wwDclPriAula;
    t.ultAula = wwDclUltAula;
    t.dias = MontaDiasAula();
    t.horIni = horaVazia(MskHorIni) ? QString() : MskHorIni->text();
    t.horFim = horaVazia(MskHorFim) ? QString() : MskHorFim->text();
    return t;
}

// The lessons of the class on screen; the page is enabled only for a stored activity class with a numeric
// number.
void TFrmCadTurma::MostraAulasExtras()
{
    bool numero = false;
    EdtNumTurma->text().trimmed().toInt(&numero);
    // Seek looks the class up by the hidden key edits, so these must first be brought in line with
    // the screen.
    MontaCampos();
    const bool habilita = numero && TipoCurso == QLatin1String("E") && binding().Seek();
    // HabilitaAulasExtras refreshes the page only when it enables it. In the other case the
    // refresh is done here, so that the lessons of the class shown before do not stay on the page.
    if (!habilita)
        aulasExtras()->Mostra();
    HabilitaAulasExtras(habilita);
}

// Switches the tab and the embedded page together. When enabling, the content is loaded before the
// page is released; when disabling, the page keeps its content, and a caller that wants it
// refreshed has to use MostraAulasExtras.
void TFrmCadTurma::HabilitaAulasExtras(bool habilita)
{
    PgcTurmas->setTabEnabled(1, habilita);
    if (habilita)
        aulasExtras()->Mostra();
    aulasExtras()->Habilita(habilita);
}

// The combo shows periods in display form, while the key uses the stored form. ConvertePeriodo
// with 0 gives the stored form and with 1 the display form. No selection gives an empty string.
QString TFrmCadTurma::periodo() const
{
    return CbxPeriodo->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

// Prepares the screen for the session's current period. The period is selected before its dates
// are read, and the course type is set before the levels are loaded, because each step uses the
// result of the one before.
void TFrmCadTurma::FormShow()
{
    Navegando = true;
    try {
        const QString atual = App::instance().session().Num_PerAtu.trimmed();
        PreenchePeriodos(atual, CbxPeriodo, 1, 1, 9);
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(atual, 1));
        // These two dates are the limits that ValidaCampos applies to the first and last lesson.
        // Whoever changes the period must refresh them, as CbxPeriodoChange and PesquisaTurma do.
        std::tie(DatIniPer, DatFimPer) = ObtemDatasPeriodo(periodo());
        TrocaTipoCurso();
        CarregaNiveis();
        ListaSalas();
        CarregaProfessores();
        if (!tabela().isOpen())
            tabela().open();
        HabilitaBotoes(0, 0, 0, 1, 0, 0);
        MostraAulasExtras();
        CbxPeriodo->setFocus();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Placed after the catch, like the reset of Navegando, so that both happen even when loading
    // failed with a database error.
    binding().setMode(TDBInterFace::moExact);
    Navegando = false;
}

// Adapts the screen to the marked course type and sets TipoCurso, which the other methods consult.
// It does not reload the levels; callers that need them call CarregaNiveis afterwards.
void TFrmCadTurma::TrocaTipoCurso()
{
    // The earlier value is saved and put back instead of setting false, because MostraTurma and
    // FormShow call this method while they hold Navegando at true themselves.
    const bool navegando = Navegando;
    Navegando = true;
    GrbDias->setEnabled(true);
    GrbHorario->setEnabled(true);
    const bool regular = RbtRegular->isChecked();
    const bool atividade = RbtAtividade->isChecked();
    // The codes are R for regular courses, V for revision and E for extra activities. They are the
    // values compared with Tip_Cur of the course and bound in the level query.
    TipoCurso = regular ? QStringLiteral("R") : atividade ? QStringLiteral("E") : QStringLiteral("V");
    LblProfessor->setStyleSheet(atividade ? QStringLiteral("color: gray;") : QStringLiteral("color: blue;"));
    wwDlcProfessor->setEnabled(!atividade);
    PanRevisao->setVisible(!regular);
    LblDatCanTur->setVisible(regular);
    wwDclDatCanTur->setVisible(regular);
    if (!atividade)
        HabilitaAulasExtras(false);
    // If the key does not name a stored class, the fields of the former type are cleared, but
    // period, level and number stay as the user chose them.
    if (!binding().Seek())
        LimpaTela(true);
    Navegando = navegando;
}

// Each item shows only the level's abbreviation and carries the pair course code, level number as
// its data, in that order; TransfereChave, turmaAulasExtras and MostraTurma read it by position.
// The list ends with nothing selected, so a caller showing a class has to select its level again.
void TFrmCadTurma::CarregaNiveis()
{
    db::QueryDataSet* niveis = TDmIniPeriodo::QryNiveis1(this);
    niveis->bind("TIP_CUR", TipoCurso);
    niveis->open();
    DkcNiveis->clear();
    for (niveis->first(); !niveis->eof(); niveis->next())
        DkcNiveis->addItem(niveis->text("SGL_NIV"),
                           QVariantList{niveis->value("COD_CUR"), niveis->value("NUM_NIV")});
    DkcNiveis->setCurrentIndex(-1);
    niveis->deleteLater();
}

// Reloads the rooms and selects the former one again by its text. If that room is no longer in the
// table, findText gives -1 and the combo ends without a selection.
void TFrmCadTurma::ListaSalas()
{
    const QString atual = DkcSalas->currentText();
    DkcSalas->clear();
    db::Query q(conexao(), "SELECT Num_Sal FROM TbSalas ORDER BY Num_Sal");
    q.exec();
    while (q.next())
        DkcSalas->addItem(q.value(0).asString());
    DkcSalas->setCurrentIndex(DkcSalas->findText(atual));
}

// The item's data is the teacher's code, which is what gets stored; the text is only the name used
// on the timetable. Reloading drops the selection.
void TFrmCadTurma::CarregaProfessores()
{
    wwDlcProfessor->clear();
    db::Query q(conexao(), "SELECT Cod_Pro, Nom_Hor FROM TbProfessor ORDER BY Nom_Hor");
    q.exec();
    while (q.next())
        wwDlcProfessor->addItem(q.value(1).asString(), q.value(0).variant());
    wwDlcProfessor->setCurrentIndex(-1);
}

// The date limits are refreshed first because LocalizaTurma returns early when level or number is
// still missing, and a new class in this period needs the right limits all the same.
void TFrmCadTurma::CbxPeriodoChange()
{
    std::tie(DatIniPer, DatFimPer) = ObtemDatasPeriodo(periodo());
    LocalizaTurma();
}

// Writes one digit for each marked day, in ascending order: Monday and Wednesday marked are
// positions 1 and 2, which give "23"[0] as 2 and then 4 for position 3, so the days are stored as
// "24".
QString TFrmCadTurma::MontaDiasAula() const
{
    QString dias;
    for (int i = 0; i < dias_.size(); ++i)
        if (dias_.at(i)->isChecked())
            dias += QString::number(i + 1);
    return dias;
}

// The reverse of MontaDiasAula: "24" marks Monday and Wednesday and unmarks the other days. An
// empty string unmarks them all, which is how LimpaTela uses it.
void TFrmCadTurma::MostraDiasAula(const QString& dias)
{
    for (int i = 0; i < dias_.size(); ++i)
        dias_.at(i)->setChecked(dias.contains(QString::number(i + 1)));
}

// Copies period, course and level from the combos to the key edits. The fourth key part,
// EdtNumTurma, is typed directly into its bound edit. Without a selected level, course and level
// become empty, so no former key remains there.
bool TFrmCadTurma::TransfereChave()
{
    const bool navegando = Navegando;
    Navegando = true;
    EdtPeriodo->setText(periodo());
    const QVariantList nivel = DkcNiveis->currentIndex() < 0 ? QVariantList{} : DkcNiveis->currentData().toList();
    EdtCodCurso->setText(nivel.isEmpty() ? QString() : nivel.at(0).toString());
    EdtNumNivel->setText(nivel.isEmpty() ? QString() : nivel.at(1).toString());
    Navegando = navegando;
    return true;
}

// Must run before anything that reads the hidden edits: a search, a validation against the
// database, a save or a delete. It replaces whatever the binding left in them with what the screen
// shows.
void TFrmCadTurma::MontaCampos()
{
    TransfereChave();
    const bool navegando = Navegando;
    Navegando = true;
    EdtDiasAula->setText(MontaDiasAula());
    EdtSala->setText(DkcSalas->currentIndex() < 0 ? QString() : DkcSalas->currentText());
    EdtNumVagas->setText(QString::number(SpeNumVagas->value()));
    EdtPriAula->setText(wwDclPriAula->text().trimmed());
    EdtUltAula->setText(wwDclUltAula->text().trimmed());
    // A blank mask still has the text ":", so it is turned into an empty string here; otherwise
    // the separator alone would go on as if it were a time.
    EdtHorIni->setText(horaVazia(MskHorIni) ? QString() : MskHorIni->text());
    EdtHorFim->setText(horaVazia(MskHorFim) ? QString() : MskHorFim->text());
    EdtHorIniInt->setText(horaVazia(MskHorIniInt) ? QString() : MskHorIniInt->text());
    EdtHorFimInt->setText(horaVazia(MskHorFimInt) ? QString() : MskHorFimInt->text());
    // An activity class has no teacher, so the code is emptied for type E even if the combo still
    // has a selection.
    EdtCodPro->setText(wwDlcProfessor->currentIndex() < 0 || TipoCurso == "E" ? QString()
                                                                               : wwDlcProfessor->currentData().toString());
    EdtDatCanTur->setText(TipoCurso == "R" ? wwDclDatCanTur->text().trimmed() : QString());
    // These two belong to the panel that is hidden for regular courses; for type R the edits keep
    // the value they had.
    if (TipoCurso != "R") {
        EdtQtdAulPvt->setText(QString::number(SpeQtdAulPvt->value()));
        EdtFlgPgtPro->setText(RbtSim->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Branch and state are not entered by the user: the branch comes from the session and the
    // state from the branch's row. If that row is not found, the state is left empty.
    const SessionState& sessao = App::instance().session();
    EdtSglUni->setText(sessao.Sgl_Uni);
    db::Query uf(conexao(), "SELECT UF FROM TbUnidades WHERE Sgl_Uni = :Sgl_Uni");
    uf.bind("Sgl_Uni", sessao.Sgl_Uni).exec();
    EdtCodUF->setText(uf.first() ? uf.value(0).asString() : QString());
    Navegando = navegando;
}

// Fills the visible controls from the hidden edits, the reverse of MontaCampos. The course type
// comes first, because it decides which levels are in the combo and which fields are enabled.
void TFrmCadTurma::MostraTurma()
{
    const bool navegando = Navegando;
    Navegando = true;
    db::Query tipo(conexao(), "SELECT Tip_Cur FROM TbCursos WHERE Cod_Cur = :Cod_Cur");
    tipo.bind("Cod_Cur", EdtCodCurso->text().toInt()).exec();
    // The type is not part of the class, so it is read from its course. A missing course or a
    // blank type counts as regular, and a type other than R or V is shown as an activity.
    const QString t = tipo.first() ? tipo.value(0).asString().trimmed() : QString();
    (t == "V" ? RbtRevisao : t.isEmpty() || t == "R" ? RbtRegular : RbtAtividade)->setChecked(true);
    const QString tipoAnterior = TipoCurso;
    TrocaTipoCurso();
    // TrocaTipoCurso has just updated TipoCurso, so comparing it with the former value tells
    // whether the level list belongs to another type. If the type is the same, the query is
    // spared.
    if (TipoCurso != tipoAnterior)
        CarregaNiveis();
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(EdtPeriodo->text().trimmed(), 1));
    DkcNiveis->setCurrentIndex(-1);
    // The abbreviation alone is not used to find the level; both course code and level number must
    // match the item's data. If none matches, the combo stays without a selection.
    for (int i = 0; i < DkcNiveis->count(); ++i) {
        const QVariantList n = DkcNiveis->itemData(i).toList();
        if (n.value(0).toString() == EdtCodCurso->text() && n.value(1).toString() == EdtNumNivel->text())
            DkcNiveis->setCurrentIndex(i);
    }
    MostraDiasAula(EdtDiasAula->text());
    ListaSalas();
    DkcSalas->setCurrentIndex(DkcSalas->findText(EdtSala->text().trimmed()));
    SpeNumVagas->setValue(EdtNumVagas->text().toInt());
    wwDclPriAula->setText(EdtPriAula->text());
    wwDclUltAula->setText(EdtUltAula->text());
    MskHorIni->setText(EdtHorIni->text());
    MskHorFim->setText(EdtHorFim->text());
    MskHorIniInt->setText(EdtHorIniInt->text());
    MskHorFimInt->setText(EdtHorFimInt->text());
    // The duration shown is computed again from the two times just loaded, and so replaces the
    // value the binding put in EdtNumItv.
    CalculaIntervalo();
    wwDlcProfessor->setCurrentIndex(TipoCurso == "E" ? -1 : wwDlcProfessor->findData(EdtCodPro->text().toInt()));
    wwDclDatCanTur->setText(EdtDatCanTur->text());
    // For an activity class that is shown, days and times are locked. This must come after
    // TrocaTipoCurso, which enables both groups; LimpaTela enables them again for a new class.
    GrbDias->setEnabled(TipoCurso != "E");
    GrbHorario->setEnabled(TipoCurso != "E");
    if (TipoCurso != "R") {
        SpeQtdAulPvt->setValue(EdtQtdAulPvt->text().toInt());
        (EdtFlgPgtPro->text() == "S" ? RbtSim : RbtNao)->setChecked(true);
    }
    Navegando = navegando;
}

// With mantemChave, period, level and number stay, so the user can go on to enter a class that was
// not found. Without it, the period returns to the session's current one and level and number are
// emptied.
void TFrmCadTurma::LimpaTela(bool mantemChave)
{
    const bool navegando = Navegando;
    Navegando = true;
    if (!mantemChave) {
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(App::instance().session().Num_PerAtu.trimmed(), 1));
        DkcNiveis->setCurrentIndex(-1);
        EdtNumTurma->clear();
    }
    DkcSalas->setCurrentIndex(-1);
    wwDlcProfessor->setCurrentIndex(-1);
    SpeNumVagas->setValue(0);
    for (QLineEdit* e : {static_cast<QLineEdit*>(wwDclPriAula), static_cast<QLineEdit*>(wwDclUltAula), MskHorIni,
                         MskHorFim, MskHorIniInt, MskHorFimInt, EdtNumItv, static_cast<QLineEdit*>(wwDclDatCanTur),
                         EdtLetMedPro, EdtSalMesInt, EdtSalPriAul})
        e->clear();
    MostraDiasAula({});
    SpeQtdAulPvt->setValue(0);
    GrbDias->setEnabled(true);
    GrbHorario->setEnabled(true);
    // An exclusive radio button cannot be unchecked while it is the marked one, so the exclusivity
    // is lifted for a moment to leave neither answer marked.
    for (QRadioButton* r : {RbtSim, RbtNao}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    Navegando = navegando;
}

// Runs whenever period, level or number changes, and does nothing but close the lessons tab until
// all three are given. A stored class is then shown; for a new key the other fields are cleared
// and the key is kept.
void TFrmCadTurma::LocalizaTurma()
{
    if (CbxPeriodo->currentIndex() < 0 || DkcNiveis->currentIndex() < 0 || EdtNumTurma->text().trimmed().isEmpty()) {
        HabilitaAulasExtras(false);
        return;
    }
    if (!ValidaInteiro(EdtNumTurma, QStringLiteral("Número da Turma inválido !")))
        return;
    Navegando = true;
    // The key has to be in the hidden edits before BuscaChave searches with it. Reversing the two
    // would search for the key of the class shown before.
    MontaCampos();
    BuscaChave();
    if (binding().Seek())
        MostraTurma();
    else
        LimpaTela(true);
    MostraAulasExtras();
    Navegando = false;
}

void TFrmCadTurma::FormataExibicao() { MostraTurma(); }

// Derives the break in minutes: 09:50 and 10:10 give 20. If either time is blank the result is 0;
// if one does not parse, the former value stays and ValidaCampos reports the time on saving. An
// end before the start gives a message and 0.
void TFrmCadTurma::CalculaIntervalo()
{
    if (horaVazia(MskHorIniInt) || horaVazia(MskHorFimInt)) {
        EdtNumItv->setText(QStringLiteral("0"));
        return;
    }
    const QTime inicio = horaDe(MskHorIniInt);
    const QTime fim = horaDe(MskHorFimInt);
    if (!inicio.isValid() || !fim.isValid())
        return;
    const int minutos = MinutosEntre(inicio, fim);
    if (minutos < 0) {
        ui::Prompts::error(QStringLiteral("Horário do intervalo inválido."));
        MskHorIniInt->setFocus();
        EdtNumItv->setText(QStringLiteral("0"));
        return;
    }
    EdtNumItv->setText(QString::number(minutos));
}

// Key and days come from the hidden edits, so MontaCampos must have run before; ValidaCampos calls
// it just ahead. The times are read from the masks and are invalid when blank.
TFrmCadTurma::Ocupacao TFrmCadTurma::ocupacao() const
{
    Ocupacao o;
    o.periodo = EdtPeriodo->text();
    o.codCur = EdtCodCurso->text().toInt();
    o.numNiv = EdtNumNivel->text().toInt();
    o.numTur = EdtNumTurma->text().toInt();
    o.dias = EdtDiasAula->text();
    o.inicio = horaDe(MskHorIni);
    o.fim = horaDe(MskHorFim);
    return o;
}

// Tells whether a room or a teacher, depending on the column, is already taken by another class of
// the same period on a common day and at an overlapping time. Cancelled classes and those whose
// last lesson has passed do not count, nor does the class being saved itself.
bool TFrmCadTurma::Ocupado(const QString& coluna, const QVariant& valor, const Ocupacao& t)
{
    // The column comes from this fixed pair; every value is bound.
    static const QStringList colunas = {QStringLiteral("Num_Sal"), QStringLiteral("Cod_Pro")};
    Q_ASSERT(colunas.contains(coluna));
    // Without days, both times and a period there is nothing to compare, so a class with an open
    // timetable is never reported as a conflict.
    if (t.dias.isEmpty() || !t.inicio.isValid() || !t.fim.isValid() || t.periodo.isEmpty())
        return false;
    // The limits are inclusive. Against a class from 08:00 to 10:00, one starting at 10:00
    // collides by the first test, and one from 07:00 to 08:00 by the second. Classes that follow
    // each other directly therefore need at least a minute between them.
    db::Query q(conexao(),
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM TbTurmas t WHERE t.Num_Per = :per AND t.%1 = :valor "
                               "AND t.Dat_Can IS NULL AND t.Dat_UltAul >= current_date "
                               "AND t.Flg_DiaAul ~ :dias "
                               "AND ((:ini::time >= t.Hor_Ini AND :ini::time <= t.Hor_Fim) "
                               "  OR (:ini::time < t.Hor_Ini AND :fim::time >= t.Hor_Ini)) "
                               "AND NOT (t.Cod_Cur = :cur AND t.Num_Niv = :niv AND t.Num_Tur = :tur))")
                    .arg(colunas.value(colunas.indexOf(coluna))));
    // The days become a regular expression class: "24" is bound as "[24]" and matches each stored
    // list with a 2 or a 4 in it. Only the digits 1 to 7 are let in, since other characters could
    // change the meaning of the brackets.
    QString dias = t.dias;
    dias.remove(QRegularExpression(QStringLiteral("[^1-7]")));
    q.bind("per", t.periodo)
        .bind("valor", valor)
        .bind("dias", "[" + dias + "]")
        .bind("ini", t.inicio.toString("hh:mm:ss"))
        .bind("fim", t.fim.toString("hh:mm:ss"))
        .bind("cur", t.codCur)
        .bind("niv", t.numNiv)
        .bind("tur", t.numTur)
        .exec();
    return q.first() && q.value(0).variant().toBool();
}

// Checks what the screen alone can answer first, and then the conflicts, which need the database.
// Each failure shows a message, and most move the focus to the field. Activity classes skip the
// lesson dates, salaries and teacher, but their times, break and room are checked.
bool TFrmCadTurma::ValidaCampos()
{
    if (!ValidaInteiro(EdtNumTurma, QStringLiteral("Número da turma inválido.")))
        return false;
    if (TipoCurso != "E") {
        for (CampoData* d : {wwDclPriAula, wwDclUltAula}) {
            if (!ValidaData(d))
                return false;
            if (!ValidaDataPeriodo(RADEZE_UNIDADE::dataDe(d), DatIniPer, DatFimPer)) {
                d->setFocus();
                return false;
            }
        }
        if (RADEZE_UNIDADE::dataDe(wwDclPriAula) > RADEZE_UNIDADE::dataDe(wwDclUltAula)) {
            ui::Prompts::error(QStringLiteral("Intervalo de Datas inválido !"));
            wwDclPriAula->setFocus();
            return false;
        }
        const QString dias = MontaDiasAula();
        const QDate pri = RADEZE_UNIDADE::dataDe(wwDclPriAula);
        const QDate ult = RADEZE_UNIDADE::dataDe(wwDclUltAula);
        // These two are warnings: their outcome does not stop the save. Qt numbers Monday 1 to
        // Sunday 7, and the remainder by 7 turns Sunday into 0 and leaves Saturday at 6, which is
        // the numbering passed to NomeDiaSemana.
        DiaDeAula(dias, "ATENÇÃO! O dia da semana da 1ª aula (" + NomeDiaSemana(pri.dayOfWeek() % 7) +
                            ") não faz parte dos dias de aula selecionados.", pri);
        DiaDeAula(dias, "ATENÇÃO! O dia da semana da última aula(" + NomeDiaSemana(ult.dayOfWeek() % 7) +
                            ") não faz parte dos dias de aula selecionados.", ult);
    }
    if (!horaVazia(MskHorIni) && !horaValida(MskHorIni, QStringLiteral("Horário da turma inválido.")))
        return false;
    if (!horaVazia(MskHorFim) && !horaValida(MskHorFim, QStringLiteral("Horário da turma inválido.")))
        return false;
    // Only a start later than the end is refused; equal times pass. When one of them is blank
    // there is no order to check.
    if (!horaVazia(MskHorIni) && !horaVazia(MskHorFim) && horaDe(MskHorIni) > horaDe(MskHorFim)) {
        ui::Prompts::error(QStringLiteral("Horário da turma inválido."));
        MskHorIni->setFocus();
        return false;
    }
    if (!horaVazia(MskHorIniInt) || !horaVazia(MskHorFimInt)) {
        const QString intervalo = QStringLiteral("Horário do intervalo inválido.");
        // The break is optional, but needs both times or neither. The focus goes to the one that
        // is missing.
        QLineEdit* vazia = horaVazia(MskHorIniInt) ? MskHorIniInt : horaVazia(MskHorFimInt) ? MskHorFimInt : nullptr;
        if (vazia) {
            ui::Prompts::error(intervalo);
            vazia->setFocus();
            return false;
        }
        if (!horaValida(MskHorIniInt, intervalo) || !horaValida(MskHorFimInt, intervalo))
            return false;
        const QTime ini = horaDe(MskHorIniInt);
        const QTime fim = horaDe(MskHorFimInt);
        // The break must lie within the class times, and may touch their limits. For a class from
        // 08:00 to 12:00, a break from 11:50 to 12:10 is refused because 12:10 is after 12:00. A
        // blank class time sets no limit on its side.
        if (ini > fim || (horaDe(MskHorIni).isValid() && horaDe(MskHorIni) > ini) ||
            (horaDe(MskHorFim).isValid() && fim > horaDe(MskHorFim))) {
            ui::Prompts::error(intervalo);
            MskHorIniInt->setFocus();
            return false;
        }
    }
    if (EdtNumItv->text().trimmed().isEmpty())
        EdtNumItv->setText(QStringLiteral("0"));
    if (!ValidaInteiro(EdtNumItv, QStringLiteral("Intervalo inválido.")))
        return false;
    if (TipoCurso != "E") {
        // The salaries have no visible field on this screen and are blank for a new class, so
        // blank becomes 0 before the number check.
        for (QLineEdit* s : {EdtSalMesInt, EdtSalPriAul})
            if (s->text().trimmed().isEmpty())
                s->setText(QStringLiteral("0"));
        if (!ValidaReal(EdtSalMesInt, QStringLiteral("Salário do mês integral inválido.")) ||
            !ValidaReal(EdtSalPriAul, QStringLiteral("Salário a partir da 1ª aula inválido.")))
            return false;
    }
    if (TipoCurso == "R" && !wwDclDatCanTur->text().trimmed().isEmpty() && !ValidaData(wwDclDatCanTur))
        return false;

    ui::WaitCursor espera;
    // The conflict checks read the hidden edits, which may still hold the values from before the
    // user's changes. They are filled here, after the field checks have passed.
    MontaCampos();
    const Ocupacao turma = ocupacao();
    if (TipoCurso != "E" && !EdtCodPro->text().isEmpty() && Ocupado("Cod_Pro", EdtCodPro->text().toInt(), turma)) {
        ui::Prompts::error(QStringLiteral("Professor já alocado nestes dias de aula neste horário."));
        wwDlcProfessor->setFocus();
        return false;
    }
    // Unlike the teacher check, this one applies to activity classes too. On a conflict the room
    // list is reloaded, keeping the selection, so the user chooses from current rooms.
    if (!EdtSala->text().isEmpty() && Ocupado("Num_Sal", EdtSala->text().toInt(), turma)) {
        ui::Prompts::error(QStringLiteral("Sala já alocada nestes dias de aula neste horário."));
        ListaSalas();
        DkcSalas->setFocus();
        return false;
    }
    return true;
}

// The class has just been stored, so the type alone decides whether its lessons can be opened,
// without another search.
void TFrmCadTurma::AposGravar()
{
    HabilitaAulasExtras(TipoCurso == "E");
    CbxPeriodo->setFocus();
}

// The screen is cleared first, since MostraAulasExtras copies it to the hidden edits and refreshes
// the lessons page from it. With the number empty, the page is shown for no class and the tab
// closes.
void TFrmCadTurma::AposLimpar()
{
    LimpaTela(false);
    MostraAulasExtras();
    HabilitaAulasExtras(false);
    CbxPeriodo->setFocus();
}

// Deletes the class with its dependent rows in one transaction, after confirmation. Messages are
// kept until the transaction and the wait cursor have ended, so no dialog waits on the user while
// they are open.
void TFrmCadTurma::BtnExcluirClick()
{
    // The class the period, level and number name must be the one shown.
    if (!TransfereChave() || !ChaveConfere(binding(), tabela(), false, [this] { LocalizaTurma(); }))
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma exclusão ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão cancelada !"));
        return;
    }
    MontaCampos();
    bool excluiu = false;
    QString erro;
    {
        ui::WaitCursor espera;
        try {
            db::Transaction transacao(conexao());
            // The rows that refer to the class by its four-part key go first, and the class itself
            // last.
            for (const char* sql : {"DELETE FROM TbFPATurma WHERE Num_Per = :NUM_PER AND Cod_Cur = :COD_CUR "
                                    "AND Num_Niv = :NUM_NIV AND Num_Tur = :NUM_TUR",
                                    "DELETE FROM TbAulaExtra WHERE Num_Per = :NUM_PER AND Cod_Cur = :COD_CUR "
                                    "AND Num_Niv = :NUM_NIV AND Num_Tur = :NUM_TUR"}) {
                db::Query q(conexao(), QString::fromUtf8(sql));
                q.bind("NUM_PER", EdtPeriodo->text())
                    .bind("COD_CUR", EdtCodCurso->text().toInt())
                    .bind("NUM_NIV", EdtNumNivel->text().toInt())
                    .bind("NUM_TUR", EdtNumTurma->text().toInt())
                    .exec();
            }
            excluiu = binding().Delete(true);
            // If the binding reports that the class was not deleted, the commit is skipped, so the
            // deletions of its dependent rows are not confirmed on their own.
            if (excluiu)
                transacao.commit();
        } catch (const db::DbError& e) {
            erro = erros::Mensagem(e, erros::Operacao::Exclusao);
        }
    }
    if (!erro.isEmpty()) {
        tabela().refresh();
        ui::Prompts::error(erro);
        return;
    }
    if (!excluiu)
        return;
    Navegando = true;
    LimpaTela(false);
    HabilitaAulasExtras(false);
    HabilitaBotoes(0, 0, 0, 1, 0, 0);
    Navegando = false;
}

// The hidden edits are filled before the base class cancels, so that the key is the one on screen.
// Afterwards a stored class is shown again as saved, and a key without a class is cleared together
// with the rest.
void TFrmCadTurma::BtnCancelarClick()
{
    MontaCampos();
    TFrmCadastro::BtnCancelarClick();
    Navegando = true;
    if (binding().Seek())
        MostraTurma();
    else
        LimpaTela(false);
    Navegando = false;
    CbxPeriodo->setFocus();
}

// The selection dialog supplies the filters and Gera builds the pages. An empty result ends with a
// message, so the print dialog is not opened for nothing.
void TFrmCadTurma::Imprime()
{
    TFrmPICadTur selecao(this);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    const report::PageModel pm = TFrmImCadTur::Gera(selecao.Periodo(), selecao.TipoCurso(), selecao.Completo());
    if (pm.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há Turmas para Imprimir !"));
        return;
    }
    report::printWithDialog(pm, this);
}

REGISTER_SCREEN("MitCadTur", OpenMode::Create, TFrmCadTurma)

// --- Searches ---

void TFrmCadTurma::ligaPesquisas()
{
    BtnPesqProfessor = new QToolButton(TbsCadTurmas);
    BtnPesqProfessor->setObjectName("BtnPesqProfessor");
    BtnPesqProfessor->setText(QStringLiteral("..."));
    BtnPesqProfessor->setToolTip(QStringLiteral("Pesquisa de Professores"));
    // Column 4 is the first one free in the teacher's row, since the combo spans columns 1 to 3.
    // The cast relies on montaTela having given this tab a grid layout.
    static_cast<QGridLayout*>(TbsCadTurmas->layout())->addWidget(BtnPesqProfessor, 3, 4);
    connect(BtnPesqProfessor, &QToolButton::clicked, this, [this] { PesquisaProfessor(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { PesquisaTurma(); });
}

// The class chosen is shown as a key typed: its period, course, level and number go into the key edits.
void TFrmCadTurma::PesquisaTurma()
{
    TFrmConTurma pesquisa(this);
    // Turns the type into a bit by its position in "RVE": R gives 1, V gives 2 and E gives 4. The
    // search thus starts with the course type marked on this screen; the lower limit of 0 keeps
    // the shift valid if the code were not found.
    pesquisa.TiposCurso = quint8(1 << std::max<qsizetype>(0, QStringLiteral("RVE").indexOf(TipoCurso)));
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    ui::WaitCursor espera;
    const QString mostrado = ConvertePeriodo(pesquisa.Periodo, 1);
    // The combo may hold the period with a leading space, so both spellings are looked up. A
    // period missing from the list is added, or the class found could not have its period
    // selected.
    if (CbxPeriodo->findText(mostrado.trimmed()) < 0 && CbxPeriodo->findText(" " + mostrado.trimmed()) < 0)
        CbxPeriodo->addItem(mostrado);
    Navegando = true;
    EdtPeriodo->setText(pesquisa.Periodo);
    EdtCodCurso->setText(QString::number(pesquisa.CodCur));
    EdtNumNivel->setText(QString::number(pesquisa.NumNiv));
    EdtNumTurma->setText(QString::number(pesquisa.NumTur));
    BuscaChave();
    try {
        // Found, the binding's display has shown the class.
        if (binding().Seek())
            std::tie(DatIniPer, DatFimPer) = ObtemDatasPeriodo(pesquisa.Periodo);
        else
            LimpaTela(true);
        MostraAulasExtras();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    Navegando = false;
}

void TFrmCadTurma::PesquisaProfessor()
{
    // Activity classes have no teacher.
    if (!wwDlcProfessor->isEnabled())
        return;
    const auto professor = TFrmConPro::EscolheProfessor(this);
    if (!professor)
        return;
    try {
        // The list is reloaded because the chosen teacher may not have been in it when the screen
        // opened; findData would then give -1 and leave the combo empty.
        CarregaProfessores();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    wwDlcProfessor->setCurrentIndex(wwDlcProfessor->findData(professor->CodPro));
    // Selecting by code does not emit the activated signal that marks changes made by the user, so
    // the change has to be marked here.
    MarcaAlteracao();
}
