#include "core/session/IconeSuite.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

namespace {

QPixmap desenha(int lado)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lado / 64.0, lado / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The two pages of an open book (the right one mirrors the left about the spine at x 32), and a gold bookmark.
    QPainterPath pagina;
    pagina.moveTo(31, 20);
    pagina.cubicTo(24, 15, 16, 15, 10, 18);
    pagina.lineTo(10, 46);
    pagina.cubicTo(16, 43, 24, 43, 31, 48);
    pagina.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(pagina);
    p.drawPath(QTransform(-1, 0, 0, 1, 64, 0).map(pagina));
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawPolygon(QPolygonF({QPointF(42, 17), QPointF(48, 16), QPointF(48, 30), QPointF(45, 27), QPointF(42, 30)}));
    return pixmap;
}

}  // namespace

QIcon IconeSuite()
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64, 128, 256})
        icone.addPixmap(desenha(lado));
    return icone;
}
