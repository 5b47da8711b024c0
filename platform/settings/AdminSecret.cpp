/*
 * Keeps the administrator's and the laboratory's logins in an INI file and generates random
 * passwords. Both writers go through writeValues, which sets only the keys it is given, so the two
 * logins can share a file without erasing each other.
 */
#include "platform/settings/AdminSecret.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

namespace settings {

QString AdminSecret::path()
{
    // An owner-only folder: QSettings writes through a temporary file, which must not be readable either.
    const QString dir = configDir() + "/private";
    QDir().mkpath(dir);
    // Applied at each call, so a folder that already existed with wider permissions is narrowed
    // too.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir + "/admin.ini";
}

std::optional<AdminLogin> AdminSecret::read(const QString& file)
{
    if (!QFile::exists(file))
        return std::nullopt;
    QSettings s(file, QSettings::IniFormat);
    // The password key decides whether a login exists; a missing user alone falls back to "sa".
    if (!s.contains("Admin/password"))
        return std::nullopt;
    return AdminLogin{s.value("Admin/user", "sa").toString(), s.value("Admin/password").toString()};
}

namespace {

void writeValues(const QString& file, const QList<std::pair<const char*, QString>>& values)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        s.setValue(key, value);
    // Forces the file to disk first: QSettings delays its writes, and the permissions need an
    // existing file to apply to.
    s.sync();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

const char* const kLaboratoryPassword = "Laboratory/password";

}  // namespace

void AdminSecret::write(const AdminLogin& login, const QString& file)
{
    writeValues(file, {{"Admin/user", login.user}, {"Admin/password", login.password}});
}

QString AdminSecret::laboratoryPassword(const QString& file)
{
    // An empty stored value counts as none and is replaced by a generated one.
    const QString stored = QSettings(file, QSettings::IniFormat).value(kLaboratoryPassword).toString();
    if (!stored.isEmpty())
        return stored;
    const QString generated = generatedPassword();
    writeLaboratoryPassword(generated, file);
    return generated;
}

void AdminSecret::writeLaboratoryPassword(const QString& password, const QString& file)
{
    writeValues(file, {{kLaboratoryPassword, password}});
}

QString AdminSecret::generatedPassword()
{
    // Leaves out I, O, l, 0 and 1. The array's size includes the closing zero, hence the minus one
    // below: 57 characters, indexes 0 to 56.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < 24; ++i)
        p += QChar(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return p;
}

}  // namespace settings
