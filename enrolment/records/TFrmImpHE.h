#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// "HISTÓRICO ESCOLAR": a student's whole history (TDmRelCadastros::QryHE), one group per period, newest first;
// the course line's rows show the level ("Nível :") without period line, marks or status. Printed by the school
// history and by the transfer guide.
class TFrmImpHE {
public:
    static report::PageModel Gera(int codAlu);
    // Printer set-up dialog, then the print.
    static void Imprime(int codAlu, QWidget* pai);
    // The status text of a row: "MT" (Flg_Mat "MT"), then "CR" (Flg_Fec "CR") or "MT" (Flg_Fec "MT" when the
    // first is not "MT"), " / " between the two.
    static QString Situacao(const QString& flgMat, const QString& flgFec);
};
