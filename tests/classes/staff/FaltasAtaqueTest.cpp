// Staff absences and late arrivals from psql: what the payroll information discounts is entered only with the
// payroll operations' right.
#include "tests/classes/StaffFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class FaltasAtaqueTest : public StaffTest {};

TEST_F(FaltasAtaqueTest, OnlyThePayrollOperationsEnterAbsences)
{
    sql("INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Flg_Des, Tot_Atr) VALUES ('000000001', '2005-03-02', 'S', 30)");
    sql("INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo) "
        "VALUES (7, '2005/1', '2005-03-02', 50, 'P', 'D')");
    // Both users hold MitOpeIFOP, so BvlIFOPOper is what separates the refused one from the
    // accepted one.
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
    for (const char* escrita : escritas)
        EXPECT_EQ(testsupport::recusa([&] { secretaria.execute(escrita); }),
                  "42501 Você não tem permissão para alterar este cadastro.")
            << escrita;
    // The seeded values must survive all five attempts: Flg_Abo still null, Flg_Des S and 30
    // minutes for the employee, D for teacher 7.
    EXPECT_EQ(um("SELECT Flg_Abo, Flg_Des, Tot_Atr FROM TbFaltFunc") + " / " + um("SELECT Cod_Pro, Flg_Abo FROM TbFaltProf"),
              "- S 30 / 7 D");
    // The same kinds of write now succeed, one on each table: the teacher's flag turns from D to A
    // and the employee's row is gone, hence 0 / A.
    folha.execute("UPDATE TbFaltProf SET Flg_Abo = 'A'");
    folha.execute("DELETE FROM TbFaltFunc");
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltFunc") + " / " + um("SELECT Flg_Abo FROM TbFaltProf"), "0 / A");
}

}  // namespace
