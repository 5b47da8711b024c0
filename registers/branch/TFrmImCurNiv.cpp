/*
 * Reads the levels with their course and language and prints them in a six-column list. SqlNiveis
 * writes the statement, QryNiveis binds and runs it, and Gera lays out and renders the result. The
 * three switches given to Gera reach the query and also choose the selection text. Code that runs
 * the text of SqlNiveis itself must bind :Tudo, :Ativo and :Inativo.
 */
#include "registers/branch/TFrmImCurNiv.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/report/Report.h"

// With :Ativo 1 and :Inativo 0 the equality fails, so Flg_Sit must be 'A'; with both 1 the
// equality holds and lets every situation through. A name absent from the list becomes an empty
// text, and a course type outside the four gives null.
QString TFrmImCurNiv::SqlNiveis(const QStringList& nomesTipos)
{
    // The names are the program's own constants, never typed text.
    return QStringLiteral(
               "SELECT I.Dsc_Idi, N.Ord_Seq, C.Sgl_Cur, "
               "       CASE C.Tip_Cur WHEN 'R' THEN '%1' WHEN 'V' THEN '%2' WHEN 'E' THEN '%3' WHEN 'F' THEN '%4' END AS TipoCurso, "
               "       N.Sgl_Niv, C.Dsc_Cur, N.Sgl_Liv "
               "FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi "
               "WHERE (N.Flg_Uni = 'S' OR :Tudo = 1) AND (:Ativo = 1 OR :Inativo = 1) "
               "  AND (:Ativo = :Inativo OR N.Flg_Sit = CASE WHEN :Ativo = 1 THEN 'A' ELSE 'I' END) "
               "ORDER BY N.Ord_Seq")
        .arg(nomesTipos.value(0), nomesTipos.value(1), nomesTipos.value(2), nomesTipos.value(3));
}

std::unique_ptr<db::Query> TFrmImCurNiv::QryNiveis(bool todos, bool ativos, bool inativos)
{
    // The names go by position to types R, V, E and F, so reordering them would mislabel the
    // courses.
    auto q = std::make_unique<db::Query>(App::instance().DtbRADEZE(), SqlNiveis({"REG", "REV", "ATV EXT", "LV"}));
    q->bind("Tudo", todos ? 1 : 0).bind("Ativo", ativos ? 1 : 0).bind("Inativo", inativos ? 1 : 0).exec();
    return q;
}

report::PageModel TFrmImCurNiv::Gera(bool todos, bool ativos, bool inativos)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Cursos e Níveis - FrmImCurNiv");
    rpt.skipWhenEmpty = true;
    report::Band& cabecalho = TImCabecalhoCadastro{QStringLiteral("CURSOS E NÍVEIS")}.adiciona(rpt);
    // With neither switch set this reads "INATIVOS", but the query then returns no row and no page
    // shows it.
    const QString situacao = ativos && inativos ? QStringLiteral("ATIVOS E INATIVOS") : ativos ? QStringLiteral("ATIVOS") : QStringLiteral("INATIVOS");
    const QString selecao = todos ? "( TODOS " + situacao + " )" : "( " + situacao + " DESTA FILIAL )";
    cabecalho.height(31);
    cabecalho.text({0, 25, 195.9, 5}, selecao).bold().centre();

    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        const char* mascara;
    };
    // Columns are 2 apart, as 0 + 14 is followed by 16, and the last ends at 150 + 45.9 = 195.9,
    // the width of the selection line.
    const QList<Coluna> colunas = {{"Seq.", "Ord_Seq", 0, 14, "#0.####"},       {"Idioma", "Dsc_Idi", 16, 24, ""},
                                   {"Tipo Curso", "TipoCurso", 42, 20, ""},      {"Níveis", "Sgl_Niv", 64, 26, ""},
                                   {"Cursos", "Dsc_Cur", 92, 56, ""},            {"Sigla dos Livros", "Sgl_Liv", 150, 45.9, ""}};
    report::Band& titulos = rpt.columnHeader(7);
    report::Band& nivel = rpt.detail(5);
    for (const Coluna& c : colunas) {
        titulos.text({c.x, 1, c.largura, 5}, QString::fromUtf8(c.titulo)).bold();
        nivel.field({c.x, 0, c.largura, 5}, QString::fromUtf8(c.campo), QString::fromUtf8(c.mascara));
    }
    // The local pointer owns the query and keeps it alive until render has finished.
    const auto niveis = QryNiveis(todos, ativos, inativos);
    report::QuerySource fonte(*niveis);
    return rpt.render(fonte);
}
