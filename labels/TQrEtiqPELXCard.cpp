/*
 * Describes one label as a detail band and renders it over the student rows, mixing fixed texts
 * from the heading with fields of the row.
 */
#include "labels/TQrEtiqPELXCard.h"

#include "platform/report/Report.h"

namespace TQrEtiqPELXCard {

report::PageModel Gera(report::DataSource& alunos, const Cabecalho& cabecalho)
{
    report::Report rpt;
    rpt.documentName = "Sirnel - Etiquetas do PELX Card";
    rpt.skipWhenEmpty = true;
    rpt.page.paper = QPageSize::Letter;
    // Ten rows fit: 12.7 + 10 x 25.4 + 1.0 = 267.7 mm of Letter's 279.4. Each column gets (215.9 -
    // 9.6 - 6.2) / 3 = 66.7 mm, and the boxes below must end within it.
    rpt.page.margins = {4.8, 12.7, 4.8, 1.0};
    rpt.page.columns = 3;
    rpt.page.columnSpacing = 3.1;
    rpt.font.setPointSize(7);

    report::Band& etiqueta = rpt.detail(25.4);
    etiqueta.text({1.59, 1.06, 63, 4}, cabecalho.Nom_Ope).bold();
    etiqueta.text({1.59, 5.03, 7.5, 4}, "Tel.:");
    etiqueta.text({9.26, 5.03, 55, 4}, cabecalho.telefone);
    etiqueta.field({1.59, 10.32, 63, 4}, "Nom_Alu").bold();
    etiqueta.text({1.59, 14.55, 12.4, 4}, "Código:");
    etiqueta.field({14.02, 14.55, 21, 4}, "Cod_Alu");
    etiqueta.text({35.45, 14.55, 11.5, 4}, "Turma:");
    etiqueta.field({47.10, 14.55, 18, 4}, "Turma");
    etiqueta.text({1.59, 20.37, 15, 4}, "Validade:");
    etiqueta.text({16.93, 20.37, 48, 4}, cabecalho.validade);
    return rpt.render(alunos);
}

}  // namespace TQrEtiqPELXCard
