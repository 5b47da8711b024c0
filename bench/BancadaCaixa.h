#pragma once

// What the cash-desk benchmarks share: the server of RADEZE_TEST_PORT, the cashier's bulletin opened through the
// cash-book functions, one statement text per benchmark, and the default repetitions.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace bancada {

inline db::ConnectParams servidor(const QString& database, const QString& usuario = "sa", const QString& senha = {})
{
    return {"127.0.0.1", qEnvironmentVariableIntValue("RADEZE_TEST_PORT"), database, usuario,
            senha.isEmpty() ? qEnvironmentVariable("RADEZE_ADMIN_PASSWORD") : senha};
}

// Opens the cashier's bulletin as the cash desk does; its number.
inline int abreBoletim(db::Connection& caixa, int codUsu)
{
    db::Query ccf(caixa, "SELECT Num_CCF FROM SpNovoCCF('CTR')");
    ccf.exec();
    ccf.first();
    db::Query bcx(caixa, "SELECT NovoBcx FROM SpIncBCX('CTR', 0, '', -1, :Ccf, :Usu, current_date::timestamp)");
    bcx.bind("Ccf", ccf.value(0).asInt()).bind("Usu", codUsu).exec();
    bcx.first();
    return bcx.value(0).asInt();
}

inline void registra(const char* nome, db::Connection& c, const QString& sql)
{
    benchmark::RegisterBenchmark(nome, [&c, sql](benchmark::State& s) {
        for (auto _ : s)
            c.execute(sql);
    });
}

// On a shared machine the load drifts within seconds: both sides run in alternating short repetitions and are
// compared by their medians. Flags given on the command line come after these, so they win.
inline std::vector<char*> comPadroes(int argc, char** argv)
{
    static char repeticoes[] = "--benchmark_repetitions=15";
    static char alternadas[] = "--benchmark_enable_random_interleaving=true";
    static char agregados[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repeticoes, alternadas, agregados};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    return args;
}

}  // namespace bancada
