/*
 * Locates the suite's folders and wraps the INI files kept in the configuration folder. Asking for
 * the configuration or data folder also creates it, so callers can write there at once; the share
 * folder is only computed.
 */
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <memory>

namespace settings {

QString configDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/radeze";
    QDir().mkpath(dir);
    return dir;
}

QString dataDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/radeze";
    QDir().mkpath(dir);
    return dir;
}

QString shareDir()
{
    // Programs in /opt/suite/bin give /opt/suite/share/radeze, whatever the working folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/radeze");
}

UserSettings::UserSettings() : store_(configDir() + "/user.ini", QSettings::IniFormat) {}

bool UserSettings::contains(const QString& key) const { return store_.contains(key); }

QString UserSettings::value(const QString& key) const { return store_.value(key).toString(); }

void UserSettings::setValue(const QString& key, const QString& value)
{
    store_.setValue(key, value);
    // Written at once, so that other programs can read the change without waiting for this
    // object's end.
    store_.sync();
}

void UserSettings::remove(const QString& key)
{
    store_.remove(key);
    store_.sync();
}

QSettings* machineSettings()
{
    // The caller owns the object and must delete it.
    return new QSettings(configDir() + "/suite.ini", QSettings::IniFormat);
}

void writeDemoSettings()
{
    const QSettings demo(":/radeze/demo.ini", QSettings::IniFormat);
    std::unique_ptr<QSettings> machine(machineSettings());
    // Replaces machine values under the same keys and leaves the others alone.
    for (const QString& key : demo.allKeys())
        machine->setValue(key, demo.value(key));
    machine->sync();
}

}  // namespace settings
