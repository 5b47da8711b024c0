// What the payroll information pays and discounts by, from psql: absences and late arrivals only with the payroll
// operations' right, the lesson calendar, courses and levels only with their registers' rights.
#include "tests/classes/StaffFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

namespace {

class FolhaAtaqueTest : public StaffTest {};

TEST_F(FolhaAtaqueTest, OnlyThePayrollOperationsEnterAbsences)
{
    sql("INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Flg_Des, Tot_Atr) VALUES ('000000001', '2005-03-02', 'S', 30)");
    sql("INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo) "
        "VALUES (7, '2005/1', '2005-03-02', 50, 'P', 'D')");
    // The first user lacks BvlIFOPOper, the second has it; MitOpeIFOP is common to both and must
    // not be enough to write absences.
    db::Connection& secretaria = usuario("AFSEC", {"MitOpeIFOP", "MitMatPreMat"});
    db::Connection& folha = usuario("AFFOLHA", {"MitOpeIFOP", "BvlIFOPOper"});
    const char* escritas[] = {
        "UPDATE TbFaltFunc SET Flg_Abo = 'S', Flg_Des = NULL",
        "DELETE FROM TbFaltFunc",
        "UPDATE TbFaltProf SET Flg_Abo = 'A'",
        "DELETE FROM TbFaltProf",
        "INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo) "
        "VALUES (8, '2005/1', '2005-03-02', 50, 'P', 'D')",
    };
    // The helper gathers the statements answered otherwise than with the expected refusal, so an
    // empty list means each of them was refused, and a failure shows which were not.
    EXPECT_EQ(testsupport::outrasRespostas(secretaria, escritas, testsupport::kSemDireitoCadastro),
              QStringList());
    EXPECT_EQ(um("SELECT Flg_Abo, Flg_Des, Tot_Atr FROM TbFaltFunc") + " / " + um("SELECT Cod_Pro, Flg_Abo FROM TbFaltProf"),
              "- S 30 / 7 D");
    folha.execute("UPDATE TbFaltProf SET Flg_Abo = 'A'");
    folha.execute("DELETE FROM TbFaltFunc");
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltFunc") + " / " + um("SELECT Flg_Abo FROM TbFaltProf"), "0 / A");
}

TEST_F(FolhaAtaqueTest, TheLessonsCalendarAndLengthOnlyForTheirRegisters)
{
    // The course, its level and the period are seeded with known values, 90 minutes, grade 6 and
    // type R, so that a write that slips through shows in the final query.
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ADU', 'ADULTOS', 'A', 'R')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq, Dur_Aul, Not_Apr) "
        "VALUES (1, 1, 'ADU1', 'L', 'A', 1, 90, 6)");
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2005/1', '2005-02-01', '2005-06-30')");
    // The right that allows entering absences is held here, yet it must not reach the levels, the
    // courses or the days without lessons.
    db::Connection& folha = usuario("CALFOLHA", {"MitOpeIFOP", "BvlIFOPOper"});
    db::Connection& programa = usuario("CALFPA", {"MitFPA"});
    const char* escritas[] = {
        "UPDATE TbNiveis SET Dur_Aul = 900",
        "UPDATE TbNiveis SET Not_Apr = 0",
        "UPDATE TbCursos SET Tip_Cur = 'E'",
        "INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2005/1', '2005-03-07')",
    };
    EXPECT_EQ(testsupport::outrasRespostas(folha, escritas, testsupport::kSemDireitoCadastro),
              QStringList());
    // A user with MitFPA may change the lesson length, which shows that the level itself can be
    // written and that the refusals depend on the right.
    programa.execute("UPDATE TbNiveis SET Dur_Aul = 100");
    // Only the length has moved, from 90 to 100. Grade 6 and type R are as seeded, and the count
    // of 0 shows that 07/03 was not entered as a day without lessons.
    EXPECT_EQ(um("SELECT N.Dur_Aul, N.Not_Apr, C.Tip_Cur, (SELECT count(*) FROM TbDatSemAula) FROM TbNiveis N "
                  "JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur"),
              "100 6 R 0");
}

}  // namespace
