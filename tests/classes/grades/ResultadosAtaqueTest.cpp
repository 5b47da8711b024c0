// An enrolment's marks, licence marks and result from psql: only users of the screens that enter them change them.
#include "platform/db/Query.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

namespace {

class ResultadosAtaqueTest : public GradesTest {};

TEST_F(ResultadosAtaqueTest, OnlyTheScreensThatEnterMarksChangeThem)
{
    matricula(1, 1, 1, "Not_MPE = 3");
    db::Connection& caixa = usuario("CXNOTA", {"MitOpeCxa"});
    db::Connection& notas = usuario("CDMNOTA", {"MitOpeCDM"});
    const char* resultados[] = {
        "UPDATE TbMatricula SET Flg_Apr = 'A', Not_MF = 10, Flg_Fec = 'APR'",
        "UPDATE TbMatricula SET Num_Fal = 0",
        "UPDATE TbMatricula SET Flg_ExeMP = 'S'",
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Flg_Apr, Not_MF) "
        "VALUES ('2026/1', 1, 1, 1, 2, 'CTR', 'PM', 'A', 9)",
        "INSERT INTO TbFCE (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_TipLic, Num_Lic, Not_Lic) "
        "VALUES ('2026/1', 1, 1, 1, 1, 'L', 1, 10)",
    };
    EXPECT_EQ(testsupport::outrasRespostas(caixa, resultados, testsupport::kSemDireitoCadastro),
              QStringList());
    // What the cashier's screens write besides the marks stays his; the grade sheet's user enters marks.
    caixa.execute("UPDATE TbMatricula SET Flg_DatVen = 'PA'");
    notas.execute("UPDATE TbMatricula SET Not_FE = 9");
    EXPECT_EQ(um("SELECT count(*) || ' ' || Not_MPE || ' ' || Not_FE || ' ' || coalesce(Flg_Apr, '-') FROM TbMatricula "
                 "GROUP BY Not_MPE, Not_FE, Flg_Apr"),
              "1 3 9 -");
}

// One statement over several enrolments is judged by each pair of its rows: a result changed among unchanged rows
// is refused.
TEST_F(ResultadosAtaqueTest, AStatementOverSeveralEnrolmentsIsJudgedRowByRow)
{
    matricula(1, 1, 1, "Not_MPE = 3");
    matricula(2, 1, 1);
    db::Connection& caixa = usuario("CXNOTA", {"MitOpeCxa"});
    const char* escritas[] = {"UPDATE TbMatricula SET Not_MPE = coalesce(Not_MPE, 5)"};
    EXPECT_EQ(testsupport::outrasRespostas(caixa, escritas, testsupport::kSemDireitoCadastro), QStringList());
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula "
                 "WHERE (Cod_Alu = 1 AND Not_MPE = 3) OR (Cod_Alu = 2 AND Not_MPE IS NULL)"),
              "2");
}

// Deleting a row deletes its results, and a real enrolment's status: a history row without results goes for
// anyone (the school history), any other only for the users of the screens that keep them.
TEST_F(ResultadosAtaqueTest, DeletingResultsOrAnEnrolmentNeedsTheirRights)
{
    matricula(1, 1, 1, "Not_MPE = 3");
    matricula(2, 1, 1);
    matricula(3, 1, 1, "Via_HE = 'S', Flg_Apr = 'A'");
    matricula(4, 1, 1, "Via_HE = 'S'");
    db::Connection& caixa = usuario("CXNOTA", {"MitOpeCxa"});
    db::Connection& notas = usuario("CDMNOTA", {"MitOpeCDM"});
    const char* exclusoes[] = {
        "DELETE FROM TbMatricula WHERE Cod_Alu = 1",
        "DELETE FROM TbMatricula WHERE Cod_Alu = 2",
        "DELETE FROM TbMatricula WHERE Cod_Alu = 3",
        "DELETE FROM TbMatricula WHERE Cod_Alu IN (2, 4)",
    };
    EXPECT_EQ(testsupport::outrasRespostas(caixa, exclusoes, testsupport::kSemDireitoCadastro), QStringList());
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu::text, ' ' ORDER BY Cod_Alu) FROM TbMatricula"), "1 2 3 4");
    caixa.execute("DELETE FROM TbMatricula WHERE Cod_Alu = 4");
    notas.execute("DELETE FROM TbMatricula WHERE Cod_Alu IN (1, 2, 3)");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula"), "0");
}

}  // namespace
