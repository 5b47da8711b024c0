#pragma once

#include <QDialog>

class QRadioButton;

// "INFORME O Nº DE AULAS": how many lessons the day being entered has.
class TFrmDigAulas : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDigAulas(QWidget* parent = nullptr);
    // 1, 2 or 3; 0 when cancelled.
    int Resultado() const;

    QRadioButton* rbAula1;
    QRadioButton* rbAula2;
    QRadioButton* rbAula3;
};
