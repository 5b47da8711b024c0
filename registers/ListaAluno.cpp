/*
 * Fills a table view from a query bound to periodo and codAlu, and announces the row the user
 * picks. Reabre() reruns the query when that pair changes, and SincronizaGrade() moves the grid's
 * selection to the model's current row. Both raise sincronizando_ while they work, so that the
 * selection handler ignores the changes they cause.
 */
#include "registers/ListaAluno.h"

#include "core/App.h"
#include "platform/db/DataSet.h"
#include "registers/Erros.h"

#include <QHeaderView>
#include <QTableView>

ListaAluno::ListaAluno(QTableView* grade, const QString& sql, const QList<db::DataSetModel::Column>& colunas,
                       QObject* parent)
    : QObject(parent), grade_(grade)
{
    dados_ = new db::QueryDataSet(App::instance().DtbRADEZE(), sql, this);
    modelo_ = new db::DataSetModel(*dados_, colunas, this);
    grade_->setModel(modelo_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    // Connected after setModel(), which gives the view a new selection model.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (!sincronizando_ && atual.isValid() && modelo_->moveTo(atual.row()))
            emit registroEscolhido();
    });
}

bool ListaAluno::temRegistro() const { return dados_->isOpen() && !dados_->isEmpty(); }

bool ListaAluno::Reabre(const QString& periodo, int codAlu, bool forca)
{
    const QString filtro = periodo + '|' + QString::number(codAlu);
    if (!forca && filtro == filtro_)
        return false;
    // Stored before the query runs, so a pair whose opening failed is not tried again without
    // forca.
    filtro_ = filtro;
    sincronizando_ = true;
    try {
        dados_->close();
        dados_->bind(QStringLiteral("Num_Per"), periodo);
        dados_->bind(QStringLiteral("Cod_Alu"), codAlu);
        dados_->open();
        if (!dados_->isEmpty())
            dados_->first();
    } catch (const std::exception& e) {
        MostraErro(e);
    }
    sincronizando_ = false;
    // True means that a reopening was attempted, even if it failed and the error was shown.
    return true;
}

void ListaAluno::SincronizaGrade()
{
    const int linha = modelo_->currentRow();
    if (linha < 0)
        return;
    sincronizando_ = true;
    grade_->selectionModel()->setCurrentIndex(modelo_->index(linha, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sincronizando_ = false;
}

QVariant ListaAluno::campo(const char* nome) const { return dados_->value(QString::fromLatin1(nome)); }
