#pragma once

#include <QDialog>

class QGroupBox;

// "OPERAR IFOP": the payroll hub. Its two frames follow the rights of their names: BvlIFOPOper (AFA, AFP, EMITIR
// IFOP) and BvlIFOPImpPnt (the blank time sheets).
class TFrmIFOP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmIFOP(QWidget* parent = nullptr);

private:
    QGroupBox* BvlIFOPOper;
    QGroupBox* BvlIFOPImpPnt;
};
