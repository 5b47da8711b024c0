/*
 * Paints the MDI background white with the brand picture, which is drawn at the first paint and
 * kept.
 */
#include "core/session/AreaMdiMarca.h"

#include "core/session/Marca.h"

#include <QPaintEvent>
#include <QPainter>

void AreaMdiMarca::paintEvent(QPaintEvent* event)
{
    if (marca_.isNull())
        marca_ = ImagemMarca(programa_);
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::white);
    p.drawImage(QPoint(551, 7), marca_);
}
