/*
 * Stamps the report with the database server's time and builds its page header band. Brand,
 * product and title are fixed when the band is built; page number, printing time and branch come
 * from expressions evaluated as the report renders.
 */
#include "core/kit/TImCabecalhoCadastro.h"

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"

report::Band& TImCabecalhoCadastro::adiciona(report::Report& rpt) const
{
    db::Query clock(App::instance().DtbRADEZE(), "SELECT LOCALTIMESTAMP(0)");
    clock.exec();
    if (clock.first())
        rpt.printedAt = clock.value(0).asDateTime();

    QSizeF paper = QPageSize(rpt.page.paper).size(QPageSize::Millimeter);
    // QPageSize gives portrait measures: A4 is 210 x 297 mm and has to be swapped for landscape
    // before the margins come off, or w, which places the right-hand texts, would be too narrow.
    if (rpt.page.orientation == QPageLayout::Landscape)
        paper.transpose();
    const double w = paper.width() - rpt.page.margins.left() - rpt.page.margins.right();

    report::Band& band = rpt.pageHeader(linha ? 27 : 25);
    band.text({0, 0, 22, 6}, marca).bold().size(12);
    band.text({22, 0, 4, 6}, "-").bold().size(12);
    band.text({26, 0, 40, 6}, produto).bold().size(12);
    band.expr({w - 50, 0, 50, 5}, [](const report::Context& c) {
        return "Página : " + QString::number(c.pageNumber());
    }).alignRight();
    band.expr({w - 50, 5, 50, 5}, [](const report::Context& c) { return c.format(c.printedAt(), {}); }).alignRight();
    band.text({0, 11, w, 7}, titulo).bold().size(12).centre();
    band.expr({0, 19, 12, 5}, [](const report::Context&) { return App::instance().session().Sgl_Uni; }).bold();
    band.expr({13, 19, w - 13, 5}, [](const report::Context&) { return App::instance().session().Nom_Ope; }).bold();
    if (linha)
        band.line({0, 25.5, w, 0}).penWidth(0.4);
    return band;
}
