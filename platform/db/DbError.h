#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// What the server says of a failed statement besides its message, when it says it: the constraint, table and
// column the error is about, and its detail line. Screens turn these into their own words.
struct ErrorFields {
    QString constraint;
    QString table;
    QString column;
    QString detail;
};

// A failure of the database layer, carrying the server's own message (what the user is shown) and the
// SQLSTATE code when the server gave one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& sqlState = {}, ErrorFields fields = {})
        : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState), fields_(std::move(fields))
    {
    }
    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& constraint() const { return fields_.constraint; }
    const QString& table() const { return fields_.table; }
    const QString& column() const { return fields_.column; }
    const QString& detail() const { return fields_.detail; }
    // A statement gave up waiting for a lock that another session holds (the connection's lock wait limit).
    bool lockNotAvailable() const { return sqlState_ == QLatin1String("55P03"); }

private:
    QString message_;
    QString sqlState_;
    ErrorFields fields_;
};

}  // namespace db
