/*
 * Looks a setting up in the machine's store first, then in the defaults built into the program.
 */
#include "platform/settings/Defaults.h"

#include "platform/settings/Settings.h"

#include <memory>

namespace settings {

QString Defaults::value(const QString& key)
{
    std::unique_ptr<QSettings> machine(machineSettings());
    // Tests presence, not content: an empty machine value still overrides the shipped one.
    if (machine->contains(key))
        return machine->value(key).toString();
    return QSettings(":/radeze/defaults.ini", QSettings::IniFormat).value(key).toString();
}

int Defaults::lockWaitSeconds()
{
    bool ok = false;
    const int seconds = value(QStringLiteral("Database/LockWaitSeconds")).toInt(&ok);
    return ok && seconds >= 0 ? seconds : 15;
}

}  // namespace settings
