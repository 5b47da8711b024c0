/*
 * Prints the room numbers in a single column, taking the rows from TDmRelCadastros and rendering
 * them in the order they arrive, since nothing here sorts or filters them.
 */
#include "registers/branch/TFrmImpSalas.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"

report::PageModel TFrmImpSalas::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório das Salas de Aula - FrmImpSalas");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("SALAS DE AULA")}.adiciona(rpt);
    rpt.columnHeader(7).text({0, 1, 30, 5}, QStringLiteral("Salas")).bold();
    rpt.detail(5).field({0, 0, 30, 5}, QStringLiteral("Num_Sal"));
    const auto salas = TDmRelCadastros::TbSalas();
    report::QuerySource fonte(*salas);
    return rpt.render(fonte);
}
