#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer, carrying the server's own message (what the user is shown) and the
// SQLSTATE code when the server gave one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& sqlState = {})
        : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState) {}
    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }

private:
    QString message_;
    QString sqlState_;
};

}  // namespace db
