#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// "CONVITE PARA REUNIÃO DE PAIS": the parents' meeting letter to one student's responsible party, in the masculine
// (father, or another responsible of sex "M") or the feminine; the new-students letters print it too. No page for a
// student not registered.
class TFrmImCrtE7R {
public:
    static report::PageModel Gera(int codAlu);
    // Printer set-up dialog, then the print.
    static void Imprime(int codAlu, QWidget* pai);
};
