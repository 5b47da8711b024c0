#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// "FrmImCrtE8A - CARTA DE SOLICITAÇÃO DE PAGAMENTO": the debtor's payment-request letter, to the student when he
// answers for himself (Flg_Res "A"), else to his responsible person. `turma` is the class text of the debtor
// list; the course line's (lirvane) reads "do nível". No page for a student not registered.
class TFrmImCrtE8A {
public:
    static report::PageModel Gera(int codAlu, const QString& turma, bool lirvane);
    // Printer set-up dialog, then the print.
    static void Imprime(int codAlu, const QString& turma, bool lirvane, QWidget* pai);
};
