#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/DevedoresCAD.h"

// What the debtor report's header shows of the screen: the mode (0 by class, 1 by student, 2 general), the
// period as the combo shows it (not for the course line), the limit date as typed and the number of debtors
// listed.
struct CabecalhoCAD {
    int modo = 2;
    QString periodo;
    bool lirvane = false;
    QString data;
    int devedores = 0;
};

// "CAD - CONTROLE DE ALUNOS DEVEDORES": one line per overdue instalment; the student's code, name, class and
// contact result only on the first line of each student and class. Reads the server's clock (throws
// db::DbError when it cannot).
report::PageModel TQrImpCAD(const QList<controles::LinhaImpCAD>& linhas, const CabecalhoCAD& cabecalho);
