/*
 * Fills a newly built branch database with periods, classes, students, enrolments and cash
 * movements, mostly through INSERT ... SELECT over generate_series, so the rows are made inside
 * the server. gera comes first, because the other methods change or extend its rows, and
 * geraDespesas also needs the teachers written by geraPessoal. Temporary tables and the random
 * sequence belong to the session, so one connection has to carry a whole generation. Rows are
 * spread by modular arithmetic on their numbers and by random(), which repeats while the seed and
 * the order of the statements stay the same.
 */
#include "bench/GeradorFilial.h"

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// A seed of 7 gives setseed(1/9), sent as 0.111111; the seed must keep 1 / (semente + 2) within
// the -1 to 1 that setseed accepts. A new random() call, or a statement moved across one, changes
// the data drawn after it. Call it outside a transaction, because PostgreSQL refuses the closing
// VACUUM inside one.
void GeradorFilial::gera(db::Connection& c, int semente)
{
    // setseed makes random() repeat for the seed.
    c.execute(QStringLiteral("SELECT setseed(%1)").arg(1.0 / (semente + 2), 0, 'f', 6));
    // '9999/9' is the pseudo-period that course 7 uses throughout. The last period appears below
    // both as the literal '2024/3' and as kUltimoPeriodo, and the two have to agree.
    c.execute("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV, Flg_GruFran) VALUES ('CTR', '2024/3', '9999/9', 'G')");
    c.execute("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'FILIAL', 'UNIDADE CENTRO', 'RJ')");
    // If the language is already in the database, its row is kept.
    c.execute("INSERT INTO TbIdiomas (Cod_Idi, Dsc_Idi) VALUES ('I', 'INGLES') ON CONFLICT DO NOTHING");
    // The numbers are used as literals from here on: 1 and 2 are the regular courses ('R') taught
    // in every dated period, while 7 ('F') is tied to '9999/9' alone.
    c.execute("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
              "(1, 'I', 'KIDS', 'KIDS', 'A', 'R'), (2, 'I', 'TEENS', 'TEENS', 'A', 'R'), (7, 'I', 'LV', 'LIRVANE', 'A', 'F')");
    // Lirvane levels of 30 lessons: its enrolments get them from the enrolment's own rule.
    c.execute("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Not_Apr, iQtdLicLV) "
              "SELECT cur, niv, cur * 10 + niv, 'L' || cur || niv, 'A', CASE cur WHEN 1 THEN 'K' WHEN 2 THEN 'T' ELSE 'LV' END || niv, "
              "CASE cur WHEN 7 THEN 70 END, CASE cur WHEN 7 THEN 30 END "
              "FROM (VALUES (1), (2), (7)) c(cur), generate_series(1, 4) niv");
    // Periods 2015/1 .. 2024/3 and the Lirvane pseudo-period.
    c.execute(QStringLiteral(
        "CREATE TEMP TABLE periodos AS SELECT (2015 + a) || '/' || t AS num_per, "
        "make_date(2015 + a, (t - 1) * 4 + 1, 1) AS inicio, row_number() OVER (ORDER BY a, t) AS ordem "
        "FROM generate_series(0, %1 - 1) a, generate_series(1, 3) t").arg(kAnos));
    // Periods start in January, May and September and last 110 days, so they never overlap: 2024/3
    // runs from 1 September to 20 December.
    c.execute("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo) "
              "SELECT num_per, inicio, inicio + 110, 2, 'F' FROM periodos UNION ALL "
              "SELECT '9999/9', DATE '2000-01-01', DATE '2099-12-31', 0, 'F'");
    // Plan p stands for p instalments. Plans 5 to 10 carry a Per_Acr of 5, and the six Lirvane
    // plans take day 10 instead of dated rows. The update after this one dates the rows by
    // instalment: number 3 of 2024/3 falls on 1 September plus 30 days, 1 October.
    c.execute("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur, iDiaVntLV) "
              "SELECT num_per, p, CASE WHEN p > 4 THEN 5 ELSE 0 END, 'R', NULL FROM periodos, generate_series(1, 10) p "
              "UNION ALL SELECT '9999/9', p, 0, 'F', 10 FROM generate_series(1, 6) p");
    // A regular plan brings its due-date rows 2..n.
    c.execute("UPDATE TbDatVen d SET Dat_Ven = p.inicio + d.Num_Par * 10, Dat_Alt1 = p.inicio + d.Num_Par * 10 + 5 "
              "FROM periodos p WHERE p.num_per = d.Num_Per");
    // The values 1, 2, 3 and 9 are the digits after the slash in the periods generated here.
    c.execute("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR'), (1, 2, 'CTR'), (1, 3, 'CTR'), (1, 9, 'CTR')");
    // The price grows with the period and the level: 2015/1 at level 1 costs 900 + 10 + 50 = 960,
    // and 2024/3 at level 4 costs 900 + 300 + 200 = 1,400. Each starts 30 days before its period.
    c.execute("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) "
              "SELECT num_per, 1, cur, niv, inicio - 30, 900 + ordem * 10 + niv * 50 FROM periodos, (VALUES (1), (2)) c(cur), "
              "generate_series(1, 4) niv UNION ALL SELECT '9999/9', 1, 7, niv, DATE '2000-01-01', 1200 FROM generate_series(1, 4) niv");
    // Six classes of 40 places per level and period; one class per Lirvane level, which keeps no count.
    c.execute("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Dat_PriAul, Dat_UltAul, "
              "Hor_Ini, Hor_Fim, Num_Sal, Sgl_Uni, Cod_UF) "
              "SELECT num_per, cur, niv, tur, CASE tur % 2 WHEN 0 THEN '24' ELSE '35' END, 40, inicio, inicio + 110, "
              "make_time(8 + tur, 0, 0), make_time(9 + tur, 30, 0), tur, 'CTR', 'RJ' "
              "FROM periodos, (VALUES (1), (2)) c(cur), generate_series(1, 4) niv, generate_series(1, 6) tur "
              "UNION ALL SELECT '9999/9', 7, niv, 1, '23456', NULL, DATE '2000-01-01', DATE '2099-12-31', NULL, NULL, NULL, "
              "'CTR', 'RJ' FROM generate_series(1, 4) niv");
    // Everything comes from the student's number, so this insert takes nothing from the random
    // sequence. Birth dates repeat every 7,000 students. Student 1 is kept apart: the enrolment
    // formulas start at 2, and only the last period gives number 1 its classes. Lirvane enrolments
    // reach student 5491, so kAlunos must not be lower.
    c.execute(QStringLiteral("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Nom_Pai, Nom_Mae, Flg_Res) "
                             "SELECT a, 'ALUNO ' || lpad(a::text, 6, '0') || ' ' || substr(md5(a::text), 1, 8), "
                             "CASE WHEN a % 2 = 0 THEN 'F' ELSE 'M' END, DATE '1990-01-01' + a % 7000, 'CTR', 'A', "
                             "'PAI ' || a, 'MAE ' || a, 'S' FROM generate_series(1, %1) a").arg(kAlunos));
    // Enrolments of every period but the last, as the step writes them, through the trigger (per row): each class
    // gets at most its places, the plans vary from 5 to 10.
    c.execute(QStringLiteral(
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
        "Dsc_TPM, Per_Des, Flg_DatVen) "
        "SELECT num_per, 1 + (k / 750) % 2, 1 + (k / 187) % 4, 1 + k % 6, 2 + (ordem * 499 + k * 7) % (%1 - 1), 'F', 'CTR', "
        "'PM', 5 + (random() * 5)::int, 'PLANO', 0, CASE WHEN random() < 0.8 THEN 'PA' ELSE 'A1' END "
        "FROM periodos, generate_series(0, %2 - 1) k WHERE num_per <> '%3'")
                  .arg(kAlunos).arg(kMatriculasPorPeriodo).arg(kUltimoPeriodo));
    // 500 different students, 125 to a level, on plans 1 to 6. For k = 499 it is student 5491,
    // level 4, plan 2.
    c.execute("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
              "Dsc_TPM, Per_Des, Flg_DatVen) "
              "SELECT '9999/9', 7, 1 + k % 4, 1, 2 + k * 11, 'F', 'CTR', 'PM', 1 + k % 6, 'PLANO', 0, 'PA' "
              "FROM generate_series(0, 499) k");
    // The last period: a third of the places taken, and student 1 in six classes with plan 10 (60 instalments).
    c.execute(QStringLiteral(
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
        "Dsc_TPM, Per_Des, Flg_DatVen) "
        "SELECT '%1', 1 + (k / 250) % 2, 1 + (k / 62) % 4, 1 + k % 6, 2 + k * 3, 'F', 'CTR', 'PM', 5, 'PLANO', 0, 'PA' "
        "FROM generate_series(0, 499) k UNION ALL "
        "SELECT '%1', cur, niv, 6, 1, 'F', 'CTR', 'PM', 10, 'PLANO', 0, 'PA' "
        "FROM (VALUES (1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3)) x(cur, niv)").arg(kUltimoPeriodo));
    // Statuses: most enrolled, some locked or transferred (their places come back).
    c.execute("UPDATE TbMatricula SET Flg_Mat = CASE WHEN random() < 0.05 THEN 'MT' WHEN random() < 0.03 THEN 'TR' "
              "WHEN random() < 0.5 THEN 'MP' ELSE 'MD' END WHERE Num_Per < '2024/3' AND Num_Per <> '9999/9'");
    // In the last period the even students become 'MP' and the odd ones, student 1 among them,
    // stay 'PM', so both statuses are there.
    c.execute("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Num_Per = '9999/9' OR (Num_Per = '2024/3' AND Cod_Alu % 2 = 0)");
    // Paid instalments of the closed periods (all but the last two), in cash books of a hundred movements per day.
    c.execute("CREATE TEMP TABLE pagas AS SELECT x.*, dense_rank() OVER (ORDER BY x.Num_Per, x.pago, (x.seq - 1) / 100) AS bcx, "
              "(x.seq - 1) % 100 + 1 AS aut FROM (SELECT f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, "
              "f.Num_Par, coalesce(f.Dat_Ven, p.inicio)::date AS pago, round(1000.0 / f.Pla_Pgto, 2) AS valor, "
              "row_number() OVER (PARTITION BY f.Num_Per, coalesce(f.Dat_Ven, p.inicio)::date ORDER BY f.Cod_Alu, f.Num_Par) AS seq "
              "FROM TbFF f JOIN periodos p ON p.num_per = f.Num_Per "
              "WHERE p.ordem <= (SELECT max(ordem) - 2 FROM periodos) AND random() < 0.97) x");
    // One closed consolidated cash per day of payments, its bulletins closed and carried, and both counters past
    // the numbers written, so bulletins opened on the branch through the cash-book functions follow them.
    c.execute("INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta, Dat_Cri, Dat_Fec, Vlr_Sld, Vlr_SldAnt) "
              "SELECT 'CTR', row_number() OVER (ORDER BY pago), pago, 'F', pago, pago, 0, 0 FROM (SELECT DISTINCT pago FROM pagas) d");
    // A bulletin takes up to 100 payments of one day, and Num_AutUlt is the last one used. A day
    // with 250 payments has three bulletins, ending at 100, 100 and 50. The join on the date finds
    // one CCF because the insert above wrote one per distinct day.
    c.execute("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Num_AutUlt) "
              "SELECT 'CTR', p.bcx, c.Num_CCF, p.pago, 1, 'F', 'S', 0, max(p.aut) FROM pagas p "
              "JOIN TbCCF c ON c.Sgl_Uni = 'CTR' AND c.Dat_CCF = p.pago GROUP BY p.bcx, c.Num_CCF, p.pago");
    // Reads the highest numbers from the tables, so it has to follow both inserts. A counter that
    // already exists is overwritten.
    c.execute("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) "
              "SELECT 'NUM_BCX', max(Num_BCX) FROM TbBCX UNION ALL SELECT 'NUM_CCF', max(Num_CCF) FROM TbCCF "
              "ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = EXCLUDED.Num_Seq");
    // Each payment becomes one credit, with bulletin and sequence number as its identity. The
    // amount is 1,000 divided by the instalments of the plan, so plan 8 pays 125.00 and plan 6
    // pays 166.67.
    c.execute("INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Dsc_His, Cod_Alu) "
              "SELECT 'CTR', bcx, aut, valor, 0, 'RECEBIMENTO DE MENSALIDADE', Cod_Alu FROM pagas");
    // Copies the same value, day and bulletin to the instalment, so the record and the cash book
    // agree. The match needs all seven key columns, since a student may have several classes and
    // plans. Periods up to 2024/1 are paid at about 97 percent; the rest, the last two periods and
    // all of Lirvane keep Cod_Bxa null and stay open.
    c.execute("UPDATE TbFF f SET Cod_Bxa = 1, Vlr_Par = p.valor, Vlr_Pgt = p.valor, Dat_Pgt = p.pago, Dat_HorPgt = p.pago, "
              "Num_BCX = p.bcx, Cod_Usu = 1 FROM pagas p WHERE f.Num_Per = p.Num_Per AND f.Cod_Alu = p.Cod_Alu "
              "AND f.Cod_Cur = p.Cod_Cur AND f.Num_Niv = p.Num_Niv AND f.Num_Tur = p.Num_Tur AND f.Pla_Pgto = p.Pla_Pgto "
              "AND f.Num_Par = p.Num_Par");
    // Exemptions among the open ones, and debit and credit balances.
    c.execute("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus, Dat_Ise, Cod_Usu) "
              "SELECT Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, 'BOLSA', CURRENT_DATE, 1 FROM TbFF "
              "WHERE Cod_Bxa IS NULL AND Num_Par > 1 AND random() < 0.2");
    // The exemptions were drawn from instalments still open after the payments, so none is both
    // paid and exempt. The first instalment of an enrolment is never exempted.
    c.execute("UPDATE TbFF f SET Cod_Bxa = 7 FROM TbIsePar i WHERE f.Num_Per = i.Num_Per AND f.Cod_Alu = i.Cod_Alu "
              "AND f.Cod_Cur = i.Cod_Cur AND f.Num_Niv = i.Num_Niv AND f.Num_Tur = i.Num_Tur AND f.Pla_Pgto = i.Pla_Pgto "
              "AND f.Num_Par = i.Num_Par");
    // Covers every tenth student and student 1. Someone with two classes at the same level and
    // period would give two rows, and DISTINCT ON keeps one per key. Percentages go from 0 to 10,
    // half of them debits on average.
    c.execute("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) "
              "SELECT DISTINCT ON (Num_Per, Cod_Alu, Cod_Cur, Num_Niv) Num_Per, Cod_Alu, Cod_Cur, Num_Niv, "
              "CASE WHEN random() < 0.5 THEN 'D' ELSE 'C' END, round((random() * 10)::numeric, 4) "
              "FROM TbMatricula WHERE Cod_Alu % 10 = 0 OR Cod_Alu = 1");
    // Temporary tables would otherwise last as long as the connection, which the caller goes on
    // using.
    c.execute("DROP TABLE pagas");
    c.execute("DROP TABLE periodos");
    // Vacuumed as well: the autovacuum of the freshly written tables would otherwise run beside a bench's first
    // repetitions.
    c.execute("VACUUM (ANALYZE)");
}

void GeradorFilial::geraPessoal(db::Connection& c)
{
    // Teacher 7 has 7 % 4 = 3, hence four promotions, A to D, while teacher 8 has only A. The
    // class of course 1, level 2, number 3 goes to teacher 1 + (40 + 30 + 3) % 60 = 14.
    // Substitutes are 1 + Cod_Pro % 59, so 14 is replaced by 15, 59 by 1 and 60 by 2, never by
    // themselves. Flg_DiaAul counts days from Sunday as 1, so '24' means Monday and Wednesday, and
    // absences fall only on such days.
    const QStringList sql = {
        "UPDATE TbUnidades SET Cod_Cnt = '123', Cod_Emp = '002'",
        "UPDATE TbParametros SET Dia_BasIFOP = 20",
        "INSERT INTO TbProfessor (Cod_Pro, Num_Rem, Num_RemQUIB, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, "
        "Cod_UF, CEP) SELECT p, 'R' || lpad(p::text, 6, '0'), 'Q' || lpad(p::text, 6, '0'), 'PROFESSOR ' || p, "
        "'PROF' || p, 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000' FROM generate_series(1, 60) p",
        "INSERT INTO TbPromoProf (Dat_Prm, Let, Cod_Pro) SELECT DATE '2015-01-01' + k * 700, chr(65 + k), p "
        "FROM generate_series(1, 60) p, generate_series(0, p % 4) k",
        // 72 more classes of the last period, some with a break, a few enrolled students each.
        "INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Dat_PriAul, Dat_UltAul, "
        "Hor_Ini, Hor_Fim, Num_Itv, Num_Sal, Sgl_Uni, Cod_UF) SELECT '2024/3', cur, niv, tur, "
        "CASE tur % 3 WHEN 0 THEN '24' WHEN 1 THEN '35' ELSE '7' END, 20, "
        "CASE WHEN tur > 13 THEN DATE '2024-10-07' ELSE DATE '2024-09-02' END, DATE '2024-12-20', "
        "make_time(7 + tur, 0, 0), make_time(8 + tur, 30, 0), CASE WHEN tur % 2 = 0 THEN 10 END, tur, 'CTR', 'RJ' "
        "FROM (VALUES (1), (2)) c(cur), generate_series(1, 4) niv, generate_series(7, 15) tur",
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
        "Dsc_TPM, Per_Des, Flg_DatVen) SELECT '2024/3', cur, niv, tur, 3000 + cur * 1000 + niv * 100 + tur * 5 + k, "
        "'F', 'CTR', 'MP', 5, 'PLANO', 0, 'PA' FROM (VALUES (1), (2)) c(cur), generate_series(1, 4) niv, "
        "generate_series(7, 14) tur, generate_series(0, 3) k",
        "UPDATE TbTurmas SET Cod_Pro = 1 + (Cod_Cur * 40 + Num_Niv * 15 + Num_Tur) % 60 WHERE Num_Per = '2024/3'",
        "UPDATE TbTurmas SET Dat_Can = DATE '2024-09-16' + Num_Tur WHERE Num_Per = '2024/3' AND Num_Tur IN (3, 9) "
        "AND Num_Niv = 2",
        "INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2024/3', '2024-10-14'), ('2024/3', '2024-10-15'), "
        "('2024/3', '2024-11-15') ON CONFLICT DO NOTHING",
        // September's payments, as a generation of that month left them.
        "INSERT INTO TbIFOPProfPag (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tip_Rmn, "
        "Dur_Tot) SELECT Num_Per, '123', 2024, 9, 'R' || lpad(Cod_Pro::text, 6, '0'), Cod_Cur, Num_Niv, Num_Tur, '1', "
        "'PC', 600 FROM TbTurmas WHERE Num_Per = '2024/3' AND Dat_PriAul < DATE '2024-10-01' AND Num_Tur % 4 <> 0",
        "INSERT INTO TbFuncionarios (Num_REM, Nom_Func, Hor_Ini1Exp, Hor_Fim1Exp, Hor_Ini2Exp, Hor_Fim2Exp, "
        "Hor_Ini1ExpSab, Hor_Fim1ExpSab, Dsc_Fun) SELECT 'F' || lpad(f::text, 6, '0'), 'FUNCIONARIO ' || f, "
        "TIMESTAMP '1900-01-01 08:00' + (f % 3) * interval '1 hour', TIMESTAMP '1900-01-01 12:00', "
        "TIMESTAMP '1900-01-01 13:00', TIMESTAMP '1900-01-01 17:00' + (f % 2) * interval '1 hour', "
        "CASE WHEN f % 2 = 0 THEN TIMESTAMP '1900-01-01 08:00' END, CASE WHEN f % 2 = 0 THEN TIMESTAMP '1900-01-01 12:00' END, "
        "'AUXILIAR' FROM generate_series(1, 30) f",
        "INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Hor_Ent1Exp, Flg_Abo, Flg_Des, Flg_Afs, Tot_Atr) "
        "SELECT F.Num_REM, d::date, CASE WHEN r < 0.1 THEN F.Hor_Ini1Exp + interval '15 minutes' END, "
        "CASE WHEN r BETWEEN 0.1 AND 0.13 THEN 'S' ELSE 'N' END, CASE WHEN r BETWEEN 0.13 AND 0.15 THEN 'S' ELSE 'N' END, "
        "CASE WHEN r BETWEEN 0.15 AND 0.17 THEN 'S' ELSE 'N' END, CASE WHEN r < 0.1 THEN 15 ELSE 0 END "
        "FROM TbFuncionarios F, generate_series(DATE '2024-09-01', DATE '2024-10-31', interval '1 day') d, "
        "LATERAL (SELECT random() + 0 * length(F.Num_REM) AS r) x WHERE extract(isodow FROM d) <> 7",
        // Lateness, absences with and without substitutes, on class days of the base period.
        "INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo, "
        "Cod_ProSbs, Flg_TipSbs) SELECT T.Cod_Pro, T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, d::date, "
        "CASE k WHEN 0 THEN 10 WHEN 1 THEN 0 WHEN 2 THEN 40 ELSE 0 END, CASE k WHEN 0 THEN NULL WHEN 2 THEN 'P' ELSE 'I' END, "
        "CASE k WHEN 0 THEN NULL WHEN 3 THEN 'A' ELSE 'D' END, CASE WHEN k IN (1, 2) THEN 1 + T.Cod_Pro % 59 END, "
        "CASE k WHEN 1 THEN 'CB' WHEN 2 THEN 'SB' END "
        "FROM TbTurmas T, generate_series(DATE '2024-09-21', DATE '2024-10-20', interval '1 day') d, "
        "LATERAL (SELECT (extract(doy FROM d)::integer + T.Num_Tur) % 4 AS k) x "
        "WHERE T.Num_Per = '2024/3' AND T.Cod_Pro IS NOT NULL AND strpos(T.Flg_DiaAul, (extract(dow FROM d)::integer + 1)::text) > 0 "
        "AND d BETWEEN T.Dat_PriAul AND T.Dat_UltAul AND (extract(doy FROM d)::integer + T.Num_Tur * 3) % 5 = 0",
        "INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) "
        "SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur, DATE '2024-09-25' + Num_Tur, 1 + (Cod_Pro + 7) % 60, "
        "CASE WHEN Num_Tur % 3 = 0 THEN 'N' ELSE 'S' END FROM TbTurmas WHERE Num_Per = '2024/3' AND Num_Niv IN (1, 3)",
        "ANALYZE",
    };
    // List order is required: classes come before their students, and teachers are assigned before
    // the absences and extra lessons that read Cod_Pro from the class.
    for (const QString& s : sql)
        c.execute(s);
}

// Run it after gera and geraPessoal: without the teachers, the update of Dat_AdmAnu changes no
// rows. It works on 2024/1 because that is the latest period whose instalments gera pays.
void GeradorFilial::geraDespesas(db::Connection& c)
{
    // The pay table has 2 courses x 4 levels x 5 letters x 3 ranges = 120 rows. Level 2, letter C,
    // range 11 to 25 pays 1500 + 200 + 300 + 220 = 2220. Letters A to E cover all those that
    // geraPessoal gives. The attendants are 2 to 11, written before the instalments point to them:
    // a payment of student 137 goes to 2 + 7 = 9.
    const QStringList sql = {
        "UPDATE TbParametros SET Per_AnuPro = 1.5",
        "UPDATE TbProfessor SET Dat_AdmAnu = CASE WHEN Cod_Pro % 7 = 0 THEN NULL ELSE DATE '2008-03-01' + Cod_Pro * 53 END",
        "INSERT INTO TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer) "
        "SELECT cur, niv, chr(65 + k), f.ini, f.fim, 1500 + niv * 100 + k * 150 + f.ini * 20 "
        "FROM (VALUES (1), (2)) c(cur), generate_series(1, 4) niv, generate_series(0, 4) k, "
        "(VALUES (0, 10), (11, 25), (26, 60)) f(ini, fim)",
        "INSERT INTO TbFxaRemVar (Sgl_Uni, Num_Per, Cod_Idi, nIniFxa, nFimFxa, nVlrRem) VALUES "
        "('CTR', '2024/1', 'I', 1, 200, 4), ('CTR', '2024/1', 'I', 201, 600, 6.5), ('CTR', '2024/1', 'I', 601, 1200, 9), "
        "('CTR', '2024/1', 'I', 1201, 3000, 12)",
        "INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Flg_Sit) SELECT u, 1, 'ATENDENTE ' || u, 'A' "
        "FROM generate_series(2, 11) u ON CONFLICT DO NOTHING",
        "UPDATE TbFF SET Cod_Usu = 2 + Cod_Alu % 10 WHERE Num_Per = '2024/1' AND Num_Par = 1 AND Dat_Pgt IS NOT NULL",
        "ANALYZE",
    };
    // ANALYZE is the last entry, so the planner's statistics include the rows just written.
    for (const QString& s : sql)
        c.execute(s);
}

// Gives the last period marks ready for a final average. They depend on the student's number, not
// on random(), so they are the same on every run.
void GeradorFilial::geraNotas(db::Connection& c)
{
    // Written before the levels refer to it; an existing formula 1 is kept.
    c.execute("INSERT INTO TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE+MPO+FE+FO)/4') ON CONFLICT DO NOTHING");
    // Only the levels of type 'R' courses get the formula and a pass mark of 6; Lirvane levels
    // keep their 70.
    c.execute("UPDATE TbNiveis N SET Cod_CDM = 1, Not_Apr = 6 FROM TbCursos C WHERE C.Cod_Cur = N.Cod_Cur AND C.Tip_Cur = 'R'");
    // Student 1 gets 3.7, 4.3, 3.1 and 5.1, an average of 4.05 and below the pass mark. Every 17th
    // student has no Not_FE and every fifth has a Not_NovMPE of 7.5, so a calculation also meets
    // those cases. Averages and approval are cleared to be worked out anew. Both CASEs on Flg_Mat
    // read the value from before the update, so their order does not matter.
    c.execute(QStringLiteral(
        "UPDATE TbMatricula SET Via_HE = 'N', Not_MPE = round((3 + (Cod_Alu * 7 % 70) / 10.0)::numeric, 1), "
        "Not_MPO = round((4 + (Cod_Alu * 3 % 60) / 10.0)::numeric, 1), "
        "Not_FE = CASE WHEN Cod_Alu % 17 = 0 THEN NULL ELSE round((2 + (Cod_Alu * 11 % 80) / 10.0)::numeric, 1) END, "
        "Not_FO = round((5 + (Cod_Alu % 50) / 10.0)::numeric, 1), "
        "Not_NovMPE = CASE WHEN Cod_Alu % 5 = 0 THEN 7.5 END, Num_Fal = Cod_Alu % 6, "
        "Not_MedPrv = NULL, Not_MF = NULL, Flg_Apr = NULL, Flg_Fec = CASE WHEN Flg_Mat = 'MT' THEN 'MT' END, "
        "Flg_Mat = CASE WHEN Flg_Mat = 'PM' THEN 'MP' ELSE Flg_Mat END "
        "WHERE Num_Per = '%1'").arg(kUltimoPeriodo));
    // The update leaves an old version of each row it changed. Clearing them here keeps that work
    // out of the measurements; like the one in gera, it cannot run inside a transaction.
    c.execute("VACUUM (ANALYZE) TbMatricula");
}
