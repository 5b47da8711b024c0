// The branch's price group, a class's teacher and salaries, a fiscal operation code, and the delivered registers
// from psql: written only with their screens' rights (the delivered ones by no program user).
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

namespace {

class GrupoTurmaAtaqueTest : public CoreTest {};

// Tries the writes first as a till user, then the delivered tables as each of the three users, and
// last the two permitted updates. The closing query compares the result of the whole sequence.
TEST_F(GrupoTurmaAtaqueTest, PriceGroupClassesFiscalCodesAndDeliveredRegistersOnlyForTheirScreens)
{
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ADU', 'ADULTOS', 'A', 'R')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES (1, 1, 'ADU1', 'L', 'A', 1)");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_Pro, Sal_MesInt) "
        "VALUES ('2026/1', 1, 1, 1, '24', 10, 'CTR', 3, 800)");
    sql("INSERT INTO TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE+FE)/2')");
    // The till user also holds an enrolment right, so the refusals below show that neither of the
    // two opens these registers.
    db::Connection& caixa = sessao(criaUsuario("gtcaixa", "g1", {"MitOpeCxa", "MitMatPreMat"}));
    db::Connection& turmas = sessao(criaUsuario("gtturma", "g2", {"MitCadTur"}));
    db::Connection& grupos = sessao(criaUsuario("gtgrupo", "g3", {"MitGrpPrc1"}));
    const char* escritas[] = {
        "UPDATE TbGrpUni SET Cod_Grp = 2",
        "DELETE FROM TbGrpUni",
        "UPDATE TbTurmas SET Cod_Pro = 4, Sal_MesInt = 8000",
        "INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni) VALUES ('2026/1', 1, 1, 2, '35', 'CTR')",
        "INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro) VALUES ('2026/1', 1, 1, 1, '2026-03-02', 3)",
        "INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES ('5.949', 'X', 'N', 'N', 'N', 'S')",
    };
    // The empty list means that no write was answered with anything but the missing-right refusal.
    EXPECT_EQ(testsupport::outrasRespostas(caixa, escritas, testsupport::kSemDireitoCadastro),
              QStringList());
    const char* entregues[] = {"UPDATE TbCDM SET Dsc_CDM = '10'", "DELETE FROM TbPlaContaPadrao",
                               "DELETE FROM TbOpeCaixaPadrao", "DELETE FROM TbPosCamposNF"};
    // Each of the three users tries each of the four writes. Only the 42501 at the start is
    // compared, not the wording after it.
    for (db::Connection* quem : {&caixa, &turmas, &grupos})
        for (const char* escrita : entregues)
            EXPECT_TRUE(testsupport::recusa([&] { quem->execute(escrita); }).startsWith("42501")) << escrita;
    // Run without recusa, so a refusal would throw and fail the test.
    turmas.execute("UPDATE TbTurmas SET Sal_MesInt = 900");
    grupos.execute("UPDATE TbGrpUni SET Cod_Grp = 3");
    // Reads as group 3 and term 1, then class 1 with teacher 3 and salary 900.00, then the formula
    // as inserted. A class 2 added by the till user would show up in string_agg, and a changed
    // teacher would replace the 3.
    EXPECT_EQ(valor("SELECT (SELECT Cod_Grp || ' ' || Flg_Per FROM TbGrpUni) || ' ' || "
                    "(SELECT string_agg(Num_Tur || ' ' || Cod_Pro || ' ' || Sal_MesInt, ',') FROM TbTurmas) "
                    "|| ' ' || (SELECT Dsc_CDM FROM TbCDM)"),
              "3 1 1 3 900.00 (MPE+FE)/2");
}

}  // namespace
