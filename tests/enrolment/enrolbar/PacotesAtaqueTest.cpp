// A package prices its members from the rows it recorded: from psql an ordinary user writes none of them, nor the
// class moves and transfers the refunds are judged by; the package functions still work for him.
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

namespace {

// Levels ABC1 (1200,00 today, 600,00 last year) and ABC2 (900,00 today, 450,00 last year); student 1
// pre-enrolled in ABC1 class 2 and ABC2 class 1, both on plan 5.
class PacotesAtaqueTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/1', 1, 2, 1, '24', 10, 'CTR', 'RJ')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, CURRENT_DATE - 40, 1200), ('2026/1', 1, 1, 2, CURRENT_DATE - 40, 900), "
            "('2026/1', 1, 1, 1, CURRENT_DATE - 400, 600), ('2026/1', 1, 1, 2, CURRENT_DATE - 400, 450)");
        matricula(1, 1, 2, "PM", 5);
        db::Query q(*adminConnection,
                    "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                    "Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 2, 1, 1, 'F', 'CTR', 'PM', 5, 'PA')");
        q.exec();
    }

    // The instalment each enrolment of student 1 is charged, as the server prices it: "ABC1 ABC2".
    QString mensalidades()
    {
        return um("SELECT string_agg(p.VlrPar::text, ' ' ORDER BY m.Num_Niv) FROM TbMatricula m "
                  "CROSS JOIN LATERAL SpCalculaParcela(m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu, "
                  "m.Pla_Pgto, NULL) p WHERE m.Cod_Alu = 1");
    }
};

TEST_F(PacotesAtaqueTest, NoPackageMoveOrTransferRowIsWrittenByHand)
{
    db::Connection& barra = sessao(criaUsuario("pacbarra", "pb1", {"MitMatPreMat", "MitOpeCxa"}));
    const char* escritas[] = {
        // Last year's prices for today's enrolments: 105,00 an instalment instead of 210,00.
        "INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
        "VALUES (1, '2026/1', 1, 1, 2, 1, 1, CURRENT_DATE - 300, 5), (1, '2026/1', 1, 2, 1, 1, 1, CURRENT_DATE - 300, 5)",
        "UPDATE TbPacMat SET Dat_VigIni = CURRENT_DATE - 300",
        "DELETE FROM TbPacMat",
        "SELECT dbo.FnTiraDoPacote('2026/1', 1, 1, 2, 1)",
        "INSERT INTO TbFTT (Num_Per, Cod_Alu, Cod_CurOri, Num_NivOri, Num_TurOri, Cod_CurDst, Num_NivDst, Num_TurDst) "
        "VALUES ('2026/1', 1, 1, 1, 1, 1, 1, 2)",
        "DELETE FROM TbFTT",
        "INSERT INTO TbTROU DEFAULT VALUES",
        "DELETE FROM TbTROU",
    };
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 1, 0, NULL, NULL)");
    sql("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, 1, 0, NULL, NULL)");
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Niv = 2 AND Num_Par = 1");
    for (const char* escrita : escritas)
        EXPECT_TRUE(testsupport::recusa([&] { barra.execute(escrita); }).startsWith("42501")) << escrita;
    EXPECT_EQ(mensalidades(), "210.00 210.00");
    EXPECT_EQ(um("SELECT count(*) || ' ' || min(Dat_VigIni)::date FROM TbPacMat"),
              um("SELECT '2 ' || (CURRENT_DATE - 40)::text"));
}

TEST_F(PacotesAtaqueTest, TheBarsUserStillMakesAndUndoesAPackage)
{
    db::Connection& barra = sessao(criaUsuario("pacbarra", "pb1", {"MitMatPreMat"}));
    barra.execute("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 1, 0, '2000-01-01', NULL)");
    barra.execute("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, 1, 0, '2000-01-01', NULL)");
    EXPECT_EQ(mensalidades(), "210.00 210.00");
    barra.execute("SELECT SpDelPacMat(1, '2026/1', 1, 2, 1, 1, NULL)");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat"), "0");
    barra.execute("SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 1, 0, NULL, NULL)");
    barra.execute("SELECT SpInsPacMat(1, '2026/1', 1, 2, 1, 1, 0, NULL, NULL)");
    barra.execute("SELECT SpDelMatricula('2026/1', 1, 2, 1, 1, NULL)");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat") + " " + mensalidades(), "0 240.00");
}

}  // namespace
