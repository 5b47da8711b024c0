/*
 * Maintains the two tables of teacher costs, each on its own tab page built on the generic
 * register form. TFrmCadCDP only holds the tabs. The regular-course page hides a two-part level
 * key behind a combo, runs its own grid query and looks a record up once level, letter and both
 * band limits are filled; the revision page leaves its grid to the base form. Navegando is raised
 * while code fills the fields, so that the lookup does not start halfway. Both pages share the
 * amount helpers and the same print routine.
 */
#include "registers/branch/TFrmCadCDP.h"

#include "core/data/Datas.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "registers/branch/TFrmImCadCDP.h"
#include "registers/branch/TFrmPICadCDP.h"
#include "registers/shared/Impressao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const kAviso = "As informações deste cadastro servem exclusivamente como base para formação do CDP "
                           "(Controle de Despesas de Professores)";

// The name given here must match the one used for the field in the Configuracao lists, which refer
// to edits by object name.
QLineEdit* edit(const char* nome, QWidget* pai, bool maiusculas = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setProperty("maiusculas", maiusculas);
    return e;
}

// An amount left empty becomes zero.
void zeraVazio(QLineEdit* valor)
{
    // editingFinished comes on Return or on loss of focus, so the field may stay empty while the
    // user is still typing. The edit is also the context of the connection, which therefore ends
    // with it.
    QObject::connect(valor, &QLineEdit::editingFinished, valor, [valor] {
        if (valor->text().trimmed().isEmpty())
            valor->setText(QStringLiteral("0"));
    });
}

// The bar's hints, the same on both pages.
void dicasDespesa(TFrmCadastro::Configuracao& c)
{
    c.dicaGravar = QStringLiteral("Grava dados da Despesa corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Despesa corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Depesa");
    c.dicaImprimir = QStringLiteral("Imprime Despesas de Professores");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Despesa Anterior");
    c.dicaProximo = QStringLiteral("Próxima Despesa");
}

// Both lists the user ticks, each after the printer set-up dialog.
void imprimeDespesas(QWidget* pai)
{
    TFrmPICadCDP selecao(pai);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    const QString semDados = QStringLiteral("Não há Despesas de Professores para Imprimir !");
    // The two choices are independent: with both ticked the second list follows the first, and
    // with neither nothing is printed.
    if (selecao.Regulares())
        ImprimeOuAvisa(TFrmImCadCDP::Regulares(), semDados, pai);
    if (selecao.Revisao())
        ImprimeOuAvisa(TFrmImCadCDP::Revisao(), semDados, pai);
}

// The amount shown with the program's separators, as stored.
void formataValor(QLineEdit* e)
{
    // Text that cannot be read as an amount stays as typed; validaValor is the one that reports
    // it.
    if (const auto valor = LeValor(e->text()))
        e->setText(FormataValor(*valor));
}

// Checks the amount before saving. A readable one is written back in the display format and gives
// true; otherwise the message is shown, the field gets the focus and the result is false.
bool validaValor(QLineEdit* e, const QString& mensagem)
{
    const auto valor = LeValor(e->text());
    if (!valor) {
        ui::Prompts::error(mensagem);
        e->setFocus();
        return false;
    }
    e->setText(FormataValor(*valor));
    return true;
}

}  // namespace

TFrmCadCDP::TFrmCadCDP(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrmCadCDP"));
    setWindowTitle(QStringLiteral("CADASTRO DE DESPESA DE PROFESSORES"));
    auto* layout = new QVBoxLayout(this);
    auto* paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PgcCDP"));
    // Created without a parent, as addTab below makes the tab widget its owner.
    auto* regulares = new TFrmCadCDPReg;
    regulares->setObjectName(QStringLiteral("TbsCurReg"));
    auto* revisao = new TFrmCadCDPRev;
    revisao->setObjectName(QStringLiteral("TbsCurRev"));
    paginas->addTab(regulares, QStringLiteral("CURSOS REGULARES"));
    paginas->addTab(revisao, QStringLiteral("CURSOS DE REVISÃO E ATIVIDADES EXTRAS"));
    layout->addWidget(paginas);
    resize(640, 520);
}

// Regular courses.

TFrmCadCDPReg::TFrmCadCDPReg(QWidget* parent) : TFrmCadastro(parent)
{
    QWidget* p = areaDados();
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(new QLabel(QString::fromUtf8(kAviso), p));
    auto* campos = new QFormLayout;
    DkcNivel = new QComboBox(p);
    DkcNivel->setObjectName(QStringLiteral("DkcNivel"));
    EdtCodCur = edit("EdtCodCur", p);
    EdtNumNiv = edit("EdtNumNiv", p);
    // The level's key has two parts, course code and level number. They live in these hidden edits
    // so the form can treat them as ordinary key fields, while the user sees only DkcNivel.
    EdtCodCur->hide();
    EdtNumNiv->hide();
    EdtLet = edit("EdtLet", p, true);
    EdtLet->setMaxLength(5);
    EdtFxaIni = edit("EdtFxaIni", p);
    EdtFxaFim = edit("EdtFxaFim", p);
    EdtVlrTotPer = edit("EdtVlrTotPer", p);
    campos->addRow(QStringLiteral("Nível"), DkcNivel);
    campos->addRow(QStringLiteral("Letra"), EdtLet);
    campos->addRow(QStringLiteral("Faixa Inicial"), EdtFxaIni);
    campos->addRow(QStringLiteral("Faixa Final"), EdtFxaFim);
    campos->addRow(QStringLiteral("Total do Período"), EdtVlrTotPer);
    layout->addLayout(campos);
    DbgCDPReg = new QTableView(p);
    DbgCDPReg->setObjectName(QStringLiteral("DbgCDPReg"));
    DbgCDPReg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgCDPReg->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgCDPReg->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgCDPReg->verticalHeader()->hide();
    DbgCDPReg->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { color: blue; }"));
    layout->addWidget(DbgCDPReg, 1);
    layout->addWidget(EdtCodCur);
    layout->addWidget(EdtNumNiv);

    // Cod_Cur and Num_Niv are selected although the grid has no column for them, because
    // DbgCDPRegClick copies them into the hidden key edits.
    QryCDPReg = new db::QueryDataSet(App::instance().DtbRADEZE(),
                                     "SELECT N.Sgl_Niv, D.Let, D.Fxa_Ini, D.Fxa_Fim, D.Vlr_TotPer, D.Cod_Cur, D.Num_Niv "
                                     "FROM TbDespProfCurReg D JOIN TbNiveis N ON N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv "
                                     "ORDER BY N.Ord_Seq, N.Sgl_Niv, D.Let, D.Fxa_Ini",
                                     this);
    // The model works on the same dataset object, so moving the model to a row also positions
    // QryCDPReg, which the click handler then reads.
    modelo_ = new db::DataSetModel(*QryCDPReg,
                                   {{"Sgl_Niv", "Nível"},
                                    {"Let", "Letra"},
                                    {"Fxa_Ini", "Faixa Inicial", Qt::AlignRight | Qt::AlignVCenter},
                                    {"Fxa_Fim", "Faixa Final", Qt::AlignRight | Qt::AlignVCenter},
                                    {"Vlr_TotPer", "Total do Período", Qt::AlignRight | Qt::AlignVCenter, false,
                                     [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }}},
                                   this);
    DbgCDPReg->setModel(modelo_);
    ui::AjustaColunas(*DbgCDPReg);
    connect(DbgCDPReg, &QTableView::clicked, this, [this](const QModelIndex& i) { DbgCDPRegClick(i.row()); });

    Configuracao c;
    c.tabela = QStringLiteral("TbDespProfCurReg");
    c.camposIndice = QStringLiteral("Cod_Cur;Num_Niv;Let;Fxa_Ini;Fxa_Fim");
    c.nomeBinding = QStringLiteral("DbiCDPReg");
    // Five fields make up the key, listed in the same order as in camposIndice. Several bands can
    // therefore exist for one level and letter, as long as their limits differ.
    c.chaves = {"EdtCodCur", "EdtNumNiv", "EdtLet", "EdtFxaIni", "EdtFxaFim"};
    c.janelas = {"EdtCodCur", "EdtNumNiv", "EdtLet", "EdtFxaIni", "EdtFxaFim", "EdtVlrTotPer"};
    // The band limits are not listed here; ValidaCampos checks them as whole numbers.
    c.obrigatorios = {"EdtCodCur:Nível", "EdtLet:Letra", "EdtVlrTotPer:Total do Período"};
    c.busca = Busca::AoSair;
    dicasDespesa(c);
    configura(c);

    zeraVazio(EdtVlrTotPer);
    connect(DkcNivel, &QComboBox::activated, this, [this] { DkcNivelClick(); });
    // Leaving the start of the band only checks the number. The search waits for the end of the
    // band, the letter or a level choice, which call LocalizaFaixa.
    connect(EdtFxaIni, &QLineEdit::editingFinished, this, [this] {
        if (!Navegando && !EdtFxaIni->text().trimmed().isEmpty())
            ValidaInteiro(EdtFxaIni, QStringLiteral("Faixa Inicial inválida !"));
    });
    connect(EdtFxaFim, &QLineEdit::editingFinished, this, [this] { LocalizaFaixa(); });
    connect(EdtLet, &QLineEdit::editingFinished, this, [this] { LocalizaFaixa(); });
}

void TFrmCadCDPReg::FormShow()
{
    // Stays raised while the combo is emptied and filled, so handlers that test it, such as
    // LocalizaFaixa, do nothing in the meantime.
    Navegando = true;
    DkcNivel->clear();
    try {
        // The query gets no parent, so the unique_ptr is its only owner and frees it even when
        // open() throws.
        std::unique_ptr<db::QueryDataSet> niveis(TDmIniPeriodo::QryNiveis2(nullptr));
        niveis->open();
        if (!niveis->isEmpty()) {
            niveis->first();
            do {
                // Each entry carries its key as a list of two integers, for example {12, 3} for
                // course 12 and level 3. FormataExibicao searches for a list of the same shape and
                // types, so both places must change together.
                DkcNivel->addItem(niveis->text(QStringLiteral("SGL_NIV")),
                                  QVariantList{niveis->value(QStringLiteral("COD_CUR")).toInt(),
                                               niveis->value(QStringLiteral("NUM_NIV")).toInt()});
                niveis->next();
            } while (!niveis->eof());
        }
        RecarregaGrade();
    } catch (const db::DbError& e) {
        MostraErro(e);
    }
    // Adding the first item to an empty combo selects it, so the selection is cleared to make the
    // user choose a level. This also runs after a database error.
    DkcNivel->setCurrentIndex(-1);
    Navegando = false;
    TFrmCadastro::FormShow();
    // Comes after the base FormShow so that the level has the last word on the focus.
    DkcNivel->setFocus();
}

void TFrmCadCDPReg::DkcNivelClick()
{
    // An entry without data gives an empty list, value() then yields empty texts, and
    // LocalizaFaixa stops at the missing course code.
    const QVariantList nivel = DkcNivel->currentData().toList();
    Navegando = true;
    EdtCodCur->setText(nivel.value(0).toString());
    EdtNumNiv->setText(nivel.value(1).toString());
    // Must be lowered before the call below, which returns at once while the flag is set.
    Navegando = false;
    LocalizaFaixa();
}

// Once the whole key is typed, the band is looked up.
void TFrmCadCDPReg::LocalizaFaixa()
{
    // A blank end of band means the key is still being typed, so there is neither a search nor a
    // message.
    if (Navegando || EdtFxaFim->text().trimmed().isEmpty())
        return;
    // Checked before the other parts of the key, so a bad end of band is reported even while the
    // letter or the level is missing.
    if (!ValidaInteiro(EdtFxaFim, QStringLiteral("Faixa Final inválida !")))
        return;
    // EdtNumNiv needs no test, since it is filled together with EdtCodCur.
    if (EdtCodCur->text().isEmpty() || EdtLet->text().trimmed().isEmpty() || EdtFxaIni->text().trimmed().isEmpty())
        return;
    if (ValidaInteiro(EdtFxaIni, QStringLiteral("Faixa Inicial inválida !")))
        BuscaChave();
}

void TFrmCadCDPReg::DbgCDPRegClick(int linha)
{
    if (!modelo_->moveTo(linha))
        return;
    // The five parts of the key are set as one block; BuscaChave runs only after the last, so it
    // never sees a mix of the old and the new band.
    Navegando = true;
    EdtCodCur->setText(QryCDPReg->text(QStringLiteral("Cod_Cur")));
    EdtNumNiv->setText(QryCDPReg->text(QStringLiteral("Num_Niv")));
    EdtLet->setText(QryCDPReg->text(QStringLiteral("Let")));
    EdtFxaIni->setText(QryCDPReg->text(QStringLiteral("Fxa_Ini")));
    EdtFxaFim->setText(QryCDPReg->text(QStringLiteral("Fxa_Fim")));
    Navegando = false;
    // Goes straight to the search, as the values come from a stored row and need no number check.
    BuscaChave();
}

bool TFrmCadCDPReg::ValidaCampos()
{
    // Stops at the first bad field, so the user gets one message at a time. The conversions below
    // rely on both limits having passed.
    if (!ValidaInteiro(EdtFxaIni, QStringLiteral("Faixa Inicial inválida !"))
        || !ValidaInteiro(EdtFxaFim, QStringLiteral("Faixa Final inválida !"))
        || !validaValor(EdtVlrTotPer, QStringLiteral("Total do Período inválido !")))
        return false;
    const int inicio = EdtFxaIni->text().trimmed().toInt();
    const int fim = EdtFxaFim->text().trimmed().toInt();
    // Bands of one level and letter never share a value (the server holds the same rule).
    bool invalido = inicio > fim;
    // An inverted band is already refused, and without a level there is no group of bands to
    // compare with, so the query is skipped in both cases.
    if (!invalido && !EdtCodCur->text().isEmpty()) {
        try {
            // Two bands overlap when each starts no later than the other ends. With 1 to 10
            // stored, 10 to 15 is refused because 1 <= 15 and 10 >= 10, while 11 to 15 passes
            // because 10 >= 11 is false. A band with exactly the same limits is left out of the
            // test, since that is the record being saved again.
            db::Query q(App::instance().DtbRADEZE(),
                        "SELECT 1 FROM TbDespProfCurReg WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Let = :Let "
                        "AND Fxa_Ini <= :Fim AND Fxa_Fim >= :Inicio AND NOT (Fxa_Ini = :Inicio AND Fxa_Fim = :Fim)");
            q.bind("Cod_Cur", EdtCodCur->text().toInt())
                .bind("Num_Niv", EdtNumNiv->text().toInt())
                .bind("Let", EdtLet->text().trimmed())
                .bind("Inicio", inicio)
                .bind("Fim", fim)
                .exec();
            // One row is enough to prove an overlap, so the result is not read further.
            invalido = q.first();
        } catch (const db::DbError& e) {
            MostraErro(e);
            // When the check cannot be made, the record counts as not valid.
            return false;
        }
    }
    if (invalido) {
        ui::Prompts::error(QStringLiteral("Intervalo de Faixas inválido !"));
        EdtFxaIni->setFocus();
        return false;
    }
    return true;
}

void TFrmCadCDPReg::FormataExibicao()
{
    formataValor(EdtVlrTotPer);
    // The caller may already have raised the flag, so the old value is put back at the end instead
    // of false.
    const bool navegando = Navegando;
    Navegando = true;
    // findData gives -1 when no entry has this key, which leaves the combo blank. Empty key edits
    // are searched as {0, 0}.
    DkcNivel->setCurrentIndex(DkcNivel->findData(QVariantList{EdtCodCur->text().toInt(), EdtNumNiv->text().toInt()}));
    Navegando = navegando;
}

void TFrmCadCDPReg::RecarregaGrade()
{
    // The dataset is run again first, because the model takes its rows from it.
    QryCDPReg->reopen();
    modelo_->reload();
}

void TFrmCadCDPReg::AposGravar()
{
    // The error is shown here and goes no further, so a failed refresh does not look like a failed
    // save to the caller.
    try {
        RecarregaGrade();
    } catch (const db::DbError& e) {
        MostraErro(e);
    }
}

void TFrmCadCDPReg::AposExcluir(bool excluido)
{
    // Without a deletion the rows are unchanged, so the grid is not queried again.
    if (excluido)
        AposGravar();
}

void TFrmCadCDPReg::AposLimpar()
{
    // The combo is not among the fields given to configura, so it has to be cleared here along
    // with the hidden key it stands for.
    DkcNivel->setCurrentIndex(-1);
    DkcNivel->setFocus();
}

void TFrmCadCDPReg::Imprime() { imprimeDespesas(this); }

// Revision courses and extra activities.

TFrmCadCDPRev::TFrmCadCDPRev(QWidget* parent) : TFrmCadastro(parent)
{
    QWidget* p = areaDados();
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(new QLabel(QString::fromUtf8(kAviso), p));
    auto* campos = new QFormLayout;
    EdtLetRev = edit("EdtLetRev", p, true);
    EdtLetRev->setMaxLength(5);
    EdtVlrHor = edit("EdtVlrHor", p);
    campos->addRow(QStringLiteral("Letra"), EdtLetRev);
    campos->addRow(QStringLiteral("Valor hora (incluindo salário + repouso + anuênio médio)"), EdtVlrHor);
    layout->addLayout(campos);
    // Only created and named here; its columns and content are described further down through
    // c.grade and c.colunas, with no query or click handler of its own as on the other page.
    auto* grade = new QTableView(p);
    grade->setObjectName(QStringLiteral("DbgCDPRev"));
    layout->addWidget(grade, 1);
    zeraVazio(EdtVlrHor);

    Configuracao c;
    c.tabela = QStringLiteral("TbDespProfCurRev");
    c.nomeBinding = QStringLiteral("DbiCDPRev");
    c.chaves = {"EdtLetRev"};
    c.janelas = {"EdtLetRev", "EdtVlrHor"};
    // Only the letter is required. An hour value that is emptied turns into 0, and ValidaCampos
    // refuses one that cannot be read.
    c.obrigatorios = {"EdtLetRev:Letra"};
    c.busca = Busca::AoSair;
    c.grade = QStringLiteral("DbgCDPRev");
    c.colunas = {{"Let", "Letra"},
                 {"Vlr_Hor", "Valor hora", Qt::AlignRight | Qt::AlignVCenter, false,
                  [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }}};
    dicasDespesa(c);
    configura(c);
}

bool TFrmCadCDPRev::ValidaCampos() { return validaValor(EdtVlrHor, QStringLiteral("Valor Hora inválido !")); }

void TFrmCadCDPRev::FormataExibicao() { formataValor(EdtVlrHor); }

void TFrmCadCDPRev::Imprime() { imprimeDespesas(this); }

// Only the window with the tabs is registered; its constructor creates both pages.
REGISTER_SCREEN("MitDespProf", OpenMode::Create, TFrmCadCDP)
