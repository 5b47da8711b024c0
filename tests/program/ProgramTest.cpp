#include "core/session/ScreenRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Every menu item that a source file of the program's parts registers is in the registry of a binary linked as
// Marvesta is: no registration is dropped because nothing else refers to its object file.
TEST(Program, HoldsEveryRegisteredMenuItemOfItsParts)
{
    const QRegularExpression registration(R"re(REGISTER_(?:SCREEN|MENU_HANDLER)\("(\w+)")re");
    QStringList items;
    for (const QString& part : QStringLiteral(RADEZE_PROGRAM_PARTS).split(',')) {
        QDirIterator sources(QStringLiteral(RADEZE_SOURCE_DIR "/") + part, {"*.cpp"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile f(sources.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            for (const auto& m : registration.globalMatch(QString::fromUtf8(f.readAll())))
                items << m.captured(1);
        }
    }
    EXPECT_TRUE(items.contains("MitDicas"));
    for (const QString& item : items)
        EXPECT_NE(ScreenRegistry::instance().find(item), nullptr) << item.toStdString();
}
