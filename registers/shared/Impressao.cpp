/*
 * Tests for pages first, so the printer dialog does not open for an empty report.
 */
#include "registers/shared/Impressao.h"

#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

void ImprimeOuAvisa(const report::PageModel& paginas, const QString& semDados, QWidget* pai)
{
    if (paginas.isEmpty()) {
        ui::Prompts::error(semDados);
        return;
    }
    report::printWithDialog(paginas, pai);
}
