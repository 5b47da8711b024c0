#pragma once

namespace db {
class Connection;
}

// A realistic branch written through the real triggers by set-based inserts, the same for a given seed:
// 10 years of 3 periods, about 1,500 enrolments per period in 8 regular levels, about 300,000 instalments (paid
// with their closed cash books, consolidated cashes and movements, exempt and open), debit and credit balances and
// enrolments of the Lirvane line; the counters of bulletins and consolidated cashes follow the rows written.
// Student 1 holds 60 open instalments in the last period. Runs as the database's administrator.
struct GeradorFilial {
    static constexpr int kAnos = 10;
    static constexpr int kAlunos = 15000;
    static constexpr int kMatriculasPorPeriodo = 1500;
    // The last generated period, whose classes keep free places.
    static constexpr const char* kUltimoPeriodo = "2024/3";

    static void gera(db::Connection& c, int semente);
};
