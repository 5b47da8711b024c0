/*
 * Draws the brand picture in layers on a fixed 242 by 174 canvas: sun, book pages, text lines,
 * program name. Each layer covers the one before, so the order of the calls shapes the picture.
 * Only the sun's colour and the name depend on the program.
 */
#include "core/session/Marca.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor corDoPrograma(const QString& programa)
{
    if (programa == QLatin1String("Tolbrin"))
        return QColor(40, 150, 70);
    if (programa == QLatin1String("Quenor"))
        return QColor(130, 70, 170);
    if (programa == QLatin1String("Sirnel"))
        return QColor(20, 140, 150);
    // Marvesta and names not listed above share this colour.
    return QColor(236, 112, 32);
}

}  // namespace

QImage ImagemMarca(const QString& programa)
{
    QImage imagem(242, 174, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);

    // An open book under a rising sun: the school year starting.
    QLinearGradient ceu(0, 10, 0, 110);
    const QColor cor = corDoPrograma(programa);
    ceu.setColorAt(0, cor.lighter(150));
    ceu.setColorAt(1, cor);
    p.setPen(Qt::NoPen);
    p.setBrush(ceu);
    // The circle spans y 26 to 130; below y 110, where the gradient ends, it keeps the full
    // colour.
    p.drawEllipse(QPointF(121, 78), 52, 52);

    const QColor azul(24, 58, 120);
    QPainterPath paginaEsquerda;
    paginaEsquerda.moveTo(121, 118);
    paginaEsquerda.cubicTo(96, 100, 64, 100, 40, 110);
    paginaEsquerda.lineTo(40, 64);
    paginaEsquerda.cubicTo(64, 54, 96, 54, 121, 72);
    paginaEsquerda.closeSubpath();
    // Mirrors the left page about the spine at x 121: each x becomes 242 - x, so 40 gives 202.
    // Change both pages together.
    QPainterPath paginaDireita;
    paginaDireita.moveTo(121, 118);
    paginaDireita.cubicTo(146, 100, 178, 100, 202, 110);
    paginaDireita.lineTo(202, 64);
    paginaDireita.cubicTo(178, 54, 146, 54, 121, 72);
    paginaDireita.closeSubpath();
    p.setPen(QPen(azul, 3));
    p.setBrush(Qt::white);
    p.drawPath(paginaEsquerda);
    p.drawPath(paginaDireita);
    p.setPen(QPen(azul.lighter(160), 1.5));
    for (int linha = 0; linha < 4; ++linha) {
        // Outer ends fall at y 76, 84, 92 and 100, and the ends near the spine 4 lower.
        const qreal y = 76 + linha * 8;
        p.drawLine(QPointF(52, y), QPointF(110, y + 4));
        p.drawLine(QPointF(132, y + 4), QPointF(190, y));
    }

    QFont fonte("Sans Serif");
    fonte.setPixelSize(30);
    fonte.setBold(true);
    fonte.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(fonte);
    p.setPen(azul);
    p.drawText(QRect(0, 122, 242, 44), Qt::AlignCenter, programa);
    return imagem;
}
