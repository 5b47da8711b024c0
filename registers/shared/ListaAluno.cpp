/*
 * Keeps a query, its table model and a grid in step for one period and student. The constructor
 * wires the grid once, and Reabre then rebinds and reopens the same data set. A row the user
 * selects moves the data set before registroEscolhido is emitted, so campo already reads the new
 * record.
 */
#include "registers/shared/ListaAluno.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/ui/AjustesTela.h"

#include <QHeaderView>
#include <QTableView>

ListaAluno::ListaAluno(QTableView* grade, const QString& sql, const QList<db::DataSetModel::Column>& colunas,
                       QObject* parent)
    : QObject(parent), grade_(grade)
{
    dados_ = new db::QueryDataSet(App::instance().DtbRADEZE(), sql, this);
    modelo_ = new db::DataSetModel(*dados_, colunas, this);
    ConfiguraGrade(grade_, modelo_, this, [this] { emit registroEscolhido(); }, &sincronizando_);
}

void ListaAluno::ConfiguraGrade(QTableView* grade, db::DataSetModel* modelo, QObject* contexto,
                                std::function<void()> escolhido, const bool* quieto)
{
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->setWordWrap(false);
    ui::AjustaColunas(*grade);
    // setModel gives the grid a new selection model, so the connection has to come after it. The
    // handler reads quieto at each change, so the flag must live as long as the connection.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, contexto,
                     [modelo, escolhido, quieto](const QModelIndex& atual) {
                         if (!*quieto && atual.isValid() && modelo->moveTo(atual.row()))
                             escolhido();
                     });
}

bool ListaAluno::temRegistro() const { return dados_->isOpen() && !dados_->isEmpty(); }

bool ListaAluno::Reabre(const QString& periodo, int codAlu, bool forca)
{
    const QString filtro = periodo + '|' + QString::number(codAlu);
    if (!forca && filtro == filtro_)
        return false;
    // Remembered before the query opens, so after a failure the same period and student are tried
    // again only with forca.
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
        erros::Mostra(e);
    }
    // Reached after a failure too, since the catch does not rethrow; a flag left set would keep
    // the grid mute.
    sincronizando_ = false;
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
