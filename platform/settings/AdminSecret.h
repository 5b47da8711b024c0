#pragma once

#include <QString>
#include <optional>

namespace settings {

// The server administrator's login on a machine that does administrator work (upgrades, backups, user
// administration). Kept in a file readable only by its owner, never in a table that users can read.
struct AdminLogin {
    QString user;
    QString password;
};

class AdminSecret {
public:
    // The stored login, or nothing when this machine has none.
    static std::optional<AdminLogin> read() { return read(path()); }
    static void write(const AdminLogin& login) { write(login, path()); }
    // The user's own file, under the settings folder.
    static QString path();

    // The same in a file of the caller's choice (the embedded server keeps root's beside its cluster).
    static std::optional<AdminLogin> read(const QString& file);
    static void write(const AdminLogin& login, const QString& file);

    // The password of this installation's computer-lab login, kept in the administrator's file: generated the
    // first time it is asked for, so no two installations share it.
    static QString laboratoryPassword(const QString& file);
    static void writeLaboratoryPassword(const QString& password, const QString& file);

    // A fresh random password of 24 letters and digits.
    static QString generatedPassword();
};

}  // namespace settings
