/*
 * Checks the statistics that need marks, verdicts or earlier periods: exam results, re-enrolment,
 * origin, new and old students, the course line and permanence. Each test refreshes through the
 * database functions on a user's connection and compares whole result sets with figures traceable
 * to the students set up in StatisticsHistoryTest. One test also runs a refresh on a second
 * thread, held midway by an advisory lock, to prove that its two tables come from the same read.
 */
#include "tests/reports/statistics/StatisticsFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Senha.h"
#include "tests/support/Bloqueio.h"

#include <future>
#include <gtest/gtest.h>

TEST_F(StatisticsHistoryTest, ExamResultsCountEffectiveMarksInBothTablesFromOneRead)
{
    atualiza(usuario("EST", kDireitosEstatisticas), "SpEstEAN", "2026/1");
    // Student 1 sat all (the retake 6 counts, the 10 is in no band), 4 only the mid-period written exam.
    EXPECT_EQ(linhas("SELECT Cod_Cur, Num_Niv, Num_TotMPE, Num_TotMPO, Num_TotFO, Num_TotFE, Num_TotPrv, Num_Apr, "
                     "Num_Repr FROM TbEAN1 WHERE Num_Per = '2026/1' ORDER BY 1, 2"),
              "1 1 2 1 2 1 1 1 0 | 1 2 0 0 0 0 0 0 0 | 5 1 0 0 0 0 0 0 0");
    // Student 1's retake 6 falls in band 3 and student 4's 5 in band 2. Student 2's FO of 7 counts
    // in band 4 although its enrolment is locked. The MPO of 10 is counted in TbEAN1 but has no
    // row here.
    EXPECT_EQ(linhas("SELECT Tip_Prv, Tip_Not, Num_Tot FROM TbEAN2 WHERE Num_Per = '2026/1' ORDER BY 1, 2"),
              "FE 1 1 | FO 4 1 | FO 6 1 | MPE 2 1 | MPE 3 1");
    // Probes the edges of the bands: 4.99 is still 1, 5 opens 2, 9.99 is still 6, and 10 gives
    // NULL. Without the COALESCE that NULL would turn the whole concatenation into NULL.
    EXPECT_EQ(um("SELECT dbo.FnFaixaNotaEAN(4.99) || dbo.FnFaixaNotaEAN(5) || dbo.FnFaixaNotaEAN(8.99) "
                 "|| dbo.FnFaixaNotaEAN(9.99) || COALESCE(dbo.FnFaixaNotaEAN(10), '-')"),
              "1256-");
}

TEST_F(StatisticsHistoryTest, AnEnrolmentCommittedDuringAnExamRefreshIsInBothItsTablesOrInNeither)
{
    // Every row the refresh writes waits on a lock the test holds while another enrolment with a mark commits.
    sql("CREATE FUNCTION dbo.EsperaEAN() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN PERFORM pg_advisory_xact_lock_shared(4242); RETURN NEW; END $$");
    // Both tables get the trigger, so the refresh stops at its first insert whichever table it
    // fills first.
    for (const char* tabela : {"TbEAN1", "TbEAN2"})
        sql(QStringLiteral("CREATE TRIGGER TgEsperaEAN BEFORE INSERT ON dbo.%1 FOR EACH ROW EXECUTE FUNCTION dbo.EsperaEAN()")
                .arg(tabela));
    const db::ConnectParams params = database->as(criaUsuario("EANC", "SENHA12", kDireitosEstatisticas), CodificaSenha("SENHA12"));
    // This exclusive lock must be taken before the refresh starts, and it conflicts with the
    // shared one the trigger asks for. It belongs to this session, which must also release it.
    sql("SELECT pg_advisory_lock(4242)");
    // The refresh blocks its caller, so it gets its own thread and connection; launch::async makes
    // it start at once instead of at get().
    std::future<void> refresh = std::async(std::launch::async, [params] {
        db::Connection c(QStringLiteral("atualiza_ean"));
        c.open(params);
        atualiza(c, "SpEstEAN", "2026/1");
        c.close();
    });
    // Only this database's sessions: another test's refresh may be waiting on a lock of its own meanwhile.
    EXPECT_TRUE(testsupport::aguardaBloqueio(params, refresh));
    // Student 11's mark of 8 belongs to band 5, which nobody else has in MPE, so this enrolment
    // alone can move the two figures read below.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Not_MPE) "
        "VALUES ('2026/1', 5, 1, 1, 11, 'CTR', 'MP', 'N', 8)");
    // Reached even when the wait above fails, since EXPECT does not return. Leaving earlier would
    // hang the test: the future's destructor waits for a refresh that is still locked.
    sql("SELECT pg_advisory_unlock(4242)");
    // Waits for the refresh to end and rethrows here an error raised in its thread.
    refresh.get();
    const char* const mpe = "SELECT (SELECT Num_TotMPE FROM TbEAN1 WHERE Num_Per = '2026/1' AND Cod_Cur = 5) || ' ' || "
                            "(SELECT count(*) FROM TbEAN2 WHERE Num_Per = '2026/1' AND Tip_Prv = 'MPE' AND Tip_Not = '5')";
    // "0 0" means neither table saw the late enrolment; a mixed "0 1" or "1 0" would mean two
    // separate reads. The next refresh must then give "1 1".
    EXPECT_EQ(um(mpe), "0 0");
    atualiza(usuario("EST", kDireitosEstatisticas), "SpEstEAN", "2026/1");
    EXPECT_EQ(um(mpe), "1 1");
}

TEST_F(StatisticsHistoryTest, ReEnrolmentRewritesThePreviousPeriodsResultsOnly)
{
    // The 9s and 5s are markers. The refresh of 2026/1 must replace the 9s with 2025/3's results
    // (8 and 11 passed, 1 failed: 2 1 3) and leave the 5s, the re-enrolment columns, alone.
    sql("INSERT INTO TbERN VALUES ('CTR', '2025/3', 1, 1, 9, 9, 9, 5, 5, 5)");
    db::Connection& estatistico = usuario("EST", kDireitosEstatisticas);
    atualiza(estatistico, "SpEstERN", "2026/1");
    EXPECT_EQ(linhas("SELECT Num_Per, Cod_Cur, Num_Niv, Num_AprPerAnt, Num_ReprPerAnt, Num_TotPrvPerAnt, "
                     "Num_AprProxPer, Num_ReprProxPer, Num_TotMatProxPer FROM TbERN ORDER BY 1, 2, 3"),
              "2025/3 1 1 2 1 3 5 5 5 | 2026/1 1 1 1 1 1 0 1 1 | 2026/1 1 2 0 0 0 1 0 1 | 2026/1 5 1 0 0 0 0 0 0");
    // A previous period's row written new has its re-enrolment columns not yet computed: NULL, not 0.
    sql("DELETE FROM TbERN WHERE Num_Per = '2025/3'");
    atualiza(estatistico, "SpEstERN", "2026/1");
    EXPECT_EQ(um("SELECT Num_AprPerAnt || ' ' || (Num_AprProxPer IS NULL AND Num_ReprProxPer IS NULL "
                 "AND Num_TotMatProxPer IS NULL) FROM TbERN WHERE Num_Per = '2025/3'"),
              "2 true");
    // The second period of a year looks back on two periods, the first and third on one: 2005/3
    // gives 2005/2, but 2005/2 gives 2004/3 and 2005/1.
    EXPECT_EQ(um("SELECT array_to_string(dbo.FnPeriodosAnterioresERN('2005/1'), ',') || ' ' || "
                 "array_to_string(dbo.FnPeriodosAnterioresERN('2005/2'), ',') || ' ' || "
                 "array_to_string(dbo.FnPeriodosAnterioresERN('2005/3'), ',')"),
              "2004/3 2004/3,2005/1 2005/2");
}

TEST_F(StatisticsHistoryTest, OriginAndComparisonPerLanguage)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    db::Query(usuario, "SELECT dbo.SpEstEOR('2026/1', '2025/3', NULL)").exec();
    EXPECT_EQ(linhas("SELECT Cod_Idi, Num_RmtAnt, Num_RmtOut FROM TbEOR ORDER BY 1"), "I 2 1");
    // Naming 2025/2 as well moves student 5 from the second figure to the first, so "2 1" becomes
    // "3 0". Students 1 and 11 already counted through 2025/3.
    db::Query(usuario, "SELECT dbo.SpEstEOR('2026/1', '2025/3', '2025/2')").exec();
    EXPECT_EQ(linhas("SELECT Cod_Idi, Num_RmtAnt, Num_RmtOut FROM TbEOR ORDER BY 1"), "I 3 0");
    refusa(usuario, "SELECT dbo.SpEstEOR('2026/1', '2026/1', NULL)");
    refusa(usuario, "SELECT dbo.SpEstEOR('2026/1', '2025/3', '2026/2')");
    refusa(usuario, "SELECT dbo.SpEstEOR('2025/3', '2026/1', NULL)");
    atualiza(usuario, "SpEstECMP", "2026/1");
    // The 5 are students 1 to 4 and 11: student 2 counts despite its lock on 05/03, while 5 paid
    // after day 10. Student 1 alone sat all the exams.
    EXPECT_EQ(linhas("SELECT Cod_Idi, Num_TotMatDia10, Num_MatPrv FROM TbECMP ORDER BY 1"), "E 1 0 | I 5 1");
}

TEST_F(StatisticsHistoryTest, NewAndOldStudentsByDayLevelAgeAndDiscount)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    for (const char* f : {"SpEstEDMA", "SpEstENNA", "SpEstEMIS", "SpEstEMD", "SpEstEAI"})
        atualiza(usuario, f, "2026/1");
    // Without a date the enrolment has a row without day; 8 is new in Spanish although it studied English.
    EXPECT_EQ(linhas("SELECT Dat_Mat, Cod_Idi, ARE_Nov, ARE_Ant, ARC_Nov, ARC_Ant FROM TbEDMA ORDER BY 1, 2"),
              "2026-01-15 E 1 0 0.0000 0.0000 | 2026-01-20 I 0 1 0.0000 1.0000 | "
              "2026-03-20 I 0 1 0.0000 1.0000 | - I 1 1 1.0000 1.0000");
    // Students 2, 3 and 4 are new in ADU1; the 20 % discount of 2 makes it 0.8 + 1 + 1 = 2.8.
    // Student 8's 100 % discount leaves 0.
    EXPECT_EQ(linhas("SELECT Cod_Cur, Num_Niv, Cod_Idi, ARE_Nov, ARC_Nov FROM TbENNA ORDER BY 1, 2"),
              "1 1 I 3 2.8000 | 5 1 E 1 0.0000");
    EXPECT_EQ(linhas("SELECT Ano_Nas, Flg_Sxo, Num_Mat FROM TbEMIS ORDER BY 1"), "2000 M 1 | 2010 F 4");
    EXPECT_EQ(linhas("SELECT Fxa_Des, Cod_Idi, Num_MatAnt, Num_MatNov FROM TbEMD ORDER BY 1, 2"),
              "1 I 3 1 | 4 E 0 1");
    // Contact D has no course or level and E is another branch's, so neither is counted.
    EXPECT_EQ(linhas("SELECT Cod_Cur, Num_Niv, Tot_Atd FROM TbEAI ORDER BY 1, 2"), "1 1 2 | 5 1 1");
}

TEST_F(StatisticsHistoryTest, CourseLineAndPermanence)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    atualiza(usuario, "SpEstEMLV", "9999/9");
    EXPECT_EQ(linhas("SELECT Cod_Idi, Flg_Atv, Dat_Mat, Tot_ARE, Tot_ARC FROM TbEMLV ORDER BY 2"),
              "I N - 1 1.0000 | I S - 1 1.0000");
    // 1 is dated by its full proof alone (the half one earlier does not count); 2 by its unpaid first
    // instalment's creation, with the highest discount of its instalments.
    sql("INSERT INTO TbFCB (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Cod_TipBol, Dat_FCB, Per_FCB) VALUES "
        "('9999/9', 1, 30, 1, 1, 1, '2026-01-05', 100), ('9999/9', 1, 30, 1, 1, 2, '2026-01-02', 50)");
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Per_Des, Dat_Cri) VALUES "
        "('9999/9', 2, 30, 1, 1, 2, 1, 0, '2026-01-07 10:00'), ('9999/9', 2, 30, 1, 1, 2, 2, 50, '2026-01-03 10:00')");
    atualiza(usuario, "SpEstEMLV", "9999/9");
    // Student 2's date is that of instalment 1 (07/01), not of the one created earlier (03/01),
    // and its 50 % discount gives 0.5.
    EXPECT_EQ(linhas("SELECT Cod_Idi, Flg_Atv, Dat_Mat, Tot_ARE, Tot_ARC FROM TbEMLV ORDER BY 2"),
              "I N 2026-01-07 1 0.5000 | I S 2026-01-05 1 1.0000");
    refusa(usuario, "SELECT dbo.SpEstEMLV('2026/1')");
    // Takes no period and runs twice to show that a single row remains. 1.25 is (2 + 1 + 1 + 1) /
    // 4, so the course line's 9999/9 enrolments of 1 and 2 add no period.
    db::Query(usuario, "SELECT dbo.SpEstEPP()").exec();
    db::Query(usuario, "SELECT dbo.SpEstEPP()").exec();
    // Band 11-16: student 1 (15 at 2025/3, two periods) and 2, 3, 4 (16 at 2026/1, one each); 5 above.
    EXPECT_EQ(linhas("SELECT Med_PerFxa1, Med_PerFxa2, Med_PerFxa3, Med_PerFxa4, Dat_UltAtz IS NOT NULL FROM TbEPP"),
              "0.00 0.00 1.25 2.00 true");
    // SpEstEPP leaves no stamp in TbAtuEst; its date is kept in TbEPP itself.
    EXPECT_EQ(linhas("SELECT sCodEst, Num_Per FROM TbAtuEst ORDER BY 1"), "EMLV 9999/9");
}
