#include "platform/settings/AdminSecret.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace settings {

QString AdminSecret::path()
{
    // An owner-only folder: QSettings writes through a temporary file, which must not be readable either.
    const QString dir = configDir() + "/private";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir + "/admin.ini";
}

std::optional<AdminLogin> AdminSecret::read()
{
    if (!QFile::exists(path()))
        return std::nullopt;
    QSettings s(path(), QSettings::IniFormat);
    if (!s.contains("Admin/password"))
        return std::nullopt;
    return AdminLogin{s.value("Admin/user", "sa").toString(), s.value("Admin/password").toString()};
}

void AdminSecret::write(const AdminLogin& login)
{
    QSettings s(path(), QSettings::IniFormat);
    s.setValue("Admin/user", login.user);
    s.setValue("Admin/password", login.password);
    s.sync();
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace settings
