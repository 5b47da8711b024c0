/*
 * Builds the IFOP report from four queries whose rows are merged into one list. Each row carries
 * its section number in the field Secao, followed by ten general-purpose fields whose meaning
 * changes with the section. The report groups on Secao and lays the columns of all four sections
 * over one another in the same two bands, with a condition on each element letting through just
 * those of the current section. The SQL texts, the field names and the layout table therefore
 * depend on one another by position.
 */
#include "classes/staff/TFrmImpIFOP.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <algorithm>

namespace {

// The four sections in the report's order: the section number, then its columns.
const char* const kSecoes[] = {
    R"(SELECT 1, F.Num_REM, F.Tot_Atr::text, F.Tot_Abo::text, F.Tot_Des::text, F.Tot_Afs::text, C.Nom_Func,
              NULL, NULL, NULL, NULL
         FROM TbIFOPFunc F LEFT JOIN TbFuncionarios C ON C.Num_REM = F.Num_REM
        WHERE F.Cod_Cnt = :Cod_Cnt AND F.Ano = :Ano_Ant AND F.Mes = :Mes_Ant
        ORDER BY C.Nom_Func, F.Num_REM)",
    R"(SELECT 2, F.Num_REM, to_char(F.Dat_Afs, 'DD/MM/YYYY'), NULL, NULL, NULL, C.Nom_Func, NULL, NULL, NULL, NULL
         FROM TbIFOPFuncDat F LEFT JOIN TbFuncionarios C ON C.Num_REM = F.Num_REM
        WHERE F.Cod_Cnt = :Cod_Cnt AND F.Dat_Afs BETWEEN :Dat_IniBas AND :Dat_FimBas
        ORDER BY C.Nom_Func, F.Dat_Afs)",
    R"(SELECT 3, P.Num_REM, P.Dur_Tot::text, N.Sgl_Niv || '.' || P.Num_Tur, T.Curso,
              CASE P.Tip_Rmn WHEN 'I' THEN 'Integral' WHEN 'PA' THEN 'Parcial(Mês Anterior)'
                             WHEN 'PC' THEN 'Parcial(Mês Corrente)' WHEN 'E' THEN 'Atvidade Extra'
                             WHEN 'CB' THEN 'Subst. Com Bônus' WHEN 'SB' THEN 'Subst. Sem Bônus' END,
              Pr.Nome, P.Qde_Alu::text, Pr.Letra, NULL, NULL
         FROM TbIFOPProfPag P
         LEFT JOIN TbNiveis N ON N.Cod_Cur = P.Cod_Cur AND N.Num_Niv = P.Num_Niv
        CROSS JOIN LATERAL (SELECT CASE P.Tip_Cur WHEN '1' THEN 'REGULAR' WHEN '2' THEN 'REVISÃO'
                                                  WHEN '3' THEN 'ATIV. EXTRA' END AS Curso) T
        CROSS JOIN LATERAL FnProfessorDoREM(P.Num_REM) Pr
        WHERE P.Cod_Cnt = :Cod_Cnt AND P.Ano = :Ano AND P.Mes = :Mes
        ORDER BY Pr.Nome, 4, P.Tip_Rmn)",
    R"(SELECT 4, D.Num_REM, N.Sgl_Niv || '.' || D.Num_Tur, T.Curso, D.Tot_Abo::text, D.Tot_Afs::text,
              Pr.Nome, D.Tot_Atr::text, Pr.Letra, D.Tot_Can::text, D.Tot_Des::text
         FROM TbIFOPProfDes D
         LEFT JOIN TbNiveis N ON N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv
        CROSS JOIN LATERAL (SELECT CASE D.Tip_Cur WHEN '1' THEN 'REGULAR' WHEN '2' THEN 'REVISÃO'
                                                  WHEN '3' THEN 'ATIV. EXTRA' END AS Curso) T
        CROSS JOIN LATERAL FnProfessorDoREM(D.Num_REM) Pr
        WHERE D.Cod_Cnt = :Cod_Cnt AND D.Ano = :Ano_Ant AND D.Mes = :Mes_Ant
        ORDER BY Pr.Nome, 3)",
};

namespace RADEZE_UNIDADE {
// One name for each of the eleven columns that all four SELECTs return. Shorter sections fill up
// with NULL, because the reading loop takes eleven values whatever the section.
const QStringList kCampos = {"Secao", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"};
}  // namespace RADEZE_UNIDADE

// One printed column. A line break inside titulo is deliberate and counts towards the measured
// height of the headings.
struct Coluna {
    double x, largura;
    QString titulo;
};

// Each section's heading and its columns (x, width in mm, title), fields C1… in order.
const QList<QPair<QString, QList<Coluna>>> kLayout = {
    {"ADMINISTRAÇÃO - FALTAS E ATRASOS",
     {{0, 22, "Nº REM"}, {24, 22, "Total\nAtrasos"}, {48, 22, "Total Dias\nAbonados"},
      {72, 34, "Total de Tempo a\nDescontar por Falta"}, {108, 34, "Total de Tempo a\nDesc.p/ Afastamento"},
      {144, 110, "Nome do funcionário"}}},
    {"ADMINISTRAÇÃO - DIAS AFASTADOS", {{0, 22, "Nº REM"}, {24, 26, "Data\nAfastamento"}, {144, 110, "Nome do funcionário"}}},
    {"PROFESSORES - A PAGAR",
     {{0, 22, "Nº REM"}, {24, 18, "Total de\nMinutos"}, {44, 22, "Turma"}, {68, 26, "Tipo de\nCurso/Aula"},
      {96, 36, "Tipo de\nRemuneração"}, {170, 60, "Nome do funcionário"}, {134, 34, "Qtd.Alunos"}, {240, 14, "Letra"}}},
    {"PROFESSORES - A DESCONTAR",
     {{0, 22, "Nº REM"}, {24, 22, "Turma"}, {48, 24, "Tipo\nCurso/Aula"}, {74, 22, "Total Faltas\nAbonadas"},
      {98, 22, "Total Tempo\nAfastado"}, {184, 56, "Nome do funcionário"}, {122, 18, "Total\nAtrasos"},
      {242, 12, "Letra"}, {142, 22, "Total Minutos\nCancelados"}, {166, 16, "Total Tempo\nDesc. Falta"}}},
};

// Serves as both document name and page heading, so the two agree.
QString titulo(bool administracao, bool professores)
{
    if (administracao && professores)
        return QStringLiteral("IFOP - ADMINISTRAÇÃO / PROFESSORES");
    return administracao ? QStringLiteral("IFOP - ADMINISTRAÇÃO") : QStringLiteral("IFOP - PROFESSORES");
}

}  // namespace

// Collects the rows first and lays out the bands afterwards; the lambdas given to showIf are
// evaluated in the final render, against the row then current. The month in mesAno is only
// printed, while the filtering relies on datas alone.
report::PageModel TFrmImpIFOP::Gera(db::Connection& c, const DatasIFOP& datas, const QString& mesAno,
                                     bool administracao, bool professores)
{
    // Rows stay contiguous by section because the loop runs 1 to 4 and each query sorts only
    // within its own section. Mixing them would make the group on Secao break more than once for
    // the same section.
    QList<QVariantList> linhas;
    for (int secao = 1; secao <= 4; ++secao) {
        // Sections 1 and 2 belong to the administration and 3 and 4 to the teachers, so with only
        // professores set the loop runs the last two queries.
        if ((secao <= 2 && !administracao) || (secao > 2 && !professores))
            continue;
        db::Query q(c, QString::fromUtf8(kSecoes[secao - 1]));
        // The same seven values are bound for each section, though each text uses only some:
        // Ano_Ant and Mes_Ant select sections 1 and 4, Ano and Mes section 3, and the range
        // Dat_IniBas to Dat_FimBas, both ends included, section 2.
        q.bind("Cod_Cnt", App::instance().session().Cod_Cnt)
            .bind("Ano", datas.ano)
            .bind("Mes", datas.mes)
            .bind("Ano_Ant", datas.anoAnt)
            .bind("Mes_Ant", datas.mesAnt)
            .bind("Dat_IniBas", datas.iniBas)
            .bind("Dat_FimBas", datas.fimBas)
            .exec();
        while (q.next()) {
            QVariantList linha;
            for (int i = 0; i < RADEZE_UNIDADE::kCampos.size(); ++i)
                linha << q.value(i).asString();
            // Puts the section back as an integer, since the loop above read it as text like the
            // other columns.
            linha[0] = secao;
            linhas << linha;
        }
    }

    report::Report rpt;
    rpt.documentName = titulo(administracao, professores);
    rpt.page.orientation = QPageLayout::Landscape;
    // The shared heading band is made taller to take the month line, which starts at 25 mm and
    // ends at 30.
    report::Band& cabecalho = TImCabecalhoCadastro{titulo(administracao, professores)}.adiciona(rpt);
    cabecalho.height(31);
    cabecalho.text({0, 25, 80, 5}, "Mês/Ano : " + mesAno).bold();
    report::Group& grupo = rpt.group(QStringLiteral("Secao"));
    // The columns' titles wrap in their boxes, all as tall as the tallest needs.
    QFont negrito = rpt.font;
    // The titles print in bold, so they must be measured in bold; the regular font would give too
    // small a height.
    negrito.setBold(true);
    // Starts at a minimum of 9 mm and grows to the tallest title of all four sections, printed or
    // not, because a single header band serves them all.
    double alturaTitulos = 9;
    for (const auto& secao : kLayout)
        for (const Coluna& col : secao.second)
            alturaTitulos = std::max(alturaTitulos, report::textHeightMm(negrito, col.largura, col.titulo));
    // The titles begin 7 mm down, below the 6 mm section box, hence the sum: with titles 9 mm tall
    // the band is 16 mm.
    report::Band& titulos = grupo.header(7 + alturaTitulos);
    report::Band& detalhe = rpt.detail(5);
    for (int s = 0; s < kLayout.size(); ++s) {
        // Captures s by value, since the test runs after this loop has ended. Layout index 2, for
        // example, matches rows whose Secao is 3.
        const auto naSecao = [s](const report::Context& ctx) { return ctx.field("Secao").toInt() == s + 1; };
        titulos.box({0, 0, 259, 6}).showIf(naSecao);
        titulos.text({2, 0.5, 200, 5}, kLayout[s].first).bold().showIf(naSecao);
        const QList<Coluna>& cols = kLayout[s].second;
        for (int i = 0; i < cols.size(); ++i) {
            titulos.text({cols[i].x, 7, cols[i].largura, alturaTitulos}, cols[i].titulo).bold().wrap().showIf(naSecao);
            // The place in the list, not x, selects the field. In section 3 the name is the sixth
            // entry (i = 5) and takes C6, though it prints at 170 mm, to the right of the seventh
            // entry, which takes C7 at 134 mm.
            detalhe.field({cols[i].x, 0, cols[i].largura, 5}, RADEZE_UNIDADE::kCampos[i + 1]).showIf(naSecao);
        }
    }
    report::RowsSource fonte(RADEZE_UNIDADE::kCampos, linhas);
    return rpt.render(fonte);
}
