#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// "CARTA ESTÍMULO A REMATRÍCULA": the letter that invites a student of the re-enrolment campaign back, in the
// words of his or her sex, addressed for a window envelope.
namespace TFrmImEstRem {

// The letter of the student; reads the student's data and the branch's telephones (throws db::DbError).
report::PageModel Gera(int codAlu);
// The printer set-up, then the letter.
void Imprime(int codAlu, QWidget* pai);

}  // namespace TFrmImEstRem
