#pragma once

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace testsupport {

// Where a printed text's ink stands: its box's line band, from its first to its last letter on its widest line (as
// wrapped in its box, for a wrapped one), placed by its alignment. Blanks are no ink: a caption's trailing space may
// stand under the value that follows it.
struct Tinta {
    double esquerda;
    double direita;
    double topo;
    double base;
};

// Where a line's letters start and end, from where the line is placed: its blanks at either end print nothing.
struct Letras {
    double inicio;
    double fim;
    double largura;  // the whole line's, blanks included, as the printer places it
};

inline Letras letrasDe(const QFont& fonte, const QString& linha)
{
    qsizetype fim = linha.size();
    while (fim > 0 && linha.at(fim - 1).isSpace())
        --fim;
    qsizetype inicio = 0;
    while (inicio < fim && linha.at(inicio).isSpace())
        ++inicio;
    return {report::textWidthMm(fonte, linha.left(inicio)), report::textWidthMm(fonte, linha.left(fim)),
            report::textWidthMm(fonte, linha)};
}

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
    double esquerda = 1e9;
    double direita = -1e9;
    for (const QString& linha : i.wrap ? linhasQuebradas(i) : i.text.split('\n')) {
        const Letras l = letrasDe(i.font, linha);
        if (l.fim <= l.inicio)
            continue;
        double x = i.rect.left();
        if (i.alignment & Qt::AlignRight)
            x = i.rect.right() - l.largura;
        else if (i.alignment & Qt::AlignHCenter)
            x = i.rect.center().x() - l.largura / 2;
        if (i.wrap)
            x = std::max(x, i.rect.left());
        esquerda = std::min(esquerda, x + l.inicio);
        direita = std::max(direita, i.wrap ? std::min(x + l.fim, i.rect.right()) : x + l.fim);
    }
    const double altura = std::min(i.rect.height(), report::textHeightMm(i.font, i.wrap ? i.rect.width() : 1e6, i.text));
    return {esquerda, direita, i.rect.top(), i.rect.top() + altura};
}

// What a reader could not read whole on the pages: a text of one line wider than its box (a left-aligned one by more
// than the millimetre the printer lets it run on before cutting it), a wrapped one taller than its box or with a word
// wider than it, and two texts on one line whose letters touch or overlap (closer than a third of a millimetre), each
// as "page n: ...".
inline QStringList textosIlegiveis(const report::PageModel& m)
{
    constexpr double kFolga = 0.05;
    constexpr double kFolgaDaImpressora = 1.0;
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
            // The printer draws a left-aligned line whose letters end up to a millimetre past its box whole, in the
            // gap to the next column, and cuts a longer one; whether the letters reach the next text is the check below.
            const bool aEsquerda = !i->text.contains('\n') && !(i->alignment & (Qt::AlignRight | Qt::AlignHCenter));
            for (const QString& linha : i->text.split('\n')) {
                const Letras l = letrasDe(i->font, linha);
                if (l.fim > i->rect.width() + (aEsquerda ? kFolgaDaImpressora : kFolga))
                    achados << pagina + "\"" + linha + "\" mais largo que sua caixa";
            }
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
