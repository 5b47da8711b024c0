/*
 * Lays out the list of states as four titles over four fields and renders it from the rows of
 * TDmIniFilial::QryUF, which also decides their order.
 */
#include "registers/branch/TFrmImpUF.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"
#include "registers/shared/TDmIniFilial.h"

report::PageModel TFrmImpUF::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório das Unidades da Federação");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("UF")}.adiciona(rpt);
    report::Band& titulos = rpt.columnHeader(7);
    titulos.text({0, 1, 20, 5}, QStringLiteral("Código")).bold();
    titulos.text({20, 1, 80, 5}, QStringLiteral("Descrição")).bold();
    titulos.text({100, 1, 45, 5}, QStringLiteral("Aliq. ICMS Contribuinte")).bold().alignRight();
    titulos.text({145, 1, 50, 5}, QStringLiteral("Aliq. ICMS não Contribuinte")).bold().alignRight();
    report::Band& estado = rpt.detail(5);
    // Each field repeats the left edge and width of its title: 0 to 20, 20 to 100, 100 to 145 and
    // 145 to 195. The rates are aligned right like their titles, so moving a column means changing
    // both bands.
    estado.field({0, 0, 20, 5}, QStringLiteral("Cod_UF"));
    estado.field({20, 0, 80, 5}, QStringLiteral("Dsc_UF"));
    estado.field({100, 0, 45, 5}, QStringLiteral("Alq_ICMSCtb"), QStringLiteral("0.00")).alignRight();
    estado.field({145, 0, 50, 5}, QStringLiteral("Alq_ICMSNCtb"), QStringLiteral("0.00")).alignRight();
    const auto estados = TDmIniFilial::QryUF();
    report::QuerySource fonte(*estados);
    return rpt.render(fonte);
}
