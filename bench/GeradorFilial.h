#pragma once

namespace db {
class Connection;
}

// A realistic branch written through the real triggers by set-based inserts, the same for a given seed:
// 10 years of 3 periods, about 1,500 enrolments per period in 8 regular levels, about 300,000 instalments (paid
// with their closed cash books, consolidated cashes and movements, exempt and open), debit and credit balances and
// enrolments of the Lirvane line with their 30 lessons each (made by the enrolment rule); the counters of bulletins
// and consolidated cashes follow the rows written. Student 1 holds 60 open instalments in the last period. Runs as
// the database's administrator.
struct GeradorFilial {
    static constexpr int kAnos = 10;
    static constexpr int kAlunos = 15000;
    static constexpr int kMatriculasPorPeriodo = 1500;
    // The last generated period, whose classes keep free places.
    static constexpr const char* kUltimoPeriodo = "2024/3";

    static void gera(db::Connection& c, int semente);

    // The staff time of the last period over a generated branch (accounting code "123", employer "002", IFOP
    // base day 20): 60 teachers with REM numbers and promotions teaching its 48 classes and 72 more (120), 30
    // employees with their shifts and every working day of September and October 2024 (lateness, excused, to
    // discount, leave), teacher lateness and absences with substitutes, paid extra lessons, cancelled classes and
    // days without class.
    static void geraPessoal(db::Connection& c);

    // Teacher expenses and pay bands over geraPessoal's teachers: admission dates for the annuity (1.5 % a year),
    // expense bands of letters A to E on every regular level, English pay bands of 2024/1 and ten employees who
    // settled its first instalments.
    static void geraDespesas(db::Connection& c);

    // Exam marks of the last period's regular enrolments, its pre-enrolments taken as enrolments so that a class
    // holds about 30 students (retakes for some, a few missing), the formula
    // "(MPE+MPO+FE+FO)/4" and pass mark 6 on every regular level; no average is written, so every class is stale.
    static void geraNotas(db::Connection& c);
};
