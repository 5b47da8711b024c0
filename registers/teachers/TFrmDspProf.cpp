/*
 * Lists the teachers available as substitutes in a chosen period, with their levels in a second
 * grid, and adds, alters, deletes, prints and copies those entries. A change of period goes
 * through Recarrega, which reruns the list query and sets the grid's current row; the row change
 * in turn loads the levels. To read an entry, the code first moves the model to the grid's row and
 * then takes the values from wwQryDspProf, so both share one cursor. The entry dialog keeps its
 * own period and teacher code, writes to TbDspProf itself, and reports back through Executa and
 * CodPro.
 */
#include "registers/teachers/TFrmDspProf.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TDBInterFace.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/BarraOkCancelar.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

namespace RADEZE_UNIDADE {
// These abbreviations complete the column names Flg_Seg to Flg_Sab, caption the grid and the
// report, and name the check boxes and the bind parameters of the save. Changing one therefore
// means changing the SQL texts too. The order matters as well, since Carrega reads the days by
// column position.
const QStringList kDias = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
}  // namespace RADEZE_UNIDADE
// Parallel to kDias: the box captioned kGrupos.at(d) holds the shifts saved under kDias.at(d), so
// both lists need the same length and order.
const QStringList kGrupos = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
// The first letter of each caption is what gets stored and searched for, so the initials M, T and
// N must stay distinct and match the data already saved.
const QStringList kTurnos = {"Manhã", "Tarde", "Noite"};

// Builds a read-only grid in which one whole row is selected at a time, so the current index
// stands for one entry. The model is set here because the view's selection model, to which the
// constructor connects, belongs to that model.
QTableView* grade(QWidget* pai, const char* nome, db::DataSetModel* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    ui::AjustaColunas(*g);
    return g;
}

}  // namespace

TFrmDspProf::TFrmDspProf(QWidget* parent) : QWidget(parent)
{
    // Closing the window deletes it, so an instance has to be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CADASTRO DE PROFESSORES PARA SUBSTITUIÇÃO"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Período"), this));
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    topo->addWidget(CbxPeriodo);
    topo->addStretch();
    layout->addLayout(topo);

    // Only the text is set here; Recarrega binds Num_Per and opens the query. Cod_Pro has no grid
    // column but must stay in the select, because the levels, the alteration and the deletion all
    // take the teacher from it.
    wwQryDspProf = new db::QueryDataSet(conexao(),
                                        "SELECT D.Num_Per, P.Nom_Hor, P.Tel, D.Flg_PX, D.Flg_QB, D.Flg_Seg, D.Flg_Ter, D.Flg_Qua, "
                                        "D.Flg_Qui, D.Flg_Sex, D.Flg_Sab, D.Cod_Pro FROM TbDspProf D "
                                        "JOIN TbProfessor P ON P.Cod_Pro = D.Cod_Pro WHERE D.Num_Per = :Num_Per ORDER BY P.Nom_Hor",
                                        this);
    QList<db::DataSetModel::Column> colunas = {{"Nom_Hor", "Nome do Professor"}, {"Tel", "Telefone"}};
    // A franchise's branches substitute in no network.
    if (App::instance().session().Flg_GruFran != QLatin1String("F"))
        colunas << db::DataSetModel::Column("Flg_PX", "PELX", Qt::AlignCenter, true) << db::DataSetModel::Column("Flg_QB", "QUIB", Qt::AlignCenter, true);
    // For "Seg" this adds the column Flg_Seg captioned Seg. Its text is the letters of the free
    // shifts, for instance "MN" for morning and night.
    for (const QString& d : RADEZE_UNIDADE::kDias)
        colunas << db::DataSetModel::Column("Flg_" + d, d);
    modelo_ = new db::DataSetModel(*wwQryDspProf, colunas, this);
    wwDbgDspProf = grade(this, "wwDbgDspProf", modelo_);
    layout->addWidget(wwDbgDspProf, 2);

    // The grouping has no aggregate and serves to show a level once even if the teacher has
    // several rows for it. Ord_Seq is in the group list because the sort needs it.
    wwQryNivEns = new db::QueryDataSet(conexao(),
                                       "SELECT N.Sgl_Niv, C.Dsc_Cur FROM TbProfNiv PN "
                                       "JOIN TbNiveis N ON N.Cod_Cur = PN.Cod_Cur AND N.Num_Niv = PN.Num_Niv "
                                       "JOIN TbCursos C ON C.Cod_Cur = PN.Cod_Cur WHERE PN.Cod_Pro = :Cod_Pro "
                                       "GROUP BY N.Sgl_Niv, C.Dsc_Cur, N.Ord_Seq ORDER BY N.Ord_Seq",
                                       this);
    modeloNiveis_ = new db::DataSetModel(*wwQryNivEns, {{"Sgl_Niv", "Sigla do Nível"}, {"Dsc_Cur", "Descrição do Curso"}}, this);
    wwDbgNivEns = grade(this, "wwDbgNivEns", modeloNiveis_);
    layout->addWidget(wwDbgNivEns, 1);

    auto* botoes = new QHBoxLayout;
    BtnNovo = Botao(this, "BtnNovo", QStringLiteral("&NOVO"));
    BtnAlterar = Botao(this, "BtnAlterar", QStringLiteral("&ALTERAR"));
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("&EXCLUIR"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"));
    QPushButton* transf = Botao(this, "PanTransf", QStringLiteral("TRANSFERIR PARA OUTRO PERÍODO"));
    for (QPushButton* b : {BtnNovo, BtnAlterar, BtnExcluir, BtnImprimir, transf})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    const SessionState& s = App::instance().session();
    // A failure to read the periods is shown but does not stop the construction; the connections
    // and the first load still follow.
    try {
        PreenchePeriodos(s.Num_PerAtu, CbxPeriodo, 1, 9, 9);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(s.Num_PerAtu, 1));
    // The activated signal comes only from a choice by the user, so the selection made in code
    // just above does not reload the list. The first load is the explicit call at the end of the
    // constructor.
    connect(CbxPeriodo, &QComboBox::activated, this, [this] { Recarrega(); });
    // Keeps the levels in step with the current teacher. The query is closed before the new code
    // is bound, and without a valid row it stays closed; the model is reloaded in both cases so
    // that it follows the query's state.
    connect(wwDbgDspProf->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        wwQryNivEns->close();
        if (i.isValid() && modelo_->moveTo(i.row())) {
            wwQryNivEns->bind("Cod_Pro", wwQryDspProf->value("Cod_Pro"));
            wwQryNivEns->open();
        }
        modeloNiveis_->reload();
    });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { Edita(true); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { Edita(false); });
    // A double click does not pass through the button, so the button's state is checked here. It
    // already combines the right to write with the presence of rows.
    connect(wwDbgDspProf, &QTableView::doubleClicked, this, [this] {
        if (BtnAlterar->isEnabled())
            Edita(false);
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(transf, &QPushButton::clicked, this, [this] { Transfere(); });
    // Comes last because setting the current row fires the row-change handler connected above,
    // which fills the levels of the first teacher.
    Recarrega();
}

// The combo shows periods in their display form, and mode 0 turns the text back into the form
// stored in Num_Per; mode 1 is used for the opposite direction. The value is derived at each call,
// so it follows the combo without a separate field.
QString TFrmDspProf::periodo() const { return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0); }

// The period's list again, on the teacher given when he is in it.
void TFrmDspProf::Recarrega(int codPro)
{
    // The order is close, bind, open, and then reload of the model. After a failed open the model
    // and the buttons are still refreshed, so they reflect the query as it now is.
    wwQryDspProf->close();
    wwQryDspProf->bind("Num_Per", periodo());
    try {
        wwQryDspProf->open();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    modelo_->reload();
    // Row 0 is the fallback when codPro is 0 or not in the list. With codes 12, 30 and 45 and
    // codPro 30, linha becomes 1. The loop runs to the end and leaves the cursor on the last row,
    // which is why readers call moveTo again before taking a value.
    int linha = 0;
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (modelo_->moveTo(i) && wwQryDspProf->value("Cod_Pro").toInt() == codPro)
            linha = i;
    if (modelo_->rowCount() > 0)
        wwDbgDspProf->setCurrentIndex(modelo_->index(linha, 0));
    // Must follow the reload, because the buttons depend on the model's row count.
    HabilitaBotoes();
}

void TFrmDspProf::HabilitaBotoes()
{
    // Altering and deleting need both the group's right to write and at least one row; adding
    // needs the right alone. Printing stays enabled even for an empty list, where BtnImprimirClick
    // gives a message instead.
    const bool pode = PodeGravar(App::instance().session().Cod_Grp);
    const bool temLinhas = modelo_->rowCount() > 0;
    BtnNovo->setEnabled(pode);
    BtnImprimir->setEnabled(true);
    BtnAlterar->setEnabled(pode && temLinhas);
    BtnExcluir->setEnabled(pode && temLinhas);
}

void TFrmDspProf::Edita(bool novo)
{
    // Zero tells the dialog that the entry is new; any other code makes it load and alter that
    // teacher's entry. An alteration without a current row ends silently.
    int codPro = 0;
    if (!novo) {
        const QModelIndex i = wwDbgDspProf->currentIndex();
        if (!i.isValid() || !modelo_->moveTo(i.row()))
            return;
        codPro = wwQryDspProf->value("Cod_Pro").toInt();
    }
    TFrmCadDspProf dialogo(periodo(), codPro, this);
    dialogo.setWindowTitle(novo ? QStringLiteral("CADASTRO DISPONIBILIDADE DE PROFESSORES - INCLUSÃO")
                                : QStringLiteral("CADASTRO DISPONIBILIDADE DE PROFESSORES - ALTERAÇÃO"));
    // An alteration reloads the list even when it was cancelled, since the entry may have turned
    // out to be deleted elsewhere; Recarrega then falls back to the first row. A cancelled new
    // entry changed nothing, so only the buttons are refreshed. After a saved one, CodPro makes
    // the new teacher the current row.
    if (dialogo.Executa() == QDialog::Accepted || !novo)
        Recarrega(dialogo.CodPro());
    else
        HabilitaBotoes();
}

void TFrmDspProf::BtnExcluirClick()
{
    const QModelIndex i = wwDbgDspProf->currentIndex();
    if (!i.isValid() || !modelo_->moveTo(i.row()))
        return;
    // Copied before the confirmation, so the deletion applies to the row that was current when the
    // button was pressed.
    const QVariant codPro = wwQryDspProf->value("Cod_Pro");
    if (ConfirmaExclusao()) {
        try {
            db::Query q(conexao(), "DELETE FROM TbDspProf WHERE Num_Per = :Num_Per AND Cod_Pro = :Cod_Pro");
            q.bind("Num_Per", periodo()).bind("Cod_Pro", codPro).exec();
        } catch (const db::DbError& e) {
            ui::Prompts::error(e.message());
        }
        // The list is read again after a failed deletion too, and with no code given the first row
        // becomes current.
        Recarrega();
    }
    HabilitaBotoes();
}

void TFrmDspProf::BtnImprimirClick()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Professores para Substituição - FrmImDspPro");
    // An empty period then renders no pages, which is the case the test after the rendering
    // answers with a message.
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("PROFESSORES PARA SUBSTITUIÇÃO")}.adiciona(rpt);
    report::Band& titulo = rpt.title(7);
    titulo.text({0, 1, 20, 5}, "Período : ").bold();
    titulo.text({20, 1, 30, 5}, ConvertePeriodo(periodo(), 1));
    // The teacher's line, then the levels he teaches under their title.
    report::Band& professor = rpt.group("Cod_Pro").header(12);
    professor.text({0, 0, 20, 5}, "Professor").bold();
    professor.field({0, 5, 40, 5}, "Nom_Hor");
    professor.text({42, 0, 40, 5}, "Telefones").bold();
    professor.field({42, 5, 40, 5}, "Tel");
    professor.text({84, 0, 10, 5}, "PELX").bold();
    professor.field({84, 5, 10, 5}, "Flg_PX");
    professor.text({96, 0, 10, 5}, "QUIB").bold();
    professor.field({96, 5, 10, 5}, "Flg_QB");
    // Six columns spaced 14 apart: Seg starts at 108, Ter at 122 and Sab at 178, ending at 190.
    for (int d = 0; d < RADEZE_UNIDADE::kDias.size(); ++d) {
        professor.text({108 + d * 14.0, 0, 12, 5}, RADEZE_UNIDADE::kDias.at(d)).bold();
        professor.field({108 + d * 14.0, 5, 12, 5}, "Flg_" + RADEZE_UNIDADE::kDias.at(d));
    }
    // A teacher without levels comes from the outer joins as one row with a null Sgl_Niv. The
    // heading here and the level line below are then skipped, and only the teacher's own line
    // prints.
    report::Band& niveis = professor.child(6).printIf([](const report::Context& c) { return !c.field("Sgl_Niv").isNull(); });
    niveis.text({10, 0, 40, 5}, "Níveis Ensinados").bold();
    niveis.text({52, 0, 40, 5}, "Curso").bold();
    report::Band& nivel = rpt.detail(0).child(5).printIf([](const report::Context& c) { return !c.field("Sgl_Niv").isNull(); });
    nivel.field({10, 0, 40, 5}, "Sgl_Niv");
    nivel.field({52, 0, 80, 5}, "Dsc_Cur");

    // Gives one row per teacher and level. The sort has to begin with Cod_Pro, because the
    // report's group would otherwise open again each time the code changed; teachers therefore
    // print in code order, not by name as in the grid. The DISTINCT subquery keeps repeated
    // TbProfNiv rows from printing a level twice.
    db::Query q(conexao(), "SELECT D.Cod_Pro, P.Nom_Hor, P.Tel, D.Flg_PX, D.Flg_QB, D.Flg_Seg, D.Flg_Ter, D.Flg_Qua, D.Flg_Qui, "
                           "D.Flg_Sex, D.Flg_Sab, N.Sgl_Niv, N.Ord_Seq, C.Dsc_Cur FROM TbDspProf D "
                           "JOIN TbProfessor P ON P.Cod_Pro = D.Cod_Pro "
                           "LEFT JOIN (SELECT DISTINCT Cod_Pro, Cod_Cur, Num_Niv FROM TbProfNiv) PN ON PN.Cod_Pro = D.Cod_Pro "
                           "LEFT JOIN TbNiveis N ON N.Cod_Cur = PN.Cod_Cur AND N.Num_Niv = PN.Num_Niv "
                           "LEFT JOIN TbCursos C ON C.Cod_Cur = PN.Cod_Cur "
                           "WHERE D.Num_Per = :Num_Per ORDER BY D.Cod_Pro, N.Ord_Seq NULLS FIRST");
    try {
        q.bind("Num_Per", periodo()).exec();
        report::QuerySource fonte(q);
        const report::PageModel paginas = rpt.render(fonte);
        if (paginas.pages.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há Professor para imprimir !"));
            return;
        }
        report::printWithDialog(paginas, this);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

// The copy offers as origin the periods that have a list and as destination the later ones that have none.
void TFrmDspProf::Transfere()
{
    QDialog dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("TRANSFERIR"));
    auto* layout = new QFormLayout(&dialogo);
    auto* origem = new QComboBox(&dialogo);
    origem->setObjectName(QStringLiteral("CbxOrigem"));
    auto* destino = new QComboBox(&dialogo);
    destino->setObjectName(QStringLiteral("CbxDestino"));
    layout->addRow(QStringLiteral("Período de Origem"), origem);
    layout->addRow(QStringLiteral("Período de Destino"), destino);
    layout->addRow(ui::barraOkCancelar(dialogo));
    try {
        // Each item shows the converted period and carries the stored form as its data. The later
        // statements bind currentData, so no text has to be converted back.
        db::Query q(conexao(), "SELECT DISTINCT Num_Per FROM TbDspProf ORDER BY Num_Per");
        q.exec();
        while (q.next())
            origem->addItem(ConvertePeriodo(q.value(0).asString(), 1), q.value(0).asString());
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    // Rebuilds the destinations for the chosen origin. If 2023/1 and 2023/2 have lists and 2024/1
    // has none, origin 2023/1 offers 2024/1 but not 2023/2, and origin 2023/2 offers 2024/1 as
    // well. The pointers are captured by value because the connection below keeps a copy of the
    // lambda.
    auto destinos = [destino, origem] {
        destino->clear();
        db::Query q(conexao(), "SELECT P.Num_Per FROM TbPeriodos P WHERE P.Num_Per > :Origem AND P.Num_Per <> '9999/9' "
                               "AND NOT EXISTS (SELECT 1 FROM TbDspProf D WHERE D.Num_Per = P.Num_Per) ORDER BY P.Num_Per");
        q.bind("Origem", origem->currentData()).exec();
        while (q.next())
            destino->addItem(ConvertePeriodo(q.value(0).asString(), 1), q.value(0).asString());
    };
    destinos();
    // Connected only after the origins were filled, so adding the items does not run the query;
    // the direct call above does the first fill. With the dialog as context, the connection ends
    // with it.
    connect(origem, &QComboBox::currentIndexChanged, &dialogo, destinos);
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    ui::WaitCursor espera;
    try {
        // The copying itself happens in the database function, started by this select; the screen
        // only passes the two periods.
        db::Query q(conexao(), "SELECT SpTransfDspProf(:PerIni, :PerFim)");
        q.bind("PerIni", origem->currentData()).bind("PerFim", destino->currentData()).exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    // The combo stays on its period. The reload shows the copied entries when that period was the
    // destination.
    Recarrega();
}

// The mode is fixed here from the code received. It cannot be read from codPro_ later, because the
// teacher search fills codPro_ in a new entry too.
TFrmCadDspProf::TFrmCadDspProf(const QString& numPer, int codPro, QWidget* parent)
    : QDialog(parent), numPer_(numPer), codPro_(codPro), alteracao_(codPro != 0)
{
    auto* layout = new QVBoxLayout(this);
    auto* professor = new QHBoxLayout;
    professor->addWidget(new QLabel(QStringLiteral("Professor"), this));
    wwDlcProfessor = new QLineEdit(this);
    wwDlcProfessor->setObjectName(QStringLiteral("wwDlcProfessor"));
    // The name cannot be typed: it comes from the search or from the loaded entry, so the text and
    // codPro_ are set from the same teacher.
    wwDlcProfessor->setReadOnly(true);
    QAction* pesquisa = wwDlcProfessor->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                  QLineEdit::TrailingPosition);
    pesquisa->setObjectName(QStringLiteral("ActEscolhe"));
    pesquisa->setToolTip(QStringLiteral("Tela de pesquisa de Professores"));
    connect(pesquisa, &QAction::triggered, this, [this] { EscolheProfessor(); });
    professor->addWidget(wwDlcProfessor, 1);
    layout->addLayout(professor);
    auto* dias = new QGridLayout;
    for (int d = 0; d < RADEZE_UNIDADE::kDias.size(); ++d) {
        auto* grupo = new QGroupBox(kGrupos.at(d), this);
        auto* lay = new QVBoxLayout(grupo);
        QList<QCheckBox*> caixas;
        for (const QString& t : kTurnos) {
            auto* c = new QCheckBox(t, grupo);
            // Gives names such as ChbSegM for Monday morning and ChbSabN for Saturday night.
            c->setObjectName(QStringLiteral("Chb%1%2").arg(RADEZE_UNIDADE::kDias.at(d), t.left(1)));
            lay->addWidget(c);
            caixas << c;
            // The clicked signal comes from the user and not from setChecked, so filling the boxes
            // in Carrega leaves OK disabled until something is changed. The lambda reads ok_ when
            // it runs, which is why it can be connected before that button exists.
            connect(c, &QCheckBox::clicked, this, [this] { ok_->setEnabled(codPro_ != 0); });
        }
        turnos_ << caixas;
        // Three days to a row: Qui, with d = 3, goes to row 1, column 0, and Sab to row 1, column
        // 2.
        dias->addWidget(grupo, d / 3, d % 3);
    }
    layout->addLayout(dias);
    auto* redes = new QHBoxLayout;
    ChbFlgPX = new QCheckBox(QStringLiteral("PELX"), this);
    ChbFlgPX->setObjectName(QStringLiteral("ChbFlgPX"));
    ChbFlgQB = new QCheckBox(QStringLiteral("QUIB"), this);
    ChbFlgQB->setObjectName(QStringLiteral("ChbFlgQB"));
    for (QCheckBox* c : {ChbFlgPX, ChbFlgQB}) {
        redes->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { ok_->setEnabled(codPro_ != 0); });
        // Hidden boxes still take part in loading and saving: a new entry writes "N" for both, and
        // an altered one keeps the values it had.
        c->setVisible(App::instance().session().Flg_GruFran != QLatin1String("F"));
    }
    layout->addLayout(redes);
    layout->addLayout(ui::barraOkCancelar(*this));
    // The button is created by the bar, so it can be found only after the bar was added. Its
    // direct link to accept is removed, since the dialog may close as accepted only once
    // BtnOKClick has written the entry.
    ok_ = findChild<QPushButton*>(QStringLiteral("BtnOk"));
    disconnect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    ok_->setEnabled(false);
    // An alteration keeps its teacher, so the field is disabled together with the search icon
    // inside it.
    wwDlcProfessor->setEnabled(!alteracao_);
}

int TFrmCadDspProf::Executa()
{
    if (!Carrega())
        return QDialog::Rejected;
    if (!alteracao_)
        wwDlcProfessor->setFocus();
    return ui::runModal(*this);
}

// The teacher search's choice: its timetable name shown, its code kept.
void TFrmCadDspProf::EscolheProfessor()
{
    // A search left without a choice returns nothing, and the teacher chosen before stays. A
    // choice alone enables OK, so an entry without any checked shift can be saved.
    const auto professor = TFrmConPro::EscolheProfessor(this);
    if (!professor)
        return;
    codPro_ = professor->CodPro;
    wwDlcProfessor->setText(professor->NomHor);
    ok_->setEnabled(codPro_ != 0);
}

// A false result tells Executa not to show the dialog; the message has been given by then. A new
// entry has nothing to load.
bool TFrmCadDspProf::Carrega()
{
    if (!alteracao_)
        return true;
    try {
        db::Query q(conexao(), "SELECT D.Flg_Seg, D.Flg_Ter, D.Flg_Qua, D.Flg_Qui, D.Flg_Sex, D.Flg_Sab, D.Flg_PX, D.Flg_QB, "
                               "P.Nom_Hor FROM TbDspProf D JOIN TbProfessor P ON P.Cod_Pro = D.Cod_Pro "
                               "WHERE D.Num_Per = :Num_Per AND D.Cod_Pro = :Cod_Pro");
        q.bind("Num_Per", numPer_).bind("Cod_Pro", codPro_).exec();
        if (!q.first()) {
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
            return false;
        }
        // Column d of the select is day d, so the day columns must come first and in the order of
        // kDias; 6, 7 and 8 are the two networks and the name. A stored "MN" checks Manhã and
        // Noite and clears Tarde.
        for (int d = 0; d < turnos_.size(); ++d)
            for (QCheckBox* c : turnos_.at(d))
                c->setChecked(q.value(d).asString().contains(c->text().left(1)));
        ChbFlgPX->setChecked(q.value(6).asString() == QLatin1String("S"));
        ChbFlgQB->setChecked(q.value(7).asString() == QLatin1String("S"));
        wwDlcProfessor->setText(q.value(8).asString().trimmed());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

void TFrmCadDspProf::BtnOKClick()
{
    // Repeats, right before the write, the rule by which OK is enabled.
    if (codPro_ == 0) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não informado: Professor"));
        return;
    }
    // A new entry for a teacher already in the period's list updates his entry; an entry altered here is only
    // updated, never written back after another workstation deleted it.
    const QString gravacao =
        alteracao_ ? QStringLiteral("UPDATE TbDspProf SET Flg_Seg = :Seg, Flg_Ter = :Ter, Flg_Qua = :Qua, Flg_Qui = :Qui, "
                                    "Flg_Sex = :Sex, Flg_Sab = :Sab, Flg_PX = :PX, Flg_QB = :QB "
                                    "WHERE Num_Per = :Num_Per AND Cod_Pro = :Cod_Pro")
                   : QStringLiteral("INSERT INTO TbDspProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, "
                                    "Flg_Sab, Flg_PX, Flg_QB) VALUES (:Num_Per, :Cod_Pro, :Seg, :Ter, :Qua, :Qui, :Sex, :Sab, "
                                    ":PX, :QB) ON CONFLICT (Num_Per, Cod_Pro) DO UPDATE SET Flg_Seg = EXCLUDED.Flg_Seg, "
                                    "Flg_Ter = EXCLUDED.Flg_Ter, Flg_Qua = EXCLUDED.Flg_Qua, Flg_Qui = EXCLUDED.Flg_Qui, "
                                    "Flg_Sex = EXCLUDED.Flg_Sex, Flg_Sab = EXCLUDED.Flg_Sab, Flg_PX = EXCLUDED.Flg_PX, "
                                    "Flg_QB = EXCLUDED.Flg_QB");
    int gravadas = 0;
    try {
        ui::WaitCursor espera;
        // Both statements use the same parameter names, so one set of binds serves the insert and
        // the update. A parameter added to one has to be added to the other.
        db::Query q(conexao(), gravacao);
        q.bind("Num_Per", numPer_).bind("Cod_Pro", codPro_);
        for (int d = 0; d < turnos_.size(); ++d) {
            // The letters of the checked shifts in the order M, T, N; an empty text when none.
            QString letras = QStringLiteral("");
            for (QCheckBox* c : turnos_.at(d))
                if (c->isChecked())
                    letras += c->text().left(1);
            // The day's abbreviation is also the parameter name: with d = 1 and Manhã and Noite
            // checked, "MN" is bound to :Ter.
            q.bind(RADEZE_UNIDADE::kDias.at(d), letras);
        }
        q.bind("PX", ChbFlgPX->isChecked() ? "S" : "N").bind("QB", ChbFlgQB->isChecked() ? "S" : "N").exec();
        // The insert counts a row whether it adds or updates, so zero arises from an update whose
        // entry no longer exists.
        gravadas = q.rowsAffected();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        ui::Prompts::error(QStringLiteral("Erro na gravação do registro !"));
        // After a database error the dialog stays open with its boxes as they were, and the user
        // can try again or cancel.
        return;
    }
    if (gravadas == 0) {
        ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
        // Edita reloads the list after any alteration, rejected ones included, so the vanished
        // entry also leaves the grid.
        reject();
        return;
    }
    accept();
}

REGISTER_SCREEN("MitProfSbs", OpenMode::Child, TFrmDspProf)
