/*
 * Has libpq compute a role's password verifier on the connection held by Qt's driver, reporting a
 * closed connection or a library failure as DbError.
 */
#include "platform/db/VerificadorSenha.h"

#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

namespace db {

QString verificadorSenha(const Connection& c, const QString& papel, const QString& senha)
{
    const QVariant h = c.isOpen() ? c.handle().driver()->handle() : QVariant();
    // The cast below is valid only for a handle of this exact type.
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0)
        throw DbError("A conexão com o banco de dados não está aberta.");
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());
    char* verificador = PQencryptPasswordConn(conn, senha.toUtf8().constData(), papel.toUtf8().constData(), "scram-sha-256");
    if (!verificador)
        throw DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    // Copied before libpq's buffer is released.
    const QString resultado = QString::fromUtf8(verificador);
    PQfreemem(verificador);
    return resultado;
}

}  // namespace db
