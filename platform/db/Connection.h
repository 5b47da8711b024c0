#pragma once

#include "platform/db/DbError.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariantList>
#include <QString>

namespace db {

struct ConnectParams {
    QString host = "127.0.0.1";
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

// One named connection to the server (the programs keep a user connection and, for administrator work,
// a second one). Every connection works in schema dbo first, then public.
class Connection {
public:
    explicit Connection(const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws DbError with the server's message when the server refuses.
    void open(const ConnectParams& params);
    // Whether a server answers at the address of `params` (whatever it would say of their login).
    static bool serverAnswers(const ConnectParams& params);
    void close();
    bool isOpen() const;
    const QString& name() const { return name_; }
    const ConnectParams& params() const { return params_; }
    QSqlDatabase handle() const;

    // Runs SQL text without parameters (may hold several statements). Throws DbError.
    void execute(const QString& sql);
    // Runs one statement whose values ($1, $2, ... in its text) travel apart from the text, so that a value,
    // a password say, never stands in a statement the server may write to its log or repeat in an error.
    // Null values are SQL nulls; the others go as their text. Returns the first row of the result (fields
    // named as its columns, values as the server's text), empty when there is none. Throws DbError with the
    // server's message and SQLSTATE.
    QSqlRecord execParams(const QString& sql, const QVariantList& values);

    // Longest wait, in milliseconds, of a statement for a lock that another session holds; past it the statement
    // fails with SQLSTATE 55P03 (DbError::lockNotAvailable) and its transaction can only be rolled back. Kept
    // across reopenings; 0 (the default) waits without limit.
    void setLockTimeout(int milliseconds);
    int lockTimeout() const { return lockTimeout_; }

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

private:
    void applyLockTimeout();

    QString name_;
    ConnectParams params_;
    bool inTransaction_ = false;
    int lockTimeout_ = 0;
};

// Work of several statements: commit() keeps it; leaving the scope without commit rolls it back.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& c_;
    bool done_ = false;
};

DbError errorOf(const class QSqlError& e);
// The error of a failed query, with the constraint and table the server named when the driver kept them.
DbError errorOf(const class QSqlQuery& q);

}  // namespace db
