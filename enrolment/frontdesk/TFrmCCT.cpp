/*
 * Lists the test candidates of one period, or of the Lirvane courses, and lets the user add,
 * change, delete and print them. Every load goes through CarregaCCT, which binds PeriodoGuardado
 * to the query, refreshes the grid and sets the buttons; the edit and delete handlers call it
 * again when they finish. Handlers that work on a row first call linhaAtual, which moves the
 * shared dataset to the grid's selection. In mode "E" a candidate and its level go back to the
 * front desk through DevolveAoEnquadramento, either from the BI button or on closing, and
 * devolvido_ keeps the two from both doing it.
 */
#include "enrolment/frontdesk/TFrmCCT.h"

#include "core/data/Periodos.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCadCCT.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// Points to the instance constructed last; the destructor clears it only if it still refers to the
// instance being destroyed, so a newer window keeps its entry.
TFrmCCT* TFrmCCT::FrmCCT = nullptr;

namespace {

// A null date becomes an empty cell; 5 March 2024 becomes 05/03/2024.
QString textoData(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TFrmCCT::TFrmCCT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCCT"));
    setWindowTitle(QStringLiteral("CCT - CONTROLE DE CLASSIFICAÇÃO POR TESTE"));
    auto* layout = new QVBoxLayout(this);
    auto* GrbPeriodo = new QGroupBox(this);
    GrbPeriodo->setObjectName(QStringLiteral("GrbPeriodo"));
    auto* topo = new QHBoxLayout(GrbPeriodo);
    RdbCurReg = new QRadioButton(QStringLiteral("Cursos Regulares"), GrbPeriodo);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurReg->setChecked(true);
    RdbCurLV = new QRadioButton(QStringLiteral("Cursos Lirvane"), GrbPeriodo);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    RdbCurLV->setProperty("Tag", 1);
    LblPeriodo = new QLabel(QStringLiteral("Período"), GrbPeriodo);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    CbxPeriodo = new QComboBox(GrbPeriodo);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    for (QWidget* w : std::initializer_list<QWidget*>{RdbCurReg, RdbCurLV, LblPeriodo, CbxPeriodo})
        topo->addWidget(w);
    topo->addStretch();
    layout->addWidget(GrbPeriodo);
    GrdCCT = new QTableView(this);
    GrdCCT->setObjectName(QStringLiteral("GrdCCT"));
    GrdCCT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdCCT->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdCCT->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdCCT->verticalHeader()->hide();
    layout->addWidget(GrdCCT, 1);
    auto* barra = new QHBoxLayout;
    BtnAlterar = Botao(this, "BtnAlterar", QStringLiteral("&ALTERAR"), QStringLiteral("Mostra a tela para alteração do aluno selecionado"));
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("&EXCLUIR"), QStringLiteral("Exclui o aluno selecionado do CCT"));
    BtnNovo = Botao(this, "BtnNovo", QStringLiteral("&NOVO"), QStringLiteral("Mostra a tela para inclusão de um novo aluno no CCT"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"), QStringLiteral("Imprime Controle de Classificação por Teste"));
    BtnImprimir->setEnabled(false);
    BtnBI = Botao(this, "BtnBI", QStringLiteral("BI"), QStringLiteral("BI - Barra de Informações"));
    for (QPushButton* b : {BtnAlterar, BtnExcluir, BtnNovo, BtnImprimir, BtnBI})
        barra->addWidget(b);
    barra->addStretch();
    layout->addLayout(barra);
    resize(980, 480);

    QryCCT = TDmOpePeriodo::QryCCT(this);
    // The column order matters beyond the grid: CarregaCCT renames column 9 (SGL_NIV, counting
    // from 0) and Relatorio reads the cells by position. A column inserted or moved here must be
    // carried over to both.
    modelo_ = new db::DataSetModel(
        *QryCCT,
        {{QStringLiteral("NOM_ALU"), QStringLiteral("Nome Completo do Aluno")},
         {QStringLiteral("TEL_EMAIL"), QStringLiteral("Tel. ou E-mail")},
         {QStringLiteral("FezVaiFazer"), QStringLiteral("Fez / VaiFazer")},
         {QStringLiteral("DAT_TST"), QStringLiteral("Data do Teste"), Qt::AlignLeft | Qt::AlignVCenter, false, textoData},
         {QStringLiteral("HOR_TST"), QStringLiteral("Hora"), Qt::AlignLeft | Qt::AlignVCenter, false,
          [](const QVariant& v) { return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm")); }},
         {QStringLiteral("TIP_TST"), QStringLiteral("Tipo do Teste")},
         {QStringLiteral("NOM_PROSEC"), QStringLiteral("Correção Prof. / Sec.")},
         {QStringLiteral("NOT_TST"), QStringLiteral("Nota do Teste"), Qt::AlignRight | Qt::AlignVCenter, false,
          [](const QVariant& v) { return FormataNumero(v); }},
         {QStringLiteral("DAT_ENT"), QStringLiteral("Entregue em"), Qt::AlignLeft | Qt::AlignVCenter, false, textoData},
         {QStringLiteral("SGL_NIV"), QStringLiteral("Classificado para")}},
        this);
    GrdCCT->setModel(modelo_);
    ui::AjustaColunas(*GrdCCT);

    // activated and clicked answer to the user only, so showEvent can fill the combo and check a
    // radio button without starting a load for each step.
    connect(CbxPeriodo, &QComboBox::activated, this, &TFrmCCT::CarregaCCT);
    connect(RdbCurReg, &QRadioButton::clicked, this, &TFrmCCT::RdbCurRegClick);
    connect(RdbCurLV, &QRadioButton::clicked, this, &TFrmCCT::RdbCurLVClick);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmCCT::IncluiCCT);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmCCT::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmCCT::BtnExcluirClick);
    connect(BtnBI, &QPushButton::clicked, this, &TFrmCCT::BtnBIClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCCT::BtnImprimirClick);
    FrmCCT = this;
}

TFrmCCT::~TFrmCCT()
{
    if (FrmCCT == this)
        FrmCCT = nullptr;
}

bool TFrmCCT::Lirvane() const { return RdbCurLV->isChecked(); }

// The period as the table's NUM_PER holds it, used for the query, the delete and the registration
// dialog. The Lirvane courses share one fixed period from the session, so the combo is ignored for
// them.
QString TFrmCCT::PeriodoGuardado() const
{
    return Lirvane() ? App::instance().session().sNumPerLV : ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

QString TFrmCCT::PeriodoMostrado() const { return Lirvane() ? QStringLiteral("LV") : CbxPeriodo->currentText().trimmed(); }

// The states follow the order NOVO, ALTERAR, EXCLUIR, IMPRIMIR, which is not the order of the
// buttons on the bar. {1, 0, 0, 0} leaves only NOVO enabled of the four; a shorter list leaves the
// remaining buttons as they are. BtnBI is not governed here, so its handler has to cope with an
// empty list.
void TFrmCCT::HabilitaBotoes(const QList<int>& estados)
{
    const QList<QPushButton*> botoes{BtnNovo, BtnAlterar, BtnExcluir, BtnImprimir};
    for (int i = 0; i < botoes.size() && i < estados.size(); ++i)
        if (estados.at(i) != 2)
            botoes.at(i)->setEnabled(estados.at(i) == 1);
}

void TFrmCCT::showEvent(QShowEvent* event)
{
    HabilitaBotoes({0, 0, 0, 0});
    const SessionState& s = App::instance().session();
    // Without a period from the caller, the session's current one is used. The comparison below
    // then decides between regular and Lirvane courses, so Periodo has to be set before the window
    // is shown.
    if (Periodo.trimmed().isEmpty())
        Periodo = s.Num_PerAtu;
    try {
        if (Periodo != s.sNumPerLV) {
            RdbCurReg->setChecked(true);
            PreenchePeriodos(Periodo, CbxPeriodo, 1, 2, 2);
            SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(Periodo, 1));
        } else {
            RdbCurLV->setChecked(true);
            LblPeriodo->setEnabled(false);
            CbxPeriodo->setEnabled(false);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // A regular course with no period in the combo has nothing to query; the buttons then stay
    // disabled as set at the top.
    if (Lirvane() || !CbxPeriodo->currentText().trimmed().isEmpty())
        CarregaCCT();
    QDialog::showEvent(event);
    // Queued so that the list finishes showing before the registration dialog opens over it; a
    // direct call would run the modal loop inside this event.
    if (Modo == QLatin1String("E"))
        QMetaObject::invokeMethod(this, &TFrmCCT::IncluiCCT, Qt::QueuedConnection);
}

void TFrmCCT::CarregaCCT()
{
    ui::WaitCursor espera;
    modelo_->setHeaderData(9, Qt::Horizontal, Lirvane() ? QStringLiteral("Níveis LV") : QStringLiteral("Classificado para"));
    try {
        // The dataset is closed before the new period is bound and opened again, and the model is
        // reloaded last so that the grid reflects the new rows. On a database error the method
        // returns before touching the buttons, which keep the state the caller left.
        QryCCT->close();
        QryCCT->bind(QStringLiteral("NUM_PER"), PeriodoGuardado());
        QryCCT->open();
        modelo_->reload();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    const bool temLinhas = !QryCCT->isEmpty();
    // An empty period still allows NOVO, since the first candidate has to be entered somehow; the
    // other three need a row.
    HabilitaBotoes(temLinhas ? QList<int>{1, 1, 1, 1} : QList<int>{1, 0, 0, 0});
    if (temLinhas)
        GrdCCT->selectRow(0);
}

void TFrmCCT::RdbCurRegClick()
{
    HabilitaBotoes({0, 0, 0, 0});
    LblPeriodo->setEnabled(true);
    CbxPeriodo->setEnabled(true);
    // The combo is still empty when the window opened on the Lirvane period, because showEvent
    // fills it for regular courses only. Once filled it is left alone, so the user's earlier
    // choice survives a switch to Lirvane and back.
    if (CbxPeriodo->currentText().trimmed().isEmpty()) {
        PreenchePeriodos(App::instance().session().Num_PerAtu, CbxPeriodo, 1, 2, 2);
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(App::instance().session().Num_PerAtu, 1));
    }
    if (!CbxPeriodo->currentText().trimmed().isEmpty())
        CarregaCCT();
}

void TFrmCCT::RdbCurLVClick()
{
    HabilitaBotoes({0, 0, 0, 0});
    Periodo = App::instance().session().sNumPerLV;
    LblPeriodo->setEnabled(false);
    CbxPeriodo->setEnabled(false);
    CarregaCCT();
}

// Moves QryCCT to the row selected in the grid and returns false when there is none. It must
// succeed before a handler reads QryCCT->value or text, which would otherwise refer to whatever
// row the dataset stood on.
bool TFrmCCT::linhaAtual()
{
    const QModelIndex atual = GrdCCT->currentIndex();
    return atual.isValid() && modelo_->moveTo(atual.row());
}

void TFrmCCT::IncluiCCT()
{
    TFrmCadCCT cad(this);
    // All inputs are set before runModal because the dialog reads them in its showEvent: Periodo
    // is the text it displays, NumPer the stored key it writes.
    cad.Periodo = PeriodoMostrado();
    cad.NumPer = PeriodoGuardado();
    cad.Operacao = 0;
    cad.setWindowTitle(QStringLiteral("CADASTRO CCT - INCLUSÃO"));
    if (ui::runModal(cad) == QDialog::Accepted) {
        // Each accepted inclusion overwrites both fields, so the last one counts. If A is included
        // with a level and then B without one, SiglaClassificada ends up empty and done returns
        // nobody.
        NomeAluno = cad.NomeAluno;
        SiglaClassificada = cad.SiglaNivel;
    }
    CarregaCCT();
}

void TFrmCCT::BtnAlterarClick()
{
    if (!linhaAtual())
        return;
    TFrmCadCCT cad(this);
    cad.Periodo = PeriodoMostrado();
    cad.NumPer = PeriodoGuardado();
    cad.Operacao = 1;
    // DAT, together with the period, is how the dialog finds the record to change, so it is taken
    // from the selected row before the dialog runs.
    cad.Data = QryCCT->value(QStringLiteral("DAT")).toDateTime();
    cad.setWindowTitle(QStringLiteral("CADASTRO CCT - ALTERAÇÃO"));
    ui::runModal(cad);
    CarregaCCT();
}

void TFrmCCT::BtnExcluirClick()
{
    if (!linhaAtual())
        return;
    if (ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?"))) {
        try {
            db::Query q(App::instance().DtbRADEZE(), QStringLiteral("DELETE FROM TBCCT WHERE NUM_PER = :NUM_PER AND DAT = :DAT"));
            // The row is identified by period and DAT, not by the candidate's name, so another
            // candidate with the same name but a different DAT is not touched.
            q.bind("NUM_PER", PeriodoGuardado()).bind("DAT", QryCCT->value(QStringLiteral("DAT"))).exec();
        } catch (const db::DbError& e) {
            erros::Mostra(e, erros::Operacao::Exclusao);
        }
    } else {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
    }
    CarregaCCT();
}

void TFrmCCT::BtnBIClick()
{
    const bool temLinha = linhaAtual();
    // Copied into local strings now, because closing the window in mode "E" goes through done,
    // which closes QryCCT.
    const QString nome = temLinha ? QryCCT->text(QStringLiteral("NOM_ALU")) : QString();
    const QString nivel = temLinha ? QryCCT->text(QStringLiteral("SGL_NIV")).trimmed() : QString();
    if (Modo == QLatin1String("E")) {
        if (nivel.isEmpty())
            ui::Prompts::information(QStringLiteral("Não há classificação de nível para o aluno selecionado."));
        else
            DevolveAoEnquadramento(nome, nivel);
        // Set even when the candidate has no level: the user has made a choice here, so done must
        // not go on to send the candidate included earlier.
        devolvido_ = true;
        close();
        return;
    }
    // With the front desk already open, the button only brings it forward and leaves its enquiry
    // untouched. The candidate is passed on only to a screen opened by this click.
    if (TFrmAtdInf::FrmAtdInf) {
        TFrmAtdInf::Abre(window());
        return;
    }
    if (!temLinha)
        return;
    TFrmAtdInf* atd = TFrmAtdInf::Abre(parentWidget() ? parentWidget()->window() : window());
    atd->MostraCandidatoTeste(nome, nivel);
    if (Lirvane())
        atd->MarcaCursoLirvane();
    else
        atd->DefinePeriodo(PeriodoGuardado());
}

report::PageModel TFrmCCT::Relatorio()
{
    // Field names, titles and widths are parallel lists of ten, in the model's column order; they
    // must change together.
    const QStringList campos{"NOM_ALU", "TEL_EMAIL", "FezVaiFazer", "DAT_TST", "HOR_TST", "TIP_TST", "NOM_PROSEC", "NOT_TST",
                             "DAT_ENT", "SGL_NIV"};
    QList<QVariantList> linhas;
    for (int r = 0; r < modelo_->rowCount(); ++r) {
        QVariantList l;
        // The cells' display text is taken rather than the raw values, so dates, hours and grades
        // print formatted exactly as in the grid.
        for (int c = 0; c < campos.size(); ++c)
            l << modelo_->index(r, c).data().toString();
        linhas << l;
    }
    report::Report rpt;
    rpt.documentName = QStringLiteral("CCT - CONTROLE DE CLASSIFICAÇÃO POR TESTE");
    rpt.skipWhenEmpty = true;
    rpt.page.orientation = QPageLayout::Landscape;
    report::Band& cab = TImCabecalhoCadastro{QStringLiteral("CCT - CONTROLE DE CLASSIFICAÇÃO POR TESTE - ")
                                             + (Lirvane() ? QStringLiteral("CURSOS LIRVANE") : QStringLiteral("CURSOS REGULARES"))}
                            .adiciona(rpt);
    if (!Lirvane()) {
        cab.text({200, 26, 60, 5}, QStringLiteral("Período : ") + CbxPeriodo->currentText().trimmed());
        // The period line starts at 26 and is 5 high, ending at 31, so the header grows to 32 to
        // hold it. Lirvane courses have no such line and keep the default height.
        cab.height(32);
    }
    const QStringList titulos{"Aluno", "Tel ou E-mail", "Fez/Vai Fazer", "Data do Teste", "Hora", "Tipo do Teste",
                              "Correção Prof/Sec", "Nota", "Entregue em", Lirvane() ? "Nível LV" : "Classificado para"};
    const double larguras[] = {50, 30, 18, 20, 12, 30, 35, 12, 20, 30};
    // The titles wrap in their columns and each value stands inside its cell.
    report::Table tabela;
    for (int c = 0; c < campos.size(); ++c)
        tabela.column(larguras[c], titulos.at(c), Qt::AlignLeft);
    tabela.layHeadings(rpt.columnHeader(0), 0, rpt.font);
    report::Band& d = rpt.detail(5);
    for (int c = 0; c < campos.size(); ++c)
        d.field(tabela.cell(c, 5), campos.at(c));
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}

void TFrmCCT::BtnImprimirClick()
{
    try {
        report::printWithDialog(Relatorio(), this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmCCT::DevolveAoEnquadramento(const QString& nome, const QString& nivel)
{
    TFrmAtdInf* atd = TFrmAtdInf::FrmAtdInf;
    if (!atd)
        return;
    TFrmEnquadra& barra = atd->Enquadra();
    // The placement dialog that opened this list, if it still exists; the QPointer becomes null
    // when that dialog is destroyed.
    if (Chamador)
        Chamador->close();
    // The bar belongs to the front desk screen and is reused, so it can still be filled in after
    // being closed.
    barra.close();
    atd->MostraCandidatoTeste(nome, nivel);
    barra.DefineEstudante(nome);
    if (Lirvane()) {
        barra.Termo = ConvertePeriodo(App::instance().session().sNumPerLV, 1).left(1).toInt();
        atd->MarcaCursoLirvane();
    } else {
        // The term is the first character of the shown period: a text starting with "2" gives 2.
        // toInt gives 0 when that character is missing or is not a digit.
        barra.Termo = CbxPeriodo->currentText().trimmed().left(1).toInt();
        atd->MarcaCursoRegular();
        atd->DefinePeriodo(PeriodoGuardado());
    }
}

// On leaving a placement's list, only the candidate included during this visit goes back, and only with a level.
void TFrmCCT::done(int resultado)
{
    if (Modo == QLatin1String("E") && !devolvido_) {
        // Raised before the hand-over, which closes other windows, so that a second pass through
        // done cannot repeat it.
        devolvido_ = true;
        if (!NomeAluno.isEmpty() && !SiglaClassificada.isEmpty())
            DevolveAoEnquadramento(NomeAluno, SiglaClassificada);
    }
    QryCCT->close();
    QDialog::done(resultado);
}

REGISTER_SCREEN("MitCCT", OpenMode::Single, TFrmCCT)
