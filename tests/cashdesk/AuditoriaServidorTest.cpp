// The cash audit on the server: the financial analysis on an ordinary user's connection (the sums of the
// fixture, whole days, suffixed accounts, the branch bound, two analyses at once, nothing left behind) and the
// deletion of an operator's difference history.
#include "tests/cashdesk/FimDoDiaFixture.h"

// Today's CCF 1 (bulletins 900 and 901) and the CCFs of 29/02/2004 (902) and 01/03/2004 (903); movements of
// "RM" on its credit account (one with a suffix), its debit account and a book's account; another branch's
// CCF of today with a movement on the same account.
class AuditoriaServidorTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        antigo(2, 902, "2004-02-29");
        antigo(3, 903, "2004-03-01");
        abreDia();
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '3.RM', 'MENSALIDADES'), "
            "('CTR', '4.RM-2', 'DEVOLUCOES'), ('OUT', '3.RM', 'OUTRA FILIAL')");
        movimento(900, "0", "100.00");
        movimento(900, "0", "50.00", "3.RM-1");
        movimento(900, "20.00", "0", "4.RM");
        movimento(900, "0", "9.00", "3.RL");
        movimento(901, "0", "30.00");
        movimento(902, "0", "7.00");
        movimento(903, "0", "11.00");
        sql("INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta) VALUES ('OUT', 1, current_date, 'A')");
        sql("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Flg_Sta, Vlr_SldIni, Num_AutUlt) "
            "VALUES ('OUT', 900, 1, current_date, 'A', 0, 1)");
        sql("INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Deb, Vlr_Cre, Num_Cnt, Flg_Rec) "
            "VALUES ('OUT', 900, 1, 0, 1000, '3.RM', 'N')");
        auditor = criaUsuario("auditor", "au1", {"MitAudCxa"});
    }

    // A closed CCF of an earlier day with one closed bulletin.
    void antigo(int numCCF, int numBcx, const QString& data)
    {
        ccf(numCCF, "current_date", "A");
        bcx(numBcx, numCCF, "F", "S");
        sql(QStringLiteral("UPDATE TbCCF SET Dat_CCF = '%2', Flg_Sta = 'F' WHERE Num_CCF = %1").arg(numCCF).arg(data));
    }
    // The analysis as "account name credits debits balance" rows on the connection given.
    static QString analise(db::Connection& c, const QString& tipo, const QString& ini, const QString& fim,
                           const QString& filial = "CTR")
    {
        db::Query q(c, "SELECT Num_Cnt, coalesce(Nom_Cnt, '-'), Tot_Cre, Tot_Deb, Saldo "
                       "FROM FnAnaliseFinanceira(:Tipo, :Uni, :Ini::date, :Fim::date)");
        q.bind("Tipo", tipo).bind("Uni", filial).bind("Ini", ini).bind("Fim", fim).exec();
        QStringList linhas;
        while (q.next())
            linhas << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                                  q.value(3).asString(), q.value(4).asString()}
                          .join(' ');
        return linhas.join(" | ");
    }

    QString auditor;
};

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
