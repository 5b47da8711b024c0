#pragma once

#include <QRect>
#include <QSize>

class QApplication;
class QLineEdit;
class QTableView;
class QTabWidget;
class QWidget;

namespace ui {

// A rectangle moved into the area, and made no larger than the area unless its minimum size forbids: then its
// top left corner is the area's.
QRect DentroDaArea(const QRect& janela, const QRect& area, const QSize& minimo = {});

// Where a window of the size given, its frame included, opens beside a rectangle it must leave in view: below it,
// at its right, above it or at its left, the first side where it fits inside the area (moved along that side as
// needed); when no side has room, below it brought inside the area.
QPoint AoLadoDe(const QRect& vizinho, const QSize& janela, const QRect& area);

// For the whole program: every window opens as wide as its title and inside the available area of its screen (a
// window placed past an edge is brought back, one larger than the area is made smaller down to its minimum size),
// and a text a program puts into a line edit the user is not typing in shows its beginning, and a file or folder
// chooser told no folder opens in the user's documents folder and shows its files' dates in the program's locale.
// Besides: every grid fits its columns (AjustaColunas) without being asked; an edit is at least as wide as the
// text the program puts into it (a masked one as its mask) and its icons, up to half the screen, its window shown
// growing inside its area to make room for it; a read-only edit
// has the window's colour and takes no keyboard focus; in a dialog Enter presses the focused button or the
// screen's own default button, never one the toolkit promotes; a dialog made maximised fills its screen's area.
void instalaAjustesDeTela(QApplication& app);

// Keeps a top-level window inside the available area of its screen, its frame included (before the window manager
// has drawn it, another window's or a usual one). A window nobody placed is moved only once it is placed
// (`posicionada`: it is in view where the window manager put it).
void MantemNaTela(QWidget& janela, bool posicionada = false);

// Places a window beside a rectangle of the screen (global coordinates) it must leave in view, inside the
// available area of that screen.
void AbreAoLadoDe(QWidget& janela, const QRect& vizinho);

// The width a window needs for its whole title in the window manager's title bar: the title in a bold font of at
// least eleven points, as title bars use whatever the program's font, centred between the frame's icon and buttons.
int LarguraDoTitulo(const QWidget& janela);

// The width the icons of an edit take beside its text (a date field's calendar button): its text has the rest.
int LarguraDosIcones(const QLineEdit& campo);

// Shows a window at once, before a long step that keeps the event loop waiting: the window system has shown
// it, with its texts painted, when this returns (or after a second, should the window system not answer).
void MostraAgora(QWidget& janela);

// A grid whose columns are as wide as their widest values (a very long text is cut at a limit) and their titles
// wrapped on three lines at most (LarguraDoTituloDaColuna), again whenever its model reloads; the width its view
// has beyond them goes to its last column of texts, never to one of short values. It asks its window for room to
// show them: a window grows, inside its area and never past the screen's width, until its grid in view needs no
// sideways scroll bar, and taller, inside its area, until the grid shows its rows (when the grid takes the height),
// unless the user (or an arrangement he asked for) made it narrower or shorter than the kit left it; the main
// window is never resized. The program's adjustments call it for every grid with titles; a screen calls it
// once the grid has its model to fit it before it is shown.
void AjustaColunas(QTableView& grade);

// The width a grid's column needs for its title: wrapped at blanks on three lines at most, never narrower than
// its longest word, with the header's margins; a title broken on more lines by its screen keeps them, unwrapped.
int LarguraDoTituloDaColuna(const QTableView& grade, int coluna);

// A column at least as wide as the text given, the widest value it must show uncut (a money column's
// "99.999,99"), whatever the rows at hand hold.
void ReservaLargura(QTableView& grade, int coluna, const QString& texto);

// Every tab of a tab widget in view, without scroll arrows: captions that together are wider than the width
// given break onto two lines, the longest first.
void MostraTodasAsAbas(QTabWidget& abas, int larguraMaxima);

}  // namespace ui
