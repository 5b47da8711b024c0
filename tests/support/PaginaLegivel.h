#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace testsupport {

// Where a printed text's ink stands: its box's line band, as wide as the text on its widest line (as wrapped in its
// box, for a wrapped one) and placed by its alignment.
struct Tinta {
    double esquerda;
    double direita;
    double topo;
    double base;
};

// The lines a wrapped text takes in its box, broken between words as the printer breaks them.
inline QStringList linhasQuebradas(const report::Item& i)
{
    QStringList linhas;
    for (const QString& paragrafo : i.text.split('\n')) {
        QString linha;
        for (const QString& palavra : paragrafo.split(' ', Qt::SkipEmptyParts)) {
            const QString junto = linha.isEmpty() ? palavra : linha + ' ' + palavra;
            if (!linha.isEmpty() && report::textWidthMm(i.font, junto) > i.rect.width()) {
                linhas << linha;
                linha = palavra;
            } else {
                linha = junto;
            }
        }
        linhas << linha;
    }
    return linhas;
}

inline Tinta tintaDe(const report::Item& i)
{
    double largura = 0;
    for (const QString& linha : i.wrap ? linhasQuebradas(i) : i.text.split('\n'))
        largura = std::max(largura, report::textWidthMm(i.font, linha));
    largura = std::min(largura, i.wrap ? i.rect.width() : largura);
    double esquerda = i.rect.left();
    if (i.alignment & Qt::AlignRight)
        esquerda = i.rect.right() - largura;
    else if (i.alignment & Qt::AlignHCenter)
        esquerda = i.rect.center().x() - largura / 2;
    const double altura = std::min(i.rect.height(), report::textHeightMm(i.font, i.wrap ? i.rect.width() : 1e6, i.text));
    return {esquerda, esquerda + largura, i.rect.top(), i.rect.top() + altura};
}

// What a reader could not read whole on the pages: a text of one line wider than its box (cut, or run past it into
// its neighbour), a wrapped one taller than its box or with a word wider than it, and two texts on one line that touch or overlap (closer than
// a third of a millimetre), each as "page n: ...".
inline QStringList textosIlegiveis(const report::PageModel& m)
{
    constexpr double kFolga = 0.05;
    constexpr double kVao = 0.3;
    QStringList achados;
    for (int p = 0; p < m.pages.size(); ++p) {
        QList<const report::Item*> textos;
        for (const report::Item& i : m.pages.at(p).items)
            if (i.kind == report::ItemKind::Text && !i.text.trimmed().isEmpty())
                textos << &i;
        const QString pagina = QStringLiteral("página %1: ").arg(p + 1);
        for (const report::Item* i : textos) {
            if (i->wrap) {
                if (report::textHeightMm(i->font, i->rect.width(), i->text) > i->rect.height() + kFolga)
                    achados << pagina + "\"" + i->text + "\" cortado embaixo";
                for (const QString& palavra : i->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (report::textWidthMm(i->font, palavra) > i->rect.width() + kFolga)
                        achados << pagina + "\"" + palavra + "\" mais largo que sua caixa";
                continue;
            }
            for (const QString& linha : i->text.split('\n'))
                if (report::textWidthMm(i->font, linha) > i->rect.width() + kFolga)
                    achados << pagina + "\"" + linha + "\" mais largo que sua caixa";
        }
        for (int a = 0; a < textos.size(); ++a)
            for (int b = a + 1; b < textos.size(); ++b) {
                const Tinta ta = tintaDe(*textos[a]);
                const Tinta tb = tintaDe(*textos[b]);
                const double vertical = std::min(ta.base, tb.base) - std::max(ta.topo, tb.topo);
                const double vao = std::max(ta.esquerda, tb.esquerda) - std::min(ta.direita, tb.direita);
                if (vertical > kVao && vao < kVao)
                    achados << pagina + "\"" + textos[a]->text + "\" encosta em \"" + textos[b]->text + "\"";
            }
    }
    return achados;
}

}  // namespace testsupport
