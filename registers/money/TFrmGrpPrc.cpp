/*
 * Maintains price groups on three pages: the group record, the branches of a group for a term, and
 * a table of all groups with their branches for a term. The first page is run by the base class
 * from the configuration given in the constructor. The other two read the database again whenever
 * their page is opened or a choice on them changes, so nothing is cached between pages. Both turn
 * their radio and combo into one term number through termo, which is the value stored in Flg_Per.
 */
#include "registers/money/TFrmGrpPrc.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "registers/money/TFrmImGrpUni.h"
#include "registers/shared/Controles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A group box with the radio "Período" and its combo of term numbers, and the radio "Curso Lirvane".
QGroupBox* escolhaTermo(QWidget* pai, const char* sufixo, QRadioButton*& periodo, QRadioButton*& lv, QComboBox*& termos)
{
    // Called once for each page that needs a term, with a suffix that keeps the object names
    // apart, as in "RbtPeriodo" and "RbtPeriodoCons". The radios are children of their own group
    // box, so a choice on one page leaves the other page's choice alone.
    auto* grupo = new QGroupBox(QStringLiteral("Período"), pai);
    auto* l = new QHBoxLayout(grupo);
    periodo = new QRadioButton(QStringLiteral("Período"), grupo);
    periodo->setObjectName(QStringLiteral("RbtPeriodo") + sufixo);
    termos = new QComboBox(grupo);
    termos->setObjectName(QStringLiteral("CbxPeriodo") + sufixo);
    // The position in the list carries the meaning: termo takes index + 1 as the term, so the
    // entries must stay in order, start at 1 and stay below 9.
    for (int t = 1; t <= 8; ++t)
        termos->addItem(QStringLiteral("%1º").arg(t));
    lv = new QRadioButton(QStringLiteral("Curso Lirvane"), grupo);
    lv->setObjectName(QStringLiteral("RbtCursoLV") + sufixo);
    periodo->setChecked(true);
    l->addWidget(periodo);
    l->addWidget(termos);
    l->addWidget(lv);
    return grupo;
}

}  // namespace

TFrmGrpPrc::TFrmGrpPrc(QWidget* parent) : TFrmCadastro(parent)
{
    setObjectName("TFrmGrpPrc");
    setWindowTitle(QStringLiteral("GRUPOS DE FILIAIS POR MENSALIDADE"));
    auto* raiz = new QVBoxLayout(areaDados());
    PgcGrupos = new QTabWidget(areaDados());
    PgcGrupos->setObjectName("PgcGrupos");
    raiz->addWidget(PgcGrupos);

    // The pages must be added in the order of the enum Pagina, because TrocaPagina compares the
    // tab index with its values.
    auto* grupos = new QWidget;
    grupos->setObjectName("TbsGrupos");
    auto* g = new QGridLayout(grupos);
    QLineEdit* codigo = campoTexto(grupos, "EdtCodGrp");
    QLineEdit* descricao = campoTexto(grupos, "EdtDscGrp");
    descricao->setMaxLength(30);
    descricao->setProperty("maiusculas", true);
    g->addWidget(new QLabel(QStringLiteral("Código do grupo"), grupos), 0, 0);
    g->addWidget(codigo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Descrição do grupo"), grupos), 1, 0);
    g->addWidget(descricao, 1, 1);
    auto* dicas = new QLabel(
        QStringLiteral("Você pode criar grupos de preços diferenciados por filiais. Ex.: Filial A e Filial B pertencem "
                       "ao Grupo 1 e Filial C pertence ao Grupo 2.\nCaso você só tenha uma unidade ou se a tabela de "
                       "preços for a mesma para todas as filiais, basta cadastrar o Grupo 1.\nComo operar este "
                       "cadastro: cadastre o grupo e em seguida, na ficha 'Filiais por grupo', indique quais filiais "
                       "pertencem ao grupo."),
        grupos);
    dicas->setWordWrap(true);
    g->addWidget(dicas, 2, 0, 1, 2);
    PgcGrupos->addTab(grupos, QStringLiteral("GRUPOS"));

    auto* filiais = new QWidget;
    filiais->setObjectName("TbsFiliais");
    auto* f = new QGridLayout(filiais);
    DkcGrupo = new QComboBox(filiais);
    DkcGrupo->setObjectName("DkcGrupo");
    f->addWidget(new QLabel(QStringLiteral("Grupo"), filiais), 0, 0);
    f->addWidget(DkcGrupo, 0, 1);
    f->addWidget(escolhaTermo(filiais, "", RbtPeriodo, RbtCursoLV, CbxPeriodo), 1, 0, 1, 2);
    DbgGrpUni = new QTableWidget(0, 1, filiais);
    DbgGrpUni->setObjectName("DbgGrpUni");
    DbgGrpUni->setHorizontalHeaderLabels({QStringLiteral("Sigla da Filial")});
    DbgGrpUni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgGrpUni->setSelectionBehavior(QAbstractItemView::SelectRows);
    DkcFiliais = new QComboBox(filiais);
    DkcFiliais->setObjectName("DkcFiliais");
    auto* incluir = new QPushButton(QStringLiteral("Incluir Filial"), filiais);
    incluir->setObjectName("BtnIncluirFilial");
    auto* excluir = new QPushButton(QStringLiteral("Excluir Filial"), filiais);
    excluir->setObjectName("BtnExcluirFilial");
    f->addWidget(DbgGrpUni, 2, 0, 1, 2);
    f->addWidget(DkcFiliais, 3, 0);
    f->addWidget(incluir, 3, 1);
    f->addWidget(excluir, 4, 1);
    PgcGrupos->addTab(filiais, QStringLiteral("FILIAIS POR GRUPO"));

    auto* consulta = new QWidget;
    consulta->setObjectName("TbsConsulta");
    auto* cl = new QVBoxLayout(consulta);
    cl->addWidget(escolhaTermo(consulta, "Cons", RbtPeriodoCons, RbtCursoLVCons, CbxPeriodoCons));
    GrdConsulta = new QTableWidget(consulta);
    GrdConsulta->setObjectName("GrdConsulta");
    GrdConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdConsulta->horizontalHeader()->hide();
    GrdConsulta->verticalHeader()->hide();
    ui::AjustaColunas(*GrdConsulta);
    cl->addWidget(GrdConsulta);
    PgcGrupos->addTab(consulta, QStringLiteral("CONSULTA"));

    // The configuration refers to the fields by the object names set above, so renaming a field
    // means changing it here as well. The key check refuses a group code that is not an integer.
    Configuracao c;
    c.tabela = QStringLiteral("TbGrpPrc");
    c.nomeBinding = QStringLiteral("DBIGRPPRC");
    c.chaves = {"EdtCodGrp"};
    c.janelas = {"EdtCodGrp", "EdtDscGrp"};
    c.obrigatorios = {"EdtCodGrp:Código do grupo", "EdtDscGrp:Descrição do grupo"};
    c.busca = Busca::AoSair;
    c.validaChave = [](QLineEdit* e) { return ValidaInteiro(e, QStringLiteral("Código do Grupo inválido !")); };
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava o Grupo corrente");
    c.dicaExcluir = QStringLiteral("Exclui o Grupo corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de um novo Grupo");
    c.dicaImprimir = QStringLiteral("Imprime os Grupos de Filiais");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Grupo Anterior");
    c.dicaProximo = QStringLiteral("Próximo Grupo");
    configura(c);

    connect(PgcGrupos, &QTabWidget::currentChanged, this, [this](int p) { TrocaPagina(p); });
    // clicked and activated fire on user action and not when code sets a value. TrocaPagina can
    // therefore refill the combo and set the radios without starting a query at each step, but it
    // has to call FiltraFiliais itself at the end.
    for (QRadioButton* r : {RbtPeriodo, RbtCursoLV})
        connect(r, &QRadioButton::clicked, this, [this] { FiltraFiliais(); });
    connect(CbxPeriodo, &QComboBox::activated, this, [this] { FiltraFiliais(); });
    connect(DkcGrupo, &QComboBox::activated, this, [this] { FiltraFiliais(); });
    connect(incluir, &QPushButton::clicked, this, [this] { IncluiFilial(); });
    connect(excluir, &QPushButton::clicked, this, [this] { ExcluiFilial(); });
    for (QRadioButton* r : {RbtPeriodoCons, RbtCursoLVCons})
        connect(r, &QRadioButton::clicked, this, [this] { MontaConsulta(); });
    connect(CbxPeriodoCons, &QComboBox::activated, this, [this] { MontaConsulta(); });
}

int TFrmGrpPrc::termo(QRadioButton* lv, QComboBox* periodo) const
{
    // The course line is stored as 9, just past the terms 1 to 8. Otherwise index 2, shown as
    // "3º", gives 3, and a combo with no selection (-1) is raised to 0 and gives 1.
    return lv->isChecked() ? 9 : std::max(periodo->currentIndex(), 0) + 1;
}

void TFrmGrpPrc::TrocaPagina(int pagina)
{
    if (pagina == Filiais) {
        // Groups may have been added, changed or removed on the first page, so the list is read
        // afresh. Each entry shows the description and carries the code as its data, which is what
        // the queries bind.
        DkcGrupo->clear();
        db::Query q(conexao(), "SELECT Cod_Grp, Dsc_Grp FROM TbGrpPrc ORDER BY Cod_Grp");
        q.exec();
        while (q.next())
            DkcGrupo->addItem(q.value(1).asString(), q.value(0).asInt());
        bool inteiro = false;
        // Carries the group typed on the first page over to this one. A blank or non-numeric code,
        // or one not among the stored groups, leaves no group selected, since findData also
        // returns -1 when it finds nothing.
        const int digitado = chave()->text().trimmed().toInt(&inteiro);
        DkcGrupo->setCurrentIndex(inteiro ? DkcGrupo->findData(digitado) : -1);
        if (!RbtCursoLV->isChecked())
            RbtPeriodo->setChecked(true);
        FiltraFiliais();
    } else if (pagina == Consulta) {
        MontaConsulta();
    }
}

// Refreshes both halves of the page for the chosen term: the grid with the branches of the
// selected group, and the combo with those still free. It runs after each inclusion and exclusion,
// so a branch moves from one to the other.
void TFrmGrpPrc::FiltraFiliais()
{
    DbgGrpUni->setRowCount(0);
    DkcFiliais->clear();
    const int flgPer = termo(RbtCursoLV, CbxPeriodo);
    // Without a group the grid stays empty, as it was cleared above, while the combo below is
    // still filled because it depends on the term alone.
    if (DkcGrupo->currentIndex() >= 0) {
        db::Query q(conexao(), "SELECT Sgl_Uni FROM TbGrpUni WHERE Cod_Grp = :COD_GRP AND Flg_Per = :FLG_PER "
                               "ORDER BY Sgl_Uni");
        q.bind("COD_GRP", DkcGrupo->currentData()).bind("FLG_PER", flgPer).exec();
        while (q.next()) {
            DbgGrpUni->insertRow(DbgGrpUni->rowCount());
            DbgGrpUni->setItem(DbgGrpUni->rowCount() - 1, 0, new QTableWidgetItem(q.value(0).asString()));
        }
    }
    // Only the branches that are in no group for the term.
    db::Query livres(conexao(), "SELECT Sgl_Uni, Nom_Ope FROM TbUnidades WHERE Sgl_Uni NOT IN "
                                "(SELECT Sgl_Uni FROM TbGrpUni WHERE Flg_Per = :FLG_PER) ORDER BY Sgl_Uni");
    // Membership is judged per term: a branch in group 1 for term 3 is not offered to group 2 for
    // term 3, but is offered for term 4 if no group has it there.
    livres.bind("FLG_PER", flgPer).exec();
    while (livres.next())
        DkcFiliais->addItem(livres.value(0).asString() + " - " + livres.value(1).asString(), livres.value(0).asString());
    // Adding items selects the first one by itself. Clearing the selection forces a deliberate
    // choice, which IncluiFilial tests for.
    DkcFiliais->setCurrentIndex(-1);
}

void TFrmGrpPrc::IncluiFilial()
{
    // No group selected ends the call silently, while a missing branch is reported.
    if (DkcGrupo->currentIndex() < 0)
        return;
    if (DkcFiliais->currentIndex() < 0) {
        ui::Prompts::error(QStringLiteral("Faltou selecionar Filial!"));
        return;
    }
    try {
        db::Query q(conexao(), "INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (:g, :p, :u)");
        q.bind("g", DkcGrupo->currentData()).bind("p", termo(RbtCursoLV, CbxPeriodo)).bind("u", DkcFiliais->currentData())
            .exec();
    } catch (const db::DbError& e) {
        // A refused insert, for instance of a row that breaks a constraint, is shown and does not
        // leave the method. The refresh below runs in either case, so the page shows what is
        // really stored.
        ui::Prompts::error(e.message());
    }
    FiltraFiliais();
}

void TFrmGrpPrc::ExcluiFilial()
{
    // currentRow is -1 when no row is current, as after each refill of the grid, so a second click
    // without a new choice deletes nothing.
    const int linha = DbgGrpUni->currentRow();
    if (linha < 0 || DkcGrupo->currentIndex() < 0)
        return;
    // Group, term and branch together pick the row, so the same branch keeps its place in groups
    // for other terms.
    db::Query q(conexao(), "DELETE FROM TbGrpUni WHERE Cod_Grp = :g AND Flg_Per = :p AND Sgl_Uni = :u");
    q.bind("g", DkcGrupo->currentData()).bind("p", termo(RbtCursoLV, CbxPeriodo)).bind("u", DbgGrpUni->item(linha, 0)->text())
        .exec();
    FiltraFiliais();
}

// Builds one column per group, with the group's description in row 0 and its branches below. Row 0
// stands in for the horizontal header, which the constructor hides.
void TFrmGrpPrc::MontaConsulta()
{
    const int flgPer = termo(RbtCursoLVCons, CbxPeriodoCons);
    db::Query grupos(conexao(), "SELECT Cod_Grp, Dsc_Grp FROM TbGrpPrc ORDER BY Cod_Grp");
    grupos.exec();
    db::Query filiais(conexao(), "SELECT count(*) FROM TbUnidades");
    filiais.exec();
    // clear removes the contents but keeps the dimensions, so the columns are also set to 0;
    // otherwise the new ones would be added after those of the previous call.
    GrdConsulta->clear();
    GrdConsulta->setColumnCount(0);
    // One row for the headings plus one per branch, enough for a group holding every branch once:
    // 5 branches give 6 rows.
    GrdConsulta->setRowCount(filiais.first() ? filiais.value(0).asInt() + 1 : 1);
    while (grupos.next()) {
        const int coluna = GrdConsulta->columnCount();
        // The column is added before its branches are read, so a group with none for this term
        // still appears, with just its heading.
        GrdConsulta->insertColumn(coluna);
        GrdConsulta->setItem(0, coluna, new QTableWidgetItem(QString(8, ' ') + grupos.value(1).asString()));
        db::Query membros(conexao(), "SELECT Sgl_Uni FROM TbGrpUni WHERE Flg_Per = :FLG_PER AND Cod_Grp = :COD_GRP "
                                     "ORDER BY Cod_Grp, Sgl_Uni");
        membros.bind("FLG_PER", flgPer).bind("COD_GRP", grupos.value(0).asInt()).exec();
        int linha = 1;
        while (membros.next()) {
            // Setting an item beyond the last row would not show it, so the grid grows if a group
            // has more entries than the branches counted above.
            if (linha >= GrdConsulta->rowCount())
                GrdConsulta->setRowCount(linha + 1);
            GrdConsulta->setItem(linha++, coluna, new QTableWidgetItem(QString(13, ' ') + membros.value(0).asString()));
        }
    }
}

void TFrmGrpPrc::Imprime()
{
    // The report is built without arguments, so neither the group on screen nor the chosen term
    // narrows it. An empty one brings a message in place of the print dialog.
    const report::PageModel pm = TFrmImGrpUni::Gera();
    if (pm.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há Grupos de Filiais para Imprimir !"));
        return;
    }
    report::printWithDialog(pm, this);
}

REGISTER_SCREEN("MitGrpPrc1", OpenMode::Create, TFrmGrpPrc)
