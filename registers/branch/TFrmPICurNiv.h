#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

// The selection of the courses-and-levels report: this branch's levels or all, and which situations.
class TFrmPICurNiv : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPICurNiv(QWidget* parent = nullptr);

    bool Todos() const;
    bool Ativos() const;
    bool Inativos() const;

private:
    QRadioButton* RbtFilial;
    QRadioButton* RbtTodos;
    QCheckBox* ChbAtivos;
    QCheckBox* ChbInativos;
};
