/*
 * Runs the refresh functions of the enrolment statistics against the test database and checks the
 * rows and the TbAtuEst stamps they leave. A test calls a refresh through atualiza as a user
 * holding the rights, reads the tables back as one string and compares it with figures that follow
 * from the fixture's enrolments. Other cases repeat a refresh, refuse it, make it fail or let two
 * compete; rows and stamp must then change together or stay together. Changing an enrolment in the
 * fixture shifts the expected strings here.
 */
#include "tests/reports/statistics/StatisticsFixture.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

// The ORDER BY fixes the row order, so the result can be compared as text: cells parted by a
// space, rows by " | ", NULL shown as "-".
const char* const kETIP = "SELECT Cod_Cur, Num_Niv, Fxa_Des, Num_MaxMatDia10, Num_MTDia10 FROM TbETIP "
                          "WHERE Sgl_Uni = 'CTR' AND Num_Per = '2026/1' ORDER BY 1, 2, 3";
// The count is what exposes a duplicate: a refresh that added a stamp instead of replacing it
// would read "ETIP 2".
const char* const kStamps = "SELECT sCodEst, count(*) FROM TbAtuEst WHERE Sgl_Uni = 'CTR' AND Num_Per = '2026/1' "
                            "GROUP BY 1 ORDER BY 1";

}  // namespace

TEST_F(StatisticsTest, LevelStatisticsCountTheBranchsEnrolmentsByDateLockAndBand)
{
    // The this-> is needed: the new variable hides the fixture's method of the same name, even
    // inside its own initializer.
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    for (const char* f : {"SpEstETIP", "SpEstEDN", "SpEstEMAMEN", "SpEstEMAMEG"})
        atualiza(usuario, f, "2026/1");

    // Band 1 of ADU1: 1, 3 and 4 by day 10 (5 came later; 3's latest lock is in April); band 2: 2, locked 05/03.
    EXPECT_EQ(linhas(kETIP), "1 1 1 3 0 | 1 1 2 1 1 | 5 1 4 1 0");
    // Band 1 of ADU1 reads 4 enrolments in all (1, 3, 4, 5), 3 of them by day 10, one lock in the
    // third month (3, on 15/04), one arrival in the second (5, on 20/03) and one last instalment
    // settled (1). Band 2 drops from 1 to 0 by day 10 because 2 locked on 05/03.
    EXPECT_EQ(linhas("SELECT Cod_Cur, Num_Niv, Fxa_Des, Num_MaxMat, Num_LiqMatDia10, Num_MTFim2Mes, Num_MTFim3Mes, "
                     "Num_MTFim4Mes, Num_TotMat2Mes, Num_TotMat3Mes, Num_TotMat4Mes, Num_PgrUltPar FROM TbEDN "
                     "WHERE Num_Per = '2026/1' ORDER BY 1, 2, 3"),
              "1 1 1 4 3 0 1 0 1 0 0 1 | 1 1 2 1 0 0 0 0 0 0 0 0 | 5 1 4 1 1 0 0 0 0 0 0 1");
    // Only "MP" and "MD" sit in a class; the empty class counts 0 and the cancelled one is left out.
    EXPECT_EQ(linhas("SELECT Cod_Cur, Num_Niv, Num_Tur, Flg_Tno, Flg_DiaAul, Tot_ARE, Tot_ARC, "
                     "to_char(Hor_Ini, 'HH24:MI'), Cod_Pro FROM TbEMAMEN WHERE Num_Per = '2026/1' ORDER BY 1, 2, 3"),
              "1 1 1 M 24 3 3.0000 08:00 - | 1 2 1 N 35 0 0.0000 19:00 - | 5 1 1 T 7 1 0.0000 14:00 7");
    EXPECT_EQ(linhas("SELECT Cod_Idi, Tot_ARE, Tot_ARC, Num_TotTur FROM TbEMAMEG WHERE Num_Per = '2026/1' ORDER BY 1"),
              "E 1 0.0000 1 | I 3 3.0000 2");
    EXPECT_EQ(linhas(kStamps), "EDN 1 | EMAMEG 1 | EMAMEN 1 | ETIP 1");
}

TEST_F(StatisticsTest, ARefreshReplacesItsRowsAndKeepsOneStamp)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    atualiza(usuario, "SpEstETIP", "2026/1");
    const QString antes = linhas(kETIP);
    // Backdating the stamp lets the last check prove it was rewritten without depending on how far
    // the clock moved between two quick refreshes.
    sql("UPDATE TbAtuEst SET dDatAtu = '2000-01-01'");
    // Student 6 leaves "PM", which is not counted, for "MP". It has no instalments, so it falls in
    // band 1 like student 4, and that band goes from 3 to 4.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 6");
    atualiza(usuario, "SpEstETIP", "2026/1");
    EXPECT_EQ(linhas(kETIP), "1 1 1 4 0 | 1 1 2 1 1 | 5 1 4 1 0");
    EXPECT_NE(linhas(kETIP), antes);
    EXPECT_EQ(linhas(kStamps), "ETIP 1");
    EXPECT_EQ(um("SELECT dDatAtu > '2000-01-01' FROM TbAtuEst"), "true");
}

TEST_F(StatisticsTest, BadPeriodsAreRefusedAndWriteNothing)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    for (const char* f : {"SpEstETIP", "SpEstEDN", "SpEstEMAMEN", "SpEstEMAMEG"})
        for (const char* periodo : {"2030/1", "9999/9", ""}) {
            // ADD_FAILURE records the failure and goes on, so a period wrongly accepted is
            // reported and the remaining combinations still run. 9999/9 is refused although the
            // fixture registers it.
            try {
                atualiza(usuario, f, periodo);
                ADD_FAILURE() << f << " " << periodo;
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.message(), "Período inválido.") << f << " " << periodo;
            }
        }
    EXPECT_EQ(um("SELECT count(*) FROM TbAtuEst"), "0");
    // Counts cannot be negative, so a sum of 0 proves the four tables empty at once.
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbETIP) + (SELECT count(*) FROM TbEDN) + "
                 "(SELECT count(*) FROM TbEMAMEN) + (SELECT count(*) FROM TbEMAMEG)"),
              "0");
}

TEST_F(StatisticsTest, AFailedRefreshKeepsTheRowsAndTheStamp)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    atualiza(usuario, "SpEstETIP", "2026/1");
    const QString linhasAntes = linhas(kETIP);
    // The trigger comes after the first good refresh, which must leave rows to keep. It breaks the
    // second one at its first insert into TbETIP, and the error rolls back whatever that call had
    // already done.
    sql("CREATE FUNCTION dbo.FalhaETIP() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'Falha forçada.'; END $$");
    sql("CREATE TRIGGER TgFalhaETIP BEFORE INSERT ON dbo.TbETIP FOR EACH ROW EXECUTE FUNCTION dbo.FalhaETIP()");
    sql("UPDATE TbAtuEst SET dDatAtu = '2000-01-01'");
    try {
        atualiza(usuario, "SpEstETIP", "2026/1");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Falha forçada.");
    }
    EXPECT_EQ(linhas(kETIP), linhasAntes);
    EXPECT_EQ(um("SELECT dDatAtu = '2000-01-01' FROM TbAtuEst"), "true");
}

TEST_F(StatisticsTest, ASecondRefreshWaitsForTheFirstThenReplacesIt)
{
    auto& primeiro = this->usuario("EST", kDireitosEstatisticas);
    auto& segundo = sessao(criaUsuario("EST2", "SENHA12", kDireitosEstatisticas));
    // The open transaction keeps the first refresh's locks until the commit below.
    primeiro.begin();
    atualiza(primeiro, "SpEstETIP", "2026/1");
    // Both sessions are driven from this one thread, so without a timeout the second refresh would
    // wait for a commit that could not come.
    segundo.setLockTimeout(300);
    try {
        atualiza(segundo, "SpEstETIP", "2026/1");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.lockNotAvailable()) << e.message().toStdString();
    }
    primeiro.commit();
    atualiza(segundo, "SpEstETIP", "2026/1");
    // A refresh is its screen's: a user holding another statistic's right only is refused.
    auto& outro = sessao(criaUsuario("EDN", "SENHA12", {"MitEDN"}));
    try {
        atualiza(outro, "SpEstETIP", "2026/1");
        ADD_FAILURE() << "refreshed without the right";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "42501");
        EXPECT_EQ(e.message(), "Usuário sem permissão para esta estatística.");
    }
    EXPECT_EQ(linhas(kETIP), "1 1 1 3 0 | 1 1 2 1 1 | 5 1 4 1 0");
    EXPECT_EQ(linhas(kStamps), "ETIP 1");
}

TEST_F(StatisticsTest, ProgramUsersReadTheStatisticsButOnlyTheRefreshWritesThem)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    atualiza(usuario, "SpEstETIP", "2026/1");
    EXPECT_EQ(linhas(usuario, kETIP), "1 1 1 3 0 | 1 1 2 1 1 | 5 1 4 1 0");
    // The login that has just refreshed is denied direct writes to the same tables, with SQLSTATE
    // 42501 (insufficient privilege); the functions are its way to write them.
    for (const char* escrita : {"DELETE FROM TbETIP", "UPDATE TbAtuEst SET dDatAtu = NULL",
                                "INSERT INTO TbAtuEst (Sgl_Uni, Num_Per, sCodEst) VALUES ('CTR', '2025/3', 'EAN')"}) {
        try {
            db::Query(usuario, escrita).exec();
            ADD_FAILURE() << escrita;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "42501") << escrita;
        }
    }
    EXPECT_EQ(linhas(kETIP), "1 1 1 3 0 | 1 1 2 1 1 | 5 1 4 1 0");
    EXPECT_EQ(linhas(kStamps), "ETIP 1");
}

TEST_F(StatisticsTest, TheProgramsOwnStampTakesARegisteredPeriodAndAKnownCode)
{
    auto& usuario = this->usuario("EST", kDireitosEstatisticas);
    // Called twice on purpose: the second call must replace the first stamp, giving "EMM 1" and
    // not "EMM 2".
    db::Query(usuario, "SELECT dbo.SpEstGravaDatHorAtu('EMM', '2026/1')").exec();
    db::Query(usuario, "SELECT dbo.SpEstGravaDatHorAtu('EMM', '2026/1')").exec();
    EXPECT_EQ(linhas(kStamps), "EMM 1");
    // An unknown code is no screen's: nobody holds its right.
    for (auto [codigo, periodo, mensagem] :
         {std::tuple{"XYZ", "2026/1", "Usuário sem permissão para esta estatística."},
          std::tuple{"ETIP", "2026/1", "Estatística inválida."}, std::tuple{"EMM", "2030/1", "Período inválido."},
          std::tuple{"EMM", "9999/9", "Período inválido."}}) {
        // ETIP is refused even though this user holds its right: that stamp comes from its own
        // refresh.
        try {
            db::Query(usuario, "SELECT dbo.SpEstGravaDatHorAtu(:c, :p)").bind(":c", codigo).bind(":p", periodo).exec();
            ADD_FAILURE() << codigo;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbAtuEst"), "1");
}
