#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>

class QRadioButton;

// The selection of the teacher record report: the teacher on the screen or every teacher.
class TFrmPICadPro : public QDialog {
    Q_OBJECT

public:
    // The timetable name of the teacher on the screen, shown in the dialog.
    TFrmPICadPro(const QString& nomHor, QWidget* parent = nullptr);
    bool Todos() const;

private:
    QRadioButton* RbtAluno;
    QRadioButton* RbtTodos;
};

// The teacher record: one page per teacher in timetable-name order with his main data, address and
// teaching data, then each of his lists under its title, printed once; the availability of the period given
// (stored form) and his classes in it.
class TFrmImCadPro {
public:
    static report::PageModel Gera(int codPro, const QString& numPer);
};
