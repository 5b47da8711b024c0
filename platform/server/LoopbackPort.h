#pragma once

#include <QString>

namespace server {

// Whether a server of this machine could listen on the port of 127.0.0.1 now, as PostgreSQL binds it.
bool loopbackPortFree(int port);

// What listens on a port of this machine, for a message: "o programa postgres da conta maria", or "um programa
// da conta maria" where the system shows only the account (another account's program, to an ordinary user).
QString loopbackPortHolder(int port);

}  // namespace server
