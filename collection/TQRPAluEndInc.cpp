/*
 * Builds the report of students with an incorrect address for a date interval. A database function
 * picks the rows, and the code here only lays them out in six columns with a page heading and a
 * closing note.
 */
#include "collection/TQRPAluEndInc.h"

#include "collection/TDMTolbrin.h"
#include "collection/Tolbrin.h"
#include "core/session/App.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace tolbrin {

report::PageModel TQRPAluEndInc::Relatorio(QDate inicio, QDate fim)
{
    // Hoje repeats the database server's date on every row so that the page heading can print it
    // as an ordinary field, independent of the workstation's clock.
    db::Query q = ExecutaSQL(App::instance().DtbRADEZE(),
                             "SELECT Cod_Alu, Nom_Alu, End_Res, Bai_Res, Cid_Res, CEP_Res, to_char(current_date, 'DD/MM/YYYY') AS Hoje\n"
                             "FROM   FnAlunosEnderecoIncorreto(:Inicio, :Fim)",
                             {{"Inicio", inicio}, {"Fim", fim}});
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    report::Report rpt;
    rpt.documentName = "Alunos com endereço incorreto";
    rpt.skipWhenEmpty = true;
    rpt.page.orientation = QPageLayout::Landscape;
    rpt.font.setPointSize(8);
    report::Band& cab = rpt.pageHeader(26);
    cab.text({0, 0, 25, 6}, " PELX ").bold();
    cab.text({25, 0, 30, 6}, " Tolbrin");
    cab.text({0, 7, 260, 6}, "GERAR REMESSA DE COBRANÇA - RELATÓRIO DE ALUNOS COM ENDEREÇO INCORRETO").bold();
    cab.text({0, 14, 15, 5}, login ? login->Sgl_Uni : QString());
    cab.text({15, 14, 120, 5}, login ? login->Nom_Ope : QString());
    cab.field({180, 14, 30, 5}, "Hoje");
    cab.expr({215, 14, 40, 5}, [](const report::Context& c) { return "Página : " + QString::number(c.pageNumber()); });
    const double y = 20;
    // Widths for the longest texts the columns hold: a 50-character address, 20-character district and city.
    const double x[] = {0, 15, 75, 170, 205, 240, 259};
    // These names, the field names below and the edges in x are parallel: column i runs from x[i]
    // to x[i + 1]. Another column needs an entry in all three and a higher loop bound.
    const char* titulos[] = {"Código", "Nome", "Endereço", "Bairro", "Cidade", "CEP"};
    const char* campos[] = {"Cod_Alu", "Nom_Alu", "End_Res", "Bai_Res", "Cid_Res", "CEP_Res"};
    report::Band& d = rpt.detail(5);
    // For i = 2 the heading starts at 75 and is 170 - 75 = 95 wide, while the field is 94 wide;
    // that one unit keeps a full text from touching the next column.
    for (int i = 0; i < 6; ++i) {
        cab.text({x[i], y, x[i + 1] - x[i], 5}, QString::fromUtf8(titulos[i])).bold();
        d.field({x[i], 0, x[i + 1] - x[i] - 1, 5}, campos[i]);
    }
    rpt.summary(8).text({0, 2, 260, 5}, "A quantidade de caractéres do endereço não pode exceder a 40,  incluindo os "
                                        "espaços em branco que há entre um nome e outro");
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

}  // namespace tolbrin
