/*
 * Prints the fee list by binding two columns of one query to a detail band, so a row becomes one
 * line with its value right-aligned under its heading.
 */
#include "registers/money/TFrmImCadTax.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"

report::PageModel TFrmImCadTax::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Valores de Taxas");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("VALORES DE TAXAS")}.adiciona(rpt);
    report::Band& titulos = rpt.columnHeader(7);
    titulos.text({0, 1, 100, 5}, QStringLiteral("Descrição")).bold();
    titulos.text({100, 1, 35, 5}, QStringLiteral("Valor")).bold().alignRight();
    report::Band& taxa = rpt.detail(5);
    taxa.field({0, 0, 100, 5}, QStringLiteral("Dsc_Tax"));
    taxa.field({100, 0, 35, 5}, QStringLiteral("Vlr_Tax"), QStringLiteral("#,##0.00")).alignRight();
    // The local holds the query until render returns, because the source reading the rows is built
    // from it.
    const auto taxas = TDmRelCadastros::QryTaxas();
    report::QuerySource fonte(*taxas);
    return rpt.render(fonte);
}
