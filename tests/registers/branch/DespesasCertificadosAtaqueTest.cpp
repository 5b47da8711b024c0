// The teacher-expense bases and the certificates' templates from psql: written only with their screens' rights.
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

namespace {

class DespesasCertificadosAtaqueTest : public CoreTest {};

TEST_F(DespesasCertificadosAtaqueTest, OnlyTheirScreensWriteThem)
{
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ADU', 'ADULTOS', 'A', 'R')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES (1, 1, 'ADU1', 'L', 'A', 1)");
    sql("INSERT INTO TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer) VALUES (1, 1, 'A', 1, 10, 1500)");
    sql("INSERT INTO TbDespProfCurRev (Let, Vlr_Hor) VALUES ('A', 40)");
    db::Connection& professores = sessao(criaUsuario("cdpprof", "d1", {"MitQuaProAtv"}));
    db::Connection& despesas = sessao(criaUsuario("cdpdesp", "d2", {"MitDespProf"}));
    const char* escritas[] = {
        "UPDATE TbDespProfCurReg SET Vlr_TotPer = 9000",
        "UPDATE TbDespProfCurRev SET Vlr_Hor = 400",
        "DELETE FROM TbDespProfCurRev",
        "INSERT INTO TbCertificados (Cod_Cur, Num_Niv) VALUES (1, 1)",
    };
    EXPECT_EQ(testsupport::outrasRespostas(professores, escritas, testsupport::kSemDireitoCadastro),
              QStringList());
    despesas.execute("UPDATE TbDespProfCurRev SET Vlr_Hor = 45");
    EXPECT_EQ(valor("SELECT (SELECT Vlr_TotPer::text FROM TbDespProfCurReg) || ' ' || "
                    "(SELECT Vlr_Hor::text FROM TbDespProfCurRev) || ' ' || (SELECT count(*) FROM TbCertificados)"),
              "1500.00 45.00 0");
}

}  // namespace
