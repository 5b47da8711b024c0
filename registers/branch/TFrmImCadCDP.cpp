/*
 * Builds two printable page models of teachers' cost bases, one from TbDespProfCurReg and one from
 * TbDespProfCurRev. Each method lays out its bands first, then runs one query on the session's
 * database and renders the report from its rows. A shared helper gives both the same document name
 * and header. Fields name the query's columns, so an alias in a SELECT and the field that prints
 * it must change together.
 */
#include "registers/branch/TFrmImCadCDP.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace {

void cabecalho(report::Report& rpt, const QString& subtitulo)
{
    rpt.documentName = QStringLiteral("Despesas de Professores");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("DESPESAS DE PROFESSORES")}.adiciona(rpt);
    rpt.title(8).text({0, 1, 190, 6}, subtitulo).bold();
}

}  // namespace

report::PageModel TFrmImCadCDP::Regulares()
{
    report::Report rpt;
    cabecalho(rpt, QStringLiteral("CURSOS REGULARES"));
    // The band is 12 high to hold two lines of titles, at 0 and at 6. "Média de Alunos" runs from
    // 50 to 110 and so spans the two limits printed under it, 50 to 80 and 80 to 110.
    report::Band& titulos = rpt.columnHeader(12);
    titulos.text({0, 0, 30, 5}, QStringLiteral("Nível")).bold();
    titulos.text({30, 0, 20, 5}, QStringLiteral("Letra")).bold();
    titulos.text({50, 0, 60, 5}, QStringLiteral("Média de Alunos")).bold();
    titulos.text({50, 6, 30, 5}, QStringLiteral("Faixa Inicial")).bold().alignRight();
    titulos.text({80, 6, 30, 5}, QStringLiteral("Faixa Final")).bold().alignRight();
    titulos.text({110, 0, 80, 5}, QStringLiteral("Total do Período")).bold().alignRight();
    titulos.text({110, 6, 80, 5}, QStringLiteral("Salário + Repouso + Correção + Pr. Assid + Encargos")).alignRight();
    report::Band& linha = rpt.detail(5);
    linha.field({0, 0, 30, 5}, QStringLiteral("Sgl_Niv"));
    linha.field({30, 0, 20, 5}, QStringLiteral("Let"));
    linha.field({50, 0, 30, 5}, QStringLiteral("Fxa_Ini")).alignRight();
    linha.field({80, 0, 30, 5}, QStringLiteral("Fxa_Fim")).alignRight();
    linha.field({110, 0, 80, 5}, QStringLiteral("Vlr_TotPer"), QStringLiteral("#,##0.00")).alignRight();
    // Rows are numbered by Fxa_Ini within course, level and letter, and all but number 1 get a
    // null level and letter. The outer ORDER BY sorts on the unblanked P columns; sorting on the
    // blanked ones would tear the later lines away from their group.
    db::Query q(App::instance().DtbRADEZE(),
                // Level and letter print on the first line of their group only.
                "SELECT CASE WHEN P.Primeira THEN P.Sgl_Niv END AS Sgl_Niv, CASE WHEN P.Primeira THEN P.Let END AS Let, "
                "P.Fxa_Ini, P.Fxa_Fim, P.Vlr_TotPer FROM (SELECT N.Sgl_Niv, D.Let, D.Fxa_Ini, D.Fxa_Fim, D.Vlr_TotPer, "
                "N.Ord_Seq, row_number() OVER (PARTITION BY D.Cod_Cur, D.Num_Niv, D.Let ORDER BY D.Fxa_Ini) = 1 AS Primeira "
                "FROM TbDespProfCurReg D "
                "JOIN TbNiveis N ON N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv "
                ") P ORDER BY P.Ord_Seq, P.Sgl_Niv, P.Let, P.Fxa_Ini");
    q.exec();
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

report::PageModel TFrmImCadCDP::Revisao()
{
    report::Report rpt;
    cabecalho(rpt, QStringLiteral("CURSOS DE REVISÃO E ATIVIDADES EXTRAS"));
    report::Band& titulos = rpt.columnHeader(6);
    titulos.text({0, 0, 30, 5}, QStringLiteral("Letra")).bold();
    titulos.text({30, 0, 100, 5}, QStringLiteral("Salário + Repouso + Anuênio Médio")).bold().alignRight();
    report::Band& linha = rpt.detail(5);
    linha.field({0, 0, 30, 5}, QStringLiteral("Let"));
    linha.field({30, 0, 100, 5}, QStringLiteral("Vlr_Hor"), QStringLiteral("#,##0.00")).alignRight();
    db::Query q(App::instance().DtbRADEZE(), "SELECT Let, Vlr_Hor FROM TbDespProfCurRev ORDER BY Let");
    q.exec();
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}
