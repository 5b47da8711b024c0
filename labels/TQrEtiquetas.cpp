/*
 * Describes one address label as a detail band and renders it over the student rows, working out
 * the addressee per row.
 */
#include "labels/TQrEtiquetas.h"

#include "platform/report/Report.h"

namespace TQrEtiquetas {

report::PageModel Gera(report::DataSource& alunos)
{
    report::Report rpt;
    rpt.documentName = "Sirnel - Etiquetas de endereçamento";
    rpt.skipWhenEmpty = true;
    rpt.page.paper = QPageSize::A4;
    // Seven rows fit: (297 - 22 - 16) / 34.13 = 7.6. Each column gets (210 - 8 - 5) / 2 = 98.5 mm.
    rpt.page.margins = {4.0, 22.0, 4.0, 16.0};
    rpt.page.columns = 2;
    rpt.page.columnSpacing = 5.0;

    report::Band& etiqueta = rpt.detail(34.13);
    etiqueta.expr({3.18, 2.38, 92, 5}, [](const report::Context& c) {
        // Trimmed first, so a name of blanks only also falls back to the student's.
        const QString responsavel = c.text("Responsavel").trimmed();
        return responsavel.isEmpty() ? c.text("Nom_Alu") : responsavel;
    });
    etiqueta.field({3.18, 8.47, 92, 5}, "End_Res");
    etiqueta.field({3.18, 14.82, 92, 5}, "Bai_Res");
    etiqueta.field({3.18, 21.17, 60, 5}, "Cid_Res");
    etiqueta.field({64.82, 21.17, 10, 5}, "UF_Res");
    etiqueta.field({3.44, 27.52, 40, 5}, "CEP_Res");
    etiqueta.text({44.71, 27.52, 20, 5}, "Cód. aluno:");
    etiqueta.field({64.82, 27.52, 25, 5}, "Cod_Alu");
    return rpt.render(alunos);
}

}  // namespace TQrEtiquetas
