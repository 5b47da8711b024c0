/*
 * Lays out and renders a report whose rows are of two kinds, users and functions, delivered by one
 * query. Tipo drives the layout: ehUsuario and ehFuncao read it from the current row to decide
 * which fields and headers print. The bands are defined first and the query runs afterwards, with
 * the pages produced in the final render call.
 */
#include "core/admin/TFrmImAcesso.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace {

// The users of each group followed by the group's functions. Tipo tells the two kinds of row apart and puts
// the functions after the users, whatever the users' names and codes.
const char* const kQryAcessos = R"(
SELECT G.Cod_Grp, G.Dsc_Grp, 0 AS Tipo, U.Cod_Usu,
       CASE WHEN U.Cod_Pro IS NOT NULL THEN 'Sim' ELSE 'Não' END AS Professor,
       U.Num_Cnt, U.Nom_Usu,
       CASE btrim(U.Flg_Sit) WHEN 'A' THEN 'Ativo' WHEN 'I' THEN 'Inativo' WHEN 'S' THEN 'Suspenso' END AS Situacao,
       CAST(NULL AS integer) AS Cod_Fun, CAST(NULL AS varchar) AS Dsc_Fun
  FROM TbGrpUsu G
  JOIN TbUsuarios U ON U.Cod_Grp = G.Cod_Grp
UNION ALL
SELECT G.Cod_Grp, G.Dsc_Grp, 1, NULL, NULL, NULL, NULL, NULL, F.Cod_Fun, F.Dsc_Fun
  FROM TbGrpUsu G
  JOIN TbAcessos A ON A.Cod_Grp = G.Cod_Grp
  JOIN TbFuncoes F ON F.Cod_Fun = A.Cod_Fun
 ORDER BY Dsc_Grp, Cod_Grp, Tipo, Nom_Usu, Cod_Fun)";

// Tipo is a literal in each half of the union, 0 or 1, so the two predicates split the rows with
// no overlap.
bool ehFuncao(const report::Context& c) { return c.field(QStringLiteral("Tipo")).toInt() == 1; }
bool ehUsuario(const report::Context& c) { return !ehFuncao(c); }

}  // namespace

report::PageModel TFrmImAcesso::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("ACESSO AO SISTEMA");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro cabecalho{QStringLiteral("ACESSO AO SISTEMA")};
    cabecalho.linha = true;
    cabecalho.adiciona(rpt);

    // Grouping reacts to changes between consecutive rows, so it depends on the query's ORDER BY.
    // Cod_Grp follows Dsc_Grp there to keep two groups with the same description from mixing their
    // rows.
    report::Band& grupo = rpt.group(QStringLiteral("Cod_Grp")).header(16).newPage();
    grupo.expr({0, 1, 150, 6}, [](const report::Context& c) {
        return QStringLiteral("GRUPO : ") + c.text(QStringLiteral("Dsc_Grp"));
    }).bold().size(11);
    grupo.text({0, 9, 60, 5}, QStringLiteral("Usuários")).bold();
    grupo.text({62, 9, 25, 5}, QStringLiteral("Professor")).bold();
    grupo.text({90, 9, 60, 5}, QStringLiteral("Conta Contábil")).bold();
    grupo.text({152, 9, 40, 5}, QStringLiteral("Situação")).bold();
    grupo.line({0, 15, 195, 0});

    // The group on Tipo also starts at the user rows; printIf suppresses the title there, since
    // the user titles are already in the outer header.
    report::Band& funcoes = rpt.group(QStringLiteral("Tipo")).header(10).printIf(ehFuncao);
    funcoes.text({0, 3, 80, 5}, QStringLiteral("Funções Acessadas")).bold();

    // Both kinds of row share this band, and their fields overlap from the left edge. The showIf
    // conditions keep one set from printing over the other; the user fields repeat the left
    // positions of the header titles (0, 62, 90, 152).
    report::Band& linha = rpt.detail(5);
    linha.field({0, 0, 60, 5}, QStringLiteral("Nom_Usu")).showIf(ehUsuario);
    linha.field({62, 0, 25, 5}, QStringLiteral("Professor")).showIf(ehUsuario);
    linha.field({90, 0, 60, 5}, QStringLiteral("Num_Cnt")).showIf(ehUsuario);
    linha.field({152, 0, 40, 5}, QStringLiteral("Situacao")).showIf(ehUsuario);
    linha.field({0, 0, 15, 5}, QStringLiteral("Cod_Fun")).showIf(ehFuncao);
    linha.field({16, 0, 170, 5}, QStringLiteral("Dsc_Fun")).showIf(ehFuncao);

    db::Query acessos(App::instance().DtbRADEZE(), kQryAcessos);
    acessos.exec();
    // The source reads from the executed query, so both locals must live until render returns.
    report::QuerySource fonte(acessos);
    return rpt.render(fonte);
}
