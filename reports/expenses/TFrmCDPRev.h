#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "CDP(2)": the teacher hours of the paying classes of revision courses and extra activities of a period against
// a budget typed as a percentage of the regular courses' virtual revenue stored by CDP(1).
class TFrmCDPRev : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCDPRev(QWidget* parent = nullptr);
    void MostraDespesa();

private:
    QComboBox* CbxNumPer;
    QLineEdit* EdtSglUni;
    QLineEdit* EdtPerVerba;
    QPushButton* BtnConfirma;
    QTableWidget* wwDbgMatCPV;
};
