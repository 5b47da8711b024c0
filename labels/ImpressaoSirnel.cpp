/*
 * Hands the pages to the shared print dialog, keeping no state.
 */
#include "labels/ImpressaoSirnel.h"

#include "platform/report/Output.h"

void Imprime(const report::PageModel& paginas, QWidget* pai)
{
    report::printWithDialog(paginas, pai);
}
