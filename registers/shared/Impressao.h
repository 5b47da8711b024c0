#pragma once

#include "platform/report/PageModel.h"

#include <QString>

class QWidget;

// Prints a register's report after the printer set-up dialog; a report without pages shows the screen's
// "nothing to print" message instead.
void ImprimeOuAvisa(const report::PageModel& paginas, const QString& semDados, QWidget* pai);
