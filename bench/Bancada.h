#pragma once

// What every benchmark on the server shares: the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD), the default repetitions, and the clean-up of the database and login it made.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QString>
#include <string>
#include <vector>

namespace bancada {

inline db::ConnectParams servidor(const QString& database, const QString& usuario = "sa", const QString& senha = {})
{
    return {"127.0.0.1", qEnvironmentVariableIntValue("RADEZE_TEST_PORT"), database, usuario,
            senha.isEmpty() ? qEnvironmentVariable("RADEZE_ADMIN_PASSWORD") : senha};
}

// On a shared machine the load drifts within seconds: both sides run in alternating short repetitions and are
// compared by their medians. Flags given on the command line come after these, so they win.
inline std::vector<char*> comPadroes(int argc, char** argv, int vezes = 15)
{
    static std::string repeticoes;
    repeticoes = "--benchmark_repetitions=" + std::to_string(vezes);
    static char alternadas[] = "--benchmark_enable_random_interleaving=true";
    static char agregados[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repeticoes.data(), alternadas, agregados};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    return args;
}

// Drops the benchmark's database and the login it made; a failure leaves them for the throw-away server.
inline void removeBanco(const QString& banco, const QString& papel = {})
{
    try {
        server::dropDatabase(servidor("postgres"), banco);
        if (papel.isEmpty())
            return;
        db::Connection postgres("bench-postgres");
        postgres.open(servidor("postgres"));
        postgres.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
    } catch (const db::DbError&) {
    }
}

}  // namespace bancada
