/*
 * Shows the stock balances and leads to the work on the general, secretary and own-consumption
 * stocks. The main screen opens modal dialogs: a menu per stock, whose buttons open the movement
 * form or a list, plus the dialogs for responsibles, stock checks and the monthly report. Lists
 * share one path: Filtro reads the radio buttons and level combo, a Lista method binds the result
 * to a query, and Preenche writes the rows by column name. The session supplies the single or
 * double stock mode, the access group and the responsible users. Database errors are caught in the
 * dialog and shown with erros::Mostra.
 */
#include "fiscal/stock/TFrmOpeEtq.h"

#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "fiscal/stock/RelEstoque.h"
#include "fiscal/stock/TFrmESEtq.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Single-stock mode is the fallback: whatever differs from "D" counts as single, an empty flag
// included. The mode decides which buttons and columns show, the "Modo" of the balances query and
// the stock whose checks are listed.
bool Unico() { return sessao().Flg_Etq != "D"; }

// One grid column: the heading, in which '~' marks a line break, and the name of the result column
// that fills it. The name must match the query's column, because Preenche looks values up by it.
struct Campo {
    QString titulo, nome;
};

// Builds an empty read-only grid and keeps the result column names, in grid order, in its dynamic
// property "campos". The refresh methods hand that list to Preenche, so headings and data stay
// aligned without a second list. Inserting a column therefore means changing only the list given
// here, plus any code that addresses columns by index.
QTableWidget* Grade(QWidget* dono, const QString& nome, const QList<Campo>& campos)
{
    auto* g = new QTableWidget(0, campos.size(), dono);
    g->setObjectName(nome);
    QStringList titulos;
    for (const Campo& c : campos)
        titulos << QString(c.titulo).replace('~', '\n');
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    QStringList nomes;
    for (const Campo& c : campos)
        nomes << c.nome;
    // Must hold the names in the same order as the headings above; Preenche writes name number c
    // into column c.
    g->setProperty("campos", nomes);
    return g;
}

// Fills a grid with a statement's rows, the columns by name; dates as dd/MM/yyyy, empty quantities as "0".
void Preenche(QTableWidget* grade, db::Query& q, const QStringList& campos)
{
    // Callers execute the statement before calling, so if exec throws, this line is not reached
    // and the previous rows stay on screen.
    grade->setRowCount(0);
    while (q.next()) {
        const int i = grade->rowCount();
        grade->insertRow(i);
        for (int c = 0; c < campos.size(); ++c) {
            const db::Value v = q.value(campos.at(c));
            const QVariant& bruto = v.variant();
            // The type is tested on the raw variant because both date types need the day-first
            // format; the rest goes through asString and is trimmed. A timestamp of 5 March 2024
            // 14:30 shows as 05/03/2024, without its time.
            const QString texto = bruto.typeId() == QMetaType::QDateTime || bruto.typeId() == QMetaType::QDate
                                      ? v.asDate().toString(QStringLiteral("dd/MM/yyyy"))
                                      : v.asString().trimmed();
            grade->setItem(i, c, new QTableWidgetItem(texto));
        }
    }
    // Done after the loop so that the widths are computed from the new rows.
    ui::AjustaColunas(*grade);
}

// The active levels of active courses, in level order, into a combo (course and level as its data).
void CarregaNiveis(QComboBox* combo)
{
    // Both the level and its course must be active. Course and level number break ties in Ord_Seq,
    // which keeps the order stable between openings.
    db::Query q(conexao(), "SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur "
                           "WHERE N.Flg_Sit = 'A' AND C.Flg_Sit = 'A' ORDER BY N.Ord_Seq, N.Cod_Cur, N.Num_Niv");
    q.exec();
    // A level is identified by the pair course and number, so both go into the item's data; Filtro
    // reads them back by position, course first.
    while (q.next())
        combo->addItem(q.value(2).asString(), QVariantList{q.value(0).asInt(), q.value(1).asInt()});
    // Qt selects the first item added to an empty combo. Clearing the selection makes Filtro
    // return nothing until the user picks a level.
    combo->setCurrentIndex(-1);
}

// The chosen level's course and level, or nulls for every level; nothing while "Nível" has no level.
std::optional<std::pair<QVariant, QVariant>> Filtro(QRadioButton* todos, QComboBox* nivel)
{
    // A null that still carries the integer type, so the query parameter is bound as a null
    // integer rather than as an untyped value.
    const QVariant nulo(QMetaType(QMetaType::Int));
    if (todos->isChecked())
        return std::make_pair(nulo, nulo);
    // Distinct from the pair of nulls: nullopt means the choice is incomplete and the Lista
    // methods leave the grid as it is, while nulls ask for all levels.
    if (nivel->currentIndex() < 0)
        return std::nullopt;
    const QVariantList d = nivel->currentData().toList();
    return std::make_pair(d.value(0), d.value(1));
}

// The radio pair "Nível"/"Todos os níveis" and the level list, rereading through the given function.
QHBoxLayout* FiltroNivel(QWidget* dono, QRadioButton*& nivel, QRadioButton*& todos, QComboBox*& combo,
                         const std::function<void()>& lista)
{
    // The widgets are returned through the pointer references, which are the dialog's own members.
    // They must be set before the given function runs, since it reads them through Filtro; that
    // holds because it is only called by later user actions.
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Selecione o tipo de consulta:"), dono));
    nivel = new QRadioButton(QStringLiteral("Nível"), dono);
    nivel->setObjectName(QStringLiteral("RbtNivel"));
    nivel->setChecked(true);
    todos = new QRadioButton(QStringLiteral("Todos os níveis"), dono);
    todos->setObjectName(QStringLiteral("RbtTodos"));
    combo = new QComboBox(dono);
    combo->setObjectName(QStringLiteral("DkcNivel"));
    linha->addWidget(nivel);
    linha->addWidget(todos);
    linha->addWidget(combo, 1);
    try {
        CarregaNiveis(combo);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // The signals clicked and activated come from user actions, not from setChecked or
    // setCurrentIndex, so building the dialog runs no query. With dono as context, the connections
    // end when the dialog is destroyed.
    QObject::connect(nivel, &QRadioButton::clicked, dono, lista);
    QObject::connect(todos, &QRadioButton::clicked, dono, lista);
    QObject::connect(combo, &QComboBox::activated, dono, lista);
    return linha;
}

// For dialogs that only show data: accept merely closes them, and the callers here ignore the
// result.
QPushButton* Ok(QDialog* dono)
{
    auto* ok = new QPushButton(QStringLiteral("&OK"), dono);
    ok->setObjectName(QStringLiteral("BtnOk"));
    QObject::connect(ok, &QPushButton::clicked, dono, &QDialog::accept);
    return ok;
}

}  // namespace

// Builds the buttons and the balances grid, adapts them to the stock mode and the user's group,
// then loads the balances once. The dialogs are created on the stack inside the click handlers, so
// each opening starts with fresh state.
TFrmOpeEtq::TFrmOpeEtq(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmOpeEtq"));
    setWindowTitle(QStringLiteral("OPERAR ESTOQUES"));
    auto* layout = new QVBoxLayout(this);
    auto* painel = new QGridLayout;
    PanEtqGer = Botao(this, "PanEtqGer", QStringLiteral("OPERAR ESTOQUE PARA REVENDA GERAL"));
    PanEtqSec = Botao(this, "PanEtqSec", QStringLiteral("OPERAR ESTOQUE PARA REVENDA SECRETARIA"));
    PanEtqPrp = Botao(this, "PanEtqPrp", QStringLiteral("OPERAR ESTOQUE PARA CONSUMO PRÓPRIO"));
    PanSldMensal = Botao(this, "PanSldMensal", QStringLiteral("EMITIR RELATÓRIO DE SALDO MENSAL DE ESTOQUE"));
    PanConfEtq = Botao(this, "PanConfEtq", QStringLiteral("CONFERIR ESTOQUES"));
    PanRspEtq = Botao(this, "PanRspEtq", QStringLiteral("DEFINIR RESPONSÁVEIS PELOS ESTOQUES"));
    PanImpSaldos = Botao(this, "PanImpSaldos", QStringLiteral("IMPRIMIR SALDOS DE ESTOQUE"));
    const QList<QPushButton*> botoes{PanEtqGer, PanEtqSec, PanEtqPrp, PanSldMensal, PanConfEtq, PanRspEtq, PanImpSaldos};
    // Four buttons per row: index 5, PanRspEtq, lands in row 1, column 1. Hidden buttons keep
    // their grid position, so the others are not renumbered in single-stock mode.
    for (int i = 0; i < botoes.size(); ++i)
        painel->addWidget(botoes.at(i), i / 4, i % 4);
    layout->addLayout(painel);
    const bool unico = Unico();
    for (QPushButton* b : {PanEtqGer, PanConfEtq, PanRspEtq})
        b->setVisible(!unico);
    // Visibility depends on the stock mode and enabling on the group's right; the two are
    // independent, and both must allow it before the button can be used.
    PanRspEtq->setEnabled(TemAcesso(QStringLiteral("PanRspEtq"), sessao().Cod_Grp));
    GrdSaldos = Grade(this, QStringLiteral("GrdSaldos"),
                      {{QStringLiteral("Código do~Livro~7 dígitos"), QStringLiteral("Cod_Liv7d")},
                       {QStringLiteral("Código do~Livro~9 caracteres"), QStringLiteral("Cod_Livro")},
                       {QStringLiteral("Código~Outros~Produtos"), QStringLiteral("Cod_Outros")},
                       {QStringLiteral("Nível"), QStringLiteral("Sgl_Niv")},
                       {QStringLiteral("Descrição"), QStringLiteral("Dsc_NF")},
                       {QStringLiteral("Qtde no~Estoque~Geral"), QStringLiteral("Qtd_SldGer")},
                       {QStringLiteral("Qtde no~Estoque~Secretaria"), QStringLiteral("Qtd_SldSec")},
                       {QStringLiteral("Saldo"), QStringLiteral("Saldo")}});
    // Columns 5 and 6 are the general and secretary quantities in the list above; in single-stock
    // mode only the "Saldo" column remains. The indices are positional and must follow any column
    // inserted before them.
    GrdSaldos->setColumnHidden(5, unico);
    GrdSaldos->setColumnHidden(6, unico);
    layout->addWidget(GrdSaldos, 1);

    // Balances are reread whenever a menu closes, whatever its result, because movements may have
    // been recorded while it was open. The number is the stock code TFrmMenuEtq expects, from 0 to
    // 2.
    const auto menu = [this](int estoque) {
        TFrmMenuEtq m(this, estoque);
        ui::runModal(m);
        AtualizaSaldos();
    };
    connect(PanEtqGer, &QPushButton::clicked, this, [menu] { menu(0); });
    connect(PanEtqSec, &QPushButton::clicked, this, [menu] { menu(1); });
    connect(PanEtqPrp, &QPushButton::clicked, this, [menu] { menu(2); });
    connect(PanRspEtq, &QPushButton::clicked, this, [this] {
        TFrmRspEtq f(this);
        ui::runModal(f);
    });
    // Prepara has to run before the dialog is shown: it fills the list of stocks and the history.
    // When it returns false it has already given its message, and the dialog is not opened.
    connect(PanConfEtq, &QPushButton::clicked, this, [this] {
        TFrmConfEtq f(this);
        if (f.Prepara())
            ui::runModal(f);
    });
    connect(PanImpSaldos, &QPushButton::clicked, this, [this] {
        try {
            report::preview(relestoque::RelatorioSaldos(Unico()), this);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    });
    // Mes and Ano are read only after acceptance, which the dialog grants only when its last
    // validation succeeded.
    connect(PanSldMensal, &QPushButton::clicked, this, [this] {
        TFrmPISldEtq d(this);
        if (ui::runModal(d) != QDialog::Accepted)
            return;
        try {
            // Declared inside the try so that it is destroyed before the handler shows the error
            // message.
            const ui::WaitCursor espera;
            report::preview(relestoque::RelatorioMensal(d.Mes, d.Ano, Unico()), this);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    });
    AtualizaSaldos();
    // The size it takes when restored; it opens maximised (a resize after would undo that).
    resize(1100, 640);
    setWindowState(Qt::WindowMaximized);
}

// Reloads the balances grid, at opening and after each stock menu closes. If the statement fails,
// the error is shown and the rows already on screen stay.
void TFrmOpeEtq::AtualizaSaldos()
{
    try {
        // Wraps the shared balances query as a subquery to split Cod_Prd over two columns by
        // product type: for type 'L' the code goes to Cod_Livro and Cod_Outros is empty, otherwise
        // the reverse. The raw string ends with the opening parenthesis of FROM; its partner is in
        // ") S". The inner text must therefore be a single statement with no trailing semicolon.
        db::Query q(conexao(), QString(R"(
SELECT S.*, CASE WHEN S.Flg_TipPrd = 'L' THEN S.Cod_Prd ELSE '' END AS Cod_Livro,
       CASE WHEN S.Flg_TipPrd = 'L' THEN '' ELSE S.Cod_Prd END AS Cod_Outros
  FROM ()") + relestoque::wwQrySaldoEtq + ") S");
        q.bind("Modo", Unico() ? QStringLiteral("U") : QStringLiteral("D")).exec();
        Preenche(GrdSaldos, q, GrdSaldos->property("campos").toStringList());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Builds the buttons for one stock. The location codes follow from the captions: 0 general, 1
// secretary, 2 own consumption, 3 cash desk, 4 teacher, 5 the outside of an entry or exit, 6
// unusable goods. A movement is an origin and a destination, so "ENTRADA" in the general stock is
// 5 to 0 and "SAÍDA" is 0 to 5.
TFrmMenuEtq::TFrmMenuEtq(QWidget* parent, int estoque) : QDialog(parent)
{
    static const QStringList titulos{QStringLiteral("ESTOQUE GERAL - MENU"), QStringLiteral("ESTOQUE SECRETARIA - MENU"),
                                     QStringLiteral("ESTOQUE CONSUMO PRÓPRIO - MENU")};
    setObjectName(QStringLiteral("FrmMenuEtq%1").arg(estoque));
    // The argument indexes the three titles directly, so it must be 0, 1 or 2; the switch below
    // would send another value to its default branch, but this lookup comes first.
    setWindowTitle(titulos.at(estoque));
    auto* layout = new QVBoxLayout(this);
    const int grupo = sessao().Cod_Grp;
    // Adds a button that opens the movement form for one origin and destination. An empty right
    // leaves it enabled for every group; with a right, the button stays visible but is disabled
    // for groups that lack it.
    const auto movimento = [this, layout, grupo](const QString& legenda, int origem, int destino, const QString& direito = {}) {
        auto* b = new QPushButton(legenda, this);
        b->setEnabled(direito.isEmpty() || TemAcesso(direito, grupo));
        layout->addWidget(b);
        // The codes are captured by value because the click comes after the constructor's locals
        // are gone.
        connect(b, &QPushButton::clicked, this, [this, origem, destino] {
            TFrmESEtq f(this);
            f.AbreMovimento(origem, destino);
        });
    };
    const auto lista = [this, layout](const QString& legenda, const std::function<void()>& abre) {
        auto* b = new QPushButton(legenda, this);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, abre);
    };
    // Returns the click handler instead of opening the list, and copies the location letter into
    // it so that it outlives the constructor.
    const auto movimentos = [this](const QString& local) {
        return [this, local] {
            TFrmMovEtq f(this, local);
            ui::runModal(f);
        };
    };
    switch (estoque) {
    case 0:
        movimento(QStringLiteral("ENTRADA"), 5, 0);
        movimento(QStringLiteral("SAÍDA"), 0, 5);
        movimento(QStringLiteral("&TRANSFERIR GERAL -> SEC"), 0, 1);
        movimento(QStringLiteral("&TRANSFERIR GERAL <- SEC"), 1, 0);
        lista(QStringLiteral("CONSULTAR MOVIMENTO"), movimentos(QStringLiteral("G")));
        break;
    case 1:
        movimento(QStringLiteral("ENTRADA"), 5, 1, QStringLiteral("EntSaiEtqSecPrp"));
        movimento(QStringLiteral("SAÍDA"), 1, 5, QStringLiteral("EntSaiEtqSecPrp"));
        // The two cash desk transfers exist only when the session keeps a stock at the cash desk;
        // otherwise the buttons are not created, and Botao returns null for their captions.
        if (sessao().Flg_EtqCxa == "S") {
            movimento(QStringLiteral("TRANSFERIR SEC -> CAIXA"), 1, 3);
            movimento(QStringLiteral("TRANSFERIR SEC <- CAIXA"), 3, 1);
        }
        lista(QStringLiteral("CONSULTAR MOVIMENTO"), movimentos(QStringLiteral("S")));
        break;
    // Stock 2, own consumption. Unlike the other two menus, its list shows balances rather than
    // movements.
    default:
        movimento(QStringLiteral("ENTRADA"), 5, 2, QStringLiteral("EntSaiEtqSecPrp"));
        movimento(QStringLiteral("SAÍDA"), 2, 5, QStringLiteral("EntSaiEtqSecPrp"));
        movimento(QStringLiteral("TRANSFERIR SEC -> CONSUMO PRÓPRIO"), 1, 2);
        movimento(QStringLiteral("TRANSFERIR SEC <- CONSUMO PRÓPRIO"), 2, 1);
        movimento(QStringLiteral("FAZER EMPRÉSTIMO AO PROFESSOR"), 2, 4);
        movimento(QStringLiteral("RECEBER DEVOLUÇÃO DO PROFESSOR"), 4, 2);
        movimento(QStringLiteral("BAIXAR POR IMPRESTÁVEL"), 2, 6, QStringLiteral("BtnProLxo"));
        lista(QStringLiteral("CONSULTAR ESTOQUE"), [this] {
            TFrmSldPrp f(this);
            ui::runModal(f);
        });
    }
}

// Compares the whole caption, accelerator mark included: "&TRANSFERIR GERAL -> SEC" is found, the
// same text without "&" is not. Disabled buttons are returned too.
QPushButton* TFrmMenuEtq::Botao(const QString& legenda) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == legenda)
            return b;
    return nullptr;
}

// Opens with an empty grid; the first query runs when the user picks a level or one of the radio
// buttons. The letter in local, "G" or "S", selects the title, the legend and the columns here,
// and is later bound to the query and passed to the report.
TFrmMovEtq::TFrmMovEtq(QWidget* parent, const QString& local) : QDialog(parent), local_(local)
{
    setObjectName(QStringLiteral("FrmMovEtq"));
    setWindowTitle(local == "G" ? QStringLiteral("MOVIMENTO ESTOQUE PARA REVENDA - GERAL")
                                : QStringLiteral("MOVIMENTO ESTOQUE PARA REVENDA - SECRETARIA"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FiltroNivel(this, RbtNivel, RbtTodos, DkcNivel, [this] { Lista(); }));
    QList<Campo> campos{{QStringLiteral("Código~Livro 7 díg."), QStringLiteral("Cod_Liv7d")},
                        {QStringLiteral("Código~Livro"), QStringLiteral("Cod_Livro")},
                        {QStringLiteral("Código~Outros"), QStringLiteral("Cod_Outros")},
                        {QStringLiteral("Descrição do Produto"), QStringLiteral("Dsc_NF")},
                        {QStringLiteral("Tipo~da~Operação"), QStringLiteral("Operacao")},
                        {QStringLiteral("Respons.~Saída/Transf."), QStringLiteral("NomUsuTra")},
                        {QStringLiteral("Recebedor"), QStringLiteral("NomUsuRec")},
                        {QStringLiteral("Qtde"), QStringLiteral("Qde_Mov")},
                        {QStringLiteral("Saldo"), QStringLiteral("Saldo")},
                        {QStringLiteral("Nº NF"), QStringLiteral("Num_NF")},
                        {QStringLiteral("Data NF"), QStringLiteral("Dat_NF")},
                        {QStringLiteral("Data~da~Operação"), QStringLiteral("Dat_Mov")},
                        {QStringLiteral("Filial destino~da transferência"), QStringLiteral("Unidade")}};
    // Index 9 puts the column between "Saldo" and "Nº NF". It must be inserted before Grade is
    // called, since Grade fixes both the headings and the stored names.
    if (local == "S")
        campos.insert(9, {QStringLiteral("Nº BCX"), QStringLiteral("Num_BCX")});
    GrdMov = Grade(this, QStringLiteral("GrdMov"), campos);
    layout->addWidget(GrdMov, 1);
    layout->addWidget(new QLabel(local == "G" ? QStringLiteral("E = Entrada S = Saída\nTGS = Transferência Geral - Secretaria "
                                                               "TSG = Transferência Secretaria - Geral")
                                              : QStringLiteral("E = Entrada S = Saída\nTGS = Transferência Geral - Secretaria "
                                                               "TSG = Transferência Secretaria - Geral\n"
                                                               "TEC = Transferência para Estoque Consumo Próprio  "
                                                               "REC = Recebido do Estoque Consumo Próprio\n"
                                                               "TCX = Transferência para Caixa          RCX = Recebido do Caixa"),
                                 this));
    auto* botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setEnabled(false);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(Ok(this));
    layout->addLayout(botoes);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        const auto f = Filtro(RbtTodos, DkcNivel);
        try {
            report::printWithDialog(relestoque::RelatorioMovimento(local_, f && !f->first.isNull() ? f->first.toInt() : 0,
                                                                   f ? f->second.toInt() : 0),
                                    this);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    });
    resize(1200, 560);
}

// Reads the movements for the current filter. Without a complete filter it returns early, leaving
// the grid and the print button as they were.
void TFrmMovEtq::Lista()
{
    const auto f = Filtro(RbtTodos, DkcNivel);
    if (!f)
        return;
    const ui::WaitCursor espera;
    try {
        db::Query q(conexao(), relestoque::wwQryMovEtq);
        q.bind("Loc", local_).bind("Cod_Cur", f->first).bind("Num_Niv", f->second).exec();
        Preenche(GrdMov, q, GrdMov->property("campos").toStringList());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Placed after the try so it also runs after a failure: the button follows the rows that are
    // really on screen, whether new or kept from the previous query.
    BtnImprimir->setEnabled(GrdMov->rowCount() > 0);
}

TFrmSldPrp::TFrmSldPrp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSldPrp"));
    setWindowTitle(QStringLiteral("ESTOQUE PARA CONSUMO PRÓPRIO"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FiltroNivel(this, RbtNivel, RbtTodos, DkcNivel, [this] { Lista(); }));
    auto* visao = new QHBoxLayout;
    visao->addWidget(new QLabel(QStringLiteral("Selecione o tipo de visualização:"), this));
    RbtResumida = new QRadioButton(QStringLiteral("Resumida"), this);
    RbtResumida->setObjectName(QStringLiteral("RbtResumida"));
    RbtResumida->setChecked(true);
    RbtDetalhada = new QRadioButton(QStringLiteral("Detalhada"), this);
    RbtDetalhada->setObjectName(QStringLiteral("RbtDetalhada"));
    visao->addWidget(RbtResumida);
    visao->addWidget(RbtDetalhada);
    layout->addLayout(visao);
    // Created without columns because the view decides them. Its "campos" property stays empty for
    // the same reason, so Lista passes its own names to Preenche.
    GrdSld = Grade(this, QStringLiteral("GrdSld"), {});
    layout->addWidget(GrdSld, 1);
    layout->addWidget(Ok(this), 0, Qt::AlignRight);
    connect(RbtResumida, &QRadioButton::clicked, this, &TFrmSldPrp::Lista);
    connect(RbtDetalhada, &QRadioButton::clicked, this, &TFrmSldPrp::Lista);
    resize(1000, 520);
}

// Rebuilds the columns for the chosen view and then runs the matching query. It is called by the
// level filter and by both view buttons, and does nothing until the filter is complete.
void TFrmSldPrp::Lista()
{
    const auto f = Filtro(RbtTodos, DkcNivel);
    if (!f)
        return;
    const bool resumida = RbtResumida->isChecked();
    const QList<Campo> campos =
        resumida ? QList<Campo>{{QStringLiteral("Nível"), QStringLiteral("Sgl_Niv")},
                                {QStringLiteral("Tipo"), QStringLiteral("Sgl_Tip")},
                                {QStringLiteral("Saldo~Disponível"), QStringLiteral("Disponivel")},
                                {QStringLiteral("Saldo~Emprestado~a Prof."), QStringLiteral("Emprestado")},
                                {QStringLiteral("Saldo~Total"), QStringLiteral("Total")},
                                {QStringLiteral("Descrição do Produto"), QStringLiteral("Dsc_NF")},
                                {QStringLiteral("Código~(9 carac.)"), QStringLiteral("Cod_Prd")}}
                 : QList<Campo>{{QStringLiteral("Professor"), QStringLiteral("Professor")},
                                {QStringLiteral("Qtde"), QStringLiteral("Qtd")},
                                {QStringLiteral("Código~(9 carac.)"), QStringLiteral("Cod_Prd")},
                                {QStringLiteral("Descrição do Produto"), QStringLiteral("Dsc_NF")},
                                {QStringLiteral("Data~da~Entrega"), QStringLiteral("Dat_Ent")},
                                {QStringLiteral("Qtde~Devida a~Estoque SEC"), QStringLiteral("Qtd_DvdSec")}};
    // The count goes first because setHorizontalHeaderLabels only labels columns that exist: seven
    // in the summary, six in the detail.
    GrdSld->setColumnCount(campos.size());
    QStringList titulos;
    QStringList nomes;
    for (const Campo& c : campos) {
        titulos << QString(c.titulo).replace('~', '\n');
        nomes << c.nome;
    }
    GrdSld->setHorizontalHeaderLabels(titulos);
    try {
        // Both statements take the same two parameters, so one bind serves either view; a new
        // parameter in one of them would need its own bind.
        db::Query q(conexao(), resumida ? relestoque::wwQrySldPrpRes : relestoque::wwQrySldPrp);
        q.bind("Cod_Cur", f->first).bind("Num_Niv", f->second).exec();
        Preenche(GrdSld, q, nomes);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Offers the same list of active users for the three stocks and preselects the responsibles held
// in the session. OK stays disabled until the user changes a combo.
TFrmRspEtq::TFrmRspEtq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRspEtq"));
    setWindowTitle(QStringLiteral("RESPONSÁVEIS PELOS ESTOQUES"));
    auto* layout = new QFormLayout(this);
    DkcGer = new QComboBox(this);
    DkcGer->setObjectName(QStringLiteral("DkcGer"));
    DkcSec = new QComboBox(this);
    DkcSec->setObjectName(QStringLiteral("DkcSec"));
    DkcPrp = new QComboBox(this);
    DkcPrp->setObjectName(QStringLiteral("DkcPrp"));
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setEnabled(false);
    layout->addRow(QStringLiteral("Geral"), DkcGer);
    layout->addRow(QStringLiteral("Secretaria"), DkcSec);
    layout->addRow(QStringLiteral("Consumo Próprio"), DkcPrp);
    layout->addRow(BtnOk);
    try {
        db::Query q(conexao(), "SELECT Cod_Usu, Nom_Usu FROM TbUsuarios WHERE Flg_Sit = 'A' ORDER BY Nom_Usu");
        q.exec();
        while (q.next())
            for (QComboBox* c : {DkcGer, DkcSec, DkcPrp})
                c->addItem(q.value(1).asString().trimmed(), q.value(0).asInt());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    const SessionState& s = sessao();
    for (const auto& [combo, codigo] : {std::pair{DkcGer, s.Cod_UsuGer}, {DkcSec, s.Cod_UsuSec}, {DkcPrp, s.Cod_UsuPrp}}) {
        // findData gives -1 for a code that is not in the list, such as a user who is no longer
        // active, and the combo is then blank. Saving writes null for a blank combo, even if it
        // was another one that the user changed.
        combo->setCurrentIndex(combo->findData(codigo));
        connect(combo, &QComboBox::activated, this, [this] { BtnOk->setEnabled(true); });
    }
    connect(BtnOk, &QPushButton::clicked, this, &TFrmRspEtq::BtnOkClick);
}

// Saves the three responsibles in one call, then copies them to the session and closes.
void TFrmRspEtq::BtnOkClick()
{
    // A blank combo becomes a typed null for the database; the toInt calls below turn that same
    // null into 0 for the session.
    const auto codigo = [](QComboBox* c) { return c->currentIndex() < 0 ? QVariant(QMetaType(QMetaType::Int)) : c->currentData(); };
    try {
        conexao().execParams("SELECT SpGravaRspEtq($1::integer, $2::integer, $3::integer)",
                             {codigo(DkcGer), codigo(DkcSec), codigo(DkcPrp)});
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // On failure the dialog stays open with the choices intact, and the session keeps the old
        // responsibles.
        return;
    }
    // Updated only after the database accepted the change. TFrmConfEtq::Prepara compares these
    // fields with the current user, so a new responsible takes effect without a new login.
    SessionState& s = sessao();
    s.Cod_UsuGer = codigo(DkcGer).toInt();
    s.Cod_UsuSec = codigo(DkcSec).toInt();
    s.Cod_UsuPrp = codigo(DkcPrp).toInt();
    accept();
}

// Lays out the form but leaves DkcEstoque empty and the history unread; Prepara completes both and
// must be called once, before the dialog is shown.
TFrmConfEtq::TFrmConfEtq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfEtq"));
    setWindowTitle(QStringLiteral("CONFERIR ESTOQUES"));
    auto* layout = new QFormLayout(this);
    DkcEstoque = new QComboBox(this);
    DkcEstoque->setObjectName(QStringLiteral("DkcEstoque"));
    DkcFiltro = new QComboBox(this);
    DkcFiltro->setObjectName(QStringLiteral("DkcFiltro"));
    // The first item added becomes current, so the history starts on the general stock.
    DkcFiltro->addItem(QStringLiteral("Geral"), QStringLiteral("G"));
    DkcFiltro->addItem(QStringLiteral("Secretaria"), QStringLiteral("S"));
    auto* responsavel = new QLineEdit(sessao().Nom_Usu, this);
    responsavel->setReadOnly(true);
    auto* data = new QLineEdit(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")), this);
    data->setReadOnly(true);
    GrdHist = Grade(this, QStringLiteral("GrdHist"), {{QStringLiteral("Responsável"), QStringLiteral("Nom_Usu")},
                                                       {QStringLiteral("Conferido em"), QStringLiteral("Dat_Cnf")},
                                                       {QStringLiteral("Estoque"), QStringLiteral("Estoque")}});
    BtnConfere = new QPushButton(QStringLiteral("&CONFERE"), this);
    BtnConfere->setObjectName(QStringLiteral("BtnConfere"));
    BtnConfere->setEnabled(false);
    layout->addRow(QStringLiteral("Estoque"), DkcEstoque);
    layout->addRow(QStringLiteral("Responsável"), responsavel);
    layout->addRow(QStringLiteral("Data"), data);
    layout->addRow(QStringLiteral("Estoques"), DkcFiltro);
    layout->addRow(GrdHist);
    layout->addRow(BtnConfere);
    connect(DkcEstoque, &QComboBox::activated, this, [this] { BtnConfere->setEnabled(true); });
    connect(DkcFiltro, &QComboBox::activated, this, &TFrmConfEtq::Historico);
    connect(BtnConfere, &QPushButton::clicked, this, &TFrmConfEtq::BtnConfereClick);
    resize(560, 420);
}

// Decides which stocks the user may check by comparing his code with the responsibles in the
// session, then loads the history. Calling it twice would add the stocks again.
bool TFrmConfEtq::Prepara()
{
    const SessionState& s = sessao();
    if (Unico()) {
        if (s.Cod_UsuSec != s.Cod_Usu) {
            ui::Prompts::error(QStringLiteral("Acesso permitido somente ao usuário responsável!"));
            return false;
        }
        DkcEstoque->addItem(QStringLiteral("SECRETARIA"), QStringLiteral("S"));
        DkcEstoque->setCurrentIndex(0);
        DkcEstoque->setEnabled(false);
        DkcFiltro->setVisible(false);
        GrdHist->setColumnHidden(2, true);
        // Enabled directly, because the combo is locked on its only item and its activated signal,
        // which normally enables the button, cannot come.
        BtnConfere->setEnabled(true);
    } else {
        // A user may be responsible for both stocks, one or none. With none the list is empty and
        // "&CONFERE" stays disabled, but the dialog still opens for the history.
        if (s.Cod_UsuGer == s.Cod_Usu)
            DkcEstoque->addItem(QStringLiteral("GERAL"), QStringLiteral("G"));
        if (s.Cod_UsuSec == s.Cod_Usu)
            DkcEstoque->addItem(QStringLiteral("SECRETARIA"), QStringLiteral("S"));
        // Undoes Qt's automatic selection of the first item, so the stock to check is a deliberate
        // choice.
        DkcEstoque->setCurrentIndex(-1);
    }
    Historico();
    return true;
}

// Lists the checks of one stock, newest first. It follows DkcFiltro and not DkcEstoque, so a check
// just recorded appears only if the filter shows the same stock.
void TFrmConfEtq::Historico()
{
    // In single-stock mode the filter is hidden and still stands on "G", hence the fixed "S".
    const QString local = Unico() ? QStringLiteral("S") : DkcFiltro->currentData().toString();
    try {
        // The left join keeps a check in the list even when its user has no row in TbUsuarios; the
        // name is then empty.
        db::Query q(conexao(), "SELECT U.Nom_Usu, C.Dat_Cnf, CASE C.Tip_Loc WHEN 'G' THEN 'GERAL' ELSE 'SECRETARIA' END "
                               "AS Estoque FROM TbConfEtq C LEFT JOIN TbUsuarios U ON U.Cod_Usu = C.Cod_Usu "
                               "WHERE C.Tip_Loc = :Tip_Loc ORDER BY C.Dat_Cnf DESC");
        q.bind("Tip_Loc", local).exec();
        Preenche(GrdHist, q, GrdHist->property("campos").toStringList());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmConfEtq::BtnConfereClick()
{
    // Reached in double-stock mode after a first check: the selection is cleared below while the
    // button remains enabled.
    if (DkcEstoque->currentIndex() < 0) {
        ui::Prompts::error(QStringLiteral("Informe o estoque para conferência."));
        return;
    }
    try {
        const ui::WaitCursor espera;
        // Passes just the stock's letter, "G" or "S", from the item's data.
        conexao().execParams("SELECT SpConfereEstoque($1)", {DkcEstoque->currentData().toString()});
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    Historico();
    // Forces a new choice before another check, after a failure as well. The single-stock combo
    // keeps its item because it is disabled and could not be set again.
    if (!Unico())
        DkcEstoque->setCurrentIndex(-1);
}

// Starts with the server's current month, so OK can be pressed at once.
TFrmPISldEtq::TFrmPISldEtq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPISldEtq"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA IMPRIMIR RELATÓRIO"));
    auto* layout = new QVBoxLayout(this);
    EdtMesAno = new QLineEdit(this);
    EdtMesAno->setObjectName(QStringLiteral("EdtMesAno"));
    EdtMesAno->setInputMask(QStringLiteral("99/9999"));
    const QDate hoje = ObtemDataServidor();
    EdtMesAno->setText(hoje.toString(QStringLiteral("MM/yyyy")));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this));
    linha->addWidget(EdtMesAno);
    layout->addLayout(linha);
    layout->addWidget(new QLabel(QStringLiteral("Obs.: O sistema fará uma pesquisa no estoque que pode levar alguns minutos "
                                                "antes da impressão iniciar."),
                                 this));
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    // With an input mask, Qt emits editingFinished only when the mask is completely filled; a
    // partly typed value is caught by the OK handler instead.
    connect(EdtMesAno, &QLineEdit::editingFinished, this, [this] {
        if (!Valida())
            EdtMesAno->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Valida())
            accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Fills Mes and Ano from the initial text.
    Valida();
}

// Splits the text by position: "03/2024" gives "03" and, skipping the slash, "2024", so Mes is 3
// and Ano 2024. "13/2024" is numeric but fails the range test and gets the second message.
bool TFrmPISldEtq::Valida()
{
    bool okMes = false;
    bool okAno = false;
    // text() drops the mask's blanks, so a month typed as one digit shifts the slash: "3/2024"
    // yields "3/", which is not a number and is refused.
    const int mes = EdtMesAno->text().mid(0, 2).toInt(&okMes);
    const int ano = EdtMesAno->text().mid(3, 4).toInt(&okAno);
    if (!okMes || !okAno) {
        ui::Prompts::error(QStringLiteral("Mês/Ano inválido."));
        return false;
    }
    if (mes < 1 || mes > 12) {
        ui::Prompts::error(QStringLiteral("Mês inválido."));
        return false;
    }
    // Both are stored together and only after the checks pass; a refused text leaves the last
    // accepted month and year.
    Mes = mes;
    Ano = ano;
    return true;
}

// The one class registered here; the dialogs above are opened from this screen or from its stock
// menus.
REGISTER_SCREEN("MitOpeEtq", OpenMode::Child, TFrmOpeEtq)
