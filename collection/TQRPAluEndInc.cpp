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
    db::Query q = ExecutaSQL(App::instance().DtbRADEZE(),
                             "SELECT Cod_Alu, Nom_Alu, End_Res, Bai_Res, Cid_Res, CEP_Res, to_char(current_date, 'DD/MM/YYYY') AS Hoje\n"
                             "FROM   FnAlunosEnderecoIncorreto(:Inicio, :Fim)",
                             {{"Inicio", inicio}, {"Fim", fim}});
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    report::Report rpt;
    rpt.documentName = "Alunos com endereço incorreto";
    rpt.skipWhenEmpty = true;
    rpt.page.orientation = QPageLayout::Landscape;
    report::Band& cab = rpt.pageHeader(26);
    cab.text({0, 0, 25, 6}, " PELX ").bold();
    cab.text({25, 0, 30, 6}, " Tolbrin");
    cab.text({0, 7, 260, 6}, "GERAR REMESSA DE COBRANÇA - RELATÓRIO DE ALUNOS COM ENDEREÇO INCORRETO").bold();
    cab.text({0, 14, 15, 5}, login ? login->Sgl_Uni : QString());
    cab.text({15, 14, 120, 5}, login ? login->Nom_Ope : QString());
    cab.field({180, 14, 30, 5}, "Hoje");
    cab.expr({215, 14, 40, 5}, [](const report::Context& c) { return "Página : " + QString::number(c.pageNumber()); });
    const double y = 20;
    cab.text({0, y, 20, 5}, "Código").bold();
    cab.text({20, y, 70, 5}, "Nome").bold();
    cab.text({90, y, 75, 5}, "Endereço").bold();
    cab.text({165, y, 35, 5}, "Bairro").bold();
    cab.text({200, y, 35, 5}, "Cidade").bold();
    cab.text({235, y, 25, 5}, "CEP").bold();
    report::Band& d = rpt.detail(5);
    d.field({0, 0, 20, 5}, "Cod_Alu");
    d.field({20, 0, 70, 5}, "Nom_Alu");
    d.field({90, 0, 75, 5}, "End_Res");
    d.field({165, 0, 35, 5}, "Bai_Res");
    d.field({200, 0, 35, 5}, "Cid_Res");
    d.field({235, 0, 25, 5}, "CEP_Res");
    rpt.summary(8).text({0, 2, 260, 5}, "A quantidade de caractéres do endereço não pode exceder a 40,  incluindo os "
                                        "espaços em branco que há entre um nome e outro");
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

}  // namespace tolbrin
