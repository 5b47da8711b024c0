/*
 * Queries the events of one agenda in one month and renders them in Ord_Seq order, one detail band
 * per row, below a heading with the title and the month.
 */
#include "classes/staff/TFrmImAgenda.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/data/Datas.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

report::PageModel TFrmImAgenda::Gera(db::Connection& c, QChar agenda, int mes, const QString& titulo)
{
    // The real date is turned into text by the database, and a null one stays null. No year takes
    // part in the filter.
    db::Query q(c, QStringLiteral("SELECT Dat_Ref, to_char(Dat_Rea, 'DD/MM/YYYY') AS Dat_Rea, Dsc_Ass FROM TbAgendas "
                                  "WHERE Mes = :Mes AND Flg_DirSec = :Flg_DirSec ORDER BY Ord_Seq"));
    q.bind("Mes", mes).bind("Flg_DirSec", QString(agenda)).exec();
    report::QuerySource fonte(q);
    report::Report rpt;
    rpt.documentName = titulo;
    report::Band& cabecalho = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    cabecalho.height(31);
    cabecalho.text({0, 25, 100, 5}, "Mês : " + NomeMes(mes)).bold();
    report::Band& d = rpt.detail(16);
    // Lets the band grow beyond its 16 units when a long Dsc_Ass wraps.
    d.stretch();
    d.text({0, 0, 40, 5}, QStringLiteral("Data de referência:")).bold();
    d.field({40, 0, 100, 5}, "Dat_Ref");
    d.text({140, 0, 22, 5}, QStringLiteral("Data real:")).bold();
    d.field({162, 0, 28, 5}, "Dat_Rea");
    d.text({0, 6, 40, 5}, QStringLiteral("Assunto:")).bold();
    d.field({40, 6, 150, 8}, "Dsc_Ass").wrap();
    return rpt.render(fonte);
}
