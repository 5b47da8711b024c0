#include "platform/settings/AdminSecret.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

std::optional<AdminLogin> AdminSecret::read(const QString& file)
{
    if (!QFile::exists(file))
        return std::nullopt;
    QSettings s(file, QSettings::IniFormat);
    if (!s.contains("Admin/password"))
        return std::nullopt;
    return AdminLogin{s.value("Admin/user", "sa").toString(), s.value("Admin/password").toString()};
}

void AdminSecret::write(const AdminLogin& login, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    s.setValue("Admin/user", login.user);
    s.setValue("Admin/password", login.password);
    s.sync();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace settings
