/*
 * Tests two server generators: the copy of a level's programme into a class, with the extra
 * activities added to it, and the creation of irregularity rows from students' absences. Each
 * fixture first writes its source data (programme rows, or posted days) and its tests then call
 * the generator through gera, which gives back the number of rows added or the refusal as text.
 * Running a generator again must add nothing, both one after the other and from two sessions at
 * once.
 */
#include "tests/classes/diary/DiarioFixture.h"
#include "tests/support/Bloqueio.h"

#include <gtest/gtest.h>

// The level's programme: lesson 1 with codes 1001 and 1002 (no book lesson, no activity), lesson 12 with codes 3
// and 1003; a second class of the level.
class ProgramaTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        sql("INSERT INTO TbFPA (Cod_Cur, Num_Niv, Num_Aul, Cod_FPA, Num_Lic, Tip_Atv, Dur_Atv) VALUES "
            "(1, 1, 1, 1001, 1, 'LEITURA', 30), (1, 1, 1, 1002, NULL, NULL, 20), (1, 1, 12, 3, 12, 'CONVERSAÇÃO', 40), "
            "(1, 1, 12, 1003, 12, 'DITADO', 10)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 1, 2, '35', 'CTR', 30, 30)");
    }

    static QString gera(db::Connection& c, int turma)
    {
        return resultado(c, QStringLiteral("SELECT SpGeraFPA('2026/1', 1, 1, %1)").arg(turma));
    }
    // The key an extra activity of the class gets: lesson, code, sub-number.
    static QString extra(db::Connection& c, int turma)
    {
        return resultado(c, QStringLiteral("SELECT concat_ws(' ', Num_Aul, Cod_FPA, Num_SubAul) FROM "
                                           "SpInsFPAExtra('2026/1', 1, 1, %1, 'revisão', 15, NULL, NULL, NULL)")
                                .arg(turma));
    }
    // Dates one activity, named by its full key. The day is the same for each call, so activities
    // dated here differ by key and not by date.
    void data(int turma, int aula, int codigo, int sub)
    {
        sql(QStringLiteral("UPDATE TbFPATurma SET Dat_Aul = '2026-03-02' WHERE Num_Tur = %1 AND Num_Aul = %2 "
                           "AND Cod_FPA = %3 AND Num_SubAul = %4")
                .arg(turma)
                .arg(aula)
                .arg(codigo)
                .arg(sub));
    }
};

TEST_F(ProgramaTest, TheProgrammeIsCopiedOnce)
{
    const QString nome = criaUsuario("FPAGER", "SENHA12", {"MitOpeFPA"});
    db::Connection& u = sessao(nome);
    EXPECT_EQ(gera(u, 1), "4");
    EXPECT_EQ(gera(u, 1), "0");
    EXPECT_EQ(gera(u, 7), "0");  // no such class
    // The brackets tell an empty text from a null, since joining a null would make the whole
    // expression null. Activity 1002 has neither book lesson nor type in the level's programme:
    // its lesson stays null (-) while its type arrives as empty text ([]).
    EXPECT_EQ(linhas("SELECT Num_Tur, Num_Aul, Cod_FPA, Num_SubAul, Num_Lic, Dur_Atv, '[' || Tip_Atv || ']' "
                     "FROM TbFPATurma ORDER BY 1, 2, 3"),
              QString::fromUtf8("1 1 1001 0 1 30 [LEITURA] | 1 1 1002 0 - 20 [] | 1 12 3 0 12 40 [CONVERSAÇÃO] | "
                                "1 12 1003 0 12 10 [DITADO]"));

    u.begin();
    ASSERT_EQ(gera(u, 2), "4");
    auto segunda = outraEstacao(nome, "SELECT SpGeraFPA('2026/1', 1, 1, 2)");
    // The second session must be waiting on the first one's uncommitted copy before the commit.
    // Once released it finds the four rows and adds 0, where two independent copies would have
    // clashed or doubled them.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    u.commit();
    EXPECT_EQ(segunda.get(), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFPATurma WHERE Num_Tur = 2"), "4");
}

TEST_F(ProgramaTest, ExtraActivitiesFollowTheLastDatedOne)
{
    // Only the programme's screen copies it.
    EXPECT_TRUE(gera(usuario("FPASEM", {"MitOpeFCH"}), 1).contains("Usuário sem permissão para esta operação."));
    db::Connection& u = usuario("FPAEXT", {"MitOpeFPA"});
    // A user of neither the programme nor the diary adds no activity, and writes neither the programme nor the
    // irregularities himself.
    db::Connection& alheio = usuario("FPANAO", {"MitOpeCDM"});
    EXPECT_TRUE(extra(alheio, 1).contains("Usuário sem permissão para esta operação."));
    // Run as plain statements through resultado, which turns the server's refusal into text that
    // can be compared.
    for (const char* escrita : {"INSERT INTO TbFPATurma (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Aul, Cod_FPA, Num_SubAul) "
                                "VALUES ('2026/1', 1, 1, 1, 1, 1001, 9)",
                                "UPDATE TbFPATurma SET Dur_Atv = 999", "DELETE FROM TbRit",
                                "INSERT INTO TbRit (Cod_RIT, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Dsc_Irg) "
                                "VALUES (900, '2026/1', 1, 1, 1, 1, current_date, 'X')"})
        EXPECT_TRUE(resultado(alheio, escrita).contains("Você não tem permissão para alterar este cadastro.")) << escrita;
    ASSERT_EQ(gera(u, 1), "4");
    // With nothing dated, an extra goes under lesson 0, code 1, and takes the next free
    // sub-number: 1, then 2.
    EXPECT_EQ(extra(u, 1), "0 1 1");
    EXPECT_EQ(extra(u, 1), "0 1 2");  // a second before any is dated
    data(1, 12, 3, 0);
    EXPECT_EQ(extra(u, 1), "12 3 1");
    // The extra just added is now dated too, so the next one follows it under the same lesson and
    // code with sub-number 2.
    data(1, 12, 3, 1);
    EXPECT_EQ(extra(u, 1), "12 3 2");
    // The four extras collapse to one value, which shows that the type typed as 'revisão' is
    // stored in capitals and that the lesson number is 0 for an extra.
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Tip_Atv || ' ' || Num_Lic, ',') FROM TbFPATurma WHERE Num_SubAul > 0"),
              "REVISÃO 0");

    ASSERT_EQ(gera(u, 2), "4");
    data(2, 12, 1003, 0);  // a code from the branch-wide counter
    EXPECT_EQ(extra(u, 2), "12 1003 1");
    EXPECT_EQ(resultado(u, "SELECT Num_Aul FROM SpInsFPAExtra('2026/1', 1, 1, 2, ' ', 15, NULL, NULL, NULL)"),
              "erro: Preencha o campo Tipo de Atividade.");
    // A duration beyond its column is the screen's refusal, not the server's text about the type.
    EXPECT_EQ(resultado(u, "SELECT Num_Aul FROM SpInsFPAExtra('2026/1', 1, 1, 2, 'revisão', 40000, NULL, NULL, NULL)"),
              "erro: Duração da Atividade Inválida!");
}

// ANA missed the last three lessons (from 2026-03-04 14:00) and four in all; BETO two, then came; CAIO none; DORA,
// locked, has absences of before.
class RitSecTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        ASSERT_EQ(lanca(*adminConnection, "2026-03-02", 1, "{1,2}", "{1,1}"), "1");
        ASSERT_EQ(lanca(*adminConnection, "2026-03-04", 3, "{1,1,2}", "{2,3,1}"), "3");
        ASSERT_EQ(lanca(*adminConnection, "2026-03-09", 1, "{1}", "{1}"), "1");
        // DORA is written directly because a post refuses a locked student. She gets an absence
        // for each of the five lessons, enough for any threshold used below, so her absence from
        // the results shows that locked students are skipped.
        sql("INSERT INTO TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul) "
            "SELECT '2026/1', 1, 1, 1, 4, Dat_Aul FROM TbAulasDadas");
    }

    static QString gera(db::Connection& c, int periodo, int consecutivas)
    {
        return resultado(c, QStringLiteral("SELECT SpGeraRITSec('2026/1', %1, %2, true)").arg(periodo).arg(consecutivas));
    }
    // Today's date is replaced by 'hoje', which keeps the expected text the same whatever day the
    // tests run.
    QString rits()
    {
        return linhas("SELECT Cod_Alu, Dsc_Irg, CASE WHEN Dat_Irg = current_date THEN 'hoje' ELSE Dat_Irg::text END, "
                      "coalesce(Dsc_PrvSug, Dsc_Prv, '-') FROM TbRit ORDER BY Cod_Alu, Dsc_Irg");
    }
};

TEST_F(RitSecTest, ThresholdsOfTheGeneration)
{
    db::Connection& u = usuario("RITGER", {"MitOpeRITSec"});
    // A threshold is met when it is reached: BETO's 2 absences count for 2 but not for 3, and
    // ANA's run of 3 counts for 3 but not for 4. Zero or a negative number switches that rule off.
    // A run is dated by its first missed lesson, 4 March, and the period's count by the day of the
    // generation.
    const struct {
        int periodo, consecutivas;
        const char* linhas;
        const char* rits;
    } casos[] = {
        {0, 0, "0", ""},
        {3, 0, "1", "1 FALTAS NO PERÍODO hoje -"},
        {2, 0, "2", "1 FALTAS NO PERÍODO hoje - | 2 FALTAS NO PERÍODO hoje -"},
        {0, 3, "1", "1 FALTAS CONSECUTIVAS 2026-03-04 -"},
        {0, 4, "0", ""},
        {-1, 3, "1", "1 FALTAS CONSECUTIVAS 2026-03-04 -"},
        {5, 3, "1", "1 FALTAS CONSECUTIVAS 2026-03-04 -"},
    };
    for (const auto& c : casos) {
        // Rows left by the previous case would not be added again, and the count returned would be
        // too low.
        sql("DELETE FROM TbRit");
        EXPECT_EQ(gera(u, c.periodo, c.consecutivas), c.linhas) << c.periodo << ' ' << c.consecutivas;
        EXPECT_EQ(rits(), c.rits) << c.periodo << ' ' << c.consecutivas;
    }
}

TEST_F(RitSecTest, RepeatedAndConcurrentGenerationsAddEachRowOnce)
{
    // The diary's right is needed as well, for the lesson day this user posts between two
    // generations.
    const QString nome = criaUsuario("RITDUP", "SENHA12", {"MitOpeRITSec", "MitOpeFCH"});
    db::Connection& u = sessao(nome);
    // Three rows: ANA for her run of 3 and for her 4 absences, BETO for his 2.
    EXPECT_EQ(gera(u, 2, 3), "3");
    EXPECT_EQ(gera(u, 2, 3), "0");
    // A further missed lesson lengthens the same run and the period's count: nothing new.
    ASSERT_EQ(lanca(u, "2026-03-11", 1, "{1}", "{1}"), "1");
    EXPECT_EQ(gera(u, 2, 3), "0");
    EXPECT_EQ(rits(), "1 FALTAS CONSECUTIVAS 2026-03-04 - | 1 FALTAS NO PERÍODO hoje - | 2 FALTAS NO PERÍODO hoje -");

    sql("DELETE FROM TbRit");
    u.begin();
    ASSERT_EQ(gera(u, 2, 3), "3");
    auto segunda = outraEstacao(nome, "SELECT SpGeraRITSec('2026/1', 2, 3, true)");
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    u.commit();
    EXPECT_EQ(segunda.get(), "0");
    // Equal numbers mean that no two rows share a Cod_RIT and that the second session added none.
    EXPECT_EQ(um("SELECT count(DISTINCT Cod_RIT) || ' ' || count(*) FROM TbRit"), "3 3");
}
