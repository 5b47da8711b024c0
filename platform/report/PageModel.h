#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

namespace report {

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter, Child };
enum class ItemKind { Text, Line, Rect, Image };

// One positioned thing on a page, in millimetres from the paper's top-left corner, with the band it came from.
struct Item {
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QString bandName;
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrap = false;
    // Held by pointer: most items are texts, and an image by value costs every one of them a paint device.
    std::shared_ptr<const QImage> image;
    double penWidth = 0.2;
    QColor color = Qt::black;
};

}  // namespace report

// Every member may be moved in memory as it is: a page's list of items grows without copying each one.
Q_DECLARE_TYPEINFO(report::Item, Q_RELOCATABLE_TYPE);

namespace report {

struct Page {
    QList<Item> items;
    // The texts of the page in the order they were laid out; only those of one kind of band when asked.
    QStringList texts() const;
    QStringList texts(BandKind band) const;
    // The first text item whose text is exactly this one; null when none.
    const Item* find(const QString& text) const;
};

// What a report gives before it is drawn: previews, printers and PDF files draw it; tests read it.
struct PageModel {
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF size;  // millimetres, as the paper is turned
    QString documentName;
    QList<Page> pages;

    bool isEmpty() const { return pages.isEmpty(); }
};

}  // namespace report
