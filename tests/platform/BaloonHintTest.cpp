#include "platform/ui/TBaloonHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QSet>
#include <QToolTip>
#include <gtest/gtest.h>

using ui::balloonGeometry;
using ui::BalloonGeometry;

namespace {
const int kScreen = 1024;
}

TEST(BaloonHintTest, HintLinesDropControlRunsAndEmptyLines)
{
    EXPECT_EQ(ui::hintLines("PRIMEIRA\r\n\r\nSEGUNDA"), QStringList({"PRIMEIRA", "SEGUNDA"}));
    EXPECT_EQ(ui::hintLines("\tA\nB\n"), QStringList({"A", "B"}));
    EXPECT_TRUE(ui::hintLines("\r\n").isEmpty());
}

TEST(BaloonHintTest, NarrowTextStillGivesTheMinimumBalloon)
{
    const BalloonGeometry g = balloonGeometry(QSize(7, 13), {}, QPoint(500, 400), kScreen);
    EXPECT_EQ(g.textBlock, QSize(30, 13));
    EXPECT_EQ(g.box.boundingRect(), QRect(0, 0, 46, 24));  // 45 wide: W + 15 with W raised to 30
    EXPECT_EQ(g.window.size(), QSize(50, 48));
}

TEST(BaloonHintTest, PlacementFollowsTheScreenEdges)
{
    struct Case {
        const char* where;
        QPoint mouse;
        bool below;
        bool tailLeft;
        QPolygon tail;
        QRect window;
    };
    // Text block 100 x 20: the balloon is 115 wide and 55 high, its window 120 by 55.
    const int w = 100, h = 20;
    const Case cases[] = {
        {"middle", {500, 400}, false, true, QPolygon({{10, h + 10}, {10, h + 13}, {0, h + 30}, {30, h + 10}}),
         QRect(500, 400 - 55, 120, 55)},
        {"right edge", {kScreen - 50, 400}, false, false,
         QPolygon({{w - 20, h + 10}, {w + 10, h + 30}, {w, h + 13}, {w, h + 10}}), QRect(kScreen - 50 - 120, 345, 120, 55)},
        {"top left", {50, 10}, true, true, QPolygon({{30, 20}, {0, 0}, {10, 17}, {10, 20}}), QRect(50, 10, 120, 55)},
        // Below and further from the left edge than the balloon is wide: it opens to the left.
        {"top", {500, 10}, true, false, QPolygon({{w, 20}, {w, 16}, {w + 20, 0}, {w - 20, 20}}), QRect(380, 10, 120, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const BalloonGeometry g = balloonGeometry(QSize(w, h), {}, c.mouse, kScreen);
        EXPECT_EQ(g.below, c.below);
        EXPECT_EQ(g.tailLeft, c.tailLeft);
        EXPECT_EQ(g.tail, c.tail);
        EXPECT_EQ(g.window, c.window);
        // The tail's points go into the outline in reverse order, after the top-left corner (below) or the
        // bottom-left corner (above); the box moves down by the tail's height when below.
        ASSERT_EQ(g.outline.size(), 16);
        const int at = c.below ? 2 : 8;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g.outline[at + i], c.tail[3 - i]);
        EXPECT_EQ(g.box.first(), QPoint(5, c.below ? 20 : 0));
        EXPECT_EQ(g.textRect, QRect(5, c.below ? 25 : 5, w + 10, h + 5));
    }
}

TEST(BaloonHintTest, ShadowIsTheLastFivePixelsOfTheWindow)
{
    // Below the mouse: the box spans x 0..115 and y 20..50 of a 120 by 55 window.
    const BalloonGeometry g = balloonGeometry(QSize(100, 20), {}, QPoint(50, 10), kScreen);
    const QPoint right(118, 38);
    const QPoint bottom(60, 53);
    const QRegion plain = ui::balloonRegion(g, false);
    EXPECT_FALSE(plain.contains(right));
    EXPECT_FALSE(plain.contains(bottom));
    EXPECT_LE(plain.boundingRect().right(), 115);
    EXPECT_LE(plain.boundingRect().bottom(), 50);
    EXPECT_TRUE(plain.contains(QPoint(3, 3)));  // the tail
    const QRegion shadowed = ui::balloonRegion(g, true);
    EXPECT_TRUE(shadowed.contains(right));
    EXPECT_TRUE(shadowed.contains(bottom));
}

TEST(BaloonHintTest, IconWidensTheBalloonAndMayRaiseIt)
{
    struct Case {
        QSize icon;
        int w;
        int h;
    };
    // Text block 50 x 13; an icon takes one and a half times its width beside the text.
    const Case cases[] = {{{16, 16}, 74, 24}, {{16, 40}, 74, 48}, {{20, 60}, 80, 68}};
    for (const Case& c : cases) {
        const BalloonGeometry g = balloonGeometry(QSize(50, 13), c.icon, QPoint(500, 400), kScreen);
        EXPECT_EQ(g.w, c.w);
        EXPECT_EQ(g.h, c.h);
        EXPECT_EQ(g.window.size(), QSize(c.w + 20, c.h + 35));
        EXPECT_EQ(g.textBlock, QSize(50, 13));
    }
}

TEST(BaloonHintTest, ToolTipsShowAsTheStyledBalloon)
{
    QWidget window;
    auto* label = new QLabel("x", &window);
    label->setToolTip("Altera o saldo inicial");
    auto* plain = new QLabel("y", &window);
    window.show();
    {
        ui::TBaloonHint hint(&window);
        hint.HintColor = Qt::yellow;
        hint.setHintPauseTime(300);
        EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);

        const QPoint mouse(300, 300);
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), mouse);
        QApplication::sendEvent(label, &tip);
        ASSERT_NE(hint.balloon(), nullptr);
        EXPECT_TRUE(hint.balloon()->isVisible());
        EXPECT_FALSE(QToolTip::isVisible());
        // Above the mouse with the tail on the left: the window's bottom-left corner is at the mouse.
        EXPECT_EQ(hint.balloon()->geometry().bottomLeft(), mouse - QPoint(0, 1));

        const QImage picture = hint.balloon()->grab().toImage();
        const QRect box = hint.balloon()->rect();
        EXPECT_EQ(picture.pixelColor(4, 10), QColor(Qt::yellow));
        EXPECT_EQ(picture.pixelColor(box.width() - 3, box.height() / 2), QColor(Qt::black));  // the shadow

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_FALSE(hint.balloon()->isVisible());

        QHelpEvent none(QEvent::ToolTip, QPoint(1, 1), mouse);
        QApplication::sendEvent(plain, &none);
        EXPECT_FALSE(hint.balloon()->isVisible());
    }
    QHelpEvent after(QEvent::ToolTip, QPoint(1, 1), QPoint(300, 300));
    QApplication::sendEvent(label, &after);
    EXPECT_TRUE(QToolTip::isVisible());
    QToolTip::hideText();
}

// Tolbrin's build: an icon takes its width plus 8 pixels; Marvesta's one and a half times its width.
TEST(BaloonHintTest, EachBuildGivesTheIconItsOwnSpan)
{
    EXPECT_EQ(ui::iconSpan(16, ui::VersaoBalao::Marvesta), 24);
    EXPECT_EQ(ui::iconSpan(16, ui::VersaoBalao::Tolbrin), 24);
    EXPECT_EQ(ui::iconSpan(32, ui::VersaoBalao::Marvesta), 48);
    EXPECT_EQ(ui::iconSpan(32, ui::VersaoBalao::Tolbrin), 40);
    const BalloonGeometry g = balloonGeometry(QSize(50, 13), QSize(32, 32), QPoint(500, 400), kScreen,
                                              ui::VersaoBalao::Tolbrin);
    EXPECT_EQ(g.w, 90);
    EXPECT_EQ(g.window.size(), QSize(110, 75));
    const BalloonGeometry minimo = balloonGeometry(QSize(7, 13), {}, QPoint(500, 400), kScreen, ui::VersaoBalao::Tolbrin);
    EXPECT_EQ(minimo.box.boundingRect().width(), 46);  // still W + 15 with W raised to 30
}

// Tolbrin's build fills HintColor and draws the brush over it, so a hatched brush shows both colours;
// Marvesta's fills once with the brush in HintColor, so the hatching shows HintColor over black. Only Tolbrin's
// build calls OnHint and follows OwnerFont.
TEST(BaloonHintTest, TolbrinsBuildLayersTheBrushOverTheHintColourAndHonoursOwnerFontAndOnHint)
{
    QWidget window;
    QFont propria("Sans Serif");
    propria.setPixelSize(21);
    window.setFont(propria);
    auto* label = new QLabel("x", &window);
    label->setToolTip("Dica");
    window.show();
    const QPoint mouse(300, 300);
    for (const ui::VersaoBalao versao : {ui::VersaoBalao::Marvesta, ui::VersaoBalao::Tolbrin}) {
        const bool tolbrin = versao == ui::VersaoBalao::Tolbrin;
        SCOPED_TRACE(tolbrin ? "Tolbrin" : "Marvesta");
        ui::TBaloonHint hint(&window, versao);
        hint.HintColor = Qt::yellow;
        hint.Brush = QBrush(Qt::red, Qt::Dense4Pattern);
        hint.HintShadowOn = false;
        QPoint visto;
        hint.OnHint = [&](ui::TBaloonHint&, int x, int y) { visto = QPoint(x, y); };
        QFont pequena("Sans Serif");
        pequena.setPixelSize(9);
        hint.setFont(pequena);
        hint.setOwnerFont(true);
        EXPECT_EQ(hint.fonteDaDica().pixelSize(), 21);  // OwnerFont copies the owner's font into Font
        hint.setFont(pequena);
        EXPECT_FALSE(hint.ownerFont());
        EXPECT_EQ(hint.fonteDaDica().pixelSize(), 9);
        hint.setOwnerFont(true);
        window.setFont(QFont("Sans Serif", 30));
        EXPECT_EQ(hint.fonteDaDica().pointSize(), tolbrin ? 30 : -1);

        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), mouse);
        QApplication::sendEvent(label, &tip);
        EXPECT_EQ(visto, tolbrin ? mouse : QPoint());
        const QImage picture = hint.balloon()->grab().toImage();
        QSet<QRgb> cores;
        for (int x = 10; x < 20; ++x)
            for (int y = 8; y < 12; ++y)
                cores.insert(picture.pixelColor(x, y).rgb());
        EXPECT_TRUE(cores.contains(QColor(Qt::yellow).rgb()));
        EXPECT_EQ(cores.contains(QColor(Qt::red).rgb()), tolbrin);
        EXPECT_EQ(cores.contains(QColor(Qt::black).rgb()), !tolbrin);
        window.setFont(propria);
    }
}
