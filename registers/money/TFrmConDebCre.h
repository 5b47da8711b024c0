#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;

namespace db {
class QueryDataSet;
}

// "DÉBITO / CRÉDITO ACUMULADO POR PERÍODO": a student's balances, each in reais at today's prices.
class TFrmConDebCre : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConDebCre(QWidget* parent = nullptr);
    ~TFrmConDebCre() override;

    // Set by the opener before showing: the student's code and name.
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;

    // The balance as the viewer shows it: the absolute value with two decimals and " DB" for a debit
    // (negative), " CR" otherwise.
    static QString ValorAcu(const QVariant& valor);

    // Reads the balances of the student in EdtCodAlu; the opener calls it before showing the dialog.
    void FormShow();

protected:
    void done(int resultado) override;

private:
    QTableView* DbgSaldos;
    // QryConDebCre of the student records: the balances of :Cod_Alu with ValorAcu signed by direction.
    db::QueryDataSet* QryConDebCre;
};
