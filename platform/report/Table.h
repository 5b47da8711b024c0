#pragma once

// The columns of a printed table under grouped headings.
//
//     report::Table t;
//     t.column(40, "Nível", Qt::AlignLeft);
//     const int apr = t.column(20, "Aprovados");
//     const int rep = t.column(20, "Total que fez~todas provas");   // "~" breaks a title into lines
//     t.heading(apr, rep, "NÍVEL ANTERIOR");                         // over its columns' titles
//     t.layHeadings(rpt.columnHeader(0), 0, font);                 // the band takes the headings' height
//     rpt.detail(4).field(t.cell(apr, 4), "TotApr").alignRight();
//
// A heading over a range inside another's range (or over the same range, added after it) prints under it. Titles
// and headings wrap inside their width, and the band is made tall enough for the tallest of them, so no heading
// ever reaches the rows printed under it.

#include "platform/report/Report.h"

#include <QList>

namespace report {

class Table {
public:
    explicit Table(double left = 0) : left_(left) {}

    // Adds a column after the last one; its index.
    int column(double width, const QString& title, Qt::Alignment alignment = Qt::AlignRight);
    // A heading over the columns first..last, both included.
    Table& heading(int first, int last, const QString& title);

    int count() const { return int(columns_.size()); }
    double left(int column) const;
    double width(int column) const { return columns_.at(column).width; }
    Qt::Alignment alignment(int column) const { return columns_.at(column).alignment; }
    // The table's width, from its first column's left edge.
    double width() const;
    // A cell of the column in a band, from the band's top.
    QRectF cell(int column, double height, double top = 0) const;

    // Lays the headings and titles into the band from `top` in the font (bold), with a rule under each heading and
    // one under the titles; the band's height becomes what they take. The bottom of the titles' rule.
    double layHeadings(Band& band, double top, const QFont& font) const;

private:
    struct Column {
        double width;
        QString title;
        Qt::Alignment alignment;
    };
    struct Heading {
        int first;
        int last;
        QString title;
    };
    // How many headings are laid under this one (0 for one directly over titles).
    int depth(int heading) const;
    bool inside(int inner, int outer) const;

    double left_;
    QList<Column> columns_;
    QList<Heading> headings_;
};

// A title as printed: its "~" breaks become line breaks.
QString titleLines(const QString& title);

}  // namespace report
