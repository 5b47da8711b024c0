#pragma once

#include "platform/report/PageModel.h"

class QWidget;

// Sirnel's prints go straight to the printer chosen in the set-up dialog, without a preview: its cancel prints
// nothing and its file output writes the PDF. A model without pages shows and prints nothing.
void Imprime(const report::PageModel& paginas, QWidget* pai);
