#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "EXCLUSÃO DE CHEQUES": the cheques still to be deposited of one bulletin, each of which may be deleted.
class TFrmDelCheques : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDelCheques(QWidget* parent = nullptr);
    ~TFrmDelCheques() override;

    // The bulletin whose cheques are listed; set before the dialog shows.
    int NumBcx = -1;

    QTableView* DbgCheques;
    QPushButton* BtnExcCheque;

    void Lista();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void Exclui();

    db::QueryDataSet* QryCheques;
    db::DataSetModel* modelo_;
};
