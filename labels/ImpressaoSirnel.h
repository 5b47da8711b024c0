#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// Sirnel's prints: the preview first, then the printer set-up dialog, whose cancel prints nothing and whose
// file output writes the PDF. A model without pages shows and prints nothing.
void Imprime(const report::PageModel& paginas, QWidget* pai);
