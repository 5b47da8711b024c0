// The server's instalment price (SpCalculaParcela, SpCalculaParcelas) and late-payment fine (SpCalculaMulta).
#include "tests/registers/ServidorFixture.h"
#include "tests/support/Recusa.h"

#include <QString>

namespace {

// The branch "CTR" in price group 1 for term 1 and the course line (term 9); term 2 has no group.
// Level 1.1 of 2026/1: 900.00 until 30 days ago, 1000.00 since, 2000.00 from 10 days on. Level 1.3: 1000.10.
// Level 2.1 has only a future price, level 1.2 none. Plans of 2026/1: 1, 3 (+5 %), 4 and 7.
// Course line: level 3.1 has a later price for new enrolments only, level 3.2 one that applies to all.
class PrecoParcelaTest : public ServidorTest {
protected:
    void SetUp() override
    {
        ServidorTest::SetUp();
        sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV) VALUES ('CTR', '2026/1', '9999/9')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR'), (2, 1, 'OUT'), (2, 2, 'OUT'), "
            "(1, 9, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV) VALUES "
            "('2026/1', 1, 1, 1, current_date - 60, 900.00, NULL), "
            "('2026/1', 1, 1, 1, current_date - 30, 1000.00, NULL), "
            "('2026/1', 1, 1, 1, current_date + 10, 2000.00, NULL), "
            "('2026/1', 2, 1, 1, current_date - 30, 500.00, NULL), "
            "('2026/1', 1, 1, 3, current_date, 1000.10, NULL), "
            "('2026/1', 1, 2, 1, current_date + 1, 800.00, NULL), "
            "('2026/2', 2, 1, 1, current_date - 30, 700.00, NULL), "
            "('9999/9', 1, 3, 1, current_date - 100, 1200.00, 'N'), "
            "('9999/9', 1, 3, 1, current_date - 10, 1320.00, 'N'), "
            "('9999/9', 1, 3, 2, current_date - 100, 1200.00, 'N'), "
            "('9999/9', 1, 3, 2, current_date - 10, 1440.00, 'S')");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES "
            "('2026/1', 1, 0, 'R'), ('2026/1', 3, 5, 'R'), ('2026/1', 4, NULL, 'R'), ('2026/1', 7, 0, 'R'), "
            "('9999/9', 1, 0, 'F'), ('9999/9', 6, 0, 'F')");
        // Course-line enrolments: student 10 fifty days ago, student 11 five days ago.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Dat_Cri) VALUES "
            "('9999/9', 3, 1, 1, 10, 6, current_date - 50), ('9999/9', 3, 2, 1, 10, 6, current_date - 50), "
            "('9999/9', 3, 1, 1, 11, 6, current_date - 5)");
    }

    // "VlrPar VlrInt Erro" of one call, or the server's message when it raises.
    QString preco(const QString& args)
    {
        try {
            return linhas("SELECT VlrPar || ' ' || VlrInt || ' ' || Erro FROM SpCalculaParcela(" + args + ")");
        } catch (const db::DbError& e) {
            return testsupport::mensagemServidor(e);
        }
    }

    // A package of two enrolments of student 20 in 2026/1: level 1.1 (plan 3, priced by the row of 60 days ago
    // it recorded) and level 1.3 (plan 4), with their instalments.
    void pacote()
    {
        sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
            "VALUES (1, '2026/1', 1, 1, 1, 20, 1, current_date - 60, 3), "
            "(1, '2026/1', 1, 3, 1, 20, 1, current_date, 4), "
            "(1, '2026/1', 1, 1, 2, 21, 1, current_date - 60, 3)");
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par) "
            "SELECT '2026/1', 20, 1, 1, 1, 3, g FROM generate_series(1, 3) g UNION ALL "
            "SELECT '2026/1', 20, 1, 3, 1, 4, g FROM generate_series(1, 4) g");
    }
};

struct Caso {
    const char* args;
    const char* esperado;
};

TEST_F(PrecoParcelaTest, PriceOfALevelUnderEachPlan)
{
    const Caso casos[] = {
        {"'2026/1', 1, 1, 0, 0, 1, NULL", "1000.00 1000.00 0"},
        // Surcharge on the integral value, then split.
        {"'2026/1', 1, 1, 0, 0, 3, NULL", "350.00 1000.00 0"},
        {"'2026/1', 1, 1, NULL, NULL, 7, NULL", "142.86 1000.00 0"},
        // Half a cent goes away from zero; a plan without surcharge counts as 0 %.
        {"'2026/1', 1, 3, 0, 0, 4, NULL", "250.03 1000.10 0"},
        // No plan: the integral value only.
        {"'2026/1', 1, 1, 0, 0, NULL, NULL", "0 1000.00 0"},
        {"'2026/1', 1, 1, 0, 0, 0, NULL", "0 1000.00 0"},
        // No price group of the branch for the term, no price, a price not yet in force, a malformed period.
        {"'2026/2', 1, 1, 0, 0, 1, NULL", "0 0 1"},
        {"'2026/1', 1, 2, 0, 0, 1, NULL", "0 0 1"},
        {"'2026/1', 2, 1, 0, 0, 1, NULL", "0 0 1"},
        {"'2026', 1, 1, 0, 0, 1, NULL", "0 0 1"},
        // No price wins over a missing plan.
        {"'2026/1', 1, 2, 0, 0, 2, NULL", "0 0 1"},
        {"'2026/1', 1, 1, 0, 0, 2, NULL", "Plano de pagamento não cadastrado para o período."},
        // Course line: an enrolment keeps the price of its day; a later price marked "S" applies to it too.
        {"'9999/9', 3, 1, 1, 10, 6, NULL", "200.00 1200.00 0"},
        {"'9999/9', 3, 1, 1, 11, 6, NULL", "220.00 1320.00 0"},
        {"'9999/9', 3, 1, 0, 0, 1, NULL", "1320.00 1320.00 0"},
        {"'9999/9', 3, 2, 1, 10, 6, NULL", "240.00 1440.00 0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preco(c.args), c.esperado) << c.args;
}

TEST_F(PrecoParcelaTest, PackageSharesTheMembersPricesAmongTheirInstalments)
{
    pacote();
    const Caso casos[] = {
        // (900.00 + 1000.10) / 7 instalments, no surcharge; the integral value stays the level's recorded one.
        {"'2026/1', 1, 1, 1, 20, 3, NULL", "271.44 900.00 0"},
        {"'2026/1', 1, 3, 1, 20, 4, NULL", "271.44 1000.10 0"},
        // A package of one is priced as any enrolment; without a plan the package gives no instalment.
        {"'2026/1', 1, 1, 2, 21, 3, NULL", "350.00 1000.00 0"},
        {"'2026/1', 1, 1, 1, 20, 0, NULL", "0 900.00 0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preco(c.args), c.esperado) << c.args;

    // Without instalments yet, the members' plans count them.
    sql("DELETE FROM TbFF");
    EXPECT_EQ(preco("'2026/1', 1, 1, 1, 20, 3, NULL"), "271.44 900.00 0");
}

TEST_F(PrecoParcelaTest, SimulatedPackageIsReadFromTheSessionTableOnlyWhenAsked)
{
    // Without the table, the flag changes nothing.
    EXPECT_EQ(preco("'2026/1', 1, 1, 0, 0, 3, 'S'"), "350.00 1000.00 0");
    sql("CREATE TEMP TABLE TbPacMatTmp (LIKE dbo.TbPacMat)");
    sql("INSERT INTO pg_temp.TbPacMatTmp (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, "
        "Pla_Pgto) VALUES (1, '2026/1', 1, 1, 1, 0, 1, current_date - 30, 3), "
        "(1, '2026/1', 1, 3, 1, 0, 1, current_date, 4)");
    const Caso casos[] = {
        // (1000.00 + 1000.10) / (3 + 4)
        {"'2026/1', 1, 1, 1, 0, 3, 'S'", "285.73 1000.00 0"},
        {"'2026/1', 1, 1, 1, 0, 3, NULL", "350.00 1000.00 0"},
        // A level outside the simulated package.
        {"'9999/9', 3, 1, 0, 0, 6, 'S'", "220.00 1320.00 0"},
        // The text is a flag: it never names a table.
        {"'2026/1', 1, 1, 1, 0, 3, 'TbPrecos; DROP TABLE TbPrecos'", "285.73 1000.00 0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preco(c.args), c.esperado) << c.args;
}

TEST_F(PrecoParcelaTest, APriceOfZeroOrLessIsNoPrice)
{
    // Rows written before prices were checked: level 1.3's price in force becomes 0,00, and level 1.1 gets a
    // negative one from yesterday on.
    pacote();
    sql("ALTER TABLE TbPrecos DROP CONSTRAINT CkTbPrecos_VlrInt");
    sql("UPDATE TbPrecos SET Vlr_Int = 0 WHERE Cod_Cur = 1 AND Num_Niv = 3");
    sql("CREATE TEMP TABLE TbPacMatTmp (LIKE dbo.TbPacMat)");
    sql("INSERT INTO pg_temp.TbPacMatTmp (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, "
        "Pla_Pgto) VALUES (1, '2026/1', 1, 1, 1, 0, 1, current_date - 30, 3), "
        "(1, '2026/1', 1, 3, 1, 0, 1, current_date, 4)");
    const Caso casos[] = {
        {"'2026/1', 1, 3, 0, 0, 4, NULL", "0 0 1"},
        // A package with such a member is not priced, for any of its members, real or simulated.
        {"'2026/1', 1, 1, 1, 20, 3, NULL", "0 0 1"},
        {"'2026/1', 1, 1, 1, 0, 3, 'S'", "0 1000.00 1"},
        {"'2026/1', 1, 1, 0, 0, 3, NULL", "350.00 1000.00 0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preco(c.args), c.esperado) << c.args;
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 1, current_date - 1, -1000.00)");
    EXPECT_EQ(preco("'2026/1', 1, 1, 0, 0, 3, NULL"), "0 0 1");
    EXPECT_EQ(linhas("SELECT DISTINCT VlrPar || ' ' || VlrInt || ' ' || Erro FROM SpCalculaParcelas('2026/1', 20)"),
              "0 0 1");
}

TEST_F(PrecoParcelaTest, SetFormPricesEveryInstalmentAsTheSingleCall)
{
    pacote();
    // An enrolment of the same student outside the package, and one whose plan is missing in the period.
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par) VALUES "
        "('9999/9', 20, 3, 1, 1, 6, 1), ('2026/1', 20, 2, 1, 1, 1, 1), ('2026/1', 20, 1, 2, 1, 2, 1)");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 2, current_date, 600.00)");

    db::Query todas(*adminConnection, "SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, VlrPar, VlrInt, Erro, Msg "
                                      "FROM SpCalculaParcelas(NULL, 20)");
    todas.exec();
    int lidas = 0;
    int erros = 0;
    while (todas.next()) {
        ++lidas;
        const QString args = QStringLiteral("'%1', %2, %3, %4, 20, %5, NULL")
                                 .arg(todas.value(0).asString(), todas.value(1).asString(), todas.value(2).asString(),
                                      todas.value(3).asString(), todas.value(4).asString());
        if (todas.value("Erro").asInt() == 2) {
            ++erros;
            EXPECT_EQ(todas.value("Msg").asString(), preco(args));
            continue;
        }
        EXPECT_EQ(todas.value("VlrPar").asString() + ' ' + todas.value("VlrInt").asString() + ' ' +
                      todas.value("Erro").asString(),
                  preco(args))
            << qPrintable(args);
    }
    EXPECT_EQ(lidas, 10);
    EXPECT_EQ(erros, 1);
    EXPECT_EQ(linhas("SELECT count(*) FROM SpCalculaParcelas('9999/9', 20)"), "1");
}

class MultaTest : public ServidorTest {
protected:
    QString multa(const QString& args) { return linhas("SELECT VlrMul FROM SpCalculaMulta(" + args + ")"); }
};

TEST_F(MultaTest, FineAndInterestUnderEachPeriodsTerms)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo, Per_JurMor, Tip_JurMor, Num_DiaAtr) "
        "VALUES ('C', current_date, current_date, 2, 'F', 1, 'C', 30), "
        "('NULO', current_date, current_date, 2, NULL, 1, NULL, NULL), "
        "('ZERO', current_date, current_date, 2, 'F', 1, 'C', 0), "
        "('DEZ', current_date, current_date, 0, 'F', 1, 'S', 10), "
        "('REP', current_date, current_date, 2, 'S', 0, 'C', 30), "
        "('SIMP', current_date, current_date, 2, 'F', 1, 'S', 30), "
        "('VAZIO', current_date, current_date, NULL, NULL, NULL, NULL, NULL)");
    const Caso casos[] = {
        // 2 % once and 1 % compound per 30 days.
        {"'C', 100.00, 10", "2.00"},
        {"'C', 100.00, 30", "3.00"},
        {"'C', 100.00, 65", "4.01"},
        {"'C', 1000.00, 95", "50.30"},
        {"'C', 33.33, 1", "0.67"},
        // Not late, nothing to charge, no terms.
        {"'C', 100.00, 0", "0"},
        {"'C', 100.00, -3", "0"},
        {"'C', 0, 65", "0"},
        {"'C', -100.00, 65", "0"},
        {"'SEMPER', 100.00, 65", "0"},
        {"'VAZIO', 100.00, 65", "0.00"},
        // Unset terms: fine once, 30 days per step, compound interest.
        {"'NULO', 100.00, 65", "4.01"},
        {"'ZERO', 100.00, 65", "4.01"},
        // Simple interest per 10-day step.
        {"'DEZ', 100.00, 25", "2.00"},
        // The fine charged again for every whole step, and at least once.
        {"'REP', 100.00, 10", "2.00"},
        {"'REP', 100.00, 65", "4.04"},
        {"'SIMP', 1000.00, 95", "50.00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(multa(c.args), c.esperado) << c.args;
}

}  // namespace
