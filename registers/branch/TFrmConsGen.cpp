/*
 * Shows the rows of a query supplied by the caller in a modal grid and returns the picked row as
 * texts. Consulta drives the whole course: FormShow opens the query and builds the columns from
 * its fields, the dialog runs, and FormClose copies the current record into reg_ and closes the
 * query. The grid's selection moves the query's record, so the copy needs no row number. query_ is
 * a plain pointer to the caller's object, which must live until Consulta returns.
 */
#include "registers/branch/TFrmConsGen.h"

#include "platform/db/DataSetModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmConsGen::TFrmConsGen(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wwDbgGen = new QTableView(this);
    wwDbgGen->setObjectName("wwDbgGen");
    wwDbgGen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgGen->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgGen->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgGen->verticalHeader()->hide();
    wwDbgGen->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(wwDbgGen, 1);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(3);
    barra->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("BtnOk");
    auto* cancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    cancelar->setObjectName("BtnCancelar");
    barra->addWidget(ok);
    barra->addWidget(cancelar);
    barra->addStretch();
    layout->addLayout(barra);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(wwDbgGen, &QTableView::doubleClicked, this, &TFrmConsGen::wwDbgGenDblClick);
}

TFrmConsGen::~TFrmConsGen() = default;

void TFrmConsGen::Consulta(db::QueryDataSet& query, int codPro, TReg& reg, const QString& titulo)
{
    setWindowTitle(titulo);
    query_ = &query;
    codPro_ = codPro;
    FormShow();
    const int resultado = ui::runModal(*this);
    // Runs after OK and after a cancel alike, because it also closes the query.
    FormClose();
    if (resultado == QDialog::Accepted)
        reg = reg_;
    else
        reg.Nada = 1;
}

void TFrmConsGen::FormShow()
{
    // Code 0 leaves the parameter unbound, so a query without :Cod_Pro can be shown too.
    if (codPro_ != 0)
        query_->bind(QStringLiteral("Cod_Pro"), codPro_);
    // The query is opened first because the columns are taken from its fields.
    query_->reopen();
    QList<db::DataSetModel::Column> colunas;
    for (int i = 0; i < query_->fieldCount(); ++i)
        colunas.append({query_->field(i).name, query_->field(i).name});
    // The window can serve several queries in turn; the model of the previous one goes, and on the
    // first call the pointer is null and delete does nothing.
    delete modelo_;
    modelo_ = new db::DataSetModel(*query_, colunas, this);
    wwDbgGen->setModel(modelo_);
    // The grid's row is the query's current record.
    connect(wwDbgGen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { modelo_->moveTo(atual.row()); });
    if (modelo_->rowCount() > 0)
        wwDbgGen->selectRow(0);
    // FormClose writes by index, so the list needs one slot for each field beforehand.
    reg_.Valores = QVariantList(query_->fieldCount());
    ui::AjustaColunas(*wwDbgGen);
}

void TFrmConsGen::FormClose()
{
    // OK on an empty list therefore still reports that nothing was chosen.
    reg_.Nada = query_->isEmpty() ? 1 : 0;
    for (int i = 0; i < query_->fieldCount(); ++i)
        reg_.Valores[i] = query_->text(i);
    query_->close();
}

// The record is moved before accept, so that FormClose reads the row that was clicked.
void TFrmConsGen::wwDbgGenDblClick(const QModelIndex& index)
{
    if (index.isValid())
        modelo_->moveTo(index.row());
    accept();
}
