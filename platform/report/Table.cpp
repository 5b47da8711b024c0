/*
 * Places a table's columns side by side by summing their widths, and prints their titles under
 * nested headings that span column ranges. Columns and headings are only recorded at first;
 * layHeadings() then measures every text, stacks the headings in rows by depth and adds texts and
 * rules to the band, so it has to run after the last of them is added. cell() uses the same inset
 * as the titles, which keeps record fields in line with them.
 */
#include "platform/report/Table.h"

#include <algorithm>

namespace report {

namespace {

// The room a heading or title leaves on each side of its text, and below it for its rule.
constexpr double kInset = 0.5;
constexpr double kRuleGap = 0.8;

}  // namespace

QString titleLines(const QString& title) { return QString(title).replace('~', '\n'); }

int Table::column(double width, const QString& title, Qt::Alignment alignment)
{
    columns_.append({width, title, alignment});
    return int(columns_.size()) - 1;
}

Table& Table::heading(int first, int last, const QString& title)
{
    headings_.append({first, last, title});
    return *this;
}

// Accepts count() as well, giving the table's right edge, because only the columns before the
// given one are read; width() and a heading ending at the last column depend on that.
double Table::left(int column) const
{
    double x = left_;
    for (int c = 0; c < column; ++c)
        x += columns_.at(c).width;
    return x;
}

double Table::width() const { return left(count()) - left_; }

QRectF Table::cell(int column, double height, double top) const
{
    return {left(column) + kInset, top, width(column) - 2 * kInset, height};
}

// For equal ranges the later heading is the inner one. Without that tie-break two equal headings
// would each lie inside the other and depth() would recurse for ever.
bool Table::inside(int inner, int outer) const
{
    const Heading& i = headings_.at(inner);
    const Heading& o = headings_.at(outer);
    const bool within = i.first >= o.first && i.last <= o.last;
    const bool same = i.first == o.first && i.last == o.last;
    return inner != outer && within && (!same || inner > outer);
}

int Table::depth(int heading) const
{
    int d = 0;
    for (int h = 0; h < headings_.size(); ++h)
        if (inside(h, heading))
            d = std::max(d, depth(h) + 1);
    return d;
}

double Table::layHeadings(Band& band, double top, const QFont& font) const
{
    // Measured in bold and at the inset width, just as the texts are drawn below; otherwise the
    // wrapping could differ from the height reserved.
    QFont bold = font;
    bold.setBold(true);
    const auto spanWidth = [this](int first, int last) { return left(last + 1) - left(first); };
    const auto heightOf = [&](double width, const QString& title) {
        return textHeightMm(bold, width - 2 * kInset, titleLines(title));
    };

    // One row per depth, the deepest on top, each as tall as its tallest heading.
    QList<int> depths;
    int deepest = -1;
    for (int h = 0; h < headings_.size(); ++h) {
        depths << depth(h);
        deepest = std::max(deepest, depths.last());
    }
    QList<double> rowHeight(deepest + 1, 0.0);
    for (int h = 0; h < headings_.size(); ++h) {
        const Heading& g = headings_.at(h);
        rowHeight[depths[h]] = std::max(rowHeight[depths[h]], heightOf(spanWidth(g.first, g.last), g.title) + kRuleGap);
    }
    // Tops run from the deepest row down to row 0: with top 0 and row heights 4.8 (depth 0) and
    // 5.8 (depth 1), row 1 starts at 0, row 0 at 5.8, and the headings end at 10.6.
    QList<double> rowTop(deepest + 1, top);
    for (int d = deepest - 1; d >= 0; --d)
        rowTop[d] = rowTop[d + 1] + rowHeight[d + 1];
    const double headingsBottom = deepest < 0 ? top : rowTop[0] + rowHeight[0];

    // A title stands under the lowest heading over its column, or from the top when none is; all end on one line.
    QList<double> free(count(), top);
    for (int h = 0; h < headings_.size(); ++h)
        for (int c = headings_[h].first; c <= headings_[h].last; ++c)
            free[c] = std::max(free[c], rowTop[depths[h]] + rowHeight[depths[h]]);
    QList<double> titleHeight;
    double bottom = headingsBottom;
    for (int c = 0; c < count(); ++c) {
        titleHeight << heightOf(width(c), columns_.at(c).title);
        bottom = std::max(bottom, free[c] + titleHeight.last());
    }

    for (int h = 0; h < headings_.size(); ++h) {
        const Heading& g = headings_.at(h);
        const double x = left(g.first);
        const double w = spanWidth(g.first, g.last);
        const double y = rowTop[depths[h]];
        const double under = y + rowHeight[depths[h]] - kRuleGap / 2;
        band.text({x + kInset, y, w - 2 * kInset, under - y}, titleLines(g.title)).bold().size(font.pointSizeF()).centre().wrap();
        band.line({x + kInset, under, w - 2 * kInset, 0});
    }
    // Titles are aligned at the bottom, so a short one leaves its spare room above it. It cannot
    // run into a heading, as bottom is at least free[c] plus the title's height.
    for (int c = 0; c < count(); ++c) {
        const double h = titleHeight[c];
        band.text({left(c) + kInset, bottom - h, width(c) - 2 * kInset, h}, titleLines(columns_.at(c).title))
            .bold()
            .size(font.pointSizeF())
            .centre()
            .wrap();
    }
    const double rule = bottom + kRuleGap / 2;
    band.line({left_, rule, width(), 0});
    // The band ends half a gap below the rule, while the rule's own position is returned.
    band.height(rule + kRuleGap / 2);
    return rule;
}

}  // namespace report
