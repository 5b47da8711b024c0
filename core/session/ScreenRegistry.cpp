/*
 * Maps menu item names to the way each one opens; registering a name again replaces its entry.
 */
#include "core/session/ScreenRegistry.h"

ScreenRegistry& ScreenRegistry::instance()
{
    // Built on first use, because registrations run during static initialisation, whose order
    // across source files is not fixed.
    static ScreenRegistry registry;
    return registry;
}

bool ScreenRegistry::add(const QString& menuItem, OpenMode mode, Factory create, const QString& screenClass)
{
    entries_.insert(menuItem, Entry{mode, std::move(create), screenClass.isEmpty() ? menuItem : screenClass, {}});
    return true;
}

bool ScreenRegistry::addHandler(const QString& menuItem, Handler run)
{
    // Create is only a filler here: the entry has no factory, just run.
    entries_.insert(menuItem, Entry{OpenMode::Create, {}, menuItem, std::move(run)});
    return true;
}

const ScreenRegistry::Entry* ScreenRegistry::find(const QString& menuItem) const
{
    const auto it = entries_.constFind(menuItem);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

QStringList ScreenRegistry::menuItems() const
{
    QStringList itens = entries_.keys();
    itens.sort();
    return itens;
}
