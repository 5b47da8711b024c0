// The payroll information of a month (October 2024, base day 20: base period 21/09 to 20/10) generated as the
// screen generates it — the staff part and the teacher part, each its server function in its own transaction,
// on a program user's connection — beside bare set-based SQL deleting and writing the same rows in one
// transaction (goal: at most 1.5). Both sides' rows are compared before timing; the ratio is printed at the end.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/ifop_bench
// With RADEZE_BENCH_KEEP set the database and the user stay, for looking at the plans.
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::comPadroes;
using bancada::servidor;

// The screen's side of the comparison: each function is called in its own BEGIN and COMMIT, as two
// separate transactions, while kManual does all its work in one. SpGeraIFOPProf returns a set, so
// count(*) reads it through on the server and sends back a single number instead of every row. The
// year and month here must agree with the literals of kManual and with the filters of linhas().
const char* const kTela = R"(
BEGIN; SELECT SpGeraIFOPFunc(2024, 10); COMMIT;
BEGIN; SELECT count(*) FROM SpGeraIFOPProf(2024, 10); COMMIT;)";

// The same rows written by hand: the dates and codes as literals, the scheduled lessons counted by one join of
// the classes' days; no JIT compilation, which costs these short statements more than it saves.
const char* const kManual = R"(
BEGIN;
SET LOCAL jit = off;
DELETE FROM TbIFOPFunc WHERE Cod_Cnt = '123' AND Ano = 2024 AND Mes = 9;
DELETE FROM TbIFOPFuncDat WHERE Cod_Cnt = '123' AND Dat_Afs BETWEEN '2024-09-21' AND '2024-10-20';
INSERT INTO TbIFOPFunc (Cod_Cnt, Ano, Mes, Num_REM, Tot_Atr, Tot_Abo, Tot_Des, Tot_Afs)
SELECT '123', 2024, 9, F.Num_REM, COALESCE(sum(A.Tot_Atr), 0),
       COALESCE(sum(M.Min) FILTER (WHERE A.Flg_Abo = 'S'), 0), COALESCE(sum(M.Min) FILTER (WHERE A.Flg_Des = 'S'), 0),
       COALESCE(sum(M.Min) FILTER (WHERE A.Flg_Afs = 'S'), 0)
  FROM TbFuncionarios F
  LEFT JOIN TbFaltFunc A ON A.Num_REM = F.Num_REM AND A.Dat_Falt BETWEEN '2024-09-21' AND '2024-10-20'
  LEFT JOIN LATERAL (SELECT CASE WHEN extract(isodow FROM A.Dat_Falt) = 6
        THEN greatest(0, COALESCE(round(extract(epoch FROM F.Hor_Fim1ExpSab - F.Hor_Ini1ExpSab) / 60)::int, 0))
           + greatest(0, COALESCE(round(extract(epoch FROM F.Hor_Fim2ExpSab - F.Hor_Ini2ExpSab) / 60)::int, 0))
        ELSE greatest(0, COALESCE(round(extract(epoch FROM F.Hor_Fim1Exp - F.Hor_Ini1Exp) / 60)::int, 0))
           + greatest(0, COALESCE(round(extract(epoch FROM F.Hor_Fim2Exp - F.Hor_Ini2Exp) / 60)::int, 0)) END AS Min) M ON true
 GROUP BY F.Num_REM;
INSERT INTO TbIFOPFuncDat (Cod_Cnt, Num_REM, Dat_Afs, Ano, Mes)
SELECT '123', A.Num_REM, A.Dat_Falt, 2024, 9 FROM TbFaltFunc A JOIN TbFuncionarios F ON F.Num_REM = A.Num_REM
 WHERE A.Flg_Afs = 'S' AND A.Dat_Falt BETWEEN '2024-09-21' AND '2024-10-20';
DELETE FROM TbIFOPProfPag WHERE Cod_Cnt = '123' AND Ano = 2024 AND Mes = 10;
DELETE FROM TbIFOPProfDes WHERE Cod_Cnt = '123' AND Ano = 2024 AND Mes = 9;
CREATE TEMP TABLE ManT ON COMMIT DROP AS
SELECT T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Pro, T.Dat_PriAul, T.Dat_UltAul, T.Dat_Can, T.Flg_DiaAul,
       position(C.Tip_Cur IN 'RVE')::text AS Tip_Cur, T.Num_MaxVag - T.Num_VagDsp AS Qde_Alu,
       greatest(0, COALESCE((extract(epoch FROM T.Hor_Fim - T.Hor_Ini) / 60)::int, 0) - COALESCE(T.Num_Itv, 0)) AS Min,
       C.Tip_Cur = 'R' AND T.Dat_Can IS NULL AND NOT EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Num_Per = T.Num_Per
           AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur AND M.Flg_Mat IN ('MP', 'MD')) AS Sem,
       P.Num_Rem AS REM
  FROM TbTurmas T JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro;
CREATE TEMP TABLE ManJ ON COMMIT DROP AS
SELECT T.*, R.Tip_Rmn, R.Ini, CASE WHEN T.Dat_Can <= R.Fim THEN T.Dat_Can - 1 ELSE R.Fim END AS Fim
  FROM ManT T CROSS JOIN LATERAL (
       SELECT 'I' AS Tip_Rmn, DATE '2024-10-01' AS Ini, DATE '2024-10-31' AS Fim
        WHERE T.Dat_UltAul >= '2024-10-01' AND T.Dat_PriAul < '2024-10-01' AND COALESCE(T.Dat_Can, '2024-11-01') > '2024-10-01'
       UNION ALL SELECT 'PA', '2024-09-01', '2024-09-30'
        WHERE T.Dat_PriAul >= '2024-09-01' AND T.Dat_PriAul < '2024-10-01' AND COALESCE(T.Dat_Can, '2024-11-01') > '2024-09-01'
       UNION ALL SELECT 'PC', '2024-10-01', '2024-10-31'
        WHERE T.Dat_PriAul BETWEEN '2024-10-01' AND '2024-10-31' AND COALESCE(T.Dat_Can, '2024-12-01') > '2024-10-01') R
 WHERE T.Tip_Cur = '1' AND NOT T.Sem
   AND (R.Tip_Rmn = 'I' OR NOT EXISTS (SELECT 1 FROM TbIFOPProfPag A WHERE A.Cod_Cnt = '123' AND A.Ano = 2024
        AND A.Mes = 9 AND A.Num_Per = T.Num_Per AND A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv
        AND A.Num_Tur = T.Num_Tur AND A.Tip_Rmn IN ('I', 'PA', 'PC')));
INSERT INTO TbIFOPProfPag (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tip_Rmn, Dur_Tot,
                           Qde_Alu, Num_REMSbs)
SELECT J.Num_Per, '123', 2024, 10, J.REM, J.Cod_Cur, J.Num_Niv, J.Num_Tur, J.Tip_Cur, J.Tip_Rmn,
       J.Min * count(D.Dia)::int, J.Qde_Alu, NULL
  FROM ManJ J
  LEFT JOIN LATERAL generate_series(greatest(J.Ini, J.Dat_PriAul), least(J.Fim, J.Dat_UltAul), interval '1 day') D (Dia)
    ON strpos(J.Flg_DiaAul, (extract(dow FROM D.Dia)::int + 1)::text) > 0
   AND NOT EXISTS (SELECT 1 FROM TbDatSemAula S WHERE S.Num_Per = J.Num_Per AND S.Dat_SemAul = D.Dia::date)
 GROUP BY J.Num_Per, J.REM, J.Cod_Cur, J.Num_Niv, J.Num_Tur, J.Tip_Cur, J.Tip_Rmn, J.Min, J.Qde_Alu
UNION ALL
SELECT T.Num_Per, '123', 2024, 10, P.Num_Rem, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur, 'E', count(*)::int * T.Min, NULL, NULL
  FROM TbAulaExtra E JOIN ManT T ON T.Num_Per = E.Num_Per AND T.Cod_Cur = E.Cod_Cur AND T.Num_Niv = E.Num_Niv
   AND T.Num_Tur = E.Num_Tur LEFT JOIN TbProfessor P ON P.Cod_Pro = E.Cod_Pro
 WHERE E.Flg_Pgt = 'S' AND E.Dat_Aul BETWEEN '2024-09-21' AND '2024-10-20' AND NOT T.Sem
   AND COALESCE(T.Dat_Can, '2024-11-20') > '2024-09-21'
 GROUP BY T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur, T.Min, E.Cod_Pro, P.Num_Rem
UNION ALL
SELECT T.Num_Per, '123', 2024, 10, S.Num_Rem, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur, F.Flg_TipSbs,
       sum(CASE WHEN F.Flg_TipFal = 'P' THEN F.Qde_Min ELSE T.Min END)::int, NULL, T.REM
  FROM TbFaltProf F JOIN ManT T ON T.Num_Per = F.Num_Per AND T.Cod_Cur = F.Cod_Cur AND T.Num_Niv = F.Num_Niv
   AND T.Num_Tur = F.Num_Tur LEFT JOIN TbProfessor S ON S.Cod_Pro = F.Cod_ProSbs
 WHERE F.Flg_TipFal IS NOT NULL AND F.Cod_ProSbs IS NOT NULL AND F.Flg_TipSbs IS NOT NULL AND NOT T.Sem
   AND F.Dat_Aul BETWEEN '2024-09-21' AND '2024-10-20' AND COALESCE(T.Dat_Can, '2024-11-20') > '2024-09-21'
 GROUP BY T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur, F.Flg_TipSbs, S.Num_Rem, T.REM;
INSERT INTO TbIFOPProfDes (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tot_Atr, Tot_Afs,
                           Tot_Des, Tot_Abo, Tot_Can)
SELECT T.Num_Per, '123', 2024, 9, T.REM, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur,
       COALESCE(sum(F.Qde_Min) FILTER (WHERE F.Flg_TipFal IS NULL), 0)::int, NULL::int,
       COALESCE(sum(CASE WHEN F.Flg_TipFal = 'P' THEN F.Qde_Min ELSE T.Min END)
                FILTER (WHERE F.Flg_TipFal IS NOT NULL AND F.Flg_Abo = 'D'), 0)::int,
       COALESCE(sum(CASE WHEN F.Flg_TipFal = 'P' THEN F.Qde_Min ELSE T.Min END)
                FILTER (WHERE F.Flg_TipFal IS NOT NULL AND F.Flg_Abo = 'A'), 0)::int, 0
  FROM TbFaltProf F JOIN ManT T ON T.Num_Per = F.Num_Per AND T.Cod_Cur = F.Cod_Cur AND T.Num_Niv = F.Num_Niv
   AND T.Num_Tur = F.Num_Tur AND T.Cod_Pro = F.Cod_Pro
 WHERE F.Dat_Aul BETWEEN '2024-09-21' AND '2024-10-20' AND NOT T.Sem
 GROUP BY T.Num_Per, T.REM, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur
UNION ALL
SELECT T.Num_Per, '123', 2024, 9, T.REM, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Tip_Cur, 0, NULL, 0, 0,
       T.Min * (SELECT count(*) FROM generate_series(greatest(T.Dat_Can, T.Dat_PriAul), least(DATE '2024-09-30', T.Dat_UltAul),
                interval '1 day') D (Dia) WHERE strpos(T.Flg_DiaAul, (extract(dow FROM D.Dia)::int + 1)::text) > 0
                AND NOT EXISTS (SELECT 1 FROM TbDatSemAula S WHERE S.Num_Per = T.Num_Per AND S.Dat_SemAul = D.Dia::date))::int
  FROM ManT T
 WHERE T.Dat_PriAul < '2024-10-01' AND T.Dat_Can BETWEEN '2024-09-01' AND '2024-09-30'
   AND T.Dat_Can BETWEEN T.Dat_PriAul AND T.Dat_UltAul
   AND NOT EXISTS (SELECT 1 FROM TbIFOPProfPag A WHERE A.Cod_Cnt = '123' AND A.Ano = 2024 AND A.Mes = 10
        AND A.Tip_Rmn = 'PA' AND A.Num_Per = T.Num_Per AND A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv
        AND A.Num_Tur = T.Num_Tur);
COMMIT;)";

// Every row either side writes, in one text to compare.
QString linhas(db::Connection& c)
{
    // Each line starts with a letter for its table (F, D, P, X), so equal numbers from two tables
    // can't be taken for each other, and sorting the lines makes the order of insertion
    // irrelevant. UNION ALL keeps duplicates, so a row written twice shows as a difference.
    // concat_ws skips nulls: a P row with null Qde_Alu and Num_REMSbs ends after Dur_Tot. The run
    // for October marks teacher pay with month 10, but staff totals, leave dates and teacher
    // deductions with month 9, hence the two values of Mes.
    db::Query q(c, R"(
SELECT string_agg(l, E'\n' ORDER BY l) FROM (
  SELECT concat_ws(' ', 'F', Num_REM, Tot_Atr, Tot_Abo, Tot_Des, Tot_Afs) AS l FROM TbIFOPFunc WHERE Ano = 2024 AND Mes = 9
  UNION ALL SELECT concat_ws(' ', 'D', Num_REM, Dat_Afs) FROM TbIFOPFuncDat WHERE Mes = 9
  UNION ALL SELECT concat_ws(' ', 'P', Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tip_Rmn, Dur_Tot, Qde_Alu, Num_REMSbs)
              FROM TbIFOPProfPag WHERE Ano = 2024 AND Mes = 10
  UNION ALL SELECT concat_ws(' ', 'X', Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tot_Atr, Tot_Des, Tot_Abo, Tot_Can)
              FROM TbIFOPProfDes WHERE Ano = 2024 AND Mes = 9) x)");
    // An aggregate without GROUP BY yields exactly one row even over empty tables, so first() has
    // a row to stand on once the query has run.
    q.exec();
    q.first();
    return q.value(0).asString();
}

// Only registers the script; it runs later, inside RunSpecifiedBenchmarks. The lambda holds the
// connection by reference, so the connection has to stay open until then, while the text is
// copied.
void registra(const char* nome, db::Connection& c, const QString& sql)
{
    benchmark::RegisterBenchmark(nome, [&c, sql](benchmark::State& s) {
        // An iteration sends the whole script, its BEGIN and COMMIT included, so the cost of
        // committing is timed too. kManual can be repeated because it deletes its month's rows
        // before inserting them, its temporary tables go at COMMIT, which frees their names for
        // the next round, and SET LOCAL ends with the transaction.
        for (auto _ : s)
            c.execute(sql);
    });
}

}  // namespace

// Builds the branch, runs each side once and compares the rows, and only then times them. Returns
// 2 when the start is refused, 1 after a database error or differing rows, and 0 otherwise; a
// ratio above the goal does not change the code.
int main(int argc, char** argv)
{
    // Qt finds its SQL drivers through the application object, so it has to exist before the first
    // connection opens.
    QCoreApplication app(argc, argv);
    // Leaves before anything has been created on the server, so there is nothing to drop on this
    // path.
    if (!bancada::inicia(argc, argv, 9))
        return 2;
    // The process number goes into the names of both the database and the user, because roles
    // belong to the whole server and not to one database: two benches running at once would
    // otherwise collide on either. Process 4711 gets radeze_bench_ifop_4711 and ifop_bench_4711.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_ifop_" + pid;
    // Keep this name to lowercase letters, digits and underscores. It goes unquoted into CREATE
    // ROLE and DROP OWNED, where PostgreSQL folds capitals to lowercase, while the login below
    // passes it exactly as written.
    const QString usuario = "ifop_bench_" + pid;
    const QString senha = "if" + pid;
    // Lives outside the try so that a failure still reaches the cleanup below and the code is
    // returned after it.
    int saida = 0;
    try {
        // Read only at the printf below, so the seconds shown cover the creation of the database
        // and the first run of both sides as well as the generation.
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        // The connection goes to the postgres database because the bench's own does not exist yet.
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        // A fixed seed gives the same branch in every run, which keeps results comparable.
        // geraPessoal works over a generated branch, so it can't come first.
        GeradorFilial::gera(admin, 7);
        GeradorFilial::geraPessoal(admin);
        // A program user of the administrators' group, which holds the right of the generation.
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(usuario, senha));
        admin.execute(QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                                     "VALUES (60, 1, '%1', 'x', 'A')").arg(usuario));
        db::Connection operador("bench-ifop");
        // Opened only now because the role it logs in with was created just above.
        operador.open(servidor(banco, usuario, senha));
        // The order matters: both sides write the same tables, so the screen's rows must be read
        // before kManual deletes them. The administrator's connection can see them because kTela
        // has already committed.
        operador.execute(kTela);
        const QString daTela = linhas(admin);
        // kManual finds lesson days by digit, Sunday being 1 and Saturday 7: 2024-10-01 is a
        // Tuesday, dow 2, digit 3. A class with Flg_DiaAul '35' running through all of October has
        // five Tuesdays and five Thursdays, so lessons of 90 minutes give 900 in Dur_Tot when no
        // day is in TbDatSemAula. The pay rows must go in before TbIFOPProfDes, whose last part
        // leaves out cancelled classes that already have a PA row this month.
        admin.execute(kManual);
        const QString manuais = linhas(admin);
        // Newlines only separate the rows, so there is one fewer than rows: three rows hold two
        // newlines, hence the + 1.
        std::printf("filial gerada em %.1f s; %lld linhas; %s\n", relogio.elapsed() / 1000.0,
                    static_cast<long long>(daTela.count('\n') + 1),
                    daTela == manuais ? "as mesmas linhas dos dois lados" : "LINHAS DIFERENTES");
        // Timing two sides that do different work would make the ratio meaningless, so a
        // difference ends the run here; the catch sets the exit code and the database is still
        // dropped.
        if (daTela != manuais)
            throw db::DbError(QStringLiteral("a geração e o SQL manual não deram as mesmas linhas"));
        // Statistics as a branch that generates its IFOP every month has them.
        admin.execute("ANALYZE");
        // Each side keeps the connection it was checked on: the program user for the functions,
        // the administrator for the manual SQL.
        registra("IFOP/Tela", operador, kTela);
        registra("IFOP/SQLManual", admin, kManual);
        Razoes razoes;
        // The registered scripts run here, with both connections still open; the reporter receives
        // the results that imprime() uses next.
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        // The library adds _median to the name of the aggregate over repeated runs; what stands
        // before it must match the names registered above. With 30 ms against 20 ms the ratio is
        // exactly the goal of 1.5.
        razoes.imprime("IFOP/Tela_median", "IFOP/SQLManual_median", {1.5});
        operador.close();
        // DROP OWNED clears what the role owns or was granted in the database of the current
        // session only, so it has to run before admin closes.
        if (!qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP"))
            admin.execute(QStringLiteral("DROP OWNED BY %1").arg(usuario));
        // PostgreSQL refuses to drop a database that still has sessions, so both connections are
        // closed before removeBanco.
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Tested again outside the try, so a failed run keeps its database as well. The name is
    // printed because it changes with the process number.
    if (qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP")) {
        std::printf("banco %s mantido\n", qPrintable(banco));
        benchmark::Shutdown();
        return saida;
    }
    // Reached after success and failure alike. By then the connections, declared inside the try,
    // have been destroyed.
    bancada::removeBanco(banco, usuario);
    benchmark::Shutdown();
    return saida;
}
