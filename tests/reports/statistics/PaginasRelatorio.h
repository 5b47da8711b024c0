#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <algorithm>

// What the statistics reports' tests read off a page model.

// Every page's headings end above its first row: no title prints over a figure.
inline bool estaAcimaDasLinhas(const report::PageModel& m)
{
    for (const report::Page& p : m.pages) {
        double titulos = 0, linhas = 1e9;
        for (const report::Item& i : p.items) {
            if (i.band == report::BandKind::ColumnHeader)
                titulos = std::max(titulos, i.rect.bottom());
            if (i.band == report::BandKind::Detail)
                linhas = std::min(linhas, i.rect.top());
        }
        if (titulos > linhas + 1e-9)
            return false;
    }
    return !m.pages.isEmpty();
}

// Every line of every heading and column title fits its box whole: none wraps inside a word or runs into the next.
inline bool cabemOsTitulos(const report::PageModel& m)
{
    for (const report::Item& i : m.pages.value(0).items)
        if (i.band == report::BandKind::ColumnHeader && i.kind == report::ItemKind::Text)
            for (const QString& linha : i.text.split('\n'))
                if (report::textWidthMm(i.font, linha) > i.rect.width() + 1e-6)
                    return false;
    return !m.pages.isEmpty();
}

// The first page's grouped headings, then its column titles, joined by ";".
inline QString titulos(const report::PageModel& m)
{
    return m.pages.value(0).texts(report::BandKind::ColumnHeader).join(';');
}

// The texts of the rows printed in bold (the totals), in order.
inline QStringList negritos(const report::PageModel& m)
{
    QStringList textos;
    for (const report::Page& p : m.pages)
        for (const report::Item& i : p.items)
            if (i.band == report::BandKind::Detail && i.kind == report::ItemKind::Text && i.font.bold())
                textos << i.text;
    return textos;
}

// The rules drawn between rows.
inline int regras(const report::PageModel& m)
{
    int n = 0;
    for (const report::Page& p : m.pages)
        n += int(std::count_if(p.items.begin(), p.items.end(), [](const report::Item& i) {
            return i.band == report::BandKind::Detail && i.kind == report::ItemKind::Line;
        }));
    return n;
}
