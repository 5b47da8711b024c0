/*
 * Builds the list of scholarship and agreement types of one period as a page model: fixed titles,
 * then one detail line per row of QryTipBolsa.
 */
#include "registers/money/TFrmImTipBol.h"

#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Report.h"

report::PageModel TFrmImTipBol::Gera(const QString& periodo)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Tipos de Bolsa/Convênio");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("TIPOS DE BOLSA / CONVÊNIO")}.adiciona(rpt);
    // This compares stored forms, so periodo has to arrive unconverted; ConvertePeriodo is applied
    // just for the printed title.
    const bool lirvane = periodo == App::instance().session().sNumPerLV;
    report::Band& titulos = rpt.columnHeader(13);
    titulos.text({0, 0, 100, 5}, lirvane ? QStringLiteral("Curso Lirvane")
                                          : QStringLiteral("Período : ") + ConvertePeriodo(periodo, 1)).bold();
    titulos.text({0, 7, 20, 5}, QStringLiteral("Código")).bold();
    titulos.text({20, 7, 100, 5}, QStringLiteral("Nome da Campanha")).bold();
    titulos.text({120, 7, 60, 5}, QStringLiteral("Nome do Órgão")).bold();
    // The fields repeat the left edges and widths of the titles (0/20, 20/100, 120/60); change
    // both together or the columns no longer line up.
    report::Band& tipo = rpt.detail(5);
    tipo.field({0, 0, 20, 5}, QStringLiteral("Cod_TipBol"));
    tipo.field({20, 0, 100, 5}, QStringLiteral("Nom_Cam"));
    tipo.field({120, 0, 60, 5}, QStringLiteral("Nom_Org"));
    const auto tipos = TDmRelCadastros::QryTipBolsa(periodo);
    report::QuerySource fonte(*tipos);
    return rpt.render(fonte);
}
