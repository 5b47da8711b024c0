#pragma once

#include <QDialog>
#include <QString>

class QTableView;
namespace db {
class DataSetModel;
}

// The student's locked ("MATRÍCULAS TRANCADAS") or transferred ("MATRÍCULAS TRANSFERIDAS") enrolments of a
// period, read-only, with an OK button.
class TFrmListaMatriculas : public QDialog {
    Q_OBJECT

public:
    enum class Tipo { Trancadas, Transferidas };
    TFrmListaMatriculas(QWidget* pai, Tipo tipo, const QString& numPer, int codAlu);
    ~TFrmListaMatriculas() override;

    QTableView* DbgMatriculas;
};
