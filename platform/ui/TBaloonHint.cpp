/*
 * Replaces Qt's tool tips with a balloon whose tail points at the mouse. An application-wide event
 * filter catches ToolTip events and passes the widget's text to showHint(), which creates the
 * window on first use. The window measures the text, has balloonGeometry() work out the shape,
 * masks itself to it and paints. Colours, pen, brush and icon are read from the component at paint
 * time, while font, lines and geometry stay as they were when the hint was shown. A timer, or
 * leaving, clicking or typing, hides it.
 */
#include "platform/ui/TBaloonHint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

// How long a balloon stays when nothing hides it earlier, as the standard tool tip does.
constexpr int kTempoVisivel = 10000;

// The program's hint pause is a style setting in this toolkit: a proxy of the program's style answers it.
class HintPauseStyle : public QProxyStyle {
public:
    explicit HintPauseStyle(const QString& base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    int pause = 0;
};

void aplicaPausa(int ms)
{
    // A proxy already installed is reused, so repeated calls do not stack styles; the last pause
    // set holds for the whole program.
    auto* style = dynamic_cast<HintPauseStyle*>(QApplication::style());
    if (!style) {
        // Built from the style's name, the proxy gets a base instance of its own, so the
        // application can drop the style it replaces.
        style = new HintPauseStyle(QApplication::style()->name());
        QApplication::setStyle(style);
    }
    style->pause = ms;
}

}  // namespace

QStringList hintLines(const QString& text)
{
    QStringList lines;
    QString line;
    // For "a\r\nb" the CR stores "a", and the LF then finds an empty line and adds nothing: two
    // lines, not three.
    for (const QChar c : text) {
        if (c.unicode() > 31) {
            line += c;
        } else if (!line.isEmpty()) {
            lines << line;
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

int iconSpan(int iconWidth, VersaoBalao versao)
{
    // An icon 32 pixels wide takes 40 for Tolbrin and 48 for Marvesta.
    return versao == VersaoBalao::Tolbrin ? iconWidth + 8 : iconWidth + iconWidth / 2;
}

BalloonGeometry balloonGeometry(QSize textBlock, QSize icon, QPoint mouse, int screenWidth, VersaoBalao versao)
{
    BalloonGeometry g;
    int w = std::max(textBlock.width(), 30);
    int h = textBlock.height();
    // Kept before the icon enlarges w and h, because painting centres the text by its own size.
    g.textBlock = QSize(w, h);
    int largura = w + 15;
    int altura = h + 35;
    if (!icon.isEmpty()) {
        largura += iconSpan(icon.width(), versao);
        w += iconSpan(icon.width(), versao);
        if (icon.height() > altura)
            altura = icon.height();
        // A 32 pixel high icon beside 13 pixels of text raises h to 40 and altura to 75.
        if (icon.height() + 8 > h) {
            h = icon.height() + 8;
            altura = h + 35;
        }
    }
    g.w = w;
    g.h = h;

    g.box = QPolygon({{5, 0}, {w + 10, 0}, {w + 13, 2}, {w + 15, 5}, {w + 15, h + 5}, {w + 13, h + 8},
                      {w + 10, h + 10}, {5, h + 10}, {2, h + 8}, {0, h + 5}, {0, 5}, {1, 2}});

    // On a screen 1000 wide, with largura 115 and the mouse at x 500, the balloon would open to
    // the right (615 < 1000); if it also opens below, the room on the left (115 < 500) turns it
    // left.
    g.tailLeft = mouse.x() + largura < screenWidth;
    g.below = mouse.y() < altura;
    if (g.below && largura < mouse.x())
        g.tailLeft = false;

    if (g.below) {
        g.box.translate(0, 20);
        g.tail = g.tailLeft ? QPolygon({{30, 20}, {0, 0}, {10, 17}, {10, 20}})
                            : QPolygon({{w, 20}, {w, 16}, {w + 20, 0}, {w - 20, 20}});
    } else {
        g.tail = g.tailLeft ? QPolygon({{10, h + 10}, {10, h + 13}, {0, h + 30}, {30, h + 10}})
                            : QPolygon({{w - 20, h + 10}, {w + 10, h + 30}, {w, h + 13}, {w, h + 10}});
    }
    // Each tail point goes in at the same place, so they end in reverse order.
    g.outline = g.box;
    // Index 2 follows the two ends of the top edge, index 8 those of the bottom edge: the edge the
    // tail grows from.
    const int at = g.below ? 2 : 8;
    for (const QPoint& p : g.tail)
        g.outline.insert(at, p);

    const int left = g.tailLeft ? mouse.x() : mouse.x() - (w + 20);
    const int top = g.below ? mouse.y() : mouse.y() - (h + 35);
    // The size is the box, w + 15 by h + 10, plus 20 for the tail's height and 5 each way for the
    // shadow.
    g.window = QRect(left, top, w + 20, h + 35);

    // Leaves out the tail's 20 pixel strip, at the top or the bottom, and then a margin of 5.
    QRect text(0, 0, w + 20, h + 35);
    if (g.below)
        text.setTop(text.top() + 20);
    else
        text.setBottom(text.bottom() - 20);
    g.textRect = text.adjusted(5, 5, -5, -5);
    return g;
}

QRegion balloonRegion(const BalloonGeometry& g, bool shadow)
{
    QRegion region = QRegion(g.box, Qt::WindingFill).united(QRegion(g.tail, Qt::OddEvenFill));
    if (shadow)
        region = region.united(region.translated(5, 5));
    return region;
}

// The balloon itself: a frameless top-most window shaped by its region. The shadow is what remains black
// of the region once the outline is filled.
class BalloonWindow : public QWidget {
public:
    explicit BalloonWindow(const TBaloonHint& style)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), style_(style)
    {
        setObjectName("BaloonHintWindow");
        // Taking the activation would send WindowDeactivate to the program's window, on which the
        // event filter hides the hint.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hideTimer_.setSingleShot(true);
        connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    }

    void mostra(const QString& text, QPoint mouse)
    {
        text_ = text;
        lines_ = hintLines(text);
        font_ = style_.fonteDaDica();
        const QFontMetrics metrics(font_);
        int width = 0;
        int height = 0;
        for (const QString& line : lines_) {
            width = std::max(width, metrics.horizontalAdvance(line));
            height += metrics.height();
        }
        const QScreen* screen = QGuiApplication::screenAt(mouse);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // The geometry wants the mouse relative to its screen: on a screen starting at x 1920,
        // 2000 goes in as 80, and the finished window is moved back by 1920.
        const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
        const int screenWidth = screen ? screen->geometry().width() : 0;
        geometry_ = balloonGeometry(QSize(width, height), style_.Icon.size(), mouse - origin, screenWidth,
                                    style_.versao());
        geometry_.window.translate(origin);
        setGeometry(geometry_.window);
        setMask(balloonRegion(geometry_, style_.HintShadowOn));
        show();
        raise();
        update();
        hideTimer_.start(kTempoVisivel);
    }

    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(style_.Pen);
        p.fillRect(rect(), Qt::black);
        if (style_.versao() == VersaoBalao::Tolbrin) {
            p.setBrush(style_.HintColor);
            p.drawPolygon(geometry_.outline);
            p.setBrush(style_.Brush);
        } else {
            QBrush fill = style_.Brush;
            // The brush keeps its pattern and takes its colour from HintColor.
            fill.setColor(style_.HintColor);
            p.setBrush(fill);
        }
        p.drawPolygon(geometry_.outline);

        p.setBrush(Qt::NoBrush);
        p.setFont(font_);
        p.setPen(style_.FontColor);
        QRect text = geometry_.textRect;
        const QSize block = geometry_.textBlock;
        if (!style_.Icon.isNull()) {
            const QSize icon = style_.Icon.size();
            const int span = iconSpan(icon.width(), style_.versao());
            // w already contains the icon's span, so for the icon that was measured this comes to
            // 5.
            const int iconLeft = (text.width() - (span + block.width())) / 2;
            const int iconTop = text.top() + (text.height() - std::max(block.height(), icon.height())) / 2;
            p.drawPixmap(iconLeft, iconTop, style_.Icon);
            text.setLeft(text.left() + iconLeft + span);
        }
        const QFontMetrics metrics(font_);
        const int left = text.left() + (text.width() - block.width()) / 2;
        int y = text.top() + (text.height() - block.height()) / 2;
        for (const QString& line : lines_) {
            const int lineWidth = metrics.horizontalAdvance(line);
            int offset = 0;
            if (style_.Alignment & Qt::AlignRight)
                offset = block.width() - lineWidth;
            else if (style_.Alignment & Qt::AlignHCenter)
                offset = (block.width() - lineWidth) / 2;
            p.drawText(QRect(left + offset, y, lineWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop, line);
            y += metrics.height();
        }
    }

private:
    const TBaloonHint& style_;
    QFont font_;
    QString text_;
    QStringList lines_;
    BalloonGeometry geometry_;
    QTimer hideTimer_;
};

TBaloonHint::TBaloonHint(QObject* owner, VersaoBalao versao) : QObject(owner), versao_(versao)
{
    // pause_ starts at 0, so this call passes the equality check and installs the pause style.
    setHintPauseTime(200);
    qApp->installEventFilter(this);
}

// Defined here, where BalloonWindow is a complete type, as unique_ptr needs in order to delete it.
TBaloonHint::~TBaloonHint()
{
    qApp->removeEventFilter(this);
}

void TBaloonHint::setHintPauseTime(int ms)
{
    if (ms == pause_)
        return;
    pause_ = ms;
    aplicaPausa(ms);
}

void TBaloonHint::setOwnerFont(bool sim)
{
    ownerFont_ = sim;
    if (auto* dono = qobject_cast<QWidget*>(parent()); sim && dono)
        Font = dono->font();
}

void TBaloonHint::setFont(const QFont& fonte)
{
    Font = fonte;
    ownerFont_ = false;
}

QFont TBaloonHint::fonteDaDica() const
{
    // Read from the owner at each hint, so a later change of its font is followed; Marvesta uses
    // Font.
    if (auto* dono = qobject_cast<QWidget*>(parent()); versao_ == VersaoBalao::Tolbrin && ownerFont_ && dono)
        return dono->font();
    return Font;
}

void TBaloonHint::showHint(const QString& text, QPoint mouse)
{
    // Runs before the text is measured, so the handler's changes to font or icon count for this
    // very hint.
    if (versao_ == VersaoBalao::Tolbrin && OnHint)
        OnHint(*this, mouse.x(), mouse.y());
    if (!window_)
        window_ = std::make_unique<BalloonWindow>(*this);
    window_->mostra(text, mouse);
}

void TBaloonHint::hideHint()
{
    if (window_)
        window_->hide();
    target_ = nullptr;
}

QWidget* TBaloonHint::balloon() const
{
    return window_.get();
}

bool TBaloonHint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->toolTip().isEmpty()) {
            target_ = widget;
            showHint(widget->toolTip(), static_cast<QHelpEvent*>(event)->globalPos());
            // Consuming the event keeps the standard tool tip from showing as well.
            return true;
        }
        break;
    case QEvent::Leave:
        if (watched == target_)
            hideHint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        // A direct showHint() call sets no target, so with none set its balloon stays until
        // hideHint() or the timer.
        if (target_)
            hideHint();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
