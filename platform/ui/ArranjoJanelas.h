#pragma once

class QMdiArea;

// JANELA's arrangements of the windows of a main window's area. They keep to the area as it stands: neither the
// area nor the main window grows for a window (the toolkit's own tiling widens the main window until every window
// has its minimum size), and a window may end smaller than its contents ask, as the user chose.
namespace ui {

// LADO A LADO: the windows in view share the area, as many columns as the square root of their number, the first
// columns a window shorter when they do not fill every row.
void LadoALado(QMdiArea& area);

// EM CASCATA: the toolkit's cascade, a window that runs past the area's edge ending at it.
void EmCascata(QMdiArea& area);

// ORGANIZAR ÍCONES: the minimised windows in rows along the bottom of the area.
void OrganizaIcones(QMdiArea& area);

}  // namespace ui
