// The teacher-expense control and the enrolments by pay band on a generated branch: "&CALCULAR" of CDP(1)
// "Geral" for the last period (trial rows, SpGravaCDP and the grid with the trial cost) beside the bare set-based
// SQL writing and reading the same rows, and SpMatFxaRemVar over the 1,500 enrolments of 2024/1 (the last period
// whose first instalments are settled) beside the bare query giving the same rows (goal for both: at most 1.5).
// Both sides' rows are compared before timing; the ratios are printed at the end.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/cdp_bench
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Query.h"
#include "reports/expenses/DespesasProfessores.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// What a class costs with a teacher: the band of his latest letter holding the class's enrolment count, plus the
// annuity of the whole years since his admission; the classes of the period with their own and trial teachers.
const char* const kCustos = R"(
WITH Par AS (SELECT COALESCE(max(Per_AnuPro), 0) AS Per FROM TbParametros),
Let AS (SELECT DISTINCT ON (Cod_Pro) Cod_Pro, Let FROM TbPromoProf ORDER BY Cod_Pro, Dat_Prm DESC),
Qtd AS (SELECT Cod_Cur, Num_Niv, Num_Tur, count(Cod_Alu) AS n FROM TbMatricula WHERE Num_Per = '2024/3' GROUP BY 1, 2, 3),
Tur AS (SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Pro, X.Cod_Pro AS Cod_ProTen, COALESCE(Q.n, 0) AS n
          FROM TbTurmas T JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
          LEFT JOIN Qtd Q ON Q.Cod_Cur = T.Cod_Cur AND Q.Num_Niv = T.Num_Niv AND Q.Num_Tur = T.Num_Tur
          LEFT JOIN TbDespProfCurRegTen X ON X.Num_Per = T.Num_Per AND X.Cod_Cur = T.Cod_Cur AND X.Num_Niv = T.Num_Niv
                                         AND X.Num_Tur = T.Num_Tur
         WHERE T.Num_Per = '2024/3' AND T.Dat_Can IS NULL),
Custo AS (SELECT P.Cod_Pro, D.Cod_Cur, D.Num_Niv, D.Fxa_Ini, D.Fxa_Fim,
                 D.Vlr_TotPer + round(D.Vlr_TotPer * COALESCE(GREATEST(extract(year FROM age(current_date, P.Dat_AdmAnu)), 0), 0)
                                      * Par.Per / 100, 2) AS v
            FROM TbProfessor P CROSS JOIN Par JOIN Let L ON L.Cod_Pro = P.Cod_Pro
            JOIN TbDespProfCurReg D ON D.Let = L.Let),
Niv AS (SELECT Tur.Cod_Cur, Tur.Num_Niv, count(*) AS qtd, COALESCE(sum(E.v), 0) AS exi, COALESCE(sum(T2.v), 0) AS ten
          FROM Tur
          LEFT JOIN Custo E ON E.Cod_Pro = Tur.Cod_Pro AND E.Cod_Cur = Tur.Cod_Cur AND E.Num_Niv = Tur.Num_Niv
                           AND Tur.n BETWEEN E.Fxa_Ini AND E.Fxa_Fim
          LEFT JOIN Custo T2 ON T2.Cod_Pro = Tur.Cod_ProTen AND T2.Cod_Cur = Tur.Cod_Cur AND T2.Num_Niv = Tur.Num_Niv
                            AND Tur.n BETWEEN T2.Fxa_Ini AND T2.Fxa_Fim
         GROUP BY 1, 2))";

// Continues the WITH list of kCustos, hence the leading comma. Arc sums 1 minus the discount of
// each enrolment of 2024/2 and divides by the classes, so full payers count 1, a discount of 100
// counts 0, and a class without students still counts: 10 full payers in two classes give 5. Preco
// takes the latest price in force today; if that one is not above zero the level gets 0, not an
// older price. Niv leads the joins, so a level without average or price is still written, with
// zeros. Revenue for 3 classes, average 8.5 and price 200 is 5100.
const char* const kGravaManual = R"(
, Arc AS (SELECT T.Cod_Cur, T.Num_Niv, round(COALESCE(sum(A.arc), 0) / count(DISTINCT T.Num_Tur), 4) AS med
            FROM TbTurmas T JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
            LEFT JOIN (SELECT M.Cod_Cur, M.Num_Niv, M.Num_Tur,
                              1 - LEAST(GREATEST(COALESCE(max(F.Per_Des), 0), 0), 100) / 100 AS arc
                         FROM TbMatricula M JOIN TbParametros P ON P.Sgl_Uni = M.Sgl_Uni
                         LEFT JOIN TbFF F ON F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
                                         AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur
                        WHERE M.Num_Per = '2024/2' AND COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) IN ('MP', 'MD')
                        GROUP BY M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) A
                   ON A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv AND A.Num_Tur = T.Num_Tur
           WHERE T.Num_Per = '2024/2' AND T.Dat_Can IS NULL GROUP BY 1, 2),
Preco AS (SELECT DISTINCT ON (R.Cod_Cur, R.Num_Niv) R.Cod_Cur, R.Num_Niv, CASE WHEN R.Vlr_Int > 0 THEN R.Vlr_Int END AS v
            FROM TbPrecos R JOIN TbGrpUni G ON G.Cod_Grp = R.Cod_Grp AND G.Sgl_Uni = 'CTR' AND G.Flg_Per = 3
           WHERE R.Num_Per = '2024/3' AND R.Dat_VigIni <= current_date
           ORDER BY R.Cod_Cur, R.Num_Niv, R.Dat_VigIni DESC)
INSERT INTO TbCDP (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Qtd_Tur, Med_ARCAnt, Vlr_IntMen, Vlr_RecVir, Vlr_SalPro)
SELECT 'CTR', '2024/3', N.Cod_Cur, N.Num_Niv, N.qtd, COALESCE(A.med, 0), COALESCE(P.v, 0),
       round(N.qtd * COALESCE(A.med, 0) * COALESCE(P.v, 0), 2), N.exi
  FROM Niv N LEFT JOIN Arc A ON A.Cod_Cur = N.Cod_Cur AND A.Num_Niv = N.Num_Niv
  LEFT JOIN Preco P ON P.Cod_Cur = N.Cod_Cur AND P.Num_Niv = N.Num_Niv)";

// Goes after kCustos without a comma, since it is the final SELECT. TbCDP does not receive the
// trial cost from the INSERT above, so Niv is worked out again here to supply it; a stored level
// with no class left shows 0. The seven columns must keep the order in which cdpDaTela joins its
// fields.
const char* const kGradeManual = R"(
SELECT L.Sgl_Niv, D.Qtd_Tur, D.Med_ARCAnt, D.Vlr_IntMen, D.Vlr_RecVir, D.Vlr_SalPro, COALESCE(N.ten, 0)
  FROM TbCDP D JOIN TbCursos C ON C.Cod_Cur = D.Cod_Cur AND C.Tip_Cur = 'R'
  JOIN TbNiveis L ON L.Cod_Cur = D.Cod_Cur AND L.Num_Niv = D.Num_Niv
  LEFT JOIN Niv N ON N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv
 WHERE D.Sgl_Uni = 'CTR' AND D.Num_Per = '2024/3'
 ORDER BY L.Ord_Seq, C.Ord_SeqCur, L.Sgl_Niv)";

// One pass of the screen's side: it calculates and stores, then reads the levels back as one line
// of text each. The lines are compared with cdpManual's as text, so a change of field order or
// number format on one side alone counts as a difference.
QStringList cdpDaTela(db::Connection& c)
{
    // The period and the one before it are also written as literals in kCustos, kGravaManual,
    // kGradeManual and cdpManual; change them together or the two sides calculate different
    // things.
    cdp::Calcula(c, "2024/3", "2024/2", "CTR", cdp::Idiomas::Geral());
    QStringList linhas;
    for (const cdp::Nivel& n : cdp::LeNiveis(c, "2024/3", "CTR", cdp::Idiomas::Geral()))
        linhas << QStringList{n.nivel, QString::number(n.qtdTur), n.mediaArc, n.valorInt.toString(), n.receita.toString(),
                              n.valorTot.toString(), n.valorTotTen.toString()}
                      .join(' ');
    return linhas;
}

// The bare counterpart of cdpDaTela: it fills in the trial teachers, replaces the period's rows in
// TbCDP and reads the grid. It leaves its rows committed, so it can run any number of times on the
// same database.
QStringList cdpManual(db::Connection& c)
{
    // The three writes are committed together, so a failure between the DELETE and the INSERT does
    // not leave the period without its rows.
    db::Transaction t(c);
    // Each class that is not cancelled starts with its own teacher as the trial one. Rows already
    // there are kept, so a trial teacher chosen before is not overwritten and later passes add
    // nothing.
    c.execute("INSERT INTO TbDespProfCurRegTen (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro) "
              "SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Pro FROM TbTurmas T "
              "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R' "
              "WHERE T.Num_Per = '2024/3' AND T.Dat_Can IS NULL ON CONFLICT DO NOTHING");
    // Clears what the previous pass of either side stored; otherwise the INSERT would meet the
    // same levels again.
    c.execute("DELETE FROM TbCDP WHERE Sgl_Uni = 'CTR' AND Num_Per = '2024/3'");
    c.execute(QString::fromLatin1(kCustos) + QString::fromLatin1(kGravaManual));
    t.commit();
    // Runs after the INSERT because it starts from the rows of TbCDP; the cost part is evaluated a
    // second time for the trial column.
    db::Query q(c, QString::fromLatin1(kCustos) + QString::fromLatin1(kGradeManual));
    q.exec();
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        // Columns 3 to 6 are amounts and go through the money type, to be written as the screen's
        // amounts are; level, class count and average stay as the server's text.
        for (int i = 0; i < 7; ++i)
            campos << (i >= 3 ? q.value(i).asMoney().toString() : q.value(i).asString());
        linhas << campos.join(' ');
    }
    return linhas;
}

// Takes the enrolments of 2024/1 in language 'I' whose student had none in that language in
// 2023/3. Each is dated by its first instalment's payment, else by its earliest 100 per cent row
// of TbFCB, else by the instalment's creation; no date, or one after 2024-12-31, drops it. They
// are numbered by payment time, a bare date counting as midnight, then by student and course. The
// number picks the band: with bands 1 to 50 and 51 to 100, the 51st falls in band 2, and the 101st
// is left out by the inner join. Flag 'TR' or a former unit counts half.
const char* const kFaixasManual = R"(
WITH P AS (SELECT btrim(Sgl_Uni) AS Uni FROM TbParametros LIMIT 1),
FF AS (SELECT Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, min(Dat_Pgt) AS pg, min(Dat_Cri)::date AS cr FROM TbFF
        WHERE Num_Per = '2024/1' AND Num_Par = 1 GROUP BY 1, 2, 3, 4),
F1 AS (SELECT DISTINCT ON (Cod_Alu, Cod_Cur, Num_Niv, Num_Tur) Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Cod_Usu, Dat_HorPgt
         FROM TbFF WHERE Num_Per = '2024/1' AND Num_Par = 1 AND Dat_Pgt IS NOT NULL
        ORDER BY Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Dat_HorPgt NULLS LAST, Dat_Pgt),
B AS (SELECT DISTINCT ON (Cod_Alu, Cod_Cur, Num_Niv, Num_Tur) Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Cod_Usu,
             min(Dat_FCB) OVER (PARTITION BY Cod_Alu, Cod_Cur, Num_Niv, Num_Tur) AS d
        FROM TbFCB WHERE Num_Per = '2024/1' AND Per_FCB = 100
       ORDER BY Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Dat_FCB, Dat_Cri),
M AS (SELECT M.Cod_Alu, M.Cod_Cur, C.Cod_Idi, btrim(M.Flg_Mat) AS flg, NULLIF(btrim(M.Sgl_UniAnt), '') AS ant,
             COALESCE(FF.pg, B.d, FF.cr) AS dat, F1.Cod_Usu AS u1, F1.Dat_HorPgt AS hp, B.Cod_Usu AS u2
        FROM TbMatricula M CROSS JOIN P
        JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R'
        LEFT JOIN FF ON FF.Cod_Alu = M.Cod_Alu AND FF.Cod_Cur = M.Cod_Cur AND FF.Num_Niv = M.Num_Niv AND FF.Num_Tur = M.Num_Tur
        LEFT JOIN F1 ON F1.Cod_Alu = M.Cod_Alu AND F1.Cod_Cur = M.Cod_Cur AND F1.Num_Niv = M.Num_Niv AND F1.Num_Tur = M.Num_Tur
        LEFT JOIN B ON B.Cod_Alu = M.Cod_Alu AND B.Cod_Cur = M.Cod_Cur AND B.Num_Niv = M.Num_Niv AND B.Num_Tur = M.Num_Tur
        LEFT JOIN TbCurEsp E ON E.Cod_Cur = M.Cod_Cur
       WHERE M.Num_Per = '2024/1' AND M.Sgl_Uni = P.Uni AND COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) <> 'PM'
         AND C.Cod_Idi = 'I' AND E.Cod_Cur IS NULL
         AND (NOT EXISTS (SELECT 1 FROM TbMatricula A JOIN TbCursos CA ON CA.Cod_Cur = A.Cod_Cur
                           WHERE A.Cod_Alu = M.Cod_Alu AND A.Num_Per < '2024/1' AND CA.Cod_Idi = C.Cod_Idi)
              OR NOT EXISTS (SELECT 1 FROM TbMatricula A JOIN TbCursos CA ON CA.Cod_Cur = A.Cod_Cur
                              WHERE A.Cod_Alu = M.Cod_Alu AND A.Num_Per = '2023/3' AND CA.Cod_Idi = C.Cod_Idi))),
O AS (SELECT M.*, row_number() OVER (PARTITION BY Cod_Idi ORDER BY COALESCE(hp, dat::timestamp), Cod_Alu, Cod_Cur) AS seq
        FROM M WHERE dat <= DATE '2024-12-31'),
Fx AS (SELECT Cod_Idi, nIniFxa, nFimFxa, nVlrRem, row_number() OVER (PARTITION BY Cod_Idi ORDER BY nIniFxa) AS fx
         FROM TbFxaRemVar WHERE Sgl_Uni = 'CTR' AND Num_Per = '2024/1')
SELECT COALESCE(O.u1, O.u2), O.Cod_Idi, O.seq, Fx.fx, CASE WHEN O.flg = 'TR' OR O.ant IS NOT NULL THEN 0.5 ELSE 1 END,
       Fx.nVlrRem
  FROM O JOIN Fx ON Fx.Cod_Idi = O.Cod_Idi AND O.seq BETWEEN Fx.nIniFxa AND Fx.nFimFxa
 ORDER BY O.Cod_Idi, O.seq)";

// Runs either band query and turns its rows into comparable text. Both must return the same six
// columns in the same order, because they are read by position.
QStringList linhas(db::Query& q)
{
    q.exec();
    QStringList out;
    while (q.next()) {
        QStringList campos;
        // Column 4 is the multiplier, read as a number so that 0.5 and 0.50 give the same text
        // whatever scale the server returns.
        for (int i = 0; i < 6; ++i)
            campos << (i == 4 ? QString::number(q.value(i).asFloat()) : q.value(i).asString());
        out << campos.join(' ');
    }
    return out;
}

// The arguments repeat the language, periods and closing date written inside kFaixasManual. There
// is no ORDER BY here, so the comparison takes the rows in the order the function returns them.
QStringList faixasDaFuncao(db::Connection& c)
{
    db::Query q(c, "SELECT Cod_Usu, Cod_Idi, Seq, Faixa, QtdMult, Vlr_Rem "
                   "FROM dbo.SpMatFxaRemVar('I', '2024/1', '2023/3', DATE '2024-12-31', 'N')");
    return linhas(q);
}

QStringList faixasManual(db::Connection& c)
{
    db::Query q(c, QString::fromLatin1(kFaixasManual));
    return linhas(q);
}

}  // namespace

// Builds the branch, checks that both pairs agree, times them and prints the ratios. Returns 0
// when done, 1 after a database error or a mismatch, 2 when no server is named.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Comes before anything is created on the server, so this early return has nothing to drop.
    if (!bancada::inicia(argc, argv))
        return 2;
    // The process number keeps two runs on one server from using the same database.
    const QString banco = "radeze_bench_cdp_" + QString::number(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        builder.create(bancada::servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(bancada::servidor(banco));
        GeradorFilial::gera(admin, 7);
        GeradorFilial::geraPessoal(admin);
        GeradorFilial::geraDespesas(admin);
        // Each side reads its rows back before the next one replaces them in TbCDP, so the order
        // of these calls matters. They also leave the trial rows in place, and the timed passes do
        // not pay for creating them.
        const QStringList cdpTela = cdpDaTela(admin), cdpSql = cdpManual(admin);
        const QStringList faixasTela = faixasDaFuncao(admin), faixasSql = faixasManual(admin);
        // The casts match %lld, since the size type of the lists varies with the platform.
        std::printf("CDP: %lld níveis; faixas: %lld matrículas; %s\n", static_cast<long long>(cdpTela.size()),
                    static_cast<long long>(faixasTela.size()),
                    cdpTela == cdpSql && faixasTela == faixasSql ? "iguais dos dois lados" : "DIFERENTES");
        // Two empty lists are equal too, so they are refused here: the benchmark would otherwise
        // time queries that find nothing.
        if (cdpTela != cdpSql || faixasTela != faixasSql || cdpTela.isEmpty() || faixasTela.isEmpty()) {
            // Prints the pairs of CDP lines that differ, up to the shorter list; a difference in
            // the bands shows only in the summary above.
            for (int i = 0; i < std::min(cdpTela.size(), cdpSql.size()); ++i)
                if (cdpTela[i] != cdpSql[i])
                    std::fprintf(stderr, "%s\n%s\n", qPrintable(cdpTela[i]), qPrintable(cdpSql[i]));
            // Thrown as a database error so that the catch below sets the exit code and the
            // database is still dropped.
            throw db::DbError(QStringLiteral("a tela e o SQL manual não deram os mesmos valores"));
        }
        // The four lambdas hold `admin` by reference and run only inside RunSpecifiedBenchmarks,
        // so the connection must stay open until that returns.
        benchmark::RegisterBenchmark("CDP/Tela", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(cdpDaTela(admin));
        });
        benchmark::RegisterBenchmark("CDP/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(cdpManual(admin));
        });
        benchmark::RegisterBenchmark("Faixas/Funcao", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(faixasDaFuncao(admin));
        });
        benchmark::RegisterBenchmark("Faixas/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s)
                benchmark::DoNotOptimize(faixasManual(admin));
        });
        Razoes razoes;
        // Needs all four benchmarks registered before it, and fills `razoes` with the medians that
        // the lines below look up.
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        // The names are the registered ones plus the suffix the library gives the median; a
        // benchmark renamed above must be renamed here.
        razoes.imprime("CDP/Tela_median", "CDP/SQLManual_median", {1.5});
        razoes.imprime("Faixas/Funcao_median", "Faixas/SQLManual_median", {1.5});
        // Closed before the clean-up, as PostgreSQL refuses a plain drop of a database that still
        // has sessions.
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Any non-empty RADEZE_BENCH_KEEP leaves the database for inspection. No login is passed
    // because this bench creates none: both sides run on the administrator's connection.
    if (qEnvironmentVariableIsEmpty("RADEZE_BENCH_KEEP"))
        bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
