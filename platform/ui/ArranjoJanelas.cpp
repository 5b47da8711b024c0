/*
 * Tiles, cascades or lines up the sub-windows of an MDI area within its viewport. Tiling and the
 * trimming after a cascade work on the visible, unminimised windows from emVista(), while the icon
 * rows take the minimised ones from the area itself. Nothing is kept between calls, so a later
 * resize of the area needs a new call.
 */
#include "platform/ui/ArranjoJanelas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

namespace ui {

namespace {

QList<QMdiSubWindow*> emVista(const QMdiArea& area)
{
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* sub : area.subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            janelas << sub;
    return janelas;
}

}  // namespace

void LadoALado(QMdiArea& area)
{
    const QList<QMdiSubWindow*> janelas = emVista(area);
    if (janelas.isEmpty())
        return;
    const QRect r = area.viewport()->rect();
    const int total = int(janelas.size());
    // Five windows give 3 columns and 2 rows with 1 cell over, so the columns hold 1, 2 and 2.
    const int colunas = int(std::ceil(std::sqrt(double(total))));
    const int linhas = (total + colunas - 1) / colunas;
    const int curtas = colunas * linhas - total;
    int i = 0;
    for (int c = 0; c < colunas; ++c) {
        const int naColuna = linhas - (c < curtas ? 1 : 0);
        const int esquerda = r.left() + r.width() * c / colunas;
        // Taken from the next column's edge, so rounding leaves no gap: 100 pixels in 3 columns
        // give 33, 33 and 34.
        const int largura = r.left() + r.width() * (c + 1) / colunas - esquerda;
        for (int l = 0; l < naColuna; ++l) {
            const int topo = r.top() + r.height() * l / naColuna;
            QMdiSubWindow* sub = janelas.at(i++);
            if (sub->isMaximized())
                sub->showNormal();
            sub->setGeometry(esquerda, topo, largura, r.top() + r.height() * (l + 1) / naColuna - topo);
        }
    }
}

void EmCascata(QMdiArea& area)
{
    area.cascadeSubWindows();
    for (QMdiSubWindow* sub : emVista(area))
        sub->setGeometry(sub->geometry().intersected(area.viewport()->rect()));
}

void OrganizaIcones(QMdiArea& area)
{
    const QSize tamanhoArea = area.viewport()->size();
    int x = 0;
    int base = tamanhoArea.height();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize tamanho = sub->size();
        // Without x > 0, an icon wider than the area would leave an empty row below it.
        if (x > 0 && x + tamanho.width() > tamanhoArea.width()) {
            x = 0;
            base -= tamanho.height();
        }
        sub->move(x, base - tamanho.height());
        x += tamanho.width();
    }
}

}  // namespace ui
