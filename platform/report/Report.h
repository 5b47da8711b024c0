#pragma once

// Banded reports.
//
// A screen describes its report once, renders it over a data source into a page model, and then previews,
// prints or saves that model:
//
//     report::Report rpt;                                   // Letter, portrait, 10 mm margins
//     rpt.documentName = "Relatório das Salas de Aula";
//     rpt.skipWhenEmpty = true;                             // no page at all for an empty source
//     report::Band& header = rpt.pageHeader(20);
//     header.text({0, 0, 60, 5}, "SALAS DE AULA").bold().size(12);
//     header.expr({150, 0, 45.9, 5}, [](const report::Context& c) {
//         return "Página : " + QString::number(c.pageNumber());
//     }).alignRight();
//     rpt.columnHeader(6).text({0, 0, 30, 5}, "Salas").bold();
//     rpt.detail(5).field({0, 0, 30, 5}, "Num_Sal");
//     report::Group& g = rpt.group("Cod_Cur");              // groups nest in the order they are added
//     g.footer(6).expr({0, 0, 60, 5}, [](const report::Context& c) { return c.format(c.money("Total"), "#,##0.00"); });
//     rpt.sumMoney("Total", "Vlr_Par");                     // exact sums, per group and overall
//
//     db::Query q(conn, "SELECT Num_Sal FROM TbSalas ORDER BY Num_Sal");
//     q.exec();
//     report::QuerySource source(q);
//     const report::PageModel pages = rpt.render(source);
//     report::printWithDialog(pages, this);                 // or report::preview(pages, this), report::writePdf(...)
//
// All positions and sizes are millimetres; an element's rectangle is relative to its band's top-left corner,
// which stands at the left margin (or at its label column on a page of several columns).

#include "platform/db/Money.h"
#include "platform/report/DataSource.h"
#include "platform/report/Format.h"
#include "platform/report/PageModel.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace report {

class Context;
class Columns;
using Predicate = std::function<bool(const Context&)>;
using TextOf = std::function<QString(const Context&)>;

// What a band sees while it prints: the record it prints (the group's last record for a group footer, the
// last record for the summary and the page footer), the page number, the totals of its scope (its group for a
// group header or footer, the whole report so far for every other band) and the report's formats.
class Context {
public:
    // The field of the record, found without regard to case; null when the report has no record.
    QVariant field(const QString& name) const;
    // The field formatted as formatValue() does.
    QString text(const QString& name, const QString& mask = {}) const;
    int pageNumber() const { return page_; }
    QDateTime printedAt() const { return printedAt_; }
    db::Money money(const QString& total) const;
    qint64 integer(const QString& total) const;
    // A total over the records printed on the current page so far (for a page footer: on that page).
    qint64 pageInteger(const QString& total) const;
    QString format(const QVariant& value, const QString& mask) const { return formatValue(value, mask, separators_); }
    QString format(db::Money value, const QString& mask) const { return db::formatMoney(value, mask, separators_); }

private:
    friend class Layout;
    // The record's values by position in the source, and where each name stands.
    const QVariantList* record_ = nullptr;
    const Columns* columns_ = nullptr;
    const QHash<QString, qint64>* totals_ = nullptr;
    const QHash<QString, qint64>* pageTotals_ = nullptr;
    int page_ = 0;
    QDateTime printedAt_;
    NumberSeparators separators_;
};

// One thing a band prints. The setters return the element so a line of the report reads as one statement.
class Element {
public:
    Element& bold(bool on = true) { bold_ = on; return *this; }
    Element& italic(bool on = true) { italic_ = on; return *this; }
    // Font size in points; the report's font size when not set.
    Element& size(double points) { points_ = points; return *this; }
    Element& alignRight() { alignment_ = Qt::AlignRight; return *this; }
    Element& centre() { alignment_ = Qt::AlignHCenter; return *this; }
    // Wraps the text inside the element's width; the band grows when it stretches (Band::stretch).
    Element& wrap() { wrap_ = true; return *this; }
    // A caption: its box is at least as wide as its one-line text in its own font, as a label of a screen sizes
    // to its text, so a bold or larger caption is never cut at a width measured for another font.
    Element& fitText() { fitText_ = true; return *this; }
    // The element prints only when the predicate holds for the band's record.
    Element& showIf(Predicate p) { showIf_ = std::move(p); return *this; }
    Element& penWidth(double mm) { pen_ = mm; return *this; }
    // The text's colour; black when not set.
    Element& color(const QColor& c) { color_ = c; return *this; }

private:
    friend class Band;
    friend class Layout;
    ItemKind kind_ = ItemKind::Text;
    QRectF rect_;
    TextOf value_;
    std::shared_ptr<const QImage> image_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool wrap_ = false;
    bool fitText_ = false;
    // A text of the layout's own (Band::text), not a record's value.
    bool caption_ = false;
    bool bold_ = false;
    bool italic_ = false;
    double points_ = 0;
    double pen_ = 0.2;
    QColor color_ = Qt::black;
    Predicate showIf_;
};

// Which pages a page header or footer appears on.
enum class OnPages { Every, First, Last };

class Band {
public:
    Band(BandKind kind, double height) : kind_(kind), height_(height) {}

    Element& text(const QRectF& rect, const QString& text);
    // A field of the record, formatted with the mask (see formatValue).
    Element& field(const QRectF& rect, const QString& name, const QString& mask = {});
    Element& expr(const QRectF& rect, TextOf value);
    // A straight line from the rectangle's top-left to its bottom-right corner (height 0: a horizontal rule).
    Element& line(const QRectF& rect);
    Element& box(const QRectF& rect);
    Element& image(const QRectF& rect, const QImage& image);
    // A band printed right after this one when its own predicate holds (and this one printed).
    Band& child(double height);

    Band& name(const QString& n) { name_ = n; return *this; }
    Band& printIf(Predicate p) { printIf_ = std::move(p); return *this; }
    // The band grows to hold its wrapped texts.
    Band& stretch(bool on = true) { stretch_ = on; return *this; }
    // Starts a new page before the band unless the page has nothing but its headers yet.
    Band& newPage(bool on = true) { newPage_ = on; return *this; }
    Band& onPages(OnPages p) { onPages_ = p; return *this; }
    Band& height(double mm) { height_ = mm; return *this; }

private:
    friend class Layout;
    BandKind kind_;
    double height_;
    QString name_;
    Predicate printIf_;
    bool stretch_ = false;
    bool newPage_ = false;
    OnPages onPages_ = OnPages::Every;
    std::deque<Element> elements_;
    std::vector<std::unique_ptr<Band>> children_;
};

// A group of consecutive records with the same key: its header prints before the first, its footer after the
// last. The source must come ordered by the key.
class Group {
public:
    explicit Group(std::function<QVariant(const Context&)> key) : key_(std::move(key)) {}
    Band& header(double height);
    Band& footer(double height);
    // The header prints again at the top of each page the group continues on.
    Group& reprintHeader(bool on = true) { reprint_ = on; return *this; }

private:
    friend class Layout;
    std::function<QVariant(const Context&)> key_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
    bool reprint_ = false;
};

struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // left, top, right, bottom
    // Label sheets: the detail band fills this many columns across, then the next row.
    int columns = 1;
    double columnSpacing = 0;
};

class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Printed once, on the first page, under the page header.
    Band& title(double height) { return band(title_, BandKind::Title, height); }
    Band& pageHeader(double height) { return band(pageHeader_, BandKind::PageHeader, height); }
    // Printed on every page under the page header (and the title).
    Band& columnHeader(double height) { return band(columnHeader_, BandKind::ColumnHeader, height); }
    Band& detail(double height) { return band(detail_, BandKind::Detail, height); }
    // Printed once after the last record and group footers.
    Band& summary(double height) { return band(summary_, BandKind::Summary, height); }
    // Printed at the bottom of the page; its height is kept free on every page.
    Band& pageFooter(double height) { return band(pageFooter_, BandKind::PageFooter, height); }

    // Groups nest in the order they are added: the first is the outermost.
    Group& group(std::function<QVariant(const Context&)> key);
    Group& group(const QString& field);

    // Totals over the records, kept per group, per page and for the whole report: Context::money /
    // Context::integer, Context::pageInteger.
    void sumMoney(const QString& total, const QString& field);
    void sumInteger(const QString& total, const QString& field);
    void count(const QString& total);

    // Lays the source out into pages. With skipWhenEmpty an empty source gives a model without pages.
    PageModel render(DataSource& source) const;

    PageSetup page;
    bool skipWhenEmpty = false;
    QString documentName;
    // The program's separators, when it prints, unless the report is given others.
    std::optional<NumberSeparators> separators;
    // The date and time the report shows as its printing time; the workstation's clock when not set.
    QDateTime printedAt;
    QFont font{QStringLiteral("Sans Serif"), 9};

private:
    friend class Layout;
    enum class TotalKind { Money, Integer, Count };
    struct Total {
        QString name;
        TotalKind kind;
        QString field;
    };

    Band& band(std::unique_ptr<Band>& slot, BandKind kind, double height);

    std::unique_ptr<Band> title_, pageHeader_, columnHeader_, detail_, summary_, pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<Total> totals_;
};

// The width a one-line text takes on paper in the font, in millimetres: where a text placed after it starts.
double textWidthMm(const QFont& font, const QString& text);
// The height a text takes on paper in the font, wrapped inside the width (and at its line breaks), in millimetres.
double textHeightMm(const QFont& font, double widthMm, const QString& text);

}  // namespace report
