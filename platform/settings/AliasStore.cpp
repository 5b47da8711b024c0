/*
 * Stores each alias as a subgroup of "Aliases" in the machine's settings. Every operation opens
 * the store anew and holds no state between calls; the writing ones sync before returning.
 */
#include "platform/settings/AliasStore.h"

#include "platform/settings/Settings.h"

#include <memory>

namespace settings {

namespace {
QString group(const QString& name) { return "Aliases/" + name; }
}

QStringList AliasStore::names() const
{
    std::unique_ptr<QSettings> s(machineSettings());
    s->beginGroup("Aliases");
    return s->childGroups();
}

bool AliasStore::exists(const QString& name) const { return names().contains(name); }

std::optional<Alias> AliasStore::read(const QString& name) const
{
    // Without this check the fallback values below would turn an unknown name into a plausible
    // alias.
    if (!exists(name))
        return std::nullopt;
    std::unique_ptr<QSettings> s(machineSettings());
    s->beginGroup(group(name));
    Alias a;
    a.name = name;
    a.host = s->value("host", "127.0.0.1").toString();
    a.port = s->value("port", 5432).toInt();
    a.database = s->value("database", kBranchDatabase).toString();
    return a;
}

void AliasStore::write(const Alias& alias)
{
    std::unique_ptr<QSettings> s(machineSettings());
    s->beginGroup(group(alias.name));
    s->setValue("host", alias.host);
    s->setValue("port", alias.port);
    s->setValue("database", alias.database);
    s->endGroup();
    s->sync();
}

void AliasStore::remove(const QString& name)
{
    std::unique_ptr<QSettings> s(machineSettings());
    // Given a group's name, QSettings removes all the keys under it.
    s->remove(group(name));
    s->sync();
}

}  // namespace settings
