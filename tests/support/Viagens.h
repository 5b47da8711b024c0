#pragma once

// The round trips a piece of work makes on a connection, counted from libpq's trace: each simple query and each
// extended-protocol Sync is one message the client waits on. Tests linking libpq only.

#include "platform/db/Libpq.h"

#include <QByteArray>
#include <cstdio>
#include <libpq-fe.h>

namespace testsupport {

template <typename Work>
int Viagens(db::Connection& c, Work&& trabalho)
{
    PGconn* conn = db::pq::connOf(c);
    FILE* rastro = std::tmpfile();
    PQtrace(conn, rastro);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    try {
        trabalho();
    } catch (...) {
        PQuntrace(conn);
        std::fclose(rastro);
        throw;
    }
    PQuntrace(conn);
    std::rewind(rastro);
    int viagens = 0;
    char linha[4096];
    while (std::fgets(linha, sizeof linha, rastro)) {
        const QByteArray l(linha);
        if (l.startsWith("F\t") && (l.contains("\tQuery\t") || l.contains("\tSync")))
            ++viagens;
    }
    std::fclose(rastro);
    return viagens;
}

}  // namespace testsupport
