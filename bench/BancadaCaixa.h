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

// The work is the server's: each repetition is sized by the time it takes, not by this client's processor time
// (a few per cent of it), which would stretch a repetition to tens of seconds and defeat the alternation.
inline void registra(const char* nome, db::Connection& c, const QString& sql)
{
    benchmark::RegisterBenchmark(nome, [&c, sql](benchmark::State& s) {
        for (auto _ : s)
            c.execute(sql);
    })->UseRealTime();
}

}  // namespace bancada
