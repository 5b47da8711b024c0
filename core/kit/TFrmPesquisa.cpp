/*
 * Provides the common frame of the search dialogs: a criteria group, a result grid, and buttons to
 * search, select and cancel. A subclass adds its criteria to GbxFiltro, calls defineGrade and
 * supplies MontaConsulta and CopiaLinha. Showing calls Mostra, Procura runs the query that
 * MontaConsulta builds, Seleciona copies the row and accepts, and done closes the query and calls
 * Fecha. All of them share the one query object, consulta, which also feeds the grid's model.
 */
#include "core/kit/TFrmPesquisa.h"

#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Like.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A bottom-bar button inside its raised panel.
QPushButton* botaoEmPainel(QHBoxLayout* barra, const QString& nome, const QString& texto, const QString& dica)
{
    auto* painel = new QFrame;
    // The panel's name swaps the three-letter prefix, so "BtnOK" gives "PanOK".
    painel->setObjectName(QStringLiteral("Pan") + nome.mid(3));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* botao = Botao(painel, nome, texto, dica);
    layout->addWidget(botao);
    barra->addWidget(painel);
    return botao;
}

}  // namespace

TDkcNiveis::TDkcNiveis(QWidget* parent) : QComboBox(parent) { setObjectName(QStringLiteral("DkcNiveis")); }

// Each item shows the level's abbreviation and carries the pair course and level number, in the
// order codCur and numNiv read it.
void TDkcNiveis::carrega(db::QueryDataSet& niveis)
{
    clear();
    if (!niveis.isEmpty()) {
        for (niveis.first(); !niveis.eof(); niveis.next())
            addItem(niveis.text(QStringLiteral("SGL_NIV")),
                    QVariantList{niveis.value(QStringLiteral("COD_CUR")), niveis.value(QStringLiteral("NUM_NIV"))});
    }
    // A combo selects its first item by itself when filled, which would silently filter by that
    // level.
    setCurrentIndex(-1);
}

// With no level selected the data is an empty list, so this and numNiv return 0.
int TDkcNiveis::codCur() const { return currentData().toList().value(0).toInt(); }

int TDkcNiveis::numNiv() const { return currentData().toList().value(1).toInt(); }

void TDkcNiveis::keyPressEvent(QKeyEvent* event)
{
    // The list has no blank entry; the Delete key is how the user removes the level filter.
    if (event->key() == Qt::Key_Delete) {
        setCurrentIndex(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}

TFrmPesquisa::TFrmPesquisa(const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    GbxFiltro = new QGroupBox(QStringLiteral("Filtro"), this);
    GbxFiltro->setObjectName(QStringLiteral("GbxFiltro"));
    layout->addWidget(GbxFiltro);
    grade = new QTableView(this);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: blue; }"));
    layout->addWidget(grade, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    BtnExeQry = botaoEmPainel(barra, QStringLiteral("BtnExeQry"), QStringLiteral("&PROCURAR"), QStringLiteral("Executa Pesquisa"));
    BtnOK = botaoEmPainel(barra, QStringLiteral("BtnOK"), QStringLiteral("&SELECIONAR"), QString());
    BtnCancelar = botaoEmPainel(barra, QStringLiteral("BtnCancelar"), QStringLiteral("&CANCELAR"), QStringLiteral("Cancela Pesquisa"));
    // Enter in the criteria searches.
    BtnExeQry->setDefault(true);
    barra->addStretch();
    layout->addLayout(barra);
    BtnOK->setEnabled(false);
    consulta = new db::QueryDataSet(App::instance().DtbRADEZE(), QString(), this);

    connect(BtnExeQry, &QPushButton::clicked, this, &TFrmPesquisa::Procura);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmPesquisa::Seleciona);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnOK->isEnabled())
            Seleciona();
    });
}

TFrmPesquisa::~TFrmPesquisa() = default;

void TFrmPesquisa::defineGrade(const QString& nomeGrade, QList<db::DataSetModel::Column> colunas)
{
    grade->setObjectName(nomeGrade);
    // The old model is deleted only after the grid has switched to the new one.
    auto* anterior = modelo;
    modelo = new db::DataSetModel(*consulta, std::move(colunas), this);
    grade->setModel(modelo);
    ui::AjustaColunas(*grade);
    delete anterior;
}

QString TFrmPesquisa::padraoPrefixo(const QString& texto) { return db::semCuringas(texto) + '%'; }

// The parameter name is given without its colon: "P.Dsc_NF" and "Dsc_NF" give "upper(P.Dsc_NF)
// LIKE upper(:Dsc_NF)". The value to bind comes from padraoPrefixo.
QString TFrmPesquisa::comecaCom(const QString& coluna, const QString& parametro)
{
    return QStringLiteral("upper(%1) LIKE upper(:%2)").arg(coluna, parametro);
}

void TFrmPesquisa::Procura()
{
    const std::optional<Consulta> c = MontaConsulta();
    if (!c)
        return;
    ui::WaitCursor espera;
    try {
        consulta->close();
        consulta->setSql(c->sql);
        for (const auto& v : c->valores)
            consulta->bind(v.first, v.second);
        consulta->open();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // After a failed query this is false, so selecting is disabled just as for an empty result.
    const bool temLinhas = consulta->isOpen() && !consulta->isEmpty();
    BtnOK->setEnabled(temLinhas);
    if (temLinhas)
        grade->selectRow(0);
}

void TFrmPesquisa::Seleciona()
{
    // The grid's current row and the query's position are separate, so the query is moved to that
    // row before CopiaLinha reads it.
    const QModelIndex atual = grade->currentIndex();
    if (atual.isValid() && !modelo->moveTo(atual.row()))
        return;
    if (!consulta->isOpen() || consulta->isEmpty())
        return;
    // The copy must precede accept, which goes through done and closes the query.
    CopiaLinha();
    Selecionou = true;
    accept();
}

void TFrmPesquisa::showEvent(QShowEvent* event)
{
    Selecionou = false;
    // Disabled before Mostra and not after, because a subclass may search there and enable the
    // button again.
    BtnOK->setEnabled(false);
    Mostra();
    QDialog::showEvent(event);
}

// accept and reject both end here, so the query is closed and Fecha runs whichever way the dialog
// finishes.
void TFrmPesquisa::done(int resultado)
{
    consulta->close();
    Fecha();
    QDialog::done(resultado);
}
