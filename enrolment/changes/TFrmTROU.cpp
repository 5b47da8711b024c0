/*
 * Sends one of a student's enrolments to another unit, or issues the transfer guide again for one
 * already gone. The search fills the student's fields, MostraMatriculas counts his enrolments and
 * opens the viewer beside the screen, and the viewer's MatriculaExibida signal turns the two
 * transfer panels on or off by status. Both panels lead to AbreDestino, which collects the
 * enrolment's key from the viewer and hands it to TFrmDigFilial. A single viewer serves the whole
 * life of the screen, and visorMostrado_ records that it was put on display.
 */
#include "enrolment/changes/TFrmTROU.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoFCH.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/EstadoBotao.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/changes/TFrmDigFilial.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One constant for both the availability test and the opening, so the button cannot be enabled for
// one screen name and open another.
const QString kTelaHE = QStringLiteral("TFrmHE");

}  // namespace

TFrmTROU::TFrmTROU(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTROU"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("TRANSFERIR PARA OUTRA UNIDADE"));
    // The controls must exist before the viewer is connected, since both handlers below switch
    // buttons and panels.
    montaTela();
    // Created once and reused for each student, so the signals are connected here a single time;
    // connecting again on each load would run the handlers repeatedly.
    FrmFM1 = new TFrmFM1(this);
    FrmFM1->Chamador = objectName();
    connect(FrmFM1, &TFrmFM1::MatriculaExibida, this, &TFrmTROU::MatriculaExibida);
    // With the viewer closed there is no enrolment to transfer, so only the two transfer panels go
    // off.
    connect(FrmFM1, &TFrmFM1::Fechada, this, [this] { HabilitaBotoes(2, 2, 2, 2, 0, 0); });
}

TFrmTROU::~TFrmTROU() = default;

void TFrmTROU::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    GrbAluno = new QGroupBox(this);
    GrbAluno->setObjectName(QStringLiteral("GrbAluno"));
    auto* topo = new QHBoxLayout(GrbAluno);
    BtnPesquisar = Botao(GrbAluno, "BtnPesquisar", QStringLiteral("&PESQUISAR ALUNO"), QStringLiteral("Tela de pesquisa de Alunos"));
    EdtCodAlu = CampoLeitura(GrbAluno, "EdtCodAlu");
    EdtCodAlu->setMaximumWidth(90);
    EdtNomAlu = CampoLeitura(GrbAluno, "EdtNomAlu");
    EdtNomAlu->setMaxLength(50);
    CbxNumPer = new QComboBox(GrbAluno);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    topo->addWidget(BtnPesquisar);
    topo->addWidget(EdtCodAlu);
    topo->addWidget(EdtNomAlu, 1);
    topo->addWidget(new QLabel(QStringLiteral("Período"), GrbAluno));
    topo->addWidget(CbxNumPer);
    layout->addWidget(GrbAluno);

    // The course kind follows the enrolment the viewer shows; the user never sets it.
    auto* GrbCurso = new QGroupBox(this);
    GrbCurso->setObjectName(QStringLiteral("GrbCurso"));
    auto* curso = new QHBoxLayout(GrbCurso);
    RdbCurReg = new QRadioButton(QStringLiteral("Curso Regular"), GrbCurso);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurLV = new QRadioButton(QStringLiteral("Curso Lirvane"), GrbCurso);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    curso->addWidget(RdbCurReg);
    curso->addWidget(RdbCurLV);
    GrbCurso->hide();
    layout->addWidget(GrbCurso);

    auto* barra = new QGroupBox(QStringLiteral("BTROU - BARRA DE TRANSFERÊNCIA PARA OUTRA UNIDADE"), this);
    barra->setObjectName(QStringLiteral("GrbBTROU"));
    auto* grade = new QGridLayout(barra);
    BtnFCH = Botao(barra, "BtnFCH", QStringLiteral("FCH"), QStringLiteral("FCH - Ficha de Chamada"));
    BtnFI = Botao(barra, "BtnFI", QStringLiteral("FI"), QStringLiteral("FI - Ficha Individual"));
    BtnFF = Botao(barra, "BtnFF", QStringLiteral("FF"), QStringLiteral("FF - Ficha Financeira"));
    BtnHE = Botao(barra, "BtnHE", QStringLiteral("HE"), QStringLiteral("HE - Histórico Escolar"));
    PanTROU = new PainelClicavel(QStringLiteral("PanTROU"),
                                 {{QStringLiteral("LblTROU"), QStringLiteral("TRANSFERIR PARA OUTRA UNIDADE")}}, barra);
    PanGerImpGuia = new PainelClicavel(QStringLiteral("PanGerImpGuia"),
                                       {{QStringLiteral("LblGerImpGuia"), QStringLiteral("GERAR/IMPRIMIR GUIA DE TRANSFERÊNCIA")}},
                                       barra);
    grade->addWidget(BtnFCH, 0, 0);
    grade->addWidget(BtnFI, 0, 1);
    grade->addWidget(BtnFF, 0, 2);
    grade->addWidget(BtnHE, 0, 3);
    grade->addWidget(PanTROU, 1, 0, 1, 2);
    grade->addWidget(PanGerImpGuia, 1, 2, 1, 2);
    layout->addWidget(barra);
    layout->addStretch();

    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmTROU::Pesquisa);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmTROU::AbreFI);
    connect(BtnFF, &QPushButton::clicked, this, &TFrmTROU::AbreFF);
    connect(BtnFCH, &QPushButton::clicked, this, [this] {
        // The hook may be unset and the student missing, so both are tested at the click.
        if (ServicoFCH::instance().AbreAluno && CodAluno() > 0)
            ServicoFCH::instance().AbreAluno(this, PeriodoEscolhido(), CodAluno());
    });
    connect(BtnHE, &QPushButton::clicked, this, &TFrmTROU::AbreHE);
    connect(PanTROU, &PainelClicavel::clicked, this, &TFrmTROU::Transfere);
    // Same path as a transfer, but with the guide-only flag.
    connect(PanGerImpGuia, &PainelClicavel::clicked, this, [this] { AbreDestino(true); });
    // currentIndexChanged also fires when code changes the combo, which is why showEvent blocks
    // its signals while filling it. Without a student there is nothing to load.
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] {
        if (CodAluno() > 0)
            MostraMatriculas();
    });
    resize(760, 220);
}

void TFrmTROU::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the window is shown again; refilling the combo then would
    // discard the period the user chose.
    if (preparado_)
        return;
    preparado_ = true;
    const QString atual = App::instance().session().Num_PerAtu;
    try {
        // Holds back currentIndexChanged until the end of the try block. Otherwise, with a student
        // already set, filling and selecting would each start a load of his enrolments.
        const QSignalBlocker bloqueio(CbxNumPer);
        PreenchePeriodos(atual, CbxNumPer, 1, 2, 8);
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    RdbCurReg->setChecked(true);
    // The record buttons start on only if a student was set before the first show. The transfer
    // panels wait for the viewer's report.
    const int comAluno = CodAluno() > 0 ? 1 : 0;
    HabilitaBotoes(comAluno, comAluno, comAluno, comAluno, 0, 0);
}

// Gives 0, not -1, for empty or non-numeric text, so callers test for a code above zero.
int TFrmTROU::CodAluno() const
{
    bool ok = false;
    const int c = EdtCodAlu->text().trimmed().toInt(&ok);
    return ok ? c : 0;
}

// Turns the combo's display text into the stored form used in queries, the reverse of the
// conversion showEvent makes to select the current period.
QString TFrmTROU::PeriodoEscolhido() const { return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0); }

void TFrmTROU::HabilitaBotoes(int fch, int fi, int ff, int he, int transferir, int guia)
{
    // The extra condition ties a button to what the program offers: the FCH and FF hooks must be
    // set and the HE screen registered. FI has none because this class creates that dialog itself.
    AplicaEstado(BtnFCH, fch, static_cast<bool>(ServicoFCH::instance().AbreAluno));
    AplicaEstado(BtnFI, fi);
    AplicaEstado(BtnFF, ff, static_cast<bool>(ServicoCaixa::instance().AbreFichaFinanceira));
    AplicaEstado(BtnHE, he, TelaRegistrada(kTelaHE));
    AplicaEstado(PanTROU, transferir);
    AplicaEstado(PanGerImpGuia, guia);
}

void TFrmTROU::Pesquisa()
{
    TFrmConAlu pesquisa(this);
    // Places the search just under the student box; the box's position is relative to this screen
    // and has to be converted to global coordinates.
    pesquisa.move(mapToGlobal(GrbAluno->geometry().bottomLeft()));
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2) {
        HabilitaBotoes(0, 0, 0, 0, 0, 0);
        return;
    }
    CarregaAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
}

void TFrmTROU::CarregaAluno(int codAlu, const QString& nomAlu)
{
    // The code must be written before MostraMatriculas runs, because CodAluno() reads it back from
    // this field.
    EdtCodAlu->setText(QString::number(codAlu));
    EdtNomAlu->setText(nomAlu.trimmed().toUpper());
    // Brings the start of a long name into view, as setText leaves the cursor at its end.
    EdtNomAlu->setCursorPosition(0);
    HabilitaBotoes(1, 1, 1, 1, 0, 0);
    MostraMatriculas();
}

int TFrmTROU::ContaMatriculas()
{
    // The dataset is created without an owner, so the unique_ptr frees it, also when open throws.
    std::unique_ptr<db::QueryDataSet> q(TDmOpePeriodo::QryBuscaMatric(nullptr));
    q->bind(QStringLiteral("NUM_PER"), PeriodoEscolhido());
    q->bind(QStringLiteral("NUM_PERLV"), App::instance().session().sNumPerLV);
    q->bind(QStringLiteral("COD_ALU"), CodAluno());
    q->open();
    const int total = q->recordCount();
    // Covers the student without enrolments: the viewer will not open, so no signal would come to
    // switch the transfer panels off.
    if (total == 0)
        HabilitaBotoes(2, 2, 2, 2, 0, 0);
    return total;
}

void TFrmTROU::MostraMatriculas()
{
    int total = 0;
    try {
        // The wait cursor's scope is the try block, so it has ended before an error message is
        // shown.
        ui::WaitCursor espera;
        total = ContaMatriculas();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Reached only after a successful count: a database error leaves the viewer as it was, while a
    // count of zero closes it and stops below.
    if (visorMostrado_)
        FrmFM1->Fecha(false);
    visorMostrado_ = false;
    if (total <= 0)
        return;
    // Student and period go in before CarregaLista, which has no arguments here and depends on
    // these fields.
    FrmFM1->AlunoFM1 = CodAluno();
    FrmFM1->PeriodoFM1 = CbxNumPer->currentText().trimmed();
    // Beside what the screen shows: the viewer stays above the screen and would hide the bar's panels.
    ui::AbreAoLadoDe(*FrmFM1, QRect(mapToGlobal(childrenRect().topLeft()), childrenRect().size()));
    FrmFM1->show();
    visorMostrado_ = true;
    FrmFM1->CarregaLista();
}

// Only a paid enrolment ("MD" counts as one) goes; the guide is offered again for one that went.
void TFrmTROU::MatriculaExibida(const QString& status)
{
    // Besides the display, this radio tells AbreFF which period to open.
    const bool lirvane = FrmFM1->PeriodoAtual() == App::instance().session().sNumPerLV;
    (lirvane ? RdbCurLV : RdbCurReg)->setChecked(true);
    const bool paga = status == QLatin1String("MP") || status == QLatin1String("MD");
    // The guide is offered for a status outside PM, MP, MT and MD. So "MP" gives transfer on and
    // guide off, "MT" gives both off, and an empty status gives both off.
    const bool guia = !status.isEmpty() && status != QLatin1String("PM") && status != QLatin1String("MP") &&
                      status != QLatin1String("MT") && status != QLatin1String("MD");
    HabilitaBotoes(2, 2, 2, 2, paga ? 1 : 0, guia ? 1 : 0);
}

bool TFrmTROU::EmPacote() const
{
    // Looks up the enrolment shown by the viewer's own period, which for a Lirvane one differs
    // from the combo's.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT 1 FROM TbPacMat WHERE Num_Per = :p AND Cod_Alu = :a AND Cod_Cur = :c AND Num_Niv = :n"));
    q.bind("p", FrmFM1->PeriodoAtual()).bind("a", CodAluno()).bind("c", FrmFM1->CursoFM1).bind("n", FrmFM1->NivelFM1);
    q.exec();
    return q.first();
}

void TFrmTROU::Transfere() { AbreDestino(false); }

void TFrmTROU::AbreDestino(bool soGuia)
{
    // An empty status means no enrolment is on display, so there is no key to pass on.
    if (FrmFM1->StatusAtual().isEmpty())
        return;
    bool emPacote = false;
    try {
        emPacote = EmPacote();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // A failed lookup stops here instead of going on as if the enrolment were outside a
        // package, which would skip the question below.
        return;
    }
    if (emPacote && !ui::Prompts::confirm(QStringLiteral("Esta matrícula pertence a um pacote de matrículas. Confirma a "
                                                         "transferência desta matrícula?")))
        return;
    const SessionState& s = App::instance().session();
    TDadosTROU dados;
    dados.SglUniOri = s.Sgl_Uni.trimmed();
    dados.Destino = FrmFM1->UnidadeProximaAtual();
    dados.NomUniOri = s.Nom_Ope;
    // Period, course, level and class all come from the viewer, so together they name the
    // enrolment on display.
    dados.NumPer = FrmFM1->PeriodoAtual();
    dados.CodCur = FrmFM1->CursoFM1;
    dados.NumNiv = FrmFM1->NivelFM1;
    dados.NumTur = FrmFM1->TurmaFM1;
    dados.CodAlu = CodAluno();
    TFrmDigFilial dialogo(this);
    // Runs the dialog with the collected key; soGuia separates issuing a guide from a transfer,
    // and Transferida afterwards tells whether to reload.
    dialogo.Executa(dados, EdtNomAlu->text().trimmed(), emPacote, soGuia);
    // The viewer reads the transferred enrolment's own period again and now shows it transferred.
    if (dialogo.Transferida)
        FrmFM1->CarregaLista(dados.CodCur, dados.NumNiv);
}

void TFrmTROU::AbreFI()
{
    TFrmFI fi(this);
    fi.CodAluno = CodAluno();
    fi.Origem = QStringLiteral("TROU");
    ui::runModal(fi);
    // The dialog is still alive after its modal run, so its controls can be read. The name is
    // copied back only for the same student and only when BtnGravar is disabled, which is taken to
    // mean that no edit is pending; a missing button leaves the name alone.
    auto* gravar = fi.findChild<QPushButton*>(QStringLiteral("BtnGravar"));
    if (fi.CodAluno > 0 && fi.CodAluno == CodAluno() && gravar && !gravar->isEnabled())
        EdtNomAlu->setText(fi.findChild<QLineEdit*>(QStringLiteral("EdtNomAlu"))->text().trimmed());
}

void TFrmTROU::AbreFF()
{
    ServicoCaixa& caixa = ServicoCaixa::instance();
    if (!caixa.AbreFichaFinanceira)
        return;
    const QString periodo = RdbCurLV->isChecked() ? App::instance().session().sNumPerLV : PeriodoEscolhido();
    // This service receives -1 for no student, so the 0 from CodAluno() is translated.
    caixa.AbreFichaFinanceira(this, ListaFF, CodAluno() > 0 ? CodAluno() : -1, QString(), periodo);
}

void TFrmTROU::AbreHE()
{
    if (CodAluno() > 0)
        AbreTelaRegistrada(kTelaHE, this, {{QStringLiteral("CodAluno"), CodAluno()},
                                           {QStringLiteral("NomAluno"), EdtNomAlu->text().trimmed()}});
}

void TFrmTROU::changeEvent(QEvent* event)
{
    // The viewer is a window of its own and would stay on the desktop when this one is minimised.
    // visorMostrado_ is not changed here, so restoring the screen brings the viewer back.
    if (event->type() == QEvent::WindowStateChange && visorMostrado_)
        FrmFM1->setVisible(!isMinimized());
    QWidget::changeEvent(event);
}

void TFrmTROU::closeEvent(QCloseEvent* event)
{
    // Closes the viewer along with the screen, before the base class handles the event and while
    // both still exist.
    if (visorMostrado_)
        FrmFM1->Fecha(false);
    QWidget::closeEvent(event);
}

REGISTER_SCREEN("MitTROU", OpenMode::Create, TFrmTROU)
