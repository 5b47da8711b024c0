/*
 * Builds the pieces the collection's reports share: the page header, the column titles with their
 * detail fields, and the texts of dates and pairs. A report calls CabecalhoCobranca first and
 * passes the band it returns to ColunasCobranca, which finds its height from the same constant and
 * line count.
 */
#include "collection/PecasRelatorio.h"

#include "collection/Tolbrin.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/Table.h"

namespace tolbrin {

namespace {

constexpr double kLinhasCabecalho = 19;

}  // namespace

report::Band& CabecalhoCobranca(report::Report& rpt, const QString& titulo, const QStringList& linhas)
{
    // With no login the branch and operator texts are empty and the report still comes out.
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    // Three lines give 19 + 15 + 7 = 41, and ColunasCobranca then starts the titles at 19 + 15 + 1
    // = 35.
    report::Band& cab = rpt.pageHeader(kLinhasCabecalho + 5 * linhas.size() + 7);
    cab.text({0, 0, 30, 5}, " Tolbrin").bold();
    cab.text({0, 6, 190, 6}, titulo).bold();
    cab.text({0, 13, 15, 5}, login ? login->Sgl_Uni + ":" : QString());
    cab.text({15, 13, 110, 5}, login ? login->Nom_Ope : QString());
    cab.expr({130, 0, 30, 5}, [](const report::Context& c) { return c.printedAt().date().toString("dd/MM/yyyy"); });
    cab.expr({160, 0, 35, 5}, [](const report::Context& c) { return "Página : " + QString::number(c.pageNumber()); });
    for (qsizetype i = 0; i < linhas.size(); ++i)
        cab.text({0, kLinhasCabecalho + 5.0 * i, 150, 5}, linhas[i]);
    return cab;
}

void ColunasCobranca(report::Band& cab, qsizetype linhasCabecalho, report::Band& det, const QList<double>& x,
                     const QList<std::pair<QString, QString>>& colunas, const QFont& fonte)
{
    report::Table titulos(x[0]);
    // x needs one entry more than colunas, since x[i + 1] closes column i. Edges 25 and 40 give a
    // title 15 wide and a field 14 wide.
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        titulos.column(x[i + 1] - x[i], colunas[i].first, Qt::AlignLeft);
        if (!colunas[i].second.isEmpty())
            det.field({x[i], 0, x[i + 1] - x[i] - 1, 5}, colunas[i].second);
    }
    titulos.layHeadings(cab, kLinhasCabecalho + 5.0 * linhasCabecalho + 1, fonte);
}

QString DataCampo(const report::Context& c, const QString& campo)
{
    return c.field(campo).toDate().toString("dd/MM/yyyy");
}

QString BarraDe(const report::Context& c, const QString& a, const QString& b)
{
    return c.text(a) + " / " + c.text(b);
}

}  // namespace tolbrin
