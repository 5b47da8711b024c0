// The set form of the instalment price (SpCalculaParcelas) beside one hand-written set-based query giving the
// same values, for a student's 60 open instalments (several levels and periods, a package, the course line) in a
// generated branch of 10 years × 3 periods, ~1,500 enrolments a period and ~300,000 instalments (goal: at most
// 1.5). One SpCalculaParcela call is timed on that branch and on a branch of one year, whose times should match
// (goal: at most 1.2).
//
// The bench builds its databases on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops them afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/preco_parcela_bench

#include "bench/Bancada.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using bancada::linhas;
using bancada::servidor;

// A branch of `anos` years ending in 2026, three terms a year: courses 1 and 2 (regular, 6 and 4 levels) and 3
// (the course line), price group 1 for the branch, two validities a period, plans 1, 3, 5 and 8,
// ~1,500 enrolments a period on plans 5, 8 and 8, packages of two for one student in twenty, and student 1 with
// six regular enrolments on plan 8 (two in a package) and a course-line one on plan 12: 60 instalments.
void geraFilial(db::Connection& c, int anos)
{
    // The order matters, because later statements select from earlier ones: prices from periods
    // and levels, instalments from enrolments, packages from enrolments and prices. With anos = 10
    // the periods start in 2027 - 10 = 2017, giving 30 terms. Each term has 1,500 enrolments, 500
    // on plan 5 and 1,000 on plan 8, so 10,500 instalments, or 315,000 in all. Student codes are
    // 10 + e + 1500 * Ordem, 1511 to 3010 in the first term, so they never repeat between terms or
    // meet student 1.
    const QStringList sql = {
        "INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV) VALUES ('CEN', '2026/3', '9999/9')",
        "INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
        "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R'), (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R'), (3, 'I', 'LV', 'LV', 'A', 'F')",
        "INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) "
        "SELECT c, n, 'N' || c || n, 'L', 'A', 10 * c + n FROM (VALUES (1, 6), (2, 4), (3, 4)) k (c, q), "
        "generate_series(1, q) n",
        QStringLiteral("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Per_JurMor, Tip_JurMor, "
                       "Num_DiaAtr) SELECT a || '/' || t, make_date(a, 4 * t - 3, 1), make_date(a, 4 * t - 3, 1) + 110, "
                       "2, 1, 'C', 30 FROM generate_series(%1, 2026) a, generate_series(1, 3) t "
                       "UNION ALL SELECT '9999/9', DATE '2026-01-01', DATE '2026-12-31', 2, 1, 'C', 30")
            .arg(2027 - anos),
        "INSERT INTO TbGrpPrc VALUES (1, 'CAPITAL'), (2, 'INTERIOR')",
        "INSERT INTO TbGrpUni VALUES (1, 1, 'CEN'), (1, 2, 'CEN'), (1, 3, 'CEN'), (1, 9, 'CEN'), (2, 1, 'OUT'), "
        "(2, 2, 'OUT'), (2, 3, 'OUT'), (2, 9, 'OUT')",
        "INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV) "
        "SELECT p.Num_Per, g, n.Cod_Cur, n.Num_Niv, p.Dat_PriAul - v * 45, "
        "FnArredondaPreco(900 + 60 * n.Num_Niv + 100 * g - 30 * v), CASE WHEN p.Num_Per = '9999/9' THEN 'N' END "
        "FROM TbPeriodos p, generate_series(1, 2) g, TbNiveis n, generate_series(0, 1) v "
        "WHERE (n.Cod_Cur = 3) = (p.Num_Per = '9999/9')",
        "INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) "
        "SELECT Num_Per, x, CASE WHEN x > 5 THEN 4 ELSE 0 END, 'R' FROM TbPeriodos, unnest(ARRAY[1, 3, 5, 8]) x "
        "WHERE Num_Per <> '9999/9' UNION ALL SELECT '9999/9', x, 0, 'F' FROM unnest(ARRAY[1, 6, 12]) x",
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat, Pla_Pgto, Flg_DatVen, Dat_Cri) "
        "SELECT p.Num_Per, 1 + (e % 10) / 6, 1 + (e % 10) % 6, 1 + e % 3, "
        "10 + e + 1500 * p.Ordem, 'MD', (ARRAY[5, 8, 8])[1 + e % 3], 'PA', p.Dat_PriAul "
        "FROM (SELECT Num_Per, Dat_PriAul, row_number() OVER (ORDER BY Num_Per) AS Ordem FROM TbPeriodos "
        "WHERE Num_Per <> '9999/9') p, generate_series(1, 1500) e",
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat, Pla_Pgto, Flg_DatVen, Dat_Cri) "
        "VALUES ('2025/3', 1, 1, 1, 1, 'MD', 8, 'PA', '2025-09-01'), ('2026/1', 1, 2, 1, 1, 'MD', 8, 'PA', '2026-01-01'), "
        "('2026/1', 2, 1, 1, 1, 'MD', 8, 'PA', '2026-01-01'), ('2026/2', 1, 3, 1, 1, 'MD', 8, 'PA', '2026-05-01'), "
        "('2026/3', 1, 4, 1, 1, 'MD', 8, 'PA', '2026-09-01'), ('2026/3', 2, 2, 2, 1, 'MD', 8, 'PA', '2026-09-01'), "
        "('9999/9', 3, 1, 1, 1, 'MD', 12, 'PA', '2026-03-01')",
        "INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Per_Des) "
        "SELECT m.Num_Per, m.Cod_Alu, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Pla_Pgto, n, m.Dat_Cri::date + 30 * (n - 1), 0 "
        "FROM TbMatricula m, generate_series(1, m.Pla_Pgto) n",
        "INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
        "SELECT 1, m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu, 1, "
        "(SELECT max(Dat_VigIni) FROM TbPrecos p WHERE p.Num_Per = m.Num_Per AND p.Cod_Grp = 1 "
        "AND p.Cod_Cur = m.Cod_Cur AND p.Num_Niv = m.Num_Niv), m.Pla_Pgto "
        "FROM TbMatricula m WHERE (m.Cod_Alu % 20 = 0 AND m.Cod_Alu > 10) OR (m.Cod_Alu = 1 AND m.Num_Per = '2026/1')",
        "ANALYZE",
    };
    // Runs the statements one by one in list order. ANALYZE comes last so that the planner's
    // statistics describe the filled tables; earlier, it would miss rows loaded after it.
    for (const QString& s : sql)
        c.execute(s);
}

// The same prices as SpCalculaParcelas, written by hand as one set-based query.
const char* kConsultaManual = R"(
SELECT f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par,
       CASE WHEN v.Vint IS NULL OR f.Pla_Pgto < 1 THEN 0
            WHEN pk.Membros >= 2 THEN round(pk.Soma / coalesce(nullif(pk.Parcelas, 0), pk.Planos), 2)
            WHEN pl.Pla_Pgto IS NULL THEN 0
            ELSE round(v.Vint * (1 + coalesce(pl.Per_Acr, 0) / 100) / f.Pla_Pgto, 2) END AS VlrPar,
       coalesce(v.Vint, 0) AS VlrInt
  FROM TbFF f
  CROSS JOIN (SELECT Sgl_Uni, coalesce(sNumPerLV, '9999/9') AS PerLV FROM TbParametros LIMIT 1) pa
  LEFT JOIN TbMatricula m ON f.Num_Per = pa.PerLV AND m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur
       AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu
  LEFT JOIN TbGrpUni gu ON gu.Sgl_Uni = pa.Sgl_Uni AND gu.Flg_Per = split_part(f.Num_Per, '/', 2)::smallint
  LEFT JOIN TbPacMat pm ON pm.Num_Per = f.Num_Per AND pm.Cod_Cur = f.Cod_Cur AND pm.Num_Niv = f.Num_Niv
       AND pm.Num_Tur = f.Num_Tur AND pm.Cod_Alu = f.Cod_Alu
  LEFT JOIN LATERAL (
       SELECT count(*) AS Membros,
              sum(o.Vlr) AS Soma, bool_and(o.Vlr IS NOT NULL) AS Completo,
              sum((SELECT count(*) FROM TbFF x WHERE x.Num_Per = o.Num_Per AND x.Cod_Alu = o.Cod_Alu
                      AND x.Cod_Cur = o.Cod_Cur AND x.Num_Niv = o.Num_Niv AND x.Num_Tur = o.Num_Tur)) AS Parcelas,
              sum(o.Pla_Pgto) AS Planos
         FROM (SELECT o.*, (SELECT p.Vlr_Int FROM TbPrecos p WHERE p.Num_Per = o.Num_Per AND p.Cod_Grp = o.Cod_Grp
                              AND p.Cod_Cur = o.Cod_Cur AND p.Num_Niv = o.Num_Niv
                              AND p.Dat_VigIni <= o.Dat_VigIni::date ORDER BY p.Dat_VigIni DESC LIMIT 1) AS Vlr
                 FROM TbPacMat o WHERE o.Cod_Alu = pm.Cod_Alu AND o.Cod_Pac = pm.Cod_Pac) o) pk ON pm.Cod_Pac IS NOT NULL
  LEFT JOIN LATERAL (
       SELECT p.Vlr_Int AS Vint FROM TbPrecos p
        WHERE p.Num_Per = f.Num_Per AND p.Cod_Cur = f.Cod_Cur AND p.Num_Niv = f.Num_Niv
          AND CASE WHEN pk.Membros >= 2 THEN pk.Completo AND p.Cod_Grp = pm.Cod_Grp AND p.Dat_VigIni <= pm.Dat_VigIni::date
                   ELSE p.Cod_Grp = gu.Cod_Grp AND p.Dat_VigIni <= current_date
                        AND (p.sFlgMatAntLV = 'S' OR m.Dat_Cri IS NULL OR p.Dat_VigIni <= m.Dat_Cri::date) END
        ORDER BY p.Dat_VigIni DESC LIMIT 1) v ON true
  LEFT JOIN TbPlanoPgto pl ON pl.Num_Per = f.Num_Per AND pl.Pla_Pgto = f.Pla_Pgto
 WHERE f.Cod_Alu = 1
 ORDER BY f.Num_Per, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par)";

// Selects the same eight columns in the same order as kConsultaManual, for the same student 1. The
// results are compared as lists, so the function's rows must also come in the order of that
// query's ORDER BY.
const char* kFuncao = "SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, VlrPar, VlrInt "
                      "FROM SpCalculaParcelas(NULL, 1)";

// Registers one statement for timing, using the helper that also reads the rows for the comparison
// in main. The connection is held by reference and the SQL as a bare pointer, so both must outlive
// the run; the callers pass string literals, which last for the whole program.
void registra(const char* nome, db::Connection& c, const char* sql)
{
    // Microseconds suit the single-price calls, and one unit for all makes the printed lines easy
    // to set side by side.
    benchmark::RegisterBenchmark(nome, [&c, sql](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(linhas(c, sql));
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

// Fills a large and a small branch, compares the set form with the hand-written query on the large
// one, then times both pairs. The exit status is 2 without a server port, and 1 after a database
// error or a difference in values.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes Google Benchmark's own flags, such as a filter, out of argc and argv.
    benchmark::Initialize(&argc, argv);
    // Checked before anything is created, so this exit leaves nothing on the server.
    if (qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT")) {
        std::fprintf(stderr, "RADEZE_TEST_PORT e RADEZE_ADMIN_PASSWORD indicam o servidor do benchmark.\n");
        return 2;
    }
    // Both names carry the process id, so runs at the same time on one server don't collide.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString grande = "radeze_bench_preco_" + pid;
    const QString pequena = "radeze_bench_preco_p_" + pid;
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), grande, false);
        builder.create(servidor("postgres"), pequena, false);
        // Declared inside the try block, so both connections are destroyed before the databases
        // are dropped, even if a statement throws halfway.
        db::Connection g("bench-grande");
        db::Connection p("bench-pequena");
        g.open(servidor(grande));
        p.open(servidor(pequena));
        // Ten years against one: about 45,000 enrolments here and 4,500 in the small branch. A
        // price lookup that scanned whole tables would show this factor of ten in its time.
        geraFilial(g, 10);
        geraFilial(p, 1);

        // Only the large branch is compared. Each list should hold student 1's 60 instalments,
        // from six enrolments on plan 8 and one on plan 12.
        const QStringList funcao = linhas(g, kFuncao);
        const QStringList manual = linhas(g, kConsultaManual);
        std::printf("parcelas do aluno: %lld; valores %s\n", static_cast<long long>(funcao.size()),
                    funcao == manual ? "iguais" : "DIFERENTES");
        // A difference sets the exit status but doesn't stop the run, so the timings below are
        // still taken and printed.
        if (funcao != manual)
            saida = 1;

        registra("Parcelas/SpCalculaParcelas", g, kFuncao);
        registra("Parcelas/ConsultaManual", g, kConsultaManual);
        // Student 1's enrolment in course 1, level 2 of 2026/1, which both branches contain, on
        // plan 8. It shares a package with course 2, level 1. By the hand-written formula, and
        // before any change by FnArredondaPreco, the prices are 900 + 120 + 100 = 1120 and 900 +
        // 60 + 100 = 1060. The sum of 2180 over 8 + 8 instalments gives 136.25 each.
        const char* uma = "SELECT * FROM SpCalculaParcela('2026/1', 1, 2, 1, 1, 8, NULL)";
        registra("UmaParcela/FilialGerada", g, uma);
        // The same text runs on the small branch, so the size of the tables is what sets the two
        // timings apart.
        registra("UmaParcela/FilialPequena", p, uma);
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        // The names have to match those given to registra. The first pair measures the function
        // against the bare query.
        razoes.imprime("Parcelas/SpCalculaParcelas", "Parcelas/ConsultaManual", {1.5});
        // This pair measures growth with the size of the branch: with 100 µs on the small one, the
        // goal of 1.2 allows 120 µs on the large one.
        razoes.imprime("UmaParcela/FilialGerada", "UmaParcela/FilialPequena", {1.2});
        // Both sessions end here because PostgreSQL won't carry out a plain DROP DATABASE on a
        // database still in use.
        g.close();
        p.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Each drop has its own try, so a failure on the first, for instance because the build stopped
    // before creating it, doesn't keep the second from being dropped. A failed drop leaves the
    // exit status as it was.
    for (const QString& banco : {grande, pequena})
        try {
            // Goes through the "postgres" database, since a session can't drop the database it is
            // connected to.
            server::dropDatabase(servidor("postgres"), banco);
        } catch (const db::DbError&) {
        }
    benchmark::Shutdown();
    return saida;
}
