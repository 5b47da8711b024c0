/*
 * Tests the expense calculation against the database, without screens. Calcula stores the figures
 * of each level and creates the trial teachers, the adjustment calls change those teachers, and
 * the level reader returns the cost of both sets. The calls run on connections of ordinary users,
 * so the rights are checked along with the sums. Results are compared as joined text through the
 * fixture's cdp(), tentativas() and niveis().
 */
#include "tests/reports/expenses/DespesasFixture.h"

#include "platform/db/DbError.h"

TEST_F(DespesasTest, CalculateStoresEachLevelsFiguresAndTheTrialTeachersCostTheSame)
{
    auto& usuario = this->usuario("CDP", {"MitCDP"});
    cdp::Calcula(usuario, "2026/1", "2025/3", "CTR", cdp::Idiomas::Geral());

    // ADU1: two classes, 3 revenue students in the one class of 2025/3, 2 × 3 × 300; teacher 21 in band 6-20
    // with three years of 1.5 % (1045,00), ADU1-2 in no band. ADU2: no fee, no teacher. ESP1: no class before;
    // teacher 22 at his current letter B without annuity (admitted 31 December last year).
    EXPECT_EQ(cdp(), "1 1 2 3.0000 300.00 1800.00 1045.00 | 1 2 1 0.0000 0.00 0.00 0.00 | "
                     "5 1 1 0.0000 250.00 0.00 800.33");
    // The trial starts as a copy of the real teachers. A class without a teacher still gets a row,
    // shown with "-", while the cancelled ADU2-2 gets none.
    EXPECT_EQ(tentativas(), "1 1 1 21 | 1 1 2 23 | 1 2 1 - | 5 1 1 22");
    EXPECT_EQ(niveis(usuario), "ADU1 1045.00 1045.00 | ADU2 0.00 0.00 | ESP1 800.33 800.33");
}

TEST_F(DespesasTest, AnAdjustmentChangesOnlyItsLevelAndASecondCalculationKeepsIt)
{
    auto& usuario = this->usuario("CDP", {"MitCDP"});
    // No previous period is given, so there is no average to multiply and the expected revenue is
    // zero.
    cdp::Calcula(usuario, "2026/1", "", "CTR", cdp::Idiomas::Geral());
    cdp::GravaAjuste(usuario, "2026/1", 1, 1, 2, 22);  // letter B, 0 enrolments: still in no band
    cdp::GravaAjuste(usuario, "2026/1", 1, 1, 1, 22);  // letter B band 1-20: 1200,00
    EXPECT_EQ(niveis(usuario), "ADU1 1045.00 1200.00 | ADU2 0.00 0.00 | ESP1 800.33 800.33");

    // The second calculation must not copy the real teachers over the trial ones: class 1 keeps
    // teacher 22 and the trial cost stays at 1200,00.
    cdp::Calcula(usuario, "2026/1", "", "CTR", cdp::Idiomas::Geral());
    EXPECT_EQ(tentativas(), "1 1 1 22 | 1 1 2 22 | 1 2 1 - | 5 1 1 22");
    EXPECT_EQ(niveis(usuario), "ADU1 1045.00 1200.00 | ADU2 0.00 0.00 | ESP1 800.33 800.33");
    // Without a previous period the average is 0.
    EXPECT_EQ(um("SELECT Med_ARCAnt, Vlr_RecVir FROM TbCDP WHERE Cod_Cur = 1 AND Num_Niv = 1"), "0.0000 0.00");

    // Removing the adjustment leaves the class without a trial teacher instead of restoring
    // teacher 21, so the trial cost falls to 0 while the existing cost stays.
    cdp::RemoveAjuste(usuario, "2026/1", 1, 1, 1);
    EXPECT_EQ(niveis(usuario), "ADU1 1045.00 0.00 | ADU2 0.00 0.00 | ESP1 800.33 800.33");
    const auto ajuste = cdp::LeAjuste(usuario, "2026/1", 1, 1);
    ASSERT_EQ(ajuste.size(), 2);
    EXPECT_EQ(ajuste[0].nomHor, "ANA");
    EXPECT_EQ(ajuste[0].let, "A");
    // Code 0 means no trial teacher; the class itself is still listed, with its real one.
    EXPECT_EQ(ajuste[0].codProTen, 0);
    EXPECT_EQ(ajuste[1].nomHorTen, "BRUNO");
    EXPECT_EQ(ajuste[1].letTen, "B");
}

TEST_F(DespesasTest, ALanguageReplacesOnlyItsLevels)
{
    auto& usuario = this->usuario("CDP", {"MitCDP"});
    cdp::Calcula(usuario, "2026/1", "2025/3", "CTR", cdp::Idiomas::Geral());
    // Both languages get new values, but only 'E' is calculated again. ESP1 moves to 900,00, while
    // ADU1 keeps the fee of 300,00 and revenue of 1800,00 stored before.
    sql("UPDATE TbDespProfCurReg SET Vlr_TotPer = 900 WHERE Cod_Cur = 5 AND Let = 'B'");
    sql("UPDATE TbPrecos SET Vlr_Int = 400 WHERE Cod_Cur = 1");
    cdp::Calcula(usuario, "2026/1", "2025/3", "CTR", cdp::Idiomas::Um('E'));
    EXPECT_EQ(cdp(), "1 1 2 3.0000 300.00 1800.00 1045.00 | 1 2 1 0.0000 0.00 0.00 0.00 | "
                     "5 1 1 0.0000 250.00 0.00 900.00");
    EXPECT_EQ(niveis(usuario, cdp::Idiomas::Um('P')), "");
    EXPECT_EQ(niveis(usuario, cdp::Idiomas::Um('E')), "ESP1 900.00 900.00");
}

TEST_F(DespesasTest, TheFiguresAreWrittenOnlyByTheProcedureOfTheOwnBranch)
{
    auto& usuario = this->usuario("CDP", {"MitCDP"});
    // Passes only when the call throws a DbError with exactly this message. ADD_FAILURE does not
    // stop the test, so the remaining refusals are still tried.
    const auto refusa = [&](const std::function<void()>& f, const QString& mensagem) {
        try {
            f();
            ADD_FAILURE() << mensagem.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    };
    auto& semDireito = this->usuario("SEMCDP", {});
    refusa([&] { cdp::Calcula(semDireito, "2026/1", "", "CTR", cdp::Idiomas::Geral()); },
           "Você não tem permissão para alterar este cadastro.");
    // Calling the procedure directly gives a different message from Calcula, so the procedure
    // checks the right on its own account.
    refusa([&] { db::Query(semDireito, "SELECT * FROM SpGravaCDP('2026/1', '', 'CTR', 'I', 'E', 'P')").exec(); },
           "Usuário sem permissão para este controle.");
    EXPECT_THROW(db::Query(semDireito, "INSERT INTO TbDespProfCurRegTen (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro) "
                                       "VALUES ('2026/1', 1, 1, 1, 21)").exec(),
                 db::DbError);
    refusa([&] { cdp::Calcula(usuario, "2026/1", "", "OUT", cdp::Idiomas::Geral()); },
           "A filial OUT não é a desta base de dados.");
    refusa([&] { cdp::Calcula(usuario, "2030/1", "", "CTR", cdp::Idiomas::Geral()); }, "Período inválido.");
    // The trial rows of the failed call were rolled back with it.
    EXPECT_EQ(tentativas(), "");
    // Even a user holding the right cannot write the figures by hand; they come only from the
    // procedure.
    EXPECT_THROW(db::Query(usuario, "INSERT INTO TbCDP (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv) "
                                    "VALUES ('CTR', '2026/1', 1, 1)").exec(),
                 db::DbError);
    EXPECT_EQ(cdp(), "");
}

TEST_F(DespesasTest, RevisionExpenseCountsPayingClassesAndTakesTheStoredRevenue)
{
    auto& usuario = this->usuario("CDP", {"MitCDP"});
    // Without a paying revision class there is no result at all, which is different from an
    // expense of zero.
    EXPECT_FALSE(cdp::LeDespesaRevisao(usuario, "2026/1", "CTR").existe);

    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
        "(40, 'I', 'REV', 'REVISÃO', 'A', 'V', 40)");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
        "(40, 1, 400, 'RV', 'A', 'REV1', 'S')");
    sql("INSERT INTO TbDespProfCurRev (Let, Vlr_Hor) VALUES ('A', 30.00), ('Z', NULL)");
    // 90 minutes less 10 of interval, 12 lessons at 30,00 an hour: 480,00; a letter without value costs 0; a
    // class that does not pay its teacher is left out.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Hor_Ini, Hor_Fim, Num_Itv, "
        "Qtd_AulPvtPer, Let_MedPro, Flg_PgtPro, Num_MaxVag, Num_VagDsp) VALUES "
        "('2026/1', 40, 1, 1, '2', 'CTR', '08:00', '09:30', 10, 12, 'A', 'S', 30, 30), "
        "('2026/1', 40, 1, 2, '2', 'CTR', '08:00', '09:30', 10, 12, 'Z', 'S', 30, 30), "
        "('2026/1', 40, 1, 3, '2', 'CTR', '08:00', '09:30', 10, 12, 'A', 'N', 30, 30)");
    auto revisao = cdp::LeDespesaRevisao(usuario, "2026/1", "CTR");
    ASSERT_TRUE(revisao.existe);
    EXPECT_EQ(revisao.despesa.toString(), "480.00");
    // The revenue is read from the stored calculation and is 0 until Calcula has run; the expense
    // does not depend on it.
    EXPECT_EQ(revisao.receita.toString(), "0.00");

    cdp::Calcula(usuario, "2026/1", "2025/3", "CTR", cdp::Idiomas::Geral());
    revisao = cdp::LeDespesaRevisao(usuario, "2026/1", "CTR");
    EXPECT_EQ(revisao.receita.toString(), "1800.00");

    // The revenue is in cents. The percentage takes a decimal comma, and text that is not a
    // number, or is empty, counts as 0. The product is rounded to the cent: 33 % of 10,01 is
    // 3,3033 and gives 3.30, while 0,5 % of 1,01 is 0,00505 and gives 0.01.
    const struct {
        const char* texto;
        qint64 receita;
        const char* verba;
    } casos[] = {{"10", 5000000, "5000.00"}, {"7,5", 100000, "75.00"}, {"abc", 5000000, "0.00"},
                 {"33", 1001, "3.30"},        {"0,5", 101, "0.01"},    {"", 100, "0.00"}};
    for (const auto& c : casos)
        EXPECT_EQ(cdp::Verba(c.texto, db::Money::fromCents(c.receita)).toString(), c.verba) << c.texto;
}
