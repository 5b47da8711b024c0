#pragma once

#include <QDialog>

// "CDP - CONT. DE DESPESA DE PROFESSORES": opens the control of the regular courses or the one of the revision
// courses and extra activities.
class TFrmCDP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCDP(QWidget* parent = nullptr);
};
