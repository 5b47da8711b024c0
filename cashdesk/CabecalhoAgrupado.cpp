/*
 * Splits each column title at its first bar and paints the header in two halves, titles below and
 * group bands above. No group or span is cached: sizing and painting read the model's titles again
 * each time. Painting goes section by section, and each section finds its group's whole span in
 * visual order before drawing its own slice of the band.
 */
#include "cashdesk/CabecalhoAgrupado.h"

#include <QPainter>
#include <QStyleOptionHeader>

CabecalhoAgrupado::CabecalhoAgrupado(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignCenter);
}

// Piece 0 (the group) or 1 (the title) of the model's title; without "|" the whole title is the title.
QString CabecalhoAgrupado::parte(int logical, int qual) const
{
    // A header can be asked for a title before it has a model; both pieces are then empty.
    if (!model())
        return {};
    const QString texto = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
    // Only the first bar splits: "A|B|C" gives the group "A" and the title "B|C".
    const int barra = texto.indexOf(QLatin1Char('|'));
    if (barra < 0)
        return qual == 0 ? QString() : texto;
    return qual == 0 ? texto.left(barra) : texto.mid(barra + 1);
}

QString CabecalhoAgrupado::Grupo(int logical) const { return parte(logical, 0); }

QString CabecalhoAgrupado::Titulo(int logical) const { return parte(logical, 1); }

std::pair<int, int> CabecalhoAgrupado::Faixa(int logical) const
{
    // Neighbours are sought by visual position, so a moved column joins or leaves a band according
    // to where it now stands.
    const int posicao = visualIndex(logical);
    const QString grupo = Grupo(logical);
    int primeira = posicao;
    int ultima = posicao;
    if (grupo.isEmpty())
        return {primeira, ultima};
    // With groups "", A, A, B and a start at position 2, this stops at 1 and the next loop stays
    // at 2, giving {1, 2}.
    while (primeira > 0 && Grupo(logicalIndex(primeira - 1)) == grupo)
        --primeira;
    while (ultima + 1 < count() && Grupo(logicalIndex(ultima + 1)) == grupo)
        ++ultima;
    return {primeira, ultima};
}

QSize CabecalhoAgrupado::sectionSizeFromContents(int logical) const
{
    QStyleOptionHeader opcao;
    initStyleOption(&opcao);
    opcao.section = logical;
    opcao.text = Titulo(logical);
    const QFontMetrics metricas = fontMetrics();
    QSize tamanho = style()->sizeFromContents(QStyle::CT_HeaderSection, &opcao,
                                              QSize(metricas.horizontalAdvance(opcao.text), metricas.height()), this);
    // Doubled so that each half has the full height of an ordinary one-line header.
    tamanho.setHeight(2 * tamanho.height());
    return tamanho;
}

void CabecalhoAgrupado::desenha(QPainter* painter, const QRect& rect, int logical, const QString& texto) const
{
    QStyleOptionHeader opcao;
    initStyleOption(&opcao);
    opcao.rect = rect;
    opcao.section = logical;
    opcao.text = texto;
    opcao.textAlignment = Qt::AlignCenter;
    opcao.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opcao, painter, this);
}

// The lower line holds the column's title; the upper line holds the group's band, drawn whole across the
// group's columns and clipped to this column's share, so that its text stands once in the band's middle.
void CabecalhoAgrupado::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    if (!rect.isValid())
        return;
    const QString grupo = Grupo(logical);
    if (grupo.isEmpty()) {
        desenha(painter, rect, logical, Titulo(logical));
        return;
    }
    // For an odd height the lower half takes the spare pixel: 41 becomes 20 above and 21 below.
    const int meio = rect.height() / 2;
    desenha(painter, QRect(rect.left(), rect.top() + meio, rect.width(), rect.height() - meio), logical, Titulo(logical));
    const auto [primeira, ultima] = Faixa(logical);
    // May lie left of the visible area when the group's first column is scrolled out; the text
    // still centres on the full span.
    const int inicio = sectionViewportPosition(logicalIndex(primeira));
    const int fim = sectionViewportPosition(logicalIndex(ultima)) + sectionSize(logicalIndex(ultima));
    painter->save();
    // Intersecting keeps any clip already on the painter, and the save and restore around it stop
    // this clip from cutting the next section.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), meio), Qt::IntersectClip);
    desenha(painter, QRect(inicio, rect.top(), fim - inicio, meio), logical, grupo);
    painter->restore();
}
