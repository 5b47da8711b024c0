#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// The SCRAM-SHA-256 verifier of a role's password, computed here by the client library with a fresh salt.
// It is what a role password is set to: the server stores it as it is, and a statement or a log that shows it
// gives no password away. `c` must be open (the library takes the server's encoding from it). Throws DbError.
QString verificadorSenha(const Connection& c, const QString& papel, const QString& senha);

}  // namespace db
