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
    static std::optional<AdminLogin> read();
    static void write(const AdminLogin& login);
    static QString path();
};

}  // namespace settings
