// The cash audit on the server: the financial analysis on an ordinary user's connection (the sums of the
// fixture, whole days, suffixed accounts, the branch bound, two analyses at once, nothing left behind) and the
// deletion of an operator's difference history.
#include "tests/cashdesk/AuditoriaFixture.h"

TEST_F(AuditoriaServidorTest, TheAnalysisSumsWholeDaysOfTheBranchByTheOperationsAccounts)
{
    db::Connection& c = sessao(auditor);
    EXPECT_EQ(analise(c, "RM", "1900-01-01", "3000-12-31"),
              "3.RM MENSALIDADES 198.00 0.00 198.00 | 4.RM DEVOLUCOES 0.00 20.00 -20.00 | Total - 198.00 20.00 178.00");
    // A month ends on its last day, a day holds its CCF whatever the hour.
    EXPECT_EQ(analise(c, "RM", "2004-02-01", "2004-02-29"), "3.RM MENSALIDADES 7.00 0.00 7.00 | Total - 7.00 0.00 7.00");
    EXPECT_EQ(analise(c, "RM", "2004-03-01", "2004-03-01"), "3.RM MENSALIDADES 11.00 0.00 11.00 | Total - 11.00 0.00 11.00");
    EXPECT_EQ(analise(c, "RL", "2004-01-01", "2004-12-31"), "");
    EXPECT_EQ(analise(c, "RL", "1900-01-01", "3000-12-31"), "3.RL - 9.00 0.00 9.00 | Total - 9.00 0.00 9.00");
    // The branch's own accounting code prefixes the accounts of a branch operation.
    sql("UPDATE TbUnidades SET Cod_Cnt = '3' WHERE Sgl_Uni = 'CTR'");
    sql("UPDATE TbOpeCaixa SET Flg_Mtz = 'N', Num_CntCre = 'RL', Num_CntDeb = NULL WHERE Tip_Ope = 'RL'");
    EXPECT_EQ(analise(c, "RL", "1900-01-01", "3000-12-31"), "3.RL - 9.00 0.00 9.00 | Total - 9.00 0.00 9.00");
}

TEST_F(AuditoriaServidorTest, TwoAnalysesAtOnceNeverMeetAndLeaveNothingBehind)
{
    db::Connection& um_ = sessao(auditor);
    const QString outro = criaUsuario("auditor2", "au2", {"MitAudCxa"});
    db::Connection& dois = sessao(outro);
    um_.begin();
    dois.begin();
    EXPECT_EQ(analise(um_, "RM", "1900-01-01", "3000-12-31").section(" | ", -1), "Total - 198.00 20.00 178.00");
    EXPECT_EQ(analise(dois, "RL", "1900-01-01", "3000-12-31").section(" | ", -1), "Total - 9.00 0.00 9.00");
    EXPECT_EQ(analise(um_, "RM", "2004-02-01", "2004-02-29").section(" | ", -1), "Total - 7.00 0.00 7.00");
    um_.commit();
    dois.commit();
    EXPECT_EQ(um("SELECT to_regclass('dbo.tbtmpanafinanc') IS NULL"), "true");
    EXPECT_EQ(um("SELECT count(*) FROM pg_stat_activity WHERE usename IN ('sa', 'postgres') AND application_name = 'VLSUPER_DB'"),
              "0");
}

TEST_F(AuditoriaServidorTest, AnOperatorsHistoryIsDeletedOnlyWithTheRightAndOnlyInTheBranch)
{
    sql("INSERT INTO TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His) VALUES "
        "('CTR', 900, 3.00, 'C', 'SOBRA'), ('CTR', 902, 1.50, 'D', 'FALTA'), ('CTR', 901, 2.00, 'D', 'FALTA'), "
        "('OUT', 900, 4.00, 'D', 'FALTA')");
    const QString apaga = QStringLiteral("SELECT SpDelHistDifCaixa('CTR', %1)").arg(codCaixa);
    EXPECT_EQ(falha(sessao(auditor), apaga), "Usuário sem permissão para apagar o histórico dos operadores.");
    EXPECT_TRUE(falha(sessao(auditor), "DELETE FROM TbHistDifCaixa").contains("permission denied"));
    EXPECT_EQ(um("SELECT count(*) FROM TbHistDifCaixa"), "4");

    const QString apagador = criaUsuario("apagador", "ap1", {"MitAudCxa", "MitApgHisOpe"});
    EXPECT_EQ(noCaixa(sessao(apagador), apaga), "2");
    EXPECT_EQ(um("SELECT string_agg(Sgl_Uni || Num_BCX, ' ' ORDER BY Num_His) FROM TbHistDifCaixa"), "CTR901 OUT900");
    EXPECT_TRUE(falha(sessao(apagador), QStringLiteral("SELECT SpDelHistDifCaixa('OUT', %1)").arg(codCaixa)).contains("OUT"));
}
