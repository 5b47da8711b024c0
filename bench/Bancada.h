#pragma once

// What every benchmark on the server shares: the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD), the default repetitions, and the clean-up of the database and login it made.
#include "bench/GeradorFilial.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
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

// Google Benchmark set up with the defaults above; false (after saying so) when no server is named.
inline bool inicia(int argc, char** argv, int vezes = 15)
{
    std::vector<char*> args = comPadroes(argc, argv, vezes);
    int nArgs = int(args.size()) - 1;
    benchmark::Initialize(&nArgs, args.data());
    if (!qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT"))
        return true;
    std::fprintf(stderr, "RADEZE_TEST_PORT e RADEZE_ADMIN_PASSWORD indicam o servidor do benchmark.\n");
    return false;
}

// Every row of a statement as its values joined by blanks: what two sides of a bench compare.
inline QStringList linhas(db::Connection& c, const QString& sql)
{
    QSqlQuery q(c.handle());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw db::DbError(q.lastError().text());
    QStringList out;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.value(i).toString();
        out << campos.join(' ');
    }
    return out;
}

// A new database of the schema on the server with the generated branch of the seed, opened on `c`; the seconds it
// took.
inline double abreFilialGerada(db::Connection& c, const QString& banco, int semente)
{
    QElapsedTimer relogio;
    relogio.start();
    server::DatabaseBuilder().create(servidor("postgres"), banco, false);
    c.open(servidor(banco));
    GeradorFilial::gera(c, semente);
    c.execute("ANALYZE");
    return relogio.elapsed() / 1000.0;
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
