#pragma once

#include "platform/db/DataSetModel.h"

#include <QObject>
#include <QString>
#include <functional>

class QTableView;

namespace db {
class QueryDataSet;
}

// The list of an entry screen of a student's period (debits/credits, exemptions): a query with the
// parameters :Num_Per and :Cod_Alu (0 for every student) shown in a read-only grid. A row the user picks in
// the grid becomes the current one and is announced.
class ListaAluno : public QObject {
    Q_OBJECT

public:
    ListaAluno(QTableView* grade, const QString& sql, const QList<db::DataSetModel::Column>& colunas, QObject* parent);

    db::QueryDataSet& dados() const { return *dados_; }
    bool temRegistro() const;
    // Reopens the list for the period and student unless that filter is already applied (or forca); false
    // when nothing was reopened. A failure is shown and leaves the list closed.
    bool Reabre(const QString& periodo, int codAlu, bool forca);
    // Selects the grid row of the current record.
    void SincronizaGrade();
    // A field of the current record.
    QVariant campo(const char* nome) const;

    // A read-only grid of whole rows over the model; a row the user picks moves the model's data set there and
    // runs escolhido, unless *quieto is set (the screen moving the grid itself).
    static void ConfiguraGrade(QTableView* grade, db::DataSetModel* modelo, QObject* contexto,
                               std::function<void()> escolhido, const bool* quieto);

signals:
    void registroEscolhido();

private:
    QTableView* grade_;
    db::QueryDataSet* dados_;
    db::DataSetModel* modelo_;
    QString filtro_;
    bool sincronizando_ = false;
};
