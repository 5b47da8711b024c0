/*
 * Names a control's report and adds its page header, with one extra line for the period and the
 * kind of course.
 */
#include "reports/controls/RelatorioControle.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"

namespace controles {

void CabecalhoControle(report::Report& rpt, const QString& titulo, const QString& periodo, bool lirvane)
{
    rpt.documentName = titulo;
    report::Band& cabecalho = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    // The texts below start at 25 and are 5 high, so they end at 30, within this height.
    cabecalho.height(31);
    if (!lirvane)
        cabecalho.text({0, 25, 100, 5}, QStringLiteral("Período : ") + periodo).bold();
    cabecalho.text({110, 25, 80, 5}, lirvane ? QStringLiteral("CURSO LIRVANE") : QStringLiteral("CURSOS REGULARES"))
        .bold();
}

}  // namespace controles
