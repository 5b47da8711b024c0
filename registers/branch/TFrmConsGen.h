#pragma once

#include <QDialog>
#include <QVariantList>

class QModelIndex;
class QTableView;

namespace db {
class DataSetModel;
class QueryDataSet;
}

// The values a pick list returns: one text per field of the query in field order, and Nada = 1 when nothing
// was chosen (an empty list or a cancelled window).
struct TReg {
    QVariantList Valores;
    quint8 Nada = 1;
};

// A small modal list of any query, from which the user picks a row. The caller owns the query; the window
// only opens and closes it.
class TFrmConsGen : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConsGen(QWidget* parent = nullptr);
    ~TFrmConsGen() override;

    // Shows the query (its parameter :Cod_Pro set to the teacher code when that is not 0) under the title;
    // after OK the caller's record holds the chosen row, otherwise only its Nada is set to 1.
    void Consulta(db::QueryDataSet& query, int codPro, TReg& reg, const QString& titulo);

private:
    void FormShow();
    void FormClose();
    void wwDbgGenDblClick(const QModelIndex& index);

    QTableView* wwDbgGen;
    db::DataSetModel* modelo_ = nullptr;
    db::QueryDataSet* query_ = nullptr;
    int codPro_ = 0;
    TReg reg_;
};
