/*
 * Reads a laid-out page back by scanning its items in list order, passing over lines, rectangles
 * and images.
 */
#include "platform/report/PageModel.h"

namespace report {

QStringList Page::texts() const
{
    QStringList list;
    for (const Item& i : items)
        if (i.kind == ItemKind::Text)
            list << i.text;
    return list;
}

QStringList Page::texts(BandKind band) const
{
    QStringList list;
    for (const Item& i : items)
        if (i.kind == ItemKind::Text && i.band == band)
            list << i.text;
    return list;
}

// The pointer leads into items, so it must not be kept once that list changes or goes.
const Item* Page::find(const QString& text) const
{
    for (const Item& i : items)
        if (i.kind == ItemKind::Text && i.text == text)
            return &i;
    return nullptr;
}

}  // namespace report
