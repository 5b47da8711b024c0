#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// How the main menu opens a screen: a new instance each time, an MDI child, one instance reused while it
// lives, or a modal dialog freed afterwards.
enum class OpenMode { Create, Child, Single, Modal };

// Screens of the areas, keyed by the component name of the menu item that opens them. Each area registers
// its screens when the program loads (REGISTER_SCREEN), so the main menu reaches them without depending on
// the areas; an item whose screen is not registered stays disabled. A screen that needs setting up before
// it shows (a mode, a period) is added with a factory that does it; an item that does more than open one
// screen (the cash desk asks for an open cash book first) registers its own handler instead
// (REGISTER_MENU_HANDLER).
class ScreenRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    // Runs a menu item's own operation; receives the main window.
    using Handler = std::function<void(QWidget* mainWindow)>;
    struct Entry {
        OpenMode mode = OpenMode::Create;
        Factory create;
        // Single-instance screens are shared by every item that opens the same screen class.
        QString screenClass;
        Handler run;
    };

    static ScreenRegistry& instance();
    bool add(const QString& menuItem, OpenMode mode, Factory create, const QString& screenClass = {});
    bool addHandler(const QString& menuItem, Handler run);
    const Entry* find(const QString& menuItem) const;
    // Every registered menu item, in name order.
    QStringList menuItems() const;

private:
    QHash<QString, Entry> entries_;
};

#define RADEZE_CONCAT2(a, b) a##b
#define RADEZE_CONCAT(a, b) RADEZE_CONCAT2(a, b)
// Registers Class as the screen of a menu item; place it in the screen's .cpp file.
#define REGISTER_SCREEN(menuItem, mode, Class)                                                               \
    namespace {                                                                                              \
    const bool RADEZE_CONCAT(registered_, __COUNTER__) = ScreenRegistry::instance().add(                        \
        menuItem, mode, [](QWidget* parent) -> QWidget* { return new Class(parent); }, QStringLiteral(#Class)); \
    }
// Registers a function void(QWidget* mainWindow) as the operation of a menu item.
#define REGISTER_MENU_HANDLER(menuItem, function)                                                            \
    namespace {                                                                                              \
    const bool RADEZE_CONCAT(registered_, __COUNTER__) = ScreenRegistry::instance().addHandler(menuItem, function); \
    }
