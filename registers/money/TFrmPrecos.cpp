/*
 * Maintains the course prices in TbPrecos, each identified by period, price group, course, level
 * and start date, and generates or deletes whole price tables. The regular and LV pages share one
 * panel, which TrocaPagina moves between them. MostraPreco copies the visible choices into hidden
 * key fields and searches; FormataExibicao carries a record back to the choices. On saving,
 * ValidaCampos fills the bound price and flag, GravaComplementos rounds the stored price and
 * AposGravar reads it again. The generation page works apart from the record binding, through a
 * server function and a direct delete.
 */
#include "registers/money/TFrmPrecos.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/money/TFrmImPrecos.h"
#include "registers/money/TFrmPIPrecos.h"
#include "registers/shared/Controles.h"
#include "registers/shared/MostraPrimeiroDaChave.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Added to the combos without item data, so it is recognised by its text; the queries then receive
// null in place of a code.
const QString kTodos = QStringLiteral("<TODOS>");

// Returns the widget with its own type, so creating, naming and assigning it fit in one
// expression. The base form's configuration refers to the fields by these names.
template <typename T>
T* nomeado(T* w, const char* nome)
{
    w->setObjectName(nome);
    return w;
}


// Fills a combo from a query: the shown text in column 1, the code in column 0.
void preenche(QComboBox* combo, const QString& sql, const QList<QPair<QString, QVariant>>& parametros = {})
{
    // The query must return the code first and the shown text second. Further columns are ignored
    // here and may serve for sorting, as in the list of base dates.
    combo->clear();
    db::Query q(conexao(), sql);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    q.exec();
    while (q.next())
        combo->addItem(q.value(1).asString(), q.value(0).variant());
    // A combo selects its first item by itself when it is filled. Setting -1 leaves it without a
    // choice, which the currentIndex() < 0 tests in this form depend on.
    combo->setCurrentIndex(-1);
}

}  // namespace

// Builds the shared price panel and the generation page, describes TbPrecos to the base form and
// connects the signals. The lists stay empty here: FormShow, TrocaPagina and ReiniciaGeracao fill
// them.
TFrmPrecos::TFrmPrecos(QWidget* parent) : TFrmCadastro(parent)
{
    setObjectName("TFrmPrecos");
    setWindowTitle(QStringLiteral("CADASTRO DE MENSALIDADES DOS GRUPOS DE FILIAIS"));
    auto* raiz = new QVBoxLayout(areaDados());
    PgcPrecos = nomeado(new QTabWidget(areaDados()), "PgcPrecos");
    raiz->addWidget(PgcPrecos);
    TbsPrecos = nomeado(new QWidget, "TbsPrecos");
    TbsGeracao = nomeado(new QWidget, "TbsGeracao");
    TbsPrecosLV = nomeado(new QWidget, "TbsPrecosLV");
    // The pages are added in the order of the indexes PrecosRegulares, Geracao and PrecosLV, which
    // the code uses as tab positions.
    PgcPrecos->addTab(TbsPrecos, QStringLiteral("PREÇOS - CURSOS REGULARES"));
    PgcPrecos->addTab(TbsGeracao, QStringLiteral("GERAÇÃO DE NOVAS TABELAS - CURSOS REGULARES"));
    PgcPrecos->addTab(TbsPrecosLV, QStringLiteral("PREÇOS - CURSOS LV"));
    // Both price pages need a layout from the start, because PanPreco is moved by adding it to the
    // layout of the page shown.
    new QVBoxLayout(TbsPrecos);
    new QVBoxLayout(TbsPrecosLV);

    // The price controls move to whichever price page is shown.
    PanPreco = nomeado(new QWidget(TbsPrecos), "PanPreco");
    auto* g = new QGridLayout(PanPreco);
    LblPeriodo = new QLabel(QStringLiteral("Período"), PanPreco);
    CbxNumPer = nomeado(new QComboBox(PanPreco), "CbxNumPer");
    DkcNiveis = nomeado(new QComboBox(PanPreco), "DkcNiveis");
    DkcGrupos = nomeado(new QComboBox(PanPreco), "DkcGrupos");
    EdtVigencia = nomeado(new CampoData(PanPreco), "EdtVigencia");
    EdtValor = nomeado(new QLineEdit(PanPreco), "EdtValor");
    ChbMatAntLV = nomeado(new QCheckBox(QStringLiteral("Aplicar em todas as mensalidades em 'aberto' (causa um reajuste "
                                                       "no preço de todas as matrículas ativas)."),
                                       PanPreco),
                          "ChbMatAntLV");
    DbgPrecosLV = nomeado(new QTableWidget(0, 5, PanPreco), "DbgPrecosLV");
    DbgPrecosLV->setHorizontalHeaderLabels({"Grupo", "Nível", "Data de Vigência", "Valor Integral",
                                            "Aplicar em todas as mensalidades em 'aberto'"});
    DbgPrecosLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgPrecosLV->verticalHeader()->hide();
    ui::AjustaColunas(*DbgPrecosLV);
    g->addWidget(LblPeriodo, 0, 0);
    g->addWidget(CbxNumPer, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nível"), PanPreco), 1, 0);
    g->addWidget(DkcNiveis, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Grupo de Preços"), PanPreco), 2, 0);
    g->addWidget(DkcGrupos, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data de Vigência"), PanPreco), 3, 0);
    g->addWidget(EdtVigencia, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor Integral"), PanPreco), 4, 0);
    g->addWidget(EdtValor, 4, 1);
    g->addWidget(ChbMatAntLV, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("- Para que o valor informado seja divisível por 2, 3, 4, 5 e 6 (que são os "
                                           "planos de pagamento mais comuns), o programa pode ter que acrescentar "
                                           "automaticamente alguns centavos ao valor informado."),
                            PanPreco),
                 6, 0, 1, 2);
    g->addWidget(DbgPrecosLV, 7, 0, 1, 3);
    DbgPrecosLV->setMinimumHeight(200);
    g->setRowStretch(8, 1);
    g->setColumnStretch(2, 1);
    TbsPrecos->layout()->addWidget(PanPreco);
    // The fields bound to the table are hidden. The user works with the combos, the date and the
    // price above, and MostraPreco and ValidaCampos copy those into these fields.
    EdtNumPer = campoOculto(PanPreco, "EdtNumPer");
    EdtCodGrp = campoOculto(PanPreco, "EdtCodGrp");
    EdtCodCur = campoOculto(PanPreco, "EdtCodCur");
    EdtNumNiv = campoOculto(PanPreco, "EdtNumNiv");
    EdtDatVigIni = campoOculto(PanPreco, "EdtDatVigIni");
    EdtVlrInt = campoOculto(PanPreco, "EdtVlrInt");
    EdtFlgMatAntLV = campoOculto(PanPreco, "EdtFlgMatAntLV");

    // Generation page.
    auto* ger = new QGridLayout(TbsGeracao);
    CbxPerGer = nomeado(new QComboBox(TbsGeracao), "CbxPerGer");
    EdtVigGer = nomeado(new CampoData(TbsGeracao), "EdtVigGer");
    auto* tipo = nomeado(new QGroupBox(QStringLiteral("Tipo da Geração"), TbsGeracao), "GrbTipGer");
    auto* lt = new QGridLayout(tipo);
    RbtPercentual = nomeado(new QRadioButton(QStringLiteral("Perc. de Ajuste"), tipo), "RbtPercentual");
    RbtValorFixo = nomeado(new QRadioButton(QStringLiteral("Valor Integral Fixo"), tipo), "RbtValorFixo");
    // The two types share their box with the increase/reduction pair; auto-exclusive radios would take all four as
    // one set, so clicking the checked type again after choosing a direction would uncheck it.
    GrpTipGer = new QButtonGroup(this);
    GrpTipGer->addButton(RbtPercentual);
    GrpTipGer->addButton(RbtValorFixo);
    EdtPerAju = nomeado(new QLineEdit(tipo), "EdtPerAju");
    EdtVlrFxo = nomeado(new QLineEdit(tipo), "EdtVlrFxo");
    auto* aumRed = nomeado(new QGroupBox(tipo), "GrbAumRed");
    auto* la = new QHBoxLayout(aumRed);
    RbtAumento = nomeado(new QRadioButton(QStringLiteral("Aumento"), aumRed), "RbtAumento");
    RbtReducao = nomeado(new QRadioButton(QStringLiteral("Redução"), aumRed), "RbtReducao");
    la->addWidget(RbtAumento);
    la->addWidget(RbtReducao);
    CbxPerBase = nomeado(new QComboBox(tipo), "CbxPerBase");
    CbxVigBase = nomeado(new QComboBox(tipo), "CbxVigBase");
    lt->addWidget(RbtPercentual, 0, 0);
    lt->addWidget(EdtPerAju, 0, 1);
    lt->addWidget(aumRed, 0, 2);
    lt->addWidget(new QLabel(QStringLiteral("Tabela base"), tipo), 1, 0);
    lt->addWidget(CbxPerBase, 1, 1);
    lt->addWidget(CbxVigBase, 1, 2);
    lt->addWidget(RbtValorFixo, 2, 0);
    lt->addWidget(EdtVlrFxo, 2, 1);
    CbxGrupo = nomeado(new QComboBox(TbsGeracao), "CbxGrupo");
    CbxIdioma = nomeado(new QComboBox(TbsGeracao), "CbxIdioma");
    auto* escopo = nomeado(new QGroupBox(TbsGeracao), "GrbEscopo");
    auto* le = new QGridLayout(escopo);
    RbtTodos = nomeado(new QRadioButton(QStringLiteral("Todos os Cursos"), escopo), "RbtTodos");
    RbtPorCurso = nomeado(new QRadioButton(QStringLiteral("Por Curso Programado"), escopo), "RbtPorCurso");
    RbtPorNivel = nomeado(new QRadioButton(QStringLiteral("Por Nível"), escopo), "RbtPorNivel");
    CbxCurso = nomeado(new QComboBox(escopo), "CbxCurso");
    CbxNivel = nomeado(new QComboBox(escopo), "CbxNivel");
    le->addWidget(RbtTodos, 0, 0);
    le->addWidget(RbtPorCurso, 1, 0);
    le->addWidget(CbxCurso, 1, 1);
    le->addWidget(RbtPorNivel, 2, 0);
    le->addWidget(CbxNivel, 2, 1);
    BtnGerar = nomeado(new QPushButton(QStringLiteral("&GERAR TABELA"), TbsGeracao), "BtnGerar");
    BtnExcluirTabela = nomeado(new QPushButton(QStringLiteral("&EXCLUIR TABELA"), TbsGeracao), "BtnExcluirTabela");
    BtnCancelarGer = nomeado(new QPushButton(QStringLiteral("&CANCELAR"), TbsGeracao), "BtnCancelarGer");
    ger->addWidget(new QLabel(QStringLiteral("Período"), TbsGeracao), 0, 0);
    ger->addWidget(CbxPerGer, 0, 1);
    ger->addWidget(new QLabel(QStringLiteral("Data de Vigência"), TbsGeracao), 0, 2);
    ger->addWidget(EdtVigGer, 0, 3);
    ger->addWidget(tipo, 1, 0, 1, 4);
    ger->addWidget(new QLabel(QStringLiteral("Grupo de Filial"), TbsGeracao), 2, 0);
    ger->addWidget(CbxGrupo, 2, 1);
    ger->addWidget(new QLabel(QStringLiteral("Idioma"), TbsGeracao), 2, 2);
    ger->addWidget(CbxIdioma, 2, 3);
    ger->addWidget(escopo, 3, 0, 1, 4);
    ger->addWidget(BtnGerar, 4, 1);
    ger->addWidget(BtnExcluirTabela, 4, 2);
    ger->addWidget(BtnCancelarGer, 4, 3);
    ger->setRowStretch(5, 1);

    Configuracao c;
    c.tabela = QStringLiteral("TbPrecos");
    c.camposIndice = QStringLiteral("Num_Per;Cod_Grp;Cod_Cur;Num_Niv;Dat_VigIni");
    c.nomeBinding = QStringLiteral("DBIPrecos");
    // The five key fields follow the order of camposIndice.
    c.chaves = {"EdtNumPer", "EdtCodGrp", "EdtCodCur", "EdtNumNiv", "EdtDatVigIni"};
    c.janelas = {"EdtNumPer", "EdtCodGrp", "EdtCodCur", "EdtNumNiv", "EdtDatVigIni", "EdtVlrInt", "EdtFlgMatAntLV"};
    // Course and level number are two key fields but one choice for the user, DkcNiveis, so both
    // are reported as "Nível".
    c.obrigatorios = {"EdtNumPer:Período", "EdtCodGrp:Grupo de Preços", "EdtCodCur:Nível", "EdtNumNiv:Nível",
                      "EdtDatVigIni:Data de Vigência", "EdtVlrInt:Valor Integral"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava a Mensalidade corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Mensalidade corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Mensalidade");
    c.dicaImprimir = QStringLiteral("Imprime as Mensalidades dos Grupos de Filiais");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Mensalidade Anterior");
    c.dicaProximo = QStringLiteral("Próxima Mensalidade");
    configura(c);

    // activated fires only when the user chooses an item. When FormataExibicao sets the combos
    // from a record, no new search starts.
    connect(CbxNumPer, &QComboBox::activated, this, [this] { MostraPreco(); });
    connect(DkcNiveis, &QComboBox::activated, this, [this] { MostraPreco(); });
    // The group is also the filter of the LV grid, so the grid is reloaded along with the price.
    connect(DkcGrupos, &QComboBox::activated, this, [this] {
        MostraPreco();
        CarregaGradeLV();
    });
    connect(EdtVigencia, &QLineEdit::editingFinished, this, [this] { MostraPreco(); });
    connect(EdtVigencia, &CampoData::dataEscolhida, this, [this] { MostraPreco(); });
    // textEdited ignores setText, so only typing marks the record as changed. clicked on the check
    // box below has the same effect.
    connect(EdtValor, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(ChbMatAntLV, &QCheckBox::clicked, this, [this] { MarcaAlteracao(); });
    connect(PgcPrecos, &QTabWidget::currentChanged, this, [this](int p) { TrocaPagina(p); });

    connect(RbtPercentual, &QRadioButton::clicked, this, [this] { TrocaTipoGeracao(); });
    connect(RbtValorFixo, &QRadioButton::clicked, this, [this] { TrocaTipoGeracao(); });
    connect(CbxPerBase, &QComboBox::activated, this, [this] {
        // The date is selected again as column 3 so that the list sorts by date. Sorted by the
        // shown text, 01/02/2024 would come before 15/01/2024.
        preenche(CbxVigBase, "SELECT DISTINCT Dat_VigIni, to_char(Dat_VigIni, 'DD/MM/YYYY'), Dat_VigIni "
                             "FROM TbPrecos WHERE Num_Per = :p ORDER BY 3",
                 {{"p", CbxPerBase->currentData()}});
    });
    connect(CbxIdioma, &QComboBox::activated, this, [this] { TrocaIdioma(); });
    connect(EdtVigGer, &QLineEdit::editingFinished, this, [this] { VerificaVigencia(); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnExcluirTabela, &QPushButton::clicked, this, [this] { BtnExcluirTabelaClick(); });
    // Cancelling on this page just resets the inputs, as nothing is written before GERAR or
    // EXCLUIR TABELA.
    connect(BtnCancelarGer, &QPushButton::clicked, this, [this] { ReiniciaGeracao(); });
}

void TFrmPrecos::FormShow()
{
    // Raised while the lists are filled. They have to be ready before TrocaPagina at the end shows
    // a first record, since FormataExibicao selects the record's period and group in them.
    Navegando = true;
    const QString atual = App::instance().session().Num_PerAtu.trimmed();
    PreenchePeriodos(atual, CbxNumPer, 1, 9, 9);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));
    preenche(DkcGrupos, "SELECT Cod_Grp, Dsc_Grp FROM TbGrpPrc ORDER BY Cod_Grp");
    // The table may already be open from an earlier showing of the form.
    if (!tabela().isOpen())
        tabela().open();
    Navegando = false;
    // The page chosen before the form showed is prepared again now that its lists are filled.
    TrocaPagina(pagina_);
}

// Applies the user group's rights to the tabs and opens the first page that remains visible. It
// must run on a finished form, because it works on the pages built by the constructor.
void TFrmPrecos::AplicaAcessos()
{
    const int grupo = App::instance().session().Cod_Grp;
    HabilitaPorAcesso(TbsPrecos, grupo);
    HabilitaPorAcesso(TbsGeracao, grupo);
    // The LV page has no right of its own here; it is visible exactly when the regular price page
    // is.
    PgcPrecos->setTabVisible(PrecosLV, PgcPrecos->isTabVisible(PrecosRegulares));
    for (int p : {PrecosRegulares, Geracao, PrecosLV})
        if (PgcPrecos->isTabVisible(p)) {
            PgcPrecos->setCurrentIndex(p);
            // setCurrentIndex emits currentChanged only if the index really changes. The explicit
            // call prepares the page also when it was already the current one.
            TrocaPagina(p);
            return;
        }
    ui::Prompts::information(
        QStringLiteral("Este usuário não tem acesso a nenhuma função de Mensalidades de Grupos de Filiais."));
    // The form is still being created when this runs, and its pointer has yet to be returned to
    // the caller. The zero timer postpones closing until the event loop is back in control.
    QTimer::singleShot(0, this, &QWidget::close);
}

// Prepares the page shown. The generation page is only reset; a price page gets the shared panel,
// its own list of levels and a cleared record before the first price is looked up.
void TFrmPrecos::TrocaPagina(int pagina)
{
    // Set first, because the helpers called below choose between regular and LV courses.
    pagina_ = pagina;
    // The button bar acts on a single price record, so it is hidden on the generation page, which
    // has its own buttons.
    if (QWidget* barra = findChild<QWidget*>("PanBarra"))
        barra->setVisible(pagina != Geracao);
    if (pagina == Geracao) {
        ReiniciaGeracao();
        return;
    }
    QWidget* destino = pagina == PrecosLV ? TbsPrecosLV : TbsPrecos;
    if (PanPreco->parentWidget() != destino) {
        // Adding the panel to the other page's layout also changes its parent. Qt hides a widget
        // when it is reparented, hence the show() that follows.
        destino->layout()->addWidget(PanPreco);
        PanPreco->show();
    }
    LblPeriodo->setVisible(!cursoLinha());
    CbxNumPer->setVisible(!cursoLinha());
    ChbMatAntLV->setVisible(cursoLinha());
    DbgPrecosLV->setVisible(cursoLinha());
    // Everything from here to the first record is done by code, so the flag stays up to keep it
    // apart from the user's own changes.
    Navegando = true;
    binding().Clear(false);
    EdtValor->clear();
    EdtVigencia->clear();
    ChbMatAntLV->setChecked(false);
    // The levels differ between regular and LV courses, so the list is rebuilt before a record is
    // shown that has to be found in it.
    CarregaNiveis();
    DkcGrupos->setCurrentIndex(-1);
    HabilitaBotoes(kSemRegistro);
    // The page opens on the period's first price.
    if (!periodo().isEmpty())
        MostraPrimeiroDaChave(*this, periodo());
    Navegando = false;
    CarregaGradeLV();
}

// Period in the stored form used by the queries: the single LV period from the session, or the
// combo's text converted back. It is empty when no period is chosen, and then neither MostraPreco
// nor the opening search in TrocaPagina runs.
QString TFrmPrecos::periodo() const
{
    if (cursoLinha())
        return App::instance().session().sNumPerLV.trimmed();
    return CbxNumPer->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

// Loads the levels for the type of course on the page, "F" for LV and "R" for regular. Each item
// carries course code and level number together, since a price key needs both.
void TFrmPrecos::CarregaNiveis()
{
    db::QueryDataSet* niveis = TDmIniPeriodo::QryNiveis7(this);
    niveis->bind("TIP_CUR", cursoLinha() ? QStringLiteral("F") : QStringLiteral("R"));
    niveis->open();
    DkcNiveis->clear();
    for (niveis->first(); !niveis->eof(); niveis->next())
        DkcNiveis->addItem(niveis->text("SGL_NIV"), QVariantList{niveis->value("COD_CUR"), niveis->value("NUM_NIV")});
    // Leaves the level open, so that MostraPreco does not search until one is chosen.
    DkcNiveis->setCurrentIndex(-1);
    // The dataset has the form as its parent and would otherwise stay alive until the form closes,
    // with one more added on each page change.
    niveis->deleteLater();
}

void TFrmPrecos::CarregaGradeLV()
{
    // Emptied before the test, so no LV rows remain when the regular page is shown.
    DbgPrecosLV->setRowCount(0);
    if (!cursoLinha())
        return;
    // A null group switches the filter off and lists all groups. The casts give the parameter a
    // type, which the server could not work out from a bare null.
    db::Query q(conexao(), "SELECT g.Dsc_Grp, n.Sgl_Niv, p.Dat_VigIni, p.Vlr_Int, p.sFlgMatAntLV FROM TbPrecos p "
                           "JOIN TbGrpPrc g ON g.Cod_Grp = p.Cod_Grp "
                           "JOIN TbNiveis n ON n.Cod_Cur = p.Cod_Cur AND n.Num_Niv = p.Num_Niv "
                           "WHERE p.Num_Per = :p AND (:g::integer IS NULL OR p.Cod_Grp = :g::integer) "
                           "ORDER BY p.Num_Per, p.Cod_Grp, p.Cod_Cur, p.Num_Niv, p.Dat_VigIni");
    q.bind("p", periodo()).bind("g", DkcGrupos->currentIndex() < 0 ? QVariant() : DkcGrupos->currentData()).exec();
    while (q.next()) {
        const int l = DbgPrecosLV->rowCount();
        DbgPrecosLV->insertRow(l);
        // The cells follow the column headers set in the constructor. Only "S" is shown as SIM;
        // any other content of the flag gives NÃO.
        const QStringList celulas = {q.value(0).asString(), q.value(1).asString(),
                                     q.value(2).asDate().toString("dd/MM/yyyy"), TextoMoeda(q.value(3).variant()),
                                     q.value(4).asString() == "S" ? QStringLiteral("SIM") : QStringLiteral("NÃO")};
        for (int c = 0; c < celulas.size(); ++c)
            DbgPrecosLV->setItem(l, c, new QTableWidgetItem(celulas.at(c)));
    }
}

// Looks up the price for the choices on screen. It does nothing until period, level, group and a
// valid date are all present, so the handlers can call it after each single choice, in whatever
// order the user makes them.
void TFrmPrecos::MostraPreco()
{
    if (periodo().isEmpty() || DkcNiveis->currentIndex() < 0 || DkcGrupos->currentIndex() < 0 ||
        !LeData(EdtVigencia->text()).isValid())
        return;
    Navegando = true;
    // The item data holds course code and level number, in the order in which CarregaNiveis stored
    // them.
    const QVariantList nivel = DkcNiveis->currentData().toList();
    EdtNumPer->setText(periodo());
    EdtCodGrp->setText(DkcGrupos->currentData().toString());
    EdtCodCur->setText(nivel.value(0).toString());
    EdtNumNiv->setText(nivel.value(1).toString());
    EdtDatVigIni->setText(EdtVigencia->text().trimmed());
    BuscaChave();
    // No price exists for this key yet. The choices and the key fields stay as they are and only
    // price and flag are cleared, so a new price can be typed for this combination.
    if (!binding().Seek()) {
        EdtValor->clear();
        ChbMatAntLV->setChecked(false);
        HabilitaBotoes(kSemRegistro);
    }
    Navegando = false;
}

void TFrmPrecos::FormataExibicao()
{
    // The record shown (also by CANCELAR) puts its key back into the choices.
    if (!cursoLinha())
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(EdtNumPer->text().trimmed(), 1));
    // A group that is not in the list gives -1, which leaves the combo without a choice.
    DkcGrupos->setCurrentIndex(DkcGrupos->findData(EdtCodGrp->text().toInt()));
    // Cleared first, so a record whose level is not in the list shows no level instead of the one
    // selected before.
    DkcNiveis->setCurrentIndex(-1);
    for (int i = 0; i < DkcNiveis->count(); ++i) {
        const QVariantList n = DkcNiveis->itemData(i).toList();
        // Both parts must match, because a level number is unique only within its course: level 3
        // of course 12 is not level 3 of course 13.
        if (n.value(0).toString() == EdtCodCur->text() && n.value(1).toString() == EdtNumNiv->text())
            DkcNiveis->setCurrentIndex(i);
    }
    EdtVigencia->setText(EdtDatVigIni->text());
    // The stored price as the bound field shows it, read by the one reader of typed numbers: no double between.
    EdtValor->setText(FormataValor(LeValor(EdtVlrInt->text()).value_or(db::Money{})));
    ChbMatAntLV->setChecked(EdtFlgMatAntLV->text() == "S");
}

// Checks price and date, and only then copies price and flag into the bound fields, so refused
// input leaves those untouched. Each failure ends in false.
bool TFrmPrecos::ValidaCampos()
{
    // An empty price is treated as zero, which the test further down refuses.
    if (EdtValor->text().trimmed().isEmpty())
        EdtValor->setText(QStringLiteral("0"));
    if (!ValidaReal(EdtValor, QStringLiteral("Valor Integral inválido !")))
        return false;
    const QString texto = EdtValor->text().trimmed();
    const int decimal = texto.indexOf(App::instance().numberFormat.decimal);
    // At most two digits may follow the decimal separator. With a comma, "10,555" has 6 characters
    // and the comma at index 2, so 6 - 2 - 1 = 3 digits and it is refused; "10,5" gives 1 and
    // passes.
    if (decimal >= 0 && texto.size() - decimal - 1 > 2) {
        ui::Prompts::error(QStringLiteral("Valor Integral inválido !"));
        EdtValor->setFocus();
        return false;
    }
    if (TextoParaReal(texto) <= 0) {
        ui::Prompts::error(cursoLinha() ? QStringLiteral("Valor integral do Curso LV deve ser maior que zero.")
                                        : QStringLiteral("Valor integral deve ser maior que zero."));
        EdtValor->setFocus();
        return false;
    }
    if (!ValidaData(EdtVigencia))
        return false;
    const bool navegando = Navegando;
    Navegando = true;
    EdtVlrInt->setText(texto);
    // The flag exists only for LV courses, as "S" or "N"; a regular price stores it empty.
    EdtFlgMatAntLV->setText(cursoLinha() ? (ChbMatAntLV->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
                                         : QString());
    // Puts back the value found on entry, so a caller that had the flag raised keeps it raised.
    Navegando = navegando;
    return true;
}

void TFrmPrecos::GravaComplementos()
{
    // The typed value is written by the binding, then raised to a value the common plans split evenly.
    db::Query q(conexao(), "UPDATE TbPrecos SET Vlr_Int = FnArredondaPreco(Vlr_Int) WHERE Num_Per = :NUM_PER "
                           "AND Cod_Grp = :COD_GRP AND Cod_Cur = :COD_CUR AND Num_Niv = :NUM_NIV "
                           "AND Dat_VigIni = :DAT_VIGINI");
    // All five key columns are given, so only the record just saved is changed. The hidden fields
    // hold text and are converted to numbers and a date before binding.
    q.bind("NUM_PER", EdtNumPer->text())
        .bind("COD_GRP", EdtCodGrp->text().toInt())
        .bind("COD_CUR", EdtCodCur->text().toInt())
        .bind("NUM_NIV", EdtNumNiv->text().toInt())
        .bind("DAT_VIGINI", LeData(EdtDatVigIni->text()))
        .exec();
}

void TFrmPrecos::AposGravar()
{
    // GravaComplementos changed the price with its own UPDATE, outside the open table. Without the
    // refresh the screen would keep the typed price instead of the rounded one.
    tabela().refresh();
    Navegando = true;
    // Searches again with the key still in the hidden fields, so the user stays on the saved
    // record and sees the price as stored.
    BuscaChave();
    Navegando = false;
    CarregaGradeLV();
}

// After a deletion the record's choices are emptied while the period stays selected. If nothing
// was deleted, the screen is left as it was.
void TFrmPrecos::AposExcluir(bool excluido)
{
    if (!excluido)
        return;
    Navegando = true;
    DkcNiveis->setCurrentIndex(-1);
    DkcGrupos->setCurrentIndex(-1);
    EdtVigencia->clear();
    EdtValor->clear();
    binding().Clear(false);
    HabilitaBotoes(kSemRegistro);
    Navegando = false;
    // Runs after the group has been cleared, so on the LV page the grid lists the prices of all
    // groups.
    CarregaGradeLV();
}

void TFrmPrecos::AposLimpar()
{
    // Level, group, date and price are emptied but the period is kept, so the next price is
    // entered for the same period.
    DkcNiveis->setCurrentIndex(-1);
    DkcGrupos->setCurrentIndex(-1);
    EdtVigencia->clear();
    EdtValor->clear();
    ChbMatAntLV->setChecked(false);
}

// The current group is handed to the selection dialog, with 0 when none is chosen. The report
// itself uses the group and date read back from the dialog, and an empty report ends in a message
// instead of the print dialog.
void TFrmPrecos::Imprime()
{
    const int grupo = DkcGrupos->currentIndex() < 0 ? 0 : DkcGrupos->currentData().toInt();
    TFrmPIPrecos selecao(periodo(), grupo, DkcGrupos->currentText(), cursoLinha(), this);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    const report::PageModel pm = TFrmImPrecos::Gera(periodo(), selecao.Grupo(), selecao.Vigencia(), cursoLinha());
    if (pm.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há Mensalidades para Imprimir !"));
        return;
    }
    report::printWithDialog(pm, this);
}

// Generation of new regular tables.

void TFrmPrecos::ReiniciaGeracao()
{
    // Puts the generation page back to its starting state and reloads its lists. It runs when the
    // page opens, on CANCELAR, and after a table has been generated or deleted, so the base
    // periods include a table just created.
    const QString atual = App::instance().session().Num_PerAtu.trimmed();
    PreenchePeriodos(atual, CbxPerGer, 1, 0, 9);
    SelecionaItemCombo(CbxPerGer, ConvertePeriodo(atual, 1));
    EdtVigGer->clear();
    // An exclusive group does not allow its checked button to be unchecked. Group and
    // auto-exclusive behaviour are both suspended while the radios are cleared, then switched on
    // again.
    GrpTipGer->setExclusive(false);
    for (QRadioButton* r : {RbtPercentual, RbtValorFixo, RbtAumento, RbtReducao, RbtTodos, RbtPorCurso, RbtPorNivel}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    GrpTipGer->setExclusive(true);
    for (QLineEdit* e : {EdtPerAju, EdtVlrFxo}) {
        e->clear();
        // Both amounts stay disabled until a type is chosen and TrocaTipoGeracao enables the one
        // that belongs to it.
        e->setEnabled(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(CbxPerBase), static_cast<QWidget*>(CbxVigBase),
                       static_cast<QWidget*>(RbtAumento), static_cast<QWidget*>(RbtReducao)})
        w->setEnabled(false);
    CbxCurso->clear();
    CbxNivel->clear();
    BtnGerar->setEnabled(true);
    // Enabled again only by VerificaVigencia, once a table is found for the period and date.
    BtnExcluirTabela->setEnabled(false);
    preenche(CbxGrupo, "SELECT Cod_Grp, Dsc_Grp FROM TbGrpPrc ORDER BY Cod_Grp");
    // Added after preenche, so it comes last; with groups already in the list, the combo still has
    // nothing selected.
    CbxGrupo->addItem(kTodos);
    preenche(CbxIdioma, "SELECT Cod_Idi, Dsc_Idi FROM TbIdiomas ORDER BY Dsc_Idi");
    CbxIdioma->addItem(kTodos);
    // Turns a stored period such as 2024/1 into 1/2024 for display and keeps the stored form as
    // item data. The LV period is left out. The coalesce matters because a comparison with null is
    // never true: without the fallback, a missing LV period would empty the whole list.
    preenche(CbxPerBase, "SELECT DISTINCT Num_Per, substr(Num_Per, 6, 1) || '/' || substr(Num_Per, 1, 4) FROM TbPrecos "
                         "WHERE Num_Per <> coalesce((SELECT sNumPerLV FROM TbParametros LIMIT 1), '9999/9') ORDER BY 1");
    // The dates depend on the base period, which has just been reset; choosing one fills this
    // list.
    CbxVigBase->clear();
}

// Enables the inputs of the chosen type and clears the amount of the other. Base period, base date
// and direction belong to the percentage only, since a fixed value does not start from an existing
// table.
void TFrmPrecos::TrocaTipoGeracao()
{
    const bool percentual = RbtPercentual->isChecked();
    EdtPerAju->setEnabled(percentual);
    for (QWidget* w : {static_cast<QWidget*>(CbxPerBase), static_cast<QWidget*>(CbxVigBase),
                       static_cast<QWidget*>(RbtAumento), static_cast<QWidget*>(RbtReducao)})
        w->setEnabled(percentual);
    EdtVlrFxo->setEnabled(!percentual);
    (percentual ? EdtVlrFxo : EdtPerAju)->clear();
}

void TFrmPrecos::TrocaIdioma()
{
    const bool todos = CbxIdioma->currentText() == kTodos;
    // A single course or level can be chosen only within one language. With all languages the two
    // options are disabled and the scope is set to all courses.
    RbtPorCurso->setEnabled(!todos);
    RbtPorNivel->setEnabled(!todos);
    if (todos)
        RbtTodos->setChecked(true);
    // Null stands for all languages: both queries below test for it and then skip the language
    // filter.
    const QVariant idioma = todos ? QVariant() : CbxIdioma->currentData();
    preenche(CbxCurso, "SELECT Cod_Cur, Sgl_Cur FROM TbCursos WHERE Tip_Cur = 'R' AND (Cod_Idi = :i::text OR :i::text IS NULL) "
                       "ORDER BY Sgl_Cur",
             {{"i", idioma}});
    CbxNivel->clear();
    // Lists only active levels of active regular courses. preenche does not fit here, because each
    // item needs two codes, course and level number.
    db::Query q(conexao(), "SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur "
                           "WHERE N.Flg_Sit = 'A' AND C.Flg_Sit = 'A' AND C.Tip_Cur = 'R' "
                           "AND (C.Cod_Idi = :i::text OR :i::text IS NULL) ORDER BY N.Ord_Seq");
    q.bind("i", idioma).exec();
    while (q.next())
        CbxNivel->addItem(q.value(2).asString(), QVariantList{q.value(0).variant(), q.value(1).variant()});
    CbxNivel->setCurrentIndex(-1);
}

// Runs when the date field is left. An existing table for the same period and date is only
// reported, and generating stays possible; the result also decides whether the delete button is
// enabled.
void TFrmPrecos::VerificaVigencia()
{
    const QDate data = LeData(EdtVigGer->text());
    if (!data.isValid() || CbxPerGer->currentIndex() < 0)
        return;
    db::Query q(conexao(), "SELECT 1 FROM TbPrecos WHERE Num_Per = :NUM_PER AND Dat_VigIni = :DAT_VIGINI LIMIT 1");
    q.bind("NUM_PER", ConvertePeriodo(CbxPerGer->currentText().trimmed(), 0)).bind("DAT_VIGINI", data).exec();
    const bool existe = q.first();
    if (existe)
        ui::Prompts::information(QStringLiteral("Atenção !Tabela de Precos Já Gerada para esta Vigência !"));
    BtnExcluirTabela->setEnabled(existe);
}

// Checks the inputs in the order in which they are needed and stops at the first problem with a
// message. The selections that BtnGerarClick reads are known to be filled once this returns true.
bool TFrmPrecos::ValidaGeracao()
{
    // Shows the message and returns false, so each check is a single return. The accented literals
    // are plain UTF-8 bytes and are converted explicitly.
    auto falha = [](const char* mensagem) {
        ui::Prompts::error(QString::fromUtf8(mensagem));
        return false;
    };
    if (CbxPerGer->currentIndex() < 0)
        return falha("Periodo não preenchido !");
    if (!LeData(EdtVigGer->text()).isValid())
        return falha("Data de Vigência não preenchida !");
    // A percentage or a fixed value is a finite number above zero, and a reduction stays below 100 %: a new
    // price is never 0,00 or negative.
    if (RbtPercentual->isChecked()) {
        // The text must be a number before its value is compared; || skips the second test when
        // the first one fails.
        if (!ValidaReal(EdtPerAju, {}) || TextoParaReal(EdtPerAju->text()) <= 0)
            return falha("Percentual de Ajuste inválido !");
        if (!RbtAumento->isChecked() && !RbtReducao->isChecked())
            return falha("Aumento ou Redução não escolhido !");
        // A reduction of 100 % would give a price of zero. An increase has no upper limit here.
        if (RbtReducao->isChecked() && TextoParaReal(EdtPerAju->text()) >= 100)
            return falha("Percentual de Ajuste inválido !");
        if (CbxPerBase->currentIndex() < 0)
            return falha("Periodo Base não preenchido !");
        if (CbxVigBase->currentIndex() < 0)
            return falha("Data de Vigência Base não preenchida !");
    } else if (RbtValorFixo->isChecked()) {
        if (!ValidaReal(EdtVlrFxo, {}) || TextoParaReal(EdtVlrFxo->text()) <= 0)
            return falha("Valor Fixo inválido !");
    } else {
        return falha("Tipo da Geração não escolhido !");
    }
    if (CbxGrupo->currentIndex() < 0)
        return falha("Grupo de Filial não escolhido !");
    if (CbxIdioma->currentIndex() < 0)
        return falha("Idioma não escolhido !");
    // A course or level is required only for the scope that uses it, so the other combo may stay
    // empty.
    if (RbtPorCurso->isChecked() && CbxCurso->currentIndex() < 0)
        return falha("Curso não escolhido !");
    if (RbtPorNivel->isChecked() && CbxNivel->currentIndex() < 0)
        return falha("Nível não escolhido !");
    if (!RbtTodos->isChecked() && !RbtPorCurso->isChecked() && !RbtPorNivel->isChecked())
        return falha("Tipo da Geração não escolhido !");
    return true;
}

// Asks for confirmation first and validates afterwards, then has the server function create the
// whole table in one call. After an error the inputs stay for correction; after success the page
// is reset.
void TFrmPrecos::BtnGerarClick()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma Geração da  Tabela de Preços ?"))) {
        CbxPerGer->setFocus();
        return;
    }
    if (!ValidaGeracao())
        return;
    const bool percentual = RbtPercentual->isChecked();
    // Sends the number as text with a decimal point, whatever separator was typed, and the query
    // casts it to numeric. With 15 significant digits, 12.1 arrives as "12.1" and not as its
    // longer binary approximation.
    const auto numero = [](const QLineEdit* e) { return QVariant(QString::number(TextoParaReal(e->text()), 'g', 15)); };
    // T for all courses, C for one course, N for one level. ValidaGeracao has made sure that one
    // of the three is checked.
    const QString opcao = RbtTodos->isChecked() ? "T" : RbtPorCurso->isChecked() ? "C" : "N";
    const QVariantList nivel = CbxNivel->currentData().toList();
    // Stays null for all courses. For a level, the course comes from the level's own item data and
    // not from CbxCurso.
    QVariant curso;
    if (opcao == "C")
        curso = CbxCurso->currentData();
    else if (opcao == "N")
        curso = nivel.value(0);
    try {
        // Lives only inside the try block, so it is gone before the error or the final message
        // appears.
        ui::WaitCursor espera;
        // Several arguments may be null, depending on the type and scope chosen. The casts tell
        // the server which type such a null has.
        db::Query q(conexao(), "SELECT SpGeraTabPrecos(:Num_Per, :Dat_VigIni, :Opc_Geracao, :Per_Aju::numeric, "
                               ":Flg_AumRed, :Num_PerBase, :Dat_VigBase, :Vlr_Fxo::numeric, :Cod_Grp::integer, "
                               ":Cod_Idi, :Opc_CurNiv, :Cod_Cur::integer, :Num_Niv::integer)");
        q.bind("Num_Per", ConvertePeriodo(CbxPerGer->currentText().trimmed(), 0))
            .bind("Dat_VigIni", LeData(EdtVigGer->text()))
            .bind("Opc_Geracao", percentual ? "P" : "F")
            .bind("Per_Aju", percentual ? numero(EdtPerAju) : QVariant())
            .bind("Flg_AumRed", percentual ? QVariant(RbtAumento->isChecked() ? "A" : "R") : QVariant())
            .bind("Num_PerBase", percentual ? CbxPerBase->currentData() : QVariant())
            .bind("Dat_VigBase", percentual ? CbxVigBase->currentData() : QVariant())
            .bind("Vlr_Fxo", percentual ? QVariant() : numero(EdtVlrFxo))
            .bind("Cod_Grp", CbxGrupo->currentText() == kTodos ? QVariant() : CbxGrupo->currentData())
            .bind("Cod_Idi", CbxIdioma->currentText() == kTodos ? QVariant() : CbxIdioma->currentData())
            .bind("Opc_CurNiv", opcao)
            .bind("Cod_Cur", curso)
            .bind("Num_Niv", opcao == "N" ? nivel.value(1) : QVariant())
            .exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    ui::Prompts::information(QStringLiteral("Operação de geração da tabela de preços finalizada."));
    ReiniciaGeracao();
}

void TFrmPrecos::BtnExcluirTabelaClick()
{
    // Read once, so the date shown in the question is the same one used in the delete.
    const QDate data = LeData(EdtVigGer->text());
    if (!ui::Prompts::confirm("Atenção ! Deseja Excluir TODA Tabela com vigência " + data.toString(FormatoData) + " ?"))
        return;
    try {
        // Removes the prices of all groups, courses and levels for this period and date. The
        // group, language and scope chosen on the page play no part.
        db::Query q(conexao(), "DELETE FROM TbPrecos WHERE Num_Per = :NUM_PER AND Dat_VigIni = :DAT_VIGINI");
        q.bind("NUM_PER", ConvertePeriodo(CbxPerGer->currentText().trimmed(), 0))
            .bind("DAT_VIGINI", data)
            .exec();
    } catch (const db::DbError& e) {
        // Names the operation, so the error is reported as a failed deletion.
        erros::Mostra(e, erros::Operacao::Exclusao);
        return;
    }
    // Reloads the lists, so a period whose last table was deleted is no longer offered as a base,
    // and disables the delete button again.
    ReiniciaGeracao();
}

namespace {
// The menu applies the group's rights to the pages once the form exists.
const bool registrado = ScreenRegistry::instance().add(
    "MitMenGrpFil", OpenMode::Create,
    [](QWidget* parent) -> QWidget* {
        // The tabs must exist before rights can be applied to them, so AplicaAcessos follows the
        // constructor. The page it picks is kept in pagina_, and FormShow prepares it again when
        // the form appears.
        auto* form = new TFrmPrecos(parent);
        form->AplicaAcessos();
        return form;
    },
    QStringLiteral("TFrmPrecos"));
}  // namespace
