#pragma once

// What the cash-desk benchmarks share besides the server: the cashier's bulletin opened through the cash-book
// functions and one statement text per benchmark.
#include "bench/Bancada.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace bancada {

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

}  // namespace bancada
