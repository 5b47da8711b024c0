// Each statistics refresh for the latest period of a generated branch, and EPP over its history, as the
// "&ATUALIZAR" button runs it (the server function of a program user, writing its table and stamp) beside the
// bare hand-written set-based SQL of the same rows, written as a refresh writes them (the previous rows of a table
// of its own deleted and the new ones inserted, in one transaction; goal: at most 1.5). The branch gains marks and verdicts
// in every period, dated locks, discounts, full scholarship proofs and information contacts; the generator
// already makes transfers and the course line's enrolments. The rows of both sides are compared before timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/estatisticas_bench
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// This is the value bound as :per. Only EMLV, whose SQL spells out '9999/9', and EPP, which reads
// the whole history, run without it.
const char* const kPeriodo = GeradorFilial::kUltimoPeriodo;
// The order matters and no spaces may follow the comma: the EOR call takes the two parts by
// position with split_part, while its hand-written SQL splits the same text into an array and
// compares each part exactly.
const char* const kAnteriores = "2024/2,2024/1";  // EOR's previous periods; ERN takes 2024/2 for a third term

// What the statistics count that the generator leaves out: marks, retakes and verdicts in every period, the
// lock records of the locked enrolments spread over the period's first months, discounts on some instalments,
// a few full scholarship proofs (an enrolment dated by its proof) and the information service's contacts.
void enriquece(db::Connection& c)
{
    // The marks must exist before the verdicts below, because the second update touches only those
    // rows of the latest period whose Not_FE is filled.
    GeradorFilial::geraNotas(c);
    // Marks are derived from the student code, so every run gives the same data, with values from
    // 2.0 to 9.9. Student 26 gets MPE 4.2 (182 % 80 = 22), no MPO because 26 is a multiple of 13,
    // FE 6.6, FO 6.6, no retake and verdict 'A'. The missing MPO marks give the statistics
    // enrolments that lack one of the four marks, and the retake of 8 can win over a lower FE
    // through GREATEST in the hand-written SQL.
    c.execute(QStringLiteral(
        "UPDATE TbMatricula SET Not_MPE = round((2 + (Cod_Alu * 7 % 80) / 10.0)::numeric, 1), "
        "Not_MPO = CASE WHEN Cod_Alu % 13 = 0 THEN NULL ELSE round((3 + (Cod_Alu * 3 % 70) / 10.0)::numeric, 1) END, "
        "Not_FE = round((2 + (Cod_Alu * 11 % 80) / 10.0)::numeric, 1), Not_FO = round((4 + (Cod_Alu % 60) / 10.0)::numeric, 1), "
        "Not_NovFE = CASE WHEN Cod_Alu % 7 = 0 THEN 8 END, "
        "Flg_Apr = CASE WHEN Cod_Alu % 4 = 0 THEN 'R' ELSE 'A' END WHERE Num_Per <> '%1' AND Num_Per <> '9999/9'")
                  .arg(kPeriodo));
    // In the latest period one student code in five fails, and rows without an FE mark keep the
    // verdict they had.
    c.execute(QStringLiteral("UPDATE TbMatricula SET Flg_Apr = CASE WHEN Cod_Alu % 5 = 0 THEN 'R' ELSE 'A' END "
                             "WHERE Num_Per = '%1' AND Not_FE IS NOT NULL")
                  .arg(kPeriodo));
    // Locks fall 0 to 99 days after the first class, so they spread over the month limits that EDN
    // counts by; student 205 is locked 5 days after it. Student codes divisible by 3 get no record
    // here, which exercises the fallback of the hand-written SQL to the first day of classes.
    c.execute("INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra, Dsc_Mot, Dat_Cri) "
              "SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, P.Dat_PriAul + (M.Cod_Alu % 100), "
              "       'BENCH', P.Dat_PriAul + (M.Cod_Alu % 100) "
              "  FROM TbMatricula M JOIN TbPeriodos P ON P.Num_Per = M.Num_Per "
              " WHERE M.Flg_Mat = 'MT' AND M.Cod_Alu % 3 <> 0 ON CONFLICT DO NOTHING");
    // PostgreSQL arrays start at 1, hence the 1 + before the remainder. Student 9 passes the
    // filter (9 % 4 = 1) and takes element 4, a discount of 50, which the hand-written SQL puts in
    // band '3'. Instalments that already have a Cod_Bxa are left alone.
    c.execute("UPDATE TbFF SET Per_Des = (ARRAY[10, 30, 40, 50, 75, 100])[1 + Cod_Alu % 6] "
              "WHERE Cod_Alu % 4 = 1 AND Cod_Bxa IS NULL");
    // The proofs inserted next carry Cod_TipBol 1, so each period first gets a type with that
    // code; one that already exists is kept.
    c.execute("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) SELECT Num_Per, 1, 'BOLSA INTEGRAL' FROM TbPeriodos "
              "ON CONFLICT DO NOTHING");
    // Only proofs of exactly 100 are read by the hand-written SQL. Dating them three days before
    // the first class makes them distinct from the fallback date, but a proof decides the
    // enrolment date only where the first instalment has no payment date.
    c.execute("INSERT INTO TbFCB (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Cod_TipBol, Per_FCB, Dat_FCB) "
              "SELECT M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, 1, 100, P.Dat_PriAul - 3 "
              "  FROM TbMatricula M JOIN TbPeriodos P ON P.Num_Per = M.Num_Per "
              " WHERE M.Cod_Alu % 23 = 0 AND M.Num_Per <> '9999/9' ON CONFLICT DO NOTHING");
    // The 900 contacts are one hour apart, so they run from 1 August to 7 September. Every ninth
    // has no course and must be left out by EAI, which leaves 800 of them to count. An even g
    // gives course 1 with level 1 or 3, an odd g course 2 with level 2 or 4.
    c.execute(QStringLiteral("INSERT INTO TbLogAtd (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Nom_Int, Dat_Cri) "
                             "SELECT 'CTR', '%1', CASE WHEN g % 9 = 0 THEN NULL ELSE 1 + g % 2 END, 1 + g % 4, "
                             "       'INTERESSADO ' || g, TIMESTAMP '2024-08-01' + g * interval '1 hour' "
                             "  FROM generate_series(1, 900) g")
                  .arg(kPeriodo));
    // The planner's figures are brought up to date after the bulk changes, so that neither side is
    // timed with plans chosen for the tables as they were before.
    c.execute("ANALYZE");
}

// The enrolments the statistics count, written by hand for the periods of :pers with the statuses of :flags:
// the enrolment date from the first instalment, else the full scholarship proof, else the first instalment's
// creation; the lock date; the highest discount; whether the student is new in the language.
const char* const kBase = R"(
WITH D AS (SELECT X.Num_Per, X.Cod_Alu, X.Cod_Cur, X.Num_Niv, X.Num_Tur,
                  min(X.Dat_Pgt) FILTER (WHERE X.Num_Par = 1) AS Pgt, min(X.Dat_Cri) FILTER (WHERE X.Num_Par = 1) AS Cri,
                  max(X.Per_Des) AS Des
             FROM TbFF X WHERE X.Num_Per = ANY(string_to_array(:pers, ',')) GROUP BY 1, 2, 3, 4, 5),
B AS (SELECT Y.Num_Per, Y.Cod_Alu, Y.Cod_Cur, Y.Num_Niv, Y.Num_Tur, min(Y.Dat_FCB) AS Fcb
        FROM TbFCB Y WHERE Y.Per_FCB = 100 AND Y.Num_Per = ANY(string_to_array(:pers, ',')) GROUP BY 1, 2, 3, 4, 5),
T AS (SELECT Z.Num_Per, Z.Cod_Alu, Z.Cod_Cur, Z.Num_Niv, Z.Num_Tur, max(Z.Dat_Tra) AS Tra
        FROM TbFTM Z WHERE Z.Num_Per = ANY(string_to_array(:pers, ',')) GROUP BY 1, 2, 3, 4, 5),
M0 AS (SELECT M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur, btrim(M.Flg_Mat) AS Flg_Mat, C.Cod_Idi,
              COALESCE(D.Pgt, B.Fcb::date, D.Cri::date) AS Dat_MatReal,
              COALESCE(D.Pgt, B.Fcb::date, D.Cri::date, Per.Dat_PriAul::date) AS Dat_Mat,
              CASE WHEN btrim(M.Flg_Mat) = 'MT' THEN COALESCE(T.Tra::date, Per.Dat_PriAul::date) END AS Dat_Trc,
              LEAST(GREATEST(COALESCE(D.Des, 0), 0), 100) AS Per_Des,
              NOT EXISTS (SELECT 1 FROM TbMatricula A JOIN TbCursos CA ON CA.Cod_Cur = A.Cod_Cur
                           WHERE A.Cod_Alu = M.Cod_Alu AND A.Num_Per < M.Num_Per AND CA.Cod_Idi = C.Cod_Idi) AS Eh_Novo,
              GREATEST(M.Not_MPE, M.Not_NovMPE) AS Not_MPE, GREATEST(M.Not_MPO, M.Not_NovMPO) AS Not_MPO,
              GREATEST(M.Not_FE, M.Not_NovFE) AS Not_FE, GREATEST(M.Not_FO, M.Not_NovFO) AS Not_FO, M.Flg_Apr
         FROM TbMatricula M
         JOIN TbParametros P ON P.Sgl_Uni = M.Sgl_Uni
         JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R'
         LEFT JOIN TbPeriodos Per ON Per.Num_Per = M.Num_Per
         LEFT JOIN D ON (D.Num_Per, D.Cod_Alu, D.Cod_Cur, D.Num_Niv, D.Num_Tur) = (M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
         LEFT JOIN B ON (B.Num_Per, B.Cod_Alu, B.Cod_Cur, B.Num_Niv, B.Num_Tur) = (M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
         LEFT JOIN T ON (T.Num_Per, T.Cod_Alu, T.Cod_Cur, T.Num_Niv, T.Num_Tur) = (M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur)
        WHERE M.Num_Per = ANY(string_to_array(:pers, ',')) AND COALESCE(M.Via_HE, 'N') = 'N'
          AND btrim(M.Flg_Mat) = ANY(string_to_array(:flags, ','))),
M AS (SELECT M0.*, CASE WHEN Per_Des = 0 THEN '1' WHEN Per_Des <= 30 THEN '2' WHEN Per_Des <= 50 THEN '3' ELSE '4' END AS Fxa,
             1 - Per_Des / 100 AS ARC,
             Not_MPE IS NOT NULL AND Not_MPO IS NOT NULL AND Not_FE IS NOT NULL AND Not_FO IS NOT NULL AS Todas
        FROM M0)
)";

// The classes as EMAMEN and EMAMEG count them.
const char* const kTurmas = R"(,
Tur AS (SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, C.Cod_Idi, T.Flg_DiaAul,
               CASE WHEN T.Hor_Ini IS NULL THEN NULL WHEN T.Hor_Ini < '12:00' THEN 'M' WHEN T.Hor_Ini < '18:00' THEN 'T' ELSE 'N' END AS Tno,
               count(DISTINCT M.Cod_Alu) AS ARE, COALESCE(sum(M.ARC), 0) AS ARC
          FROM TbTurmas T JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R'
          LEFT JOIN M ON (M.Cod_Cur, M.Num_Niv, M.Num_Tur) = (T.Cod_Cur, T.Num_Niv, T.Num_Tur)
         WHERE T.Num_Per = :per AND T.Dat_Can IS NULL
         GROUP BY T.Cod_Cur, T.Num_Niv, T.Num_Tur, C.Cod_Idi, T.Flg_DiaAul, T.Hor_Ini)
)";

// Turns the four mark columns of an enrolment into four rows, so that EAN can band and count them
// with a single GROUP BY instead of one query per mark. The labels must equal the Tip_Prv values
// stored in TbEAN2, since the two are compared as text.
const char* const kMarcas = "(VALUES ('MPE', Not_MPE), ('MPO', Not_MPO), ('FO', Not_FO), ('FE', Not_FE))";

// One statistic: its refresh call, the rows it writes as read back, and the hand-written SQL of the same rows.
struct Estatistica {
    // Also the prefix of both benchmark names and, in lower case, the ending of the name of the
    // table that the hand-written side fills.
    std::string nome;
    // Run by the program user's connection, both once for the comparison and in the timed loop.
    QString chamada;
    // A query that reads the stored rows back, not a table name. It must return the same columns
    // in the same order, and the rows in the same sort order, as the hand-written SQL.
    QString tabela;
    // Used in two ways: run by itself for the comparison, and placed in parentheses as the source
    // of an INSERT. It must therefore stay a single query without a closing semicolon.
    QString manual;
    // The enrolment statuses counted, split at the commas and compared with the trimmed Flg_Mat,
    // so no spaces may be added. The default includes the locked ones (MT); statistics that leave
    // them out override it with "MP,MD".
    QString flags = "MP,MD,MT";
};

// Puts the shared WITH list in front of a statistic's own query. The list ends without a comma, so
// the rest may begin with SELECT or, as ERN and EOR do, with a comma and further WITH entries.
// Instalments, proofs and locks are grouped to one row per enrolment before they are joined,
// because joining them raw would multiply the enrolments and inflate every count.
QString base(const QString& resto, bool turmas = false)
{
    // The class list reads M, so it can only come after the base. It keeps uncancelled classes
    // without students through a LEFT JOIN; they count as classes in EMAMEG with zero students.
    return QLatin1String(kBase) + (turmas ? QLatin1String(kTurmas) : QLatin1String()) + resto;
}

// Builds the SQL expression for the band of a mark; the argument is SQL text, not a value. Null
// and 10 or more give no band, anything below 5 gives '1', and from there each whole point is one
// band: 5.0 gives '2', 6.7 gives floor(3.7) = '3' and 9.9 gives '6'.
QString banda(const QString& nota)
{
    return QStringLiteral("CASE WHEN %1 IS NULL OR %1 >= 10 THEN NULL WHEN %1 * 10 < 50 THEN '1' "
                          "ELSE floor((%1 * 10 - 30) / 10)::int::text END")
        .arg(nota);
}

// The rows of both sides are compared position by position, so a column added to or moved in one
// query of an entry needs the same change in the other, and the ORDER BY must fix the order of the
// rows completely.
std::vector<Estatistica> estatisticas()
{
    // Ends in an open ORDER BY: each entry appends the positions of its own key columns.
    const QString tb = QStringLiteral(" WHERE Sgl_Uni = 'CTR' AND Num_Per = :per ORDER BY ");
    // EAN covers two tables in one comparison: a leading 1 or 2 tells them apart, and NULLs fill
    // the columns that the second lacks. EAI, EMLV and EPP do not use the shared base, as EAI
    // counts contacts, EMLV accepts every status but PM and every course type, and EPP averages
    // over all periods but '9999/9'.
    return {
        {"ETIP", "SELECT dbo.SpEstETIP(:per)",
         "SELECT Cod_Cur, Num_Niv, Fxa_Des, Num_MaxMatDia10, Num_MTDia10 FROM TbETIP" + tb + "1, 2, 3",
         base("SELECT Cod_Cur, Num_Niv, Fxa, count(*) FILTER (WHERE Dat_Mat <= :dia10), "
              "count(*) FILTER (WHERE Dat_Mat <= :dia10 AND Dat_Trc <= :dia10) FROM M GROUP BY 1, 2, 3 ORDER BY 1, 2, 3")},
        {"EDN", "SELECT dbo.SpEstEDN(:per)",
         "SELECT Cod_Cur, Num_Niv, Fxa_Des, Num_MaxMat, Num_LiqMatDia10, Num_MTFim2Mes, Num_MTFim3Mes, Num_MTFim4Mes, "
         "Num_TotMat2Mes, Num_TotMat3Mes, Num_TotMat4Mes, Num_PgrUltPar FROM TbEDN" + tb + "1, 2, 3",
         base("SELECT M.Cod_Cur, M.Num_Niv, M.Fxa, count(*), "
              "count(*) FILTER (WHERE Dat_Mat <= :dia10 AND (Dat_Trc IS NULL OR Dat_Trc > :dia10)), "
              "count(*) FILTER (WHERE Dat_Trc > :dia10 AND Dat_Trc <= :fim2), "
              "count(*) FILTER (WHERE Dat_Trc > :fim2 AND Dat_Trc <= :fim3), "
              "count(*) FILTER (WHERE Dat_Trc > :fim3 AND Dat_Trc <= :fim4), "
              "count(*) FILTER (WHERE Dat_Mat > :dia10 AND Dat_Mat <= :fim2), "
              "count(*) FILTER (WHERE Dat_Mat > :fim2 AND Dat_Mat <= :fim3), "
              "count(*) FILTER (WHERE Dat_Mat > :fim3 AND Dat_Mat <= :fim4), count(U.Cod_Alu) "
              "FROM M LEFT JOIN (SELECT DISTINCT F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur FROM TbFF F "
              "                   WHERE F.Num_Per = :per AND F.Num_Par = F.Pla_Pgto AND (F.Cod_Bxa IS NOT NULL OR F.Per_Des >= 100)) U "
              "  ON (U.Cod_Alu, U.Cod_Cur, U.Num_Niv, U.Num_Tur) = (M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur) "
              "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3")},
        {"EAN", "SELECT dbo.SpEstEAN(:per)",
         "SELECT 1, Cod_Cur, Num_Niv, NULL, Num_TotMPE, Num_TotMPO, Num_TotFO, Num_TotFE, Num_TotPrv, Num_Apr, Num_Repr "
         "FROM TbEAN1 WHERE Sgl_Uni = 'CTR' AND Num_Per = :per UNION ALL SELECT 2, Cod_Cur, Num_Niv, Tip_Prv || Tip_Not, "
         "Num_Tot, NULL, NULL, NULL, NULL, NULL, NULL FROM TbEAN2" + tb + "1, 2, 3, 4",
         base("SELECT 1, Cod_Cur, Num_Niv, NULL, count(Not_MPE), count(Not_MPO), count(Not_FO), count(Not_FE), "
              "count(*) FILTER (WHERE Todas), count(*) FILTER (WHERE Todas AND Flg_Apr = 'A'), "
              "count(*) FILTER (WHERE Todas AND Flg_Apr = 'R') FROM M GROUP BY 2, 3 "
              "UNION ALL SELECT 2, Cod_Cur, Num_Niv, N.Tip || N.Faixa, count(*), NULL, NULL, NULL, NULL, NULL, NULL "
              "FROM M CROSS JOIN LATERAL (SELECT V.Tip, " + banda("V.Nota") + " AS Faixa FROM " +
              QLatin1String(kMarcas) + " V(Tip, Nota)) N WHERE N.Faixa IS NOT NULL GROUP BY 2, 3, 4 ORDER BY 1, 2, 3, 4")},
        {"ERN", "SELECT dbo.SpEstERN(:per)",
         "SELECT Cod_Cur, Num_Niv, Num_AprPerAnt, Num_ReprPerAnt, Num_TotPrvPerAnt, Num_AprProxPer, Num_ReprProxPer, "
         "Num_TotMatProxPer FROM TbERN" + tb + "1, 2",
         base(", Res AS (SELECT Num_Per, Cod_Cur, Num_Niv, count(*) FILTER (WHERE Flg_Apr = 'A') AS Apr, "
              "count(*) FILTER (WHERE Flg_Apr = 'R') AS Repr, count(*) FILTER (WHERE Todas) AS Prv FROM M GROUP BY 1, 2, 3), "
              "Ant AS (SELECT Cod_Alu, Cod_Cur, bool_or(true) AS Curso, array_agg(Num_Niv) FILTER (WHERE Flg_Apr = 'A') AS Apr, "
              "        array_agg(Num_Niv) FILTER (WHERE Flg_Apr = 'R') AS Repr FROM M WHERE Num_Per <> :per GROUP BY 1, 2) "
              "SELECT A.Cod_Cur, A.Num_Niv, COALESCE(R.Apr, 0), COALESCE(R.Repr, 0), COALESCE(R.Prv, 0), "
              "count(DISTINCT A.Cod_Alu) FILTER (WHERE A.Num_Niv - 1 = ANY(X.Apr)), "
              "count(DISTINCT A.Cod_Alu) FILTER (WHERE A.Num_Niv = ANY(X.Repr)), "
              "count(DISTINCT A.Cod_Alu) FILTER (WHERE X.Curso) "
              "FROM M A LEFT JOIN Res R ON (R.Num_Per, R.Cod_Cur, R.Num_Niv) = (A.Num_Per, A.Cod_Cur, A.Num_Niv) "
              "LEFT JOIN Ant X ON (X.Cod_Alu, X.Cod_Cur) = (A.Cod_Alu, A.Cod_Cur) "
              "WHERE A.Num_Per = :per GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2")},
        {"EMAMEN", "SELECT dbo.SpEstEMAMEN(:per)",
         "SELECT Cod_Cur, Num_Niv, Num_Tur, Flg_Tno, Flg_DiaAul, Tot_ARE, Tot_ARC FROM TbEMAMEN" + tb + "1, 2, 3",
         base("SELECT Cod_Cur, Num_Niv, Num_Tur, Tno, Flg_DiaAul, ARE, ARC FROM Tur ORDER BY 1, 2, 3", true), "MP,MD"},
        {"EMAMEG", "SELECT dbo.SpEstEMAMEG(:per)",
         "SELECT Cod_Idi, Tot_ARE, Tot_ARC, Num_TotTur FROM TbEMAMEG" + tb + "1",
         base("SELECT Cod_Idi, sum(ARE), sum(ARC), count(*) FROM Tur GROUP BY 1 ORDER BY 1", true), "MP,MD"},
        {"EDMA", "SELECT dbo.SpEstEDMA(:per)",
         "SELECT Dat_Mat, Cod_Idi, ARE_Nov, ARE_Ant, ARC_Nov, ARC_Ant FROM TbEDMA" + tb + "1, 2",
         base("SELECT Dat, Cod_Idi, count(*) FILTER (WHERE Novo), count(*) FILTER (WHERE NOT Novo), "
              "COALESCE(sum(ARC) FILTER (WHERE Novo), 0), COALESCE(sum(ARC) FILTER (WHERE NOT Novo), 0) "
              "FROM (SELECT Cod_Alu, Cod_Cur, Cod_Idi, min(Dat_MatReal) AS Dat, bool_and(Eh_Novo) AS Novo, max(ARC) AS ARC "
              "      FROM M GROUP BY 1, 2, 3) A GROUP BY 1, 2 ORDER BY 1, 2"),
         "MP,MD"},
        {"ENNA", "SELECT dbo.SpEstENNA(:per)",
         "SELECT Cod_Cur, Num_Niv, Cod_Idi, ARE_Nov, ARC_Nov FROM TbENNA" + tb + "1, 2",
         base("SELECT Cod_Cur, Num_Niv, Cod_Idi, count(*), sum(ARC) FROM (SELECT Cod_Alu, Cod_Cur, Num_Niv, Cod_Idi, "
              "max(ARC) AS ARC FROM M WHERE Eh_Novo GROUP BY 1, 2, 3, 4) A GROUP BY 1, 2, 3 ORDER BY 1, 2")},
        {"EMIS", "SELECT dbo.SpEstEMIS(:per)", "SELECT Ano_Nas, Flg_Sxo, Num_Mat FROM TbEMIS" + tb + "1, 2",
         base("SELECT extract(year FROM A.Dat_Nas)::smallint, A.Flg_Sxo, count(*) FROM M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
              "WHERE A.Dat_Nas IS NOT NULL AND A.Flg_Sxo IN ('M', 'F') GROUP BY 1, 2 ORDER BY 1, 2")},
        {"EMD", "SELECT dbo.SpEstEMD(:per)", "SELECT Fxa_Des, Cod_Idi, Num_MatAnt, Num_MatNov FROM TbEMD" + tb + "1, 2",
         base("SELECT Fxa, Cod_Idi, count(*) FILTER (WHERE NOT Eh_Novo), count(*) FILTER (WHERE Eh_Novo) FROM M "
              "GROUP BY 1, 2 ORDER BY 1, 2"),
         "MP,MD"},
        {"ECMP", "SELECT dbo.SpEstECMP(:per)", "SELECT Cod_Idi, Num_TotMatDia10, Num_MatPrv FROM TbECMP" + tb + "1",
         base("SELECT Cod_Idi, count(*) FILTER (WHERE Dat_Mat <= :dia10), count(*) FILTER (WHERE Dat_Mat <= :dia10 AND Todas) "
              "FROM M GROUP BY 1 ORDER BY 1")},
        {"EOR", "SELECT dbo.SpEstEOR(:per, split_part(:ant, ',', 1), split_part(:ant, ',', 2))",
         "SELECT Cod_Idi, Num_RmtAnt, Num_RmtOut FROM TbEOR" + tb + "1",
         base(", Vindos AS (SELECT DISTINCT X.Cod_Alu, C.Cod_Idi FROM TbMatricula X JOIN TbCursos C ON C.Cod_Cur = X.Cod_Cur "
              "WHERE X.Num_Per = ANY(string_to_array(:ant, ','))) "
              "SELECT A.Cod_Idi, count(*) FILTER (WHERE V.Cod_Alu IS NOT NULL), count(*) FILTER (WHERE V.Cod_Alu IS NULL) "
              "FROM (SELECT DISTINCT Cod_Alu, Cod_Idi FROM M WHERE NOT Eh_Novo) A "
              "LEFT JOIN Vindos V ON (V.Cod_Alu, V.Cod_Idi) = (A.Cod_Alu, A.Cod_Idi) GROUP BY 1 ORDER BY 1"),
         "MP,MD"},
        {"EAI", "SELECT dbo.SpEstEAI(:per)", "SELECT Cod_Cur, Num_Niv, Tot_Atd FROM TbEAI" + tb + "1, 2",
         "SELECT Cod_Cur, Num_Niv, count(*) FROM TbLogAtd WHERE Sgl_Uni = 'CTR' AND Num_Per = :per "
         "AND Cod_Cur IS NOT NULL AND Num_Niv IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 2"},
        {"EMLV", "SELECT dbo.SpEstEMLV('9999/9')",
         "SELECT Cod_Idi, Flg_Atv, Dat_Mat, Tot_ARE, Tot_ARC FROM TbEMLV WHERE Sgl_Uni = 'CTR' AND Num_Per = '9999/9' "
         "ORDER BY 1, 2, 3",
         "WITH F AS (SELECT X.Cod_Alu, X.Cod_Cur, X.Num_Niv, X.Num_Tur, min(X.Dat_Pgt) FILTER (WHERE X.Num_Par = 1) AS Pgt, "
         "                  min(X.Dat_Cri) FILTER (WHERE X.Num_Par = 1) AS Cri, max(X.Per_Des) AS Des "
         "             FROM TbFF X WHERE X.Num_Per = '9999/9' GROUP BY 1, 2, 3, 4), "
         "B AS (SELECT Y.Cod_Alu, Y.Cod_Cur, Y.Num_Niv, Y.Num_Tur, min(Y.Dat_FCB) AS Fcb FROM TbFCB Y "
         "       WHERE Y.Num_Per = '9999/9' AND Y.Per_FCB = 100 GROUP BY 1, 2, 3, 4) "
         "SELECT Cod_Idi, Atv, Dat, count(*), sum(ARC) FROM ("
         "  SELECT M.Cod_Alu, M.Cod_Cur, C.Cod_Idi, "
         "         CASE WHEN bool_or(btrim(M.Flg_Mat) = 'MP' AND M.Not_MF IS NULL) THEN 'S' ELSE 'N' END AS Atv, "
         "         min(COALESCE(F.Pgt, B.Fcb::date, F.Cri::date)) AS Dat, "
         "         1 - LEAST(GREATEST(COALESCE(max(F.Des), 0), 0), 100) / 100 AS ARC "
         "    FROM TbMatricula M JOIN TbParametros P ON P.Sgl_Uni = M.Sgl_Uni JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur "
         "    LEFT JOIN F ON (F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur) = (M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur) "
         "    LEFT JOIN B ON (B.Cod_Alu, B.Cod_Cur, B.Num_Niv, B.Num_Tur) = (M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur) "
         "   WHERE M.Num_Per = '9999/9' AND COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) <> 'PM' "
         "   GROUP BY 1, 2, 3) A GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"},
        {"EPP", "SELECT dbo.SpEstEPP()",
         "SELECT Med_PerFxa1, Med_PerFxa2, Med_PerFxa3, Med_PerFxa4 FROM TbEPP WHERE Sgl_Uni = 'CTR'",
         "SELECT COALESCE(round(avg(N) FILTER (WHERE I <= 8), 2), 0), COALESCE(round(avg(N) FILTER (WHERE I BETWEEN 9 AND 10), 2), 0), "
         "COALESCE(round(avg(N) FILTER (WHERE I BETWEEN 11 AND 16), 2), 0), COALESCE(round(avg(N) FILTER (WHERE I >= 17), 2), 0) "
         "FROM (SELECT M.Cod_Alu, count(DISTINCT M.Num_Per) AS N, extract(year FROM age(min(Per.Dat_PriAul), A.Dat_Nas)) AS I "
         "        FROM TbMatricula M JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur AND C.Tip_Cur = 'R' "
         "        JOIN TbPeriodos Per ON Per.Num_Per = M.Num_Per AND Per.Num_Per <> '9999/9' "
         "        JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu AND A.Dat_Nas IS NOT NULL "
         "       WHERE M.Sgl_Uni = 'CTR' AND COALESCE(M.Via_HE, 'N') = 'N' AND btrim(M.Flg_Mat) IN ('MP', 'MD', 'MT', 'TR') "
         "       GROUP BY M.Cod_Alu, A.Dat_Nas) S"},
    };
}

// The period's calendar as the statistics read it, bound into the hand-written SQL.
struct Calendario {
    // These limits are inclusive and ascending, and each count begins the day after the previous
    // limit. With dia10 on 10 September, EDN counts an enrolment of that day up to dia10 and one
    // of 11 September in the span that ends at fim2.
    QDate dia10, fim2, fim3, fim4;
};

// Derives all limits from the month of the first class, whatever its day.
Calendario calendario(db::Connection& c)
{
    QSqlQuery q(c.handle());
    q.prepare("SELECT Dat_PriAul::date FROM TbPeriodos WHERE Num_Per = :per");
    q.bindValue(":per", QString::fromLatin1(kPeriodo));
    // A failed query and a period that is not there end alike, in an error that stops the run
    // before anything is timed.
    if (!q.exec() || !q.next())
        throw db::DbError("período sem calendário");
    // Steps back to the first of the month: for 5 August, 1 - 5 = -4 days gives 1 August.
    const QDate mes1 = q.value(0).toDate().addDays(1 - q.value(0).toDate().day());
    // Month ends are found as the day before the first of the next month, so month lengths need no
    // care. From 1 August the results are 10 September, 30 September, 31 October and 30 November.
    return {mes1.addMonths(1).addDays(9), mes1.addMonths(2).addDays(-1), mes1.addMonths(3).addDays(-1),
            mes1.addMonths(4).addDays(-1)};
}

// Binds what the statement names of the period, its calendar and the statuses counted.
void vincula(QSqlQuery& q, const QString& sql, const Estatistica& e, const Calendario& cal)
{
    // ERN needs both terms in its base, because it matches this period's enrolments with the
    // results of the one before: a student who passed level 2 in 2024/2 and is now in level 3
    // counts among the approved, one who failed level 3 and repeats it among the failed.
    const QString pers = e.nome == "ERN" ? QStringLiteral("2024/2,%1").arg(QLatin1String(kPeriodo)) : QString(kPeriodo);
    const std::pair<const char*, QVariant> valores[] = {
        {":pers", pers},        {":flags", e.flags}, {":per", QString(kPeriodo)}, {":ant", QString(kAnteriores)},
        {":dia10", cal.dia10},  {":fim2", cal.fim2}, {":fim3", cal.fim3},         {":fim4", cal.fim4}};
    // One list serves the calls, the read-back queries and the hand-written SQL, although each
    // names only some of the values. A name is bound once even if the statement repeats it, as the
    // base does with :pers.
    for (const auto& [nome, valor] : valores)
        if (sql.contains(QLatin1String(nome)))
            q.bindValue(QLatin1String(nome), valor);
}

// Prepares, binds and runs a statement and hands back the query with its rows still to be read.
// Preparing happens on every call, so it is part of the measured time on both sides. Errors carry
// the statistic's name, since the same function runs all of them.
QSqlQuery executa(db::Connection& c, const QString& sql, const Estatistica& e, const Calendario& cal)
{
    QSqlQuery q(c.handle());
    // Must be set before the query runs. It spares Qt from keeping rows for going back, which is
    // enough here because the readers below only call next().
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw db::DbError(e.nome.c_str() + QStringLiteral(": ") + q.lastError().text());
    vincula(q, sql, e, cal);
    if (!q.exec())
        throw db::DbError(e.nome.c_str() + QStringLiteral(": ") + q.lastError().text());
    return q;
}

// The hand-written side as a refresh: its rows (each as one text) replace those of a table of its own, in one
// transaction.
int grava(db::Connection& c, const Estatistica& e, const Calendario& cal)
{
    // Must give the same name as the CREATE TEMP TABLE in main, for example manual_etip. That
    // table belongs to the session that created it, so this function works only on the program
    // user's connection.
    const QString tabela = QStringLiteral("manual_") + QString::fromStdString(e.nome).toLower();
    c.begin();
    // Without this the table would gain another copy of the rows with every iteration and the
    // later ones would be measured on a larger table.
    executa(c, QStringLiteral("DELETE FROM ") + tabela, e, cal);
    // The cast turns a whole row into one text, so a table with a single column fits every
    // statistic, whatever its columns.
    QSqlQuery q = executa(c, QStringLiteral("INSERT INTO %1 SELECT T::text FROM (%2) T").arg(tabela, e.manual), e, cal);
    c.commit();
    return q.numRowsAffected();
}

// The rows as text, numbers to four decimals so that a sum and a stored column compare equal.
QStringList linhas(QSqlQuery&& q)
{
    // Consumes the query and gives one text per row, in the order the query returned them.
    QStringList saida;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            bool numero = false;
            const double d = v.toString().toDouble(&numero);
            // The tests go from special to general. Null becomes "-", so it cannot be taken for
            // zero; a timestamp loses its time, so it equals a plain date; whatever reads as a
            // number is set to four decimals, so 12.5 and 12.50 both become 12.5000.
            l << (v.isNull()                                  ? QStringLiteral("-")
                  : v.typeId() == QMetaType::QDateTime        ? v.toDate().toString(Qt::ISODate)
                  : numero                                    ? QString::number(d, 'f', 4)
                                                              : v.toString());
        }
        saida << l.join(' ');
    }
    return saida;
}

// Reads every column of every row, so that fetching and converting the result belongs to the
// measured time; DoNotOptimize keeps the compiler from dropping values that nobody uses.
int le(QSqlQuery&& q)
{
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++n;
    }
    return n;
}

}  // namespace

// Works in two passes: first each statistic is refreshed, compared and registered, then all
// benchmarks run together. One difference therefore stops the program before any timing. The exit
// code is 0 on success, 1 after a database error or a difference, and 2 when the start fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Leaves before the database and the role exist, so there is nothing to remove.
    if (!bancada::inicia(argc, argv, 9))
        return 2;
    // The process number goes into the names of the database and the role, so two runs on one
    // server at the same time do not collide and each removes only its own.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_estatisticas_" + pid;
    const QString usuario = "estat_bench_" + pid;
    const QString senha = "eb" + pid;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        // The settings name the "postgres" database because the new one does not exist yet to
        // connect to.
        server::DatabaseBuilder().create(bancada::servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(bancada::servidor(banco));
        GeradorFilial::gera(admin, 7);
        enriquece(admin);
        // Roles belong to the server and not to one database, so dropping the database would leave
        // this one behind; that is why the clean-up at the end is given the user name as well.
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(usuario, senha));
        admin.execute(QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                                     "VALUES (61, 1, '%1', 'x', 'A')").arg(usuario));
        std::printf("filial gerada em %.1f s\n", relogio.elapsed() / 1000.0);
        // A second session, logged in as the program user, runs the refreshes and the timed SQL.
        // The administrator's session reads the results back, so it sees only what the refresh has
        // committed.
        db::Connection operador("bench-estatisticas");
        operador.open(bancada::servidor(banco, usuario, senha));
        const Calendario cal = calendario(admin);
        // The benchmarks registered below keep references to these entries and run after the loop
        // has ended, so the list must outlive it and must not be changed or moved meanwhile.
        static const std::vector<Estatistica> todas = estatisticas();
        for (const Estatistica& e : todas) {
            executa(operador, e.chamada, e, cal);
            const QStringList gravadas = linhas(executa(admin, e.tabela, e, cal));
            const QStringList manuais = linhas(executa(admin, e.manual, e, cal));
            std::printf("%-7s %4lld linhas gravadas, %4lld pelo SQL manual, %s\n", e.nome.c_str(),
                        static_cast<long long>(gravadas.size()), static_cast<long long>(manuais.size()),
                        gravadas == manuais ? "as mesmas" : "DIFERENTES");
            // Two empty results would be equal and yet prove nothing, so an empty one counts as a
            // failure too.
            if (gravadas != manuais || gravadas.isEmpty()) {
                // Shows the first eight rows of both sides, whether or not they are the ones that
                // differ. value() gives an empty text past the end, so the sides may have
                // different lengths.
                for (int i = 0; i < std::max(gravadas.size(), manuais.size()) && i < 8; ++i)
                    std::printf("  %s | %s\n", qPrintable(gravadas.value(i)), qPrintable(manuais.value(i)));
                throw db::DbError(QString::fromStdString(e.nome) + ": a atualização e o SQL manual diferem");
            }
            // The connection is captured by reference, which holds because the benchmarks run
            // inside this same try block, before it is closed.
            benchmark::RegisterBenchmark((e.nome + "/Atualizacao").c_str(), [&operador, &e, cal](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(le(executa(operador, e.chamada, e, cal)));
            });
            // Created once and outside the timed loop, on the session that later fills it; being
            // temporary, it disappears when that session ends.
            operador.execute(QStringLiteral("CREATE TEMP TABLE manual_%1 (linha text)").arg(QString::fromStdString(e.nome).toLower()));
            benchmark::RegisterBenchmark((e.nome + "/SQL").c_str(), [&operador, &e, cal](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(grava(operador, e, cal));
            });
        }
        // The two words must match the endings of the names registered above, and the lookups
        // below add "_median" to the same names; renaming a benchmark means changing all of them.
        Razoes razoes("Atualizacao", "SQL");
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        for (const Estatistica& e : todas)
            razoes.imprime(e.nome + "/Atualizacao_median", e.nome + "/SQL_median", {1.5});
        operador.close();
        // PostgreSQL refuses to drop a role that still owns objects or holds privileges. DROP
        // OWNED acts on the current database only, so it has to run here, while this connection is
        // still open.
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(usuario));
        // A database with open sessions cannot normally be dropped, so both connections are closed
        // before the removal.
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Stands after the catch so that the database and the role are also removed when a database
    // error or a difference ended the run early.
    bancada::removeBanco(banco, usuario);
    benchmark::Shutdown();
    return saida;
}
