#pragma once

#include "enrolment/records/TFrmImDecMld.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataSetModel;
class QueryDataSet;
}  // namespace db

// "VALOR ACUMULADO PAGO POR ANO": what a student paid per calendar year, and the declaration of the chosen
// year's paid fees. Opened by the individual record, which sets the dynamic properties CodAluno, NomAluno,
// Sexo and SglUni (the branch of the record) that the declaration prints.
class TFrmConVlrPag : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConVlrPag(QWidget* parent = nullptr);

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QTableView* DbgVlrAcu;
    QPushButton* BtnDeclaracao;
    QPushButton* BtnOK;

    // What the declaration prints: the student as the individual record gave him and the grid's current year.
    TFrmImDecMld::Dados DadosDeclaracao();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void ImprimeDeclaracao();

    db::QueryDataSet* QryConVlrAcu;
    db::DataSetModel* modelo_;
};
