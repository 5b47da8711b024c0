/*
 * Builds the register of administrative staff as a finished PageModel. A single query feeds an
 * in-memory list of rows, with the eight shift times turned into text on the way, and that list is
 * the source the report renders from. A Table holds the column widths, so headings and detail
 * cells share one geometry, and small lambdas join the times of each shift only while the pages
 * are rendered.
 */
#include "classes/staff/TFrmImFunAdm.h"

#include "classes/staff/Expediente.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

report::PageModel TFrmImFunAdm::Gera()
{
    // The register number breaks ties between equal names, so the order is the same on each run.
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT Num_REM, Nom_Func, to_char(Dat_Nas, 'DD/MM/YYYY') AS Dat_Nas, Dsc_Fun, "
                               "Hor_Ini1Exp, Hor_Fim1Exp, Hor_Ini2Exp, Hor_Fim2Exp, Hor_Ini1ExpSab, Hor_Fim1ExpSab, "
                               "Hor_Ini2ExpSab, Hor_Fim2ExpSab FROM TbFuncionarios ORDER BY Nom_Func, Num_REM"));
    q.exec();
    // Names pair with values by position: H1 to H8 stand for the eight Hor_ columns in SELECT
    // order, Monday to Friday first, then Saturday. A change to the SELECT list needs the same
    // change here and in the two loop bounds below.
    const QStringList campos{"Num_REM", "Nom_Func", "Dat_Nas", "Dsc_Fun", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8"};
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < 4; ++i)
            l << q.value(i).asString();
        for (int i = 4; i < 12; ++i)
            l << expediente::Texto(q.value(i).variant());
        linhas << l;
    }
    report::Report rpt;
    rpt.documentName = QStringLiteral("FUNCIONÁRIOS DA ADMINISTRAÇÃO");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("FUNCIONÁRIOS DA ADMINISTRAÇÃO")}.adiciona(rpt);
    // The titles wrap in their columns and each value stands inside its cell; a day's two shifts wrap one under the
    // other rather than run into the next column.
    report::Table tabela;
    // The order here fixes the index given to tabela.cell further down. The widths add up to 194
    // mm, which has to fit across a portrait Letter page.
    const QList<QPair<double, QString>> colunas{{18, "Nº REM"}, {56, "Nome"}, {24, "Nascimento"}, {36, "Função"},
                                                {30, "Segunda a Sexta"}, {30, "Sábado"}};
    for (const auto& [largura, titulo] : colunas)
        tabela.column(largura, titulo, Qt::AlignLeft);
    tabela.layHeadings(rpt.columnHeader(0), 0, rpt.font);
    report::Band& d = rpt.detail(5);
    d.stretch();
    d.field(tabela.cell(0, 5), "Num_REM");
    d.field(tabela.cell(1, 5), "Nom_Func");
    d.field(tabela.cell(2, 5), "Dat_Nas");
    d.field(tabela.cell(3, 5), "Dsc_Fun");
    // Takes the number of the first of four H fields: 1 gives H1-H2 H3-H4, and 5 gives H5-H6
    // H7-H8. The number is captured by value because the inner lambda runs during render, long
    // after this call has returned. The space between the two shifts is where the cell can wrap.
    const auto turnos = [](int primeiro) {
        return [primeiro](const report::Context& c) {
            const auto h = [&](int i) { return c.text(QStringLiteral("H%1").arg(primeiro + i)); };
            return h(0) + "-" + h(1) + " " + h(2) + "-" + h(3);
        };
    };
    d.expr(tabela.cell(4, 5), turnos(1)).wrap();
    d.expr(tabela.cell(5, 5), turnos(5)).wrap();
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}
