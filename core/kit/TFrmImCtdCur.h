#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// "CONTEÚDO DOS CURSOS": one course-content topic with its text, under the standard register header. Printed by
// the contents register and by the placement's contents viewer.
namespace TFrmImCtdCur {

report::PageModel Gera(int codCtd);
// The printer set-up dialog, then the print; cancelling prints nothing.
void Imprime(QWidget* tela, int codCtd);

}  // namespace TFrmImCtdCur
