// The course line on a generated branch (500 enrolments of 30 lessons in every state, contacts, 20 teachers with
// a year of reservations): the progress control "Geral" as its screen reads it (one statement, the figures
// computed by the server) beside one bare set-based query giving the same columns, and the availability grid of
// the busiest level and date beside the bare counting query (goal for both: at most 1.5). Both sides' values are
// compared before timing; the ratios are printed at the end.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/lirvane_bench
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "classes/courseline/ReservasLV.h"
#include "platform/db/Query.h"
#include "reports/controls/ProgressoCLV.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Marks in every state: a fifth of the enrolments concluded, the others some lessons along with a failed one
// now and then, released lessons, one under way; deadlines around today (some left open); a third contacted;
// the teachers and their year of bookings.
const char* const kCursoLinha = R"(
UPDATE TbLicMatLV SET nNotFin = 80 + iNumLic % 15, dDatFim = DATE '2024-01-01' + iNumLic * 5
 WHERE Num_Per = '9999/9' AND (Cod_Alu % 5 = 0 OR iNumLic <= Cod_Alu % 25);
UPDATE TbLicMatLV SET nNotFin = 40 WHERE Num_Per = '9999/9' AND Cod_Alu % 7 = 0 AND iNumLic = 3;
UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE Num_Per = '9999/9' AND Cod_Alu % 3 = 0 AND iNumLic % 10 = 0 AND sFlgSit IS NULL;
UPDATE TbLicMatLV SET nNotBP = 75, sFlgEX = 'N', nNotEX = 72
 WHERE Num_Per = '9999/9' AND Cod_Alu % 5 <> 0 AND iNumLic = Cod_Alu % 25 + 1;
UPDATE TbMatricula SET dDatMaxLV = CASE WHEN Cod_Alu % 13 = 0 THEN NULL ELSE current_date + Cod_Alu % 200 - 100 END
 WHERE Num_Per = '9999/9';
INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Usu, Rst_Con, Dat_Con)
SELECT 'CLV', Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, 1, 'Contato ' || Cod_Alu, current_date - Cod_Alu % 30
  FROM TbMatricula WHERE Num_Per = '9999/9' AND Cod_Alu % 3 = 0;
INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP)
SELECT t, 'PROFESSOR LV ' || t, 'LV ' || t, 'A', 'F', 'RUA A', 'RIO', 'RJ', '20000-000' FROM generate_series(9001, 9020) t;
INSERT INTO TbProfIdioma (Cod_Idi, Cod_Pro) SELECT 'I', t FROM generate_series(9001, 9020) t;
INSERT INTO TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro)
SELECT '9999/9', 7, n, t FROM generate_series(9001, 9020) t, generate_series(1, 4) n;
INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim)
SELECT t, d, make_time(h, 0, 0), make_time(h + 1, 0, 0)
  FROM generate_series(9001, 9020) t, generate_series(1, 6) d, generate_series(8, 15) h;
INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, dDatHorFim, sFlgAtvLV)
SELECT '9999/9', 7, M.Num_Niv, 1, M.Cod_Alu, t, d + make_interval(hours => h), d + make_interval(hours => h + 1),
       CASE WHEN i % 2 = 0 THEN 'CFE' ELSE 'TDP' END
  FROM generate_series(current_date - 365, current_date + 14, interval '1 day') d,
       generate_series(9001, 9020) t, generate_series(8, 15) h, generate_series(0, 3) i,
       LATERAL (SELECT abs(hashtext(d::date || ' ' || t || ' ' || h)) AS x) X,
       (SELECT row_number() OVER (ORDER BY Cod_Alu) AS rn, Cod_Alu, Num_Niv FROM TbMatricula
         WHERE Num_Per = '9999/9') M
 WHERE extract(dow FROM d) <> 0 AND i < X.x % 5 AND M.rn = 1 + (X.x + i * 37) % 500;
ANALYZE;)";

// The bare side of the progress control: the same enrolments and columns, the enrolment date from grouped
// instalments and scholarship proofs instead of the per-row procedure.
const char* const kCLVManual = R"(
WITH P AS (SELECT sNumPerLV AS Per, btrim(Sgl_Uni) AS Uni FROM TbParametros LIMIT 1),
L AS (SELECT X.Cod_Cur, X.Num_Niv, X.Num_Tur, X.Cod_Alu, count(*) FILTER (WHERE X.sFlgSit IS NOT NULL) AS Con,
             count(*) FILTER (WHERE X.sFlgSit IS DISTINCT FROM 'L') AS Lic
        FROM TbLicMatLV X, P WHERE X.Num_Per = P.Per GROUP BY 1, 2, 3, 4),
F AS (SELECT F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Cod_Alu, min(F.Dat_Pgt) AS Pgt, min(F.Dat_Cri)::date AS Cri
        FROM TbFF F, P WHERE F.Num_Per = P.Per AND F.Num_Par = 1 GROUP BY 1, 2, 3, 4),
B AS (SELECT B.Cod_Cur, B.Num_Niv, B.Num_Tur, B.Cod_Alu, min(B.Dat_FCB) AS D
        FROM TbFCB B, P WHERE B.Num_Per = P.Per AND B.Per_FCB = 100 GROUP BY 1, 2, 3, 4),
E AS (SELECT M.Cod_Alu, M.Cod_Cur, M.Num_Niv, N.Sgl_Niv, N.Ord_Seq, N.iQtdLicLV, M.Num_Per, M.Num_Tur, M.dDatMaxLV,
             M.Not_MF, A.Nom_Alu, coalesce(L.Con, 0) AS Con, coalesce(L.Lic, 0) AS Lic,
             coalesce(F.Pgt, B.D, F.Cri, DATE '1900-01-01')::timestamp AS Dat_Mat, R.Rst_Con, R.Dat_Con, U.Nom_Usu
        FROM TbMatricula M CROSS JOIN P
        JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
        JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
        LEFT JOIN L ON L.Cod_Cur = M.Cod_Cur AND L.Num_Niv = M.Num_Niv AND L.Num_Tur = M.Num_Tur AND L.Cod_Alu = M.Cod_Alu
        LEFT JOIN F ON F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = 1 AND F.Cod_Alu = M.Cod_Alu
        LEFT JOIN B ON B.Cod_Cur = M.Cod_Cur AND B.Num_Niv = M.Num_Niv AND B.Num_Tur = 1 AND B.Cod_Alu = M.Cod_Alu
        LEFT JOIN TbRstControles R ON R.Num_Per = M.Num_Per AND R.Cod_Cur = M.Cod_Cur AND R.Num_Niv = M.Num_Niv
                                  AND R.Num_Tur = M.Num_Tur AND R.Cod_Alu = M.Cod_Alu AND R.Tip_Ctr = 'CLV'
        LEFT JOIN TbUsuarios U ON U.Cod_Usu = R.Cod_Usu
       WHERE M.Num_Per = P.Per AND btrim(M.Sgl_Uni) = P.Uni AND M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N'),
Q AS (SELECT E.*, extract(epoch FROM E.dDatMaxLV - E.Dat_Mat) / 86400 / nullif(E.Lic, 0) AS q FROM E),
R AS (SELECT Q.*, CASE WHEN Q.dDatMaxLV IS NULL THEN NULL WHEN Q.Lic = 0 THEN 0
                       WHEN Q.q - floor(Q.q) = 0.5 THEN 2 * round(Q.q / 2) ELSE round(Q.q) END AS Ritmo FROM Q)
SELECT R.Cod_Alu, R.Num_Niv, R.Dat_Mat, R.Ritmo,
       CASE WHEN R.Ritmo IS NULL THEN NULL WHEN R.Ritmo = 0 THEN 0
            ELSE least(floor(extract(epoch FROM localtimestamp - R.Dat_Mat) / 86400 / R.Ritmo), coalesce(R.iQtdLicLV, 0))
       END AS Desejavel, R.Con, R.Not_MF, R.Rst_Con, R.Dat_Con, R.Nom_Usu, R.Sgl_Niv, R.Nom_Alu
  FROM R ORDER BY R.Num_Per, R.Cod_Cur, R.Ord_Seq, R.Num_Tur, R.Nom_Alu)";

// The bare counting query of the availability grid.
const char* const kGradeManual = R"(
SELECT D.Cod_Pro, P.Nom_Hor, D.dHorIni, D.dHorFim, count(S.Cod_Alu)
  FROM TbDspProfLV D
  JOIN TbProfessor P ON P.Cod_Pro = D.Cod_Pro
  JOIN TbProfNiv N ON N.Cod_Pro = D.Cod_Pro AND N.Num_Per = '9999/9' AND N.Cod_Cur = 7 AND N.Num_Niv = :Niv
  LEFT JOIN TbSesAgnLV S ON S.Cod_Pro = D.Cod_Pro AND S.dDatHorIni = CAST(:Data AS date) + D.dHorIni
 WHERE D.iDiaSem = extract(isodow FROM CAST(:Data AS date))
   AND EXISTS (SELECT 1 FROM TbProfIdioma I WHERE I.Cod_Pro = D.Cod_Pro AND I.Cod_Idi = 'I')
 GROUP BY D.Cod_Pro, P.Nom_Hor, D.dHorIni, D.dHorFim
 ORDER BY P.Nom_Hor, D.Cod_Pro, D.dHorIni)";

// An unset value becomes "-", the same marker clvManual writes for a null column, so an absent
// Ritmo or Desejavel compares equal on both sides and stays distinct from a real 0.
QString texto(const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("-"); }

// Flattens each row of the screen's reader into one text line: student, level, enrolment date,
// Ritmo, Desejavel, lessons done, Not_MF and Rst_Con. clvManual must emit the same fields in the
// same order and format, because main compares the two lists line by line, row order included.
QStringList clvDaTela(db::Connection& c)
{
    QStringList linhas;
    for (const controles::LinhaCLV& l : controles::wwQryMatCLV(c, "G"))
        linhas << QStringList{QString::number(l.chave.Cod_Alu), QString::number(l.chave.Num_Niv), l.Dat_Mat.toString(Qt::ISODate),
                              texto(l.Ritmo), texto(l.Desejavel), QString::number(l.QtdLicCon),
                              l.Not_MF ? QString::number(*l.Not_MF) : QStringLiteral("-"), l.Rst_Con}
                      .join(' ');
    return linhas;
}

// Runs kCLVManual and formats its first eight columns exactly as clvDaTela does. The indexes
// follow the SELECT list by position, so moving a column in the SQL means renumbering them here.
QStringList clvManual(db::Connection& c)
{
    db::Query q(c, QString::fromLatin1(kCLVManual));
    q.exec();
    QStringList linhas;
    while (q.next()) {
        // Null and zero must stay apart: the query gives a null Ritmo when the deadline is open,
        // but 0 when the enrolment has no counted lessons.
        const auto n = [&](int i) { return q.value(i).isNull() ? QStringLiteral("-") : q.value(i).asString(); };
        // The date and Not_MF are converted to typed values and formatted again with the calls
        // clvDaTela uses, so the comparison doesn't depend on how the driver writes a timestamp or
        // a decimal.
        linhas << QStringList{n(0), n(1), q.value(2).asDateTime().toString(Qt::ISODate), n(3), n(4), n(5),
                              q.value(6).isNull() ? QStringLiteral("-") : QString::number(q.value(6).asFloat()),
                              q.value(7).asString()}
                      .join(' ');
        // Columns 8 to 11 (Dat_Con, Nom_Usu, Sgl_Niv, Nom_Alu) are read and dropped. They take no
        // part in the comparison, but reading them makes the bare side pay for every column it
        // selects.
        for (int i = 8; i < q.record().count(); ++i)
            q.value(i);
    }
    return linhas;
}

// One line per slot: teacher code, timetable name, hours and number of bookings. Course 7 is the
// one kCursoLinha gives its teachers and bookings to, and the one kGradeManual has written into
// its join.
QStringList gradeDaTela(db::Connection& c, int niv, const QDate& dia)
{
    QStringList linhas;
    for (const lirvane::HorarioLV& h : lirvane::QryDispProf(c, 7, niv, dia))
        linhas << QStringLiteral("%1 %2 %3 %4").arg(h.Cod_Pro).arg(h.Nom_Hor, h.Texto()).arg(h.Reservas);
    return linhas;
}

// Gives the grid from kGradeManual in the text form of gradeDaTela. The hours are put together
// here as "HH:mm - HH:mm", for example "08:00 - 09:00", and must match what Texto() returns. A
// slot without bookings still appears, with 0, because the query left-joins the sessions and
// counts S.Cod_Alu.
QStringList gradeManual(db::Connection& c, int niv, const QDate& dia)
{
    db::Query q(c, QString::fromLatin1(kGradeManual));
    // Data is bound once although the statement uses it twice, for the weekday of the slot and for
    // the start time that a session must match.
    q.bind("Niv", niv).bind("Data", dia).exec();
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1 %2 %3 - %4 %5")
                      .arg(q.value(0).asString(), q.value(1).asString().trimmed(),
                           q.value(2).variant().toTime().toString("HH:mm"), q.value(3).variant().toTime().toString("HH:mm"),
                           q.value(4).asString());
    return linhas;
}

}  // namespace

// Builds and fills the database, proves that both sides give equal values, and only then times
// them. The exit status is 2 when the start-up check fails, 1 after a database error or a
// difference, and 0 otherwise; the printed ratios don't change it.
int main(int argc, char** argv)
{
    // Comes first because Qt's SQL drivers are plugins and need the application object.
    QCoreApplication app(argc, argv);
    // Leaves before any database exists, so there is nothing to drop on this path.
    if (!bancada::inicia(argc, argv))
        return 2;
    // The process id keeps two runs on the same server from using the same database name.
    const QString banco = "radeze_bench_lirvane_" + QString::number(QCoreApplication::applicationPid());
    int saida = 0;
    // The connection and the queries live inside this block, so they are destroyed before the
    // database is dropped below, also when an exception cuts the run short.
    try {
        server::DatabaseBuilder builder;
        // The builder gets the "postgres" maintenance database to connect to, as the new one
        // doesn't exist yet.
        builder.create(bancada::servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(bancada::servidor(banco));
        GeradorFilial::gera(admin, 7);
        // Has to follow the generator, since it updates and books the enrolments already in period
        // 9999/9. Its closing ANALYZE gives the planner statistics on the new rows before anything
        // is timed.
        admin.execute(QString::fromLatin1(kCursoLinha));
        // Picks the level and date with the most bookings. Level and then date break ties, so with
        // 90 bookings each for levels 1 and 2 on the same day, level 1 is taken.
        db::Query mais(admin, "SELECT S.Num_Niv, S.dDatHorIni::date FROM TbSesAgnLV S GROUP BY 1, 2 "
                              "ORDER BY count(*) DESC, 1, 2 LIMIT 1");
        mais.exec();
        mais.first();
        const int niv = mais.value(0).asInt();
        const QDate dia = mais.value(1).asDate();
        // Both sides read the same data through the same connection, outside any timed loop.
        const QStringList clvTela = clvDaTela(admin), clvSql = clvManual(admin);
        const QStringList gradeTela = gradeDaTela(admin, niv, dia), gradeSql = gradeManual(admin, niv, dia);
        // Printed before the check below, so the row counts and the verdict are visible even when
        // the run stops there.
        std::printf("CLV: %lld linhas, grade LV%d em %s: %lld horários; %s\n", static_cast<long long>(clvTela.size()), niv,
                    qPrintable(dia.toString(Qt::ISODate)), static_cast<long long>(gradeTela.size()),
                    clvTela == clvSql && gradeTela == gradeSql ? "iguais dos dois lados" : "DIFERENTES");
        // Two empty lists would compare equal and the bench would then time nothing, so an empty
        // result counts as a failure too. The throw skips the benchmarks and leads to exit status
        // 1.
        if (clvTela != clvSql || gradeTela != gradeSql || clvTela.isEmpty() || gradeTela.isEmpty())
            throw db::DbError(QStringLiteral("a tela e o SQL manual não deram os mesmos valores"));
        // The lambdas hold admin, niv and dia by reference and run only inside
        // RunSpecifiedBenchmarks, so that call has to stay within this scope. Each pass includes
        // turning the rows into text, a cost both sides share.
        benchmark::RegisterBenchmark("CLV/Tela", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(clvDaTela(admin));
        });
        benchmark::RegisterBenchmark("CLV/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(clvManual(admin));
        });
        // Level and date stay fixed for all passes, so both grid benchmarks repeat the very
        // request that was compared above.
        benchmark::RegisterBenchmark("Grade/Tela", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(gradeDaTela(admin, niv, dia));
        });
        benchmark::RegisterBenchmark("Grade/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(gradeManual(admin, niv, dia));
        });
        // Passed as the display reporter, so it receives the results of the run and can print the
        // ratios afterwards.
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        // The names are the registered ones plus "_median", the suffix Google Benchmark gives the
        // median over repetitions; renaming a benchmark means changing it here too. At the goal of
        // 1.5, a bare query of 20 ms allows the screen 30 ms.
        razoes.imprime("CLV/Tela_median", "CLV/SQLManual_median", {1.5});
        razoes.imprime("Grade/Tela_median", "Grade/SQLManual_median", {1.5});
        // PostgreSQL refuses a plain DROP DATABASE while a session is still connected to it.
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Reached after success and failure alike, so a database whose values differed can be kept for
    // study. The variable needs a non-empty value: set but empty, it still lets the database be
    // dropped.
    if (qEnvironmentVariableIsEmpty("RADEZE_BENCH_KEEP"))
        bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
