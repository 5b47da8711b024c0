/*
 * Edits the payment plans of a period and the due dates of their instalments. Three tabs stand
 * over two stacked pages: regular and LV plans share the first one, which TrocaPagina relabels,
 * and the due dates have the second. A chosen period and plan go into the key fields, BuscaChave
 * looks the record up, and PreparaVencimentos then loads its instalments. Plans are saved through
 * the base form, with ValidaCampos filling the bound fields first, while each due date is written
 * on its own by GravaVencimento. Navegando is raised while code fills the controls, and
 * carregando_ while the due-date grid is filled.
 */
#include "registers/money/TFrmPlaPagto.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "registers/money/TFrmImPlaPgt.h"
#include "registers/shared/Controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The due-date columns of the grid, in its order after "Parc.".
const QStringList kColunasDatas = {"Dat_Ven", "Dat_Alt1", "Dat_Alt2", "Dat_Alt3", "Dat_Alt4"};

// The label belongs to its parent widget. Word wrap lets a long hint break over several lines
// instead of setting the page's width.
QLabel* dica(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

// The box goes into the layout its parent already has, so that layout must be installed before the
// first call.
QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    pai->layout()->addWidget(c);
    return c;
}

}  // namespace

// The result follows the order of the tests, not that of the letters: "ER" gives "REG/ATV. EXTRA".
// A text with none of the three letters, such as the "F" that ValidaCampos stores for LV plans,
// gives an empty string.
QString TFrmPlaPagto::TiposCurso(const QString& flgTipCur)
{
    QStringList tipos;
    if (flgTipCur.contains('R'))
        tipos << QStringLiteral("REG");
    if (flgTipCur.contains('V'))
        tipos << QStringLiteral("REV");
    if (flgTipCur.contains('E'))
        tipos << QStringLiteral("ATV. EXTRA");
    return tipos.join('/');
}

// Builds both pages, then describes the table to the base form, then connects the signals. The
// configuration names the edit fields by their object names, so the fields are created before
// configura is called.
TFrmPlaPagto::TFrmPlaPagto(QWidget* parent) : TFrmCadastro(parent)
{
    setObjectName("TFrmPlaPagto");
    setWindowTitle(QStringLiteral("CADASTRO DE VENCIMENTOS E ACRÉSCIMOS DAS PARCELAS"));
    auto* raiz = new QVBoxLayout(areaDados());
    // A bare tab bar with a separate stack, because tabs 0 and 2 show the same page. The tab order
    // must match the Pagina enum, whose values are used as tab indexes.
    PgcPlanos = new QTabBar(areaDados());
    PgcPlanos->setObjectName("PgcPlanos");
    PgcPlanos->addTab(QStringLiteral("PLANOS DE PGTO - CURSOS REGULARES"));
    PgcPlanos->addTab(QStringLiteral("VENCIMENTOS - CURSOS REGULARES"));
    PgcPlanos->addTab(QStringLiteral("PLANOS DE PGTO - CURSOS LV"));
    paginas_ = new QStackedWidget(areaDados());
    raiz->addWidget(PgcPlanos);
    raiz->addWidget(paginas_, 1);

    auto* planos = new QWidget;
    planos->setObjectName("TbsPlanos");
    auto* g = new QGridLayout(planos);
    LblPeriodo = new QLabel(QStringLiteral("Período"), planos);
    CbxNumPer = new QComboBox(planos);
    CbxNumPer->setObjectName("CbxNumPer");
    // Not placed in the grid: the user picks in CbxNumPer, and this field carries the period in
    // its stored form as the first part of the key.
    EdtNumPer = campoTexto(planos, "EdtNumPer", false);
    EdtPlaPgto = campoTexto(planos, "EdtPlaPgto");
    EdtPerAcr = campoTexto(planos, "EdtPerAcr");
    // Also left out of the grid. It holds the course-type letters, which the user sees and changes
    // through the three check boxes.
    EdtFlgTipCur = campoTexto(planos, "EdtFlgTipCur", false);
    EdtDiaVnt = campoTexto(planos, "EdtDiaVnt");
    LblDiaVnt = new QLabel(QStringLiteral("Dia do Vencimento Padrão"), planos);
    GrbTipCurso = new QGroupBox(QStringLiteral("Tipos de Curso a que o plano se aplica"), planos);
    GrbTipCurso->setObjectName("GrbTipCurso");
    // Installs itself on the group box. It has to exist before the caixa calls below, which add to
    // GrbTipCurso's layout.
    new QHBoxLayout(GrbTipCurso);
    ChbRegular = caixa(GrbTipCurso, "ChbRegular", QStringLiteral("Regular"));
    ChbRevisao = caixa(GrbTipCurso, "ChbRevisao", QStringLiteral("Revisão"));
    ChbAtvExtra = caixa(GrbTipCurso, "ChbAtvExtra", QStringLiteral("Atividade Extra"));
    // The third column shows course types or the due day depending on the tab, so TrocaPagina sets
    // the headers rather than this constructor.
    DbgPlaPagto = new QTableWidget(0, 3, planos);
    DbgPlaPagto->setObjectName("DbgPlaPagto");
    DbgPlaPagto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgPlaPagto->verticalHeader()->hide();
    ui::AjustaColunas(*DbgPlaPagto);
    g->addWidget(LblPeriodo, 0, 0);
    g->addWidget(CbxNumPer, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Plano de Pagamento\n(No. de Parcelas)"), planos), 1, 0);
    g->addWidget(EdtPlaPgto, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Percentual de Acréscimo"), planos), 2, 0);
    g->addWidget(EdtPerAcr, 2, 1);
    g->addWidget(LblDiaVnt, 3, 0);
    g->addWidget(EdtDiaVnt, 3, 1);
    g->addWidget(GrbTipCurso, 4, 0, 1, 2);
    LblDica = dica(planos, "LblDica",
                   QStringLiteral("Cadastre, pelo menos o plano de pagamento integral (1). Para os demais planos, é necessário "
                                  "cadastrar as datas de vencimentos das parcelas na tela ao lado."));
    LblObsLV = dica(planos, "LblObsLV",
                    QStringLiteral("Obs.: Para cada aluno que se matricular num curso LV, você poderá alterar as datas de "
                                   "vencimento das parcelas ao efetuar a pré-matrícula/matrícula.  A primeira parcela é paga "
                                   "no ato da matrícula."));
    LblDicaLV = dica(planos, "LblDicaLV", QStringLiteral("Cadastre, pelo menos o plano de pagamento integral (1)."));
    g->addWidget(LblDica, 5, 0, 1, 2);
    g->addWidget(LblObsLV, 6, 0, 1, 2);
    g->addWidget(LblDicaLV, 7, 0, 1, 2);
    // Spans rows 0 to 8 beside the fields. Row 8 holds nothing else and takes the spare height,
    // which keeps the fields together at the top.
    g->addWidget(DbgPlaPagto, 0, 2, 9, 1);
    g->setRowStretch(8, 1);
    paginas_->addWidget(planos);

    auto* vencimentos = new QWidget;
    vencimentos->setObjectName("TbsVencimentos");
    auto* v = new QGridLayout(vencimentos);
    LblPerVen = new QLabel(vencimentos);
    LblPerVen->setObjectName("LblPerVen");
    LblPlaVen = new QLabel(vencimentos);
    LblPlaVen->setObjectName("LblPlaVen");
    // Column 0 is the instalment number and columns 1 to 5 are the dates. Column c belongs to
    // entry c - 1 of kColunasDatas, so the two orders must change together.
    DbgDatVen = new QTableWidget(0, 6, vencimentos);
    DbgDatVen->setObjectName("DbgDatVen");
    DbgDatVen->setHorizontalHeaderLabels({"Parc.", "Padrão", "Alternativo 1", "Alternativo 2", "Alternativo 3",
                                          "Alternativo 4"});
    DbgDatVen->verticalHeader()->hide();
    ui::AjustaColunas(*DbgDatVen);
    v->addWidget(LblPerVen, 0, 0);
    v->addWidget(LblPlaVen, 0, 1);
    v->addWidget(DbgDatVen, 1, 0, 1, 2);
    v->addWidget(dica(vencimentos, "LblDicaVen",
                      QStringLiteral("Obs.: a 1a parcela não tem vencim., pois é paga na matrícula.\n"
                                     "Para gravar o vencim., tecle a seta para baixo.\n"
                                     "As datas padrão são obrigatórias; as alternativas, opcionais.\n"
                                     "As alterações nas datas de vencimento serão propagadas para as respectivas FFs.")),
                 2, 0, 1, 2);
    paginas_->addWidget(vencimentos);

    Configuracao c;
    c.tabela = QStringLiteral("TbPlanoPgto");
    c.camposIndice = QStringLiteral("Num_Per;Pla_Pgto");
    c.nomeBinding = QStringLiteral("DBIPlaPagto");
    // Same order as camposIndice: period first, then plan.
    c.chaves = {"EdtNumPer", "EdtPlaPgto"};
    c.janelas = {"EdtNumPer", "EdtPlaPgto", "EdtPerAcr", "EdtFlgTipCur", "", "EdtDiaVnt"};
    c.obrigatorios = {"EdtNumPer:Período", "EdtPlaPgto:Plano de pagamento"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava o Plano de Pagamento corrente");
    c.dicaExcluir = QStringLiteral("Exclui o Plano de Pagamento corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de um novo Plano de Pagamento");
    c.dicaImprimir = QStringLiteral("Imprime os Planos de Pagamento");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Plano Anterior");
    c.dicaProximo = QStringLiteral("Próximo Plano");
    configura(c);

    // Unlike clicked, toggled also fires when code changes a box, which is why the handler below
    // raises Navegando around its own setChecked calls.
    for (QCheckBox* b : {ChbRegular, ChbRevisao, ChbAtvExtra})
        connect(b, &QCheckBox::toggled, this, [this] { MarcaAlteracao(); });
    // Mirrors the stored letters into the boxes: "RE" checks Regular and Atividade Extra and
    // unchecks Revisão. ValidaCampos does the reverse before saving. The former value of Navegando
    // is put back, not simply false, because the text may change while a caller still holds the
    // flag.
    connect(EdtFlgTipCur, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool navegando = Navegando;
        Navegando = true;
        ChbRegular->setChecked(t.contains('R'));
        ChbRevisao->setChecked(t.contains('V'));
        ChbAtvExtra->setChecked(t.contains('E'));
        Navegando = navegando;
    });
    connect(CbxNumPer, &QComboBox::activated, this, [this] { EscolhePeriodo(); });
    connect(EdtPlaPgto, &QLineEdit::editingFinished, this, [this] { LocalizaPlano(); });
    connect(EdtPlaPgto, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool inteiro = false;
        // The due day can be typed only for an LV plan whose number is a whole number other than
        // 1. toInt sets inteiro before the right side of && reads it, so an empty text, which
        // converts to 0, still leaves the field disabled.
        EdtDiaVnt->setEnabled(curseLinha() && t.trimmed().toInt(&inteiro) != 1 && inteiro);
    });
    connect(PgcPlanos, &QTabBar::currentChanged, this, [this](int p) { TrocaPagina(p); });
    // cellChanged also fires when the grid is filled by code; GravaVencimento drops those calls
    // while carregando_ is set.
    connect(DbgDatVen, &QTableWidget::cellChanged, this, [this](int l, int c) { GravaVencimento(l, c); });
}

// Gives the period in its stored form, which the queries compare with Num_Per. LV plans all use
// the one period kept in the session; regular plans use the combo, and an empty string means that
// no period is chosen.
QString TFrmPlaPagto::periodo() const
{
    if (curseLinha())
        return App::instance().session().sNumPerLV.trimmed();
    return CbxNumPer->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

void TFrmPlaPagto::FormShow()
{
    // Held while the combo is filled and set to the current period, then lowered before
    // TrocaPagina loads the first plan.
    Navegando = true;
    const QString atual = App::instance().session().Num_PerAtu.trimmed();
    PreenchePeriodos(atual, CbxNumPer, 1, 9, 9);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));
    // The form can be shown more than once, so the table is opened only if it is still closed.
    if (!tabela().isOpen())
        tabela().open();
    Navegando = false;
    TrocaPagina(PlanosRegulares);
}

// Switches tabs, whether the user clicked one or FormShow asks for it. pagina_ changes first
// because curseLinha(), and through it periodo() and the loading methods, depends on it.
void TFrmPlaPagto::TrocaPagina(int pagina)
{
    const int anterior = pagina_;
    pagina_ = pagina;
    if (PgcPlanos->currentIndex() != pagina) {
        // Without the blocker, moving the tab here would emit currentChanged and enter this method
        // a second time.
        const QSignalBlocker silencio(PgcPlanos);
        PgcPlanos->setCurrentIndex(pagina);
    }
    paginas_->setCurrentIndex(pagina == Vencimentos ? 1 : 0);
    // The due-date page has no use for the button bar, since each cell is stored as soon as it is
    // edited.
    if (QWidget* barra = findChild<QWidget*>("PanBarra"))
        barra->setVisible(pagina != Vencimentos);
    if (pagina == Vencimentos) {
        // PreparaVencimentos leaves the grid empty when curseLinha() is true, so pagina_ must not
        // be PlanosLV while it runs. The real page number is set again right after.
        pagina_ = anterior == PlanosLV ? PlanosRegulares : anterior;
        PreparaVencimentos();
        pagina_ = Vencimentos;
        return;
    }
    const bool lv = pagina == PlanosLV;
    LblPeriodo->setVisible(!lv);
    CbxNumPer->setVisible(!lv);
    GrbTipCurso->setVisible(!lv);
    LblDiaVnt->setVisible(lv);
    EdtDiaVnt->setVisible(lv);
    LblDica->setVisible(!lv);
    LblObsLV->setVisible(lv);
    LblDicaLV->setVisible(lv);
    DbgPlaPagto->setHorizontalHeaderLabels({"Plano Pagto.", "Percent. Acr.", lv ? "Dia Vencto. Padr." : "Tipos de Curso"});
    // Reloading is skipped only when the page stays the same, the period field is empty and a plan
    // number is present. Coming back from the due dates therefore reloads, and outside a new entry
    // it shows the period's lowest plan again.
    if (anterior != pagina || !EdtNumPer->text().isEmpty() || EdtPlaPgto->text().isEmpty())
        EscolhePeriodo();
}

// Rebuilds the list of plans for the current period from the database. The last column takes
// iDiaVntLV on the LV page and the decoded course types on the regular one, matching the header
// set by TrocaPagina.
void TFrmPlaPagto::CarregaGrade()
{
    db::Query q(conexao(), "SELECT Pla_Pgto, Per_Acr, Flg_TipCur, iDiaVntLV FROM TbPlanoPgto WHERE Num_Per = :p "
                           "ORDER BY Pla_Pgto");
    q.bind("p", periodo()).exec();
    DbgPlaPagto->setRowCount(0);
    while (q.next()) {
        const int l = DbgPlaPagto->rowCount();
        DbgPlaPagto->insertRow(l);
        DbgPlaPagto->setItem(l, 0, new QTableWidgetItem(q.value(0).asString()));
        DbgPlaPagto->setItem(l, 1, new QTableWidgetItem(TFrmImPlaPgt::Percentual(q.value(1).variant())));
        DbgPlaPagto->setItem(l, 2, new QTableWidgetItem(curseLinha() ? q.value(3).asString()
                                                                     : TiposCurso(q.value(2).asString())));
    }
}

// Moves the screen to the chosen period. Outside a new entry it shows the plan with the lowest
// number; during one, only the period field and the lists change, so what was typed for the new
// plan stays.
void TFrmPlaPagto::EscolhePeriodo()
{
    Navegando = true;
    // Must come before BuscaChave, since the period field is part of the key searched.
    EdtNumPer->setText(periodo());
    CarregaGrade();
    if (!novoPlano_) {
        db::Query q(conexao(), "SELECT min(Pla_Pgto) FROM TbPlanoPgto WHERE Num_Per = :p");
        q.bind("p", periodo()).exec();
        // min() over no rows still returns one row, holding null, so first() alone does not tell
        // whether the period has a plan.
        if (q.first() && !q.value(0).isNull()) {
            EdtPlaPgto->setText(q.value(0).asString());
            BuscaChave();
        } else {
            binding().Clear(true);
            // Removes the plan number of the period shown before, which also makes
            // PreparaVencimentos below empty the due-date grid.
            EdtPlaPgto->clear();
            HabilitaBotoes(kSemRegistro);
        }
    }
    PreparaVencimentos();
    Navegando = false;
}

// Runs when the plan field is left or Enter is pressed. It does nothing until both a plan and a
// period are given, and an invalid number stops it before any search.
void TFrmPlaPagto::LocalizaPlano()
{
    if (EdtPlaPgto->text().trimmed().isEmpty() || periodo().isEmpty())
        return;
    if (!ValidaInteiro(EdtPlaPgto, curseLinha() ? QStringLiteral("Plano de pagamento inválido")
                                                : QStringLiteral("Plano de pagamento inválido.")))
        return;
    // While a new plan is being entered, its number is not looked up, so an existing record does
    // not replace what is being typed.
    if (!novoPlano_) {
        Navegando = true;
        EdtNumPer->setText(periodo());
        BuscaChave();
        Navegando = false;
    }
    PreparaVencimentos();
}

void TFrmPlaPagto::FormataExibicao()
{
    const bool navegando = Navegando;
    Navegando = true;
    const QVariant acrescimo = tabela().value(QStringLiteral("Per_Acr"));
    // Shows the surcharge in the same format as the grid. A null leaves the field as the binding
    // filled it.
    if (!acrescimo.isNull())
        EdtPerAcr->setText(TFrmImPlaPgt::Percentual(acrescimo));
    Navegando = navegando;
    bool inteiro = false;
    // Repeats the rule of the textChanged handler, because that signal does not fire when the
    // number stays the same, for example when going from regular plan 2 to LV plan 2.
    EdtDiaVnt->setEnabled(curseLinha() && EdtPlaPgto->text().toInt(&inteiro) != 1 && inteiro);
}

// Reloads the due dates of the plan on screen and opens or closes their tab. Only regular plans
// above 1 have a list: instalment 1 is paid on enrolment, so the query starts at instalment 2 and
// plan 1 has nothing to show.
void TFrmPlaPagto::PreparaVencimentos()
{
    bool inteiro = false;
    const int plano = EdtPlaPgto->text().trimmed().toInt(&inteiro);
    // Placing items in the table emits cellChanged. Without this flag each loaded date would be
    // written back to the database.
    carregando_ = true;
    DbgDatVen->setRowCount(0);
    if (inteiro && plano > 1 && !curseLinha()) {
        db::Query q(conexao(), "SELECT Num_Par, Dat_Ven, Dat_Alt1, Dat_Alt2, Dat_Alt3, Dat_Alt4 FROM TbDatVen "
                               "WHERE Num_Per = :p AND Pla_Pgto = :pla AND Num_Par > 1 ORDER BY Num_Par");
        q.bind("p", EdtNumPer->text()).bind("pla", plano).exec();
        while (q.next()) {
            const int l = DbgDatVen->rowCount();
            DbgDatVen->insertRow(l);
            auto* parcela = new QTableWidgetItem(q.value(0).asString());
            // The instalment number is read-only, and its integer is kept in UserRole, where
            // GravaVencimento takes it for the WHERE clause.
            parcela->setFlags(parcela->flags() & ~Qt::ItemIsEditable);
            parcela->setData(Qt::UserRole, q.value(0).asInt());
            DbgDatVen->setItem(l, 0, parcela);
            // Query columns and grid columns have the same index here: 1 is Dat_Ven and 5 is
            // Dat_Alt4. A null date becomes an empty cell that can still be filled in.
            for (int c = 1; c <= 5; ++c)
                DbgDatVen->setItem(l, c, new QTableWidgetItem(q.value(c).isNull() ? QString()
                                                                                 : q.value(c).asDate().toString("dd/MM/yyyy")));
        }
    }
    carregando_ = false;
    // The tab opens only when instalments exist. This screen updates rows of TbDatVen and does not
    // insert them, so an empty grid would offer nothing to edit.
    const bool habilitada = DbgDatVen->rowCount() > 0;
    PgcPlanos->setTabEnabled(Vencimentos, habilitada);
    paginas_->widget(1)->setEnabled(habilitada);
    LblPerVen->setText(habilitada ? "Período : " + ConvertePeriodo(EdtNumPer->text(), 1) : QString());
    LblPlaVen->setText(habilitada ? "Plano : " + QString::number(plano) : QString());
}

// Stores one edited date straight away, without the form's save button. An emptied cell stores
// null; a text that is no date, or an update the server refuses, shows a message and reloads the
// grid, which brings the stored values back.
void TFrmPlaPagto::GravaVencimento(int linha, int coluna)
{
    if (carregando_ || coluna < 1)
        return;
    QTableWidgetItem* item = DbgDatVen->item(linha, coluna);
    const QString texto = item ? item->text().trimmed() : QString();
    const QDate data = LeData(texto);
    if (!texto.isEmpty() && !data.isValid()) {
        ui::Prompts::error(QStringLiteral("'%1' não é uma data válida.").arg(texto));
        PreparaVencimentos();
        return;
    }
    try {
        // A column name cannot be a bound parameter, so it comes from the fixed list: an edit in
        // column 2 updates Dat_Alt1. The values themselves are bound.
        db::Query q(conexao(), QStringLiteral("UPDATE TbDatVen SET %1 = :d WHERE Num_Per = :p AND Pla_Pgto = :pla "
                                              "AND Num_Par = :par")
                                   .arg(kColunasDatas.at(coluna - 1)));
        // The null still carries the date type, so an emptied cell is bound as a date and not as
        // an untyped value.
        q.bind("d", texto.isEmpty() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(data))
            .bind("p", EdtNumPer->text())
            .bind("pla", EdtPlaPgto->text().toInt())
            .bind("par", DbgDatVen->item(linha, 0)->data(Qt::UserRole).toInt())
            .exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        PreparaVencimentos();
        return;
    }
    // Digits typed in one go show as the date they make.
    if (data.isValid()) {
        // Rewriting the cell would otherwise emit cellChanged and run the update again.
        const QSignalBlocker silencio(DbgDatVen);
        item->setText(data.toString(FormatoData));
    }
}

// Checks the input and copies the visible choices into the bound fields. Returning false means the
// input was not accepted, after a message.
bool TFrmPlaPagto::ValidaCampos()
{
    const bool navegando = Navegando;
    Navegando = true;
    if (curseLinha()) {
        // LV plans have no course-type choice and always carry "F".
        EdtFlgTipCur->setText(QStringLiteral("F"));
    } else {
        // The letters are joined in the fixed order R, V, E, so Regular with Atividade Extra gives
        // "RE". No box checked gives an empty text.
        QString tipos;
        if (ChbRegular->isChecked())
            tipos += 'R';
        if (ChbRevisao->isChecked())
            tipos += 'V';
        if (ChbAtvExtra->isChecked())
            tipos += 'E';
        EdtFlgTipCur->setText(tipos);
    }
    // An empty surcharge counts as none, and the number check below then has a value to read.
    if (EdtPerAcr->text().trimmed().isEmpty())
        EdtPerAcr->setText(QStringLiteral("0"));
    Navegando = navegando;
    if (!ValidaReal(EdtPerAcr, QStringLiteral("Percentual de acréscimo inválido.")))
        return false;
    if (curseLinha()) {
        // Plan 1 is a single payment made on enrolment, so any due day left in the field is
        // dropped.
        if (EdtPlaPgto->text().trimmed() == "1") {
            EdtDiaVnt->clear();
        } else {
            bool inteiro = false;
            const int dia = EdtDiaVnt->text().trimmed().toInt(&inteiro);
            // Any other LV plan needs a day from 1 to 31. An empty field fails too, because toInt
            // clears inteiro.
            if (!inteiro || dia < 1 || dia > 31) {
                ui::Prompts::error(QStringLiteral("Dia do Vencimento Padrão inválido !"));
                EdtDiaVnt->setFocus();
                return false;
            }
        }
    }
    EdtNumPer->setText(periodo());
    return true;
}

void TFrmPlaPagto::AposGravar()
{
    // The plan now exists, so from here on choosing a period or a plan number looks records up
    // again.
    novoPlano_ = false;
    CarregaGrade();
    // Runs after the save so that the due-date tab opens if the saved plan has instalments.
    PreparaVencimentos();
    CbxNumPer->setFocus();
}

void TFrmPlaPagto::AposExcluir(bool excluido)
{
    if (!excluido) {
        PgcPlanos->setTabEnabled(Vencimentos, false);
        return;
    }
    CarregaGrade();
    // If Seek finds no record after the deletion, the screen is left in new-entry mode; otherwise
    // it continues on the record found, and the period combo is set to that record's period.
    novoPlano_ = !binding().Seek();
    if (binding().Seek() && !curseLinha())
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(EdtNumPer->text().trimmed(), 1));
    PreparaVencimentos();
}

// Starts a new entry. novoPlano_ stays set until AposGravar, or an AposExcluir that ends on a
// record, lowers it.
void TFrmPlaPagto::AposLimpar()
{
    novoPlano_ = true;
    if (!curseLinha())
        CbxNumPer->setCurrentIndex(-1);
    for (QCheckBox* b : {ChbRegular, ChbRevisao, ChbAtvExtra})
        b->setChecked(false);
    // A plan that is not saved yet has no instalments to edit.
    PgcPlanos->setTabEnabled(Vencimentos, false);
}

void TFrmPlaPagto::Imprime()
{
    // One row is enough to know that the period has due dates; without any, the user gets a
    // message instead of the print dialog.
    db::Query q(conexao(), "SELECT 1 FROM TbDatVen WHERE Num_Per = :p LIMIT 1");
    q.bind("p", periodo()).exec();
    if (!q.first()) {
        ui::Prompts::error(QStringLiteral("Não há plano de pagamento para o período selecionado."));
        return;
    }
    report::printWithDialog(TFrmImPlaPgt::Gera(periodo(), curseLinha()), this);
}

REGISTER_SCREEN("MitVenAcrParMen", OpenMode::Create, TFrmPlaPagto)
