#pragma once

#include <QDateTime>
#include <QDialog>

class QLineEdit;
class QPushButton;
class TDkcNiveis;

namespace db {
class QueryDataSet;
}

// "PERÍODO FUTURO": moves one entry of the list of interested people to a later period, at the level chosen
// here; its moment is kept and its preferred class cleared.
class TFrmPerFut : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPerFut(QWidget* parent = nullptr);

    // The entry's level and the target period (shown form), set by the list.
    int CodCurso = 0;
    int NumNivel = 0;
    QString PeriodoFuturo;
    // The entry's key.
    QString NumPer;
    QDateTime Data;

    QLineEdit* EdtInteressado;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnConfirmaClick();

    TDkcNiveis* DkcNiveis;
    QPushButton* BtnConfirma;
    QPushButton* BtnCancelar;
    db::QueryDataSet* QryNiveis10;
};
