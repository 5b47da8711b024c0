#include "registers/money/TFrmImCadCFO.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"

report::PageModel TFrmImCadCFO::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Códigos Fiscais de Operação");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("CÓDIGOS FISCAIS DE OPERAÇÃO")}.adiciona(rpt);
    report::Band& titulos = rpt.columnHeader(7);
    titulos.text({0, 1, 25, 5}, QStringLiteral("CFOP")).bold();
    titulos.text({25, 1, 85, 5}, QStringLiteral("Natureza da Operação")).bold();
    titulos.text({110, 1, 20, 5}, QStringLiteral("Tipo")).bold();
    titulos.text({130, 1, 22, 5}, QStringLiteral("ICMS")).bold();
    titulos.text({152, 1, 22, 5}, QStringLiteral("IPI")).bold();
    titulos.text({174, 1, 22, 5}, QStringLiteral("ISS")).bold();
    report::Band& cfo = rpt.detail(5);
    cfo.field({0, 0, 25, 5}, QStringLiteral("Cod_CFO"));
    cfo.field({25, 0, 85, 5}, QStringLiteral("Dsc_CFO"));
    cfo.field({110, 0, 20, 5}, QStringLiteral("Tipo"));
    cfo.field({130, 0, 22, 5}, QStringLiteral("ICMS"));
    cfo.field({152, 0, 22, 5}, QStringLiteral("IPI"));
    cfo.field({174, 0, 22, 5}, QStringLiteral("ISS"));
    const auto codigos = TDmRelCadastros::QryCFO();
    report::QuerySource fonte(*codigos);
    return rpt.render(fonte);
}
