#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QStringList>
#include <functional>
#include <memory>

namespace ui {

// Where a balloon hint goes and what it looks like, in the balloon window's own coordinates unless stated.
struct BalloonGeometry {
    // The text block: widest line (at least 30) and the sum of the line heights.
    QSize textBlock;
    // W and H of the outline: the text block grown by the icon.
    int w = 0;
    int h = 0;
    // The balloon opens below the mouse (tail on top) and / or to its right (tail on the left).
    bool below = false;
    bool tailLeft = false;
    // The rounded box (12 points) and the tail (4 points) the window's shape is made of.
    QPolygon box;
    QPolygon tail;
    // The outline drawn: the box with the tail's points inserted (16 points).
    QPolygon outline;
    // The window, in screen coordinates: W + 20 by H + 35, one corner at the mouse.
    QRect window;
    QRect textRect;
};

// The lines of a hint: runs of printable characters; any run of control characters separates two lines, so
// empty lines vanish.
QStringList hintLines(const QString& text);

// The two builds of the balloon. Marvesta's (and Sirnel's) styles the hint with Font alone, fills the balloon
// in one pass with Brush in HintColor, and gives an icon one and a half times its width. Tolbrin's (and Quenor's)
// adds OwnerFont and OnHint, fills with HintColor and then draws Brush over it (a hatched brush lets HintColor
// show through), and gives an icon its width plus 8 pixels.
enum class VersaoBalao { Marvesta, Tolbrin };

// The width an icon takes beside the text.
int iconSpan(int iconWidth, VersaoBalao versao = VersaoBalao::Marvesta);

// textBlock: the widest line and the summed line heights, as measured; icon: the icon's size (empty when
// there is none); mouse: the mouse position relative to the screen's top left; screenWidth: of that screen.
BalloonGeometry balloonGeometry(QSize textBlock, QSize icon, QPoint mouse, int screenWidth,
                                VersaoBalao versao = VersaoBalao::Marvesta);

// The window's shape: the box and the tail and, with a shadow, the same moved 5 pixels right and down.
QRegion balloonRegion(const BalloonGeometry& g, bool shadow);

class BalloonWindow;

// Shows the program's hints (tool tips) as a balloon with a tail pointing at the mouse, styled by this
// component's colours, pen, brush and font. Placed on the main window, it serves the whole program while it
// lives; widgets without a tool tip of their own (item views) keep the standard one.
class TBaloonHint : public QObject {
    Q_OBJECT

public:
    explicit TBaloonHint(QObject* owner, VersaoBalao versao = VersaoBalao::Marvesta);
    ~TBaloonHint() override;

    VersaoBalao versao() const { return versao_; }

    // Filled inside the balloon in place of the brush's own colour.
    QColor HintColor = QColor(0x00, 0xFF, 0x00);
    bool HintShadowOn = true;
    // Of the lines of a multi-line hint within the text block: Qt::AlignLeft, AlignRight or AlignHCenter.
    Qt::Alignment Alignment = Qt::AlignLeft;
    QPen Pen = QPen(QColor(Qt::white));
    QBrush Brush = QBrush(QColor(0x00, 0xFF, 0x00));
    QFont Font;
    QColor FontColor = QColor(Qt::black);
    QPixmap Icon;
    // Tolbrin's build: called before each hint with the last mouse position, in screen coordinates.
    std::function<void(TBaloonHint&, int x, int y)> OnHint;

    // Tolbrin's build: the hint takes the owner window's font (turning it on copies that font into Font);
    // setFont turns it off.
    bool ownerFont() const { return ownerFont_; }
    void setOwnerFont(bool sim);
    void setFont(const QFont& fonte);
    // The font the hint is written in.
    QFont fonteDaDica() const;

    // The program's pause before a hint shows, in milliseconds.
    int hintPauseTime() const { return pause_; }
    void setHintPauseTime(int ms);

    // Shows the text in the balloon for the mouse at this screen position.
    void showHint(const QString& text, QPoint mouse);
    void hideHint();
    // The balloon window (null before the first hint).
    QWidget* balloon() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VersaoBalao versao_;
    bool ownerFont_ = false;
    int pause_ = 0;
    std::unique_ptr<BalloonWindow> window_;
    QPointer<QWidget> target_;
};

}  // namespace ui
