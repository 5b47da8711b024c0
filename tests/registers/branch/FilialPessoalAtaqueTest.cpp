// The branch's bank account and payroll codes, a teacher's and an employee's payroll registration and a teacher's
// pay letter from psql: written only with the rights of the screens that keep them.
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"

namespace {

class FilialPessoalAtaqueTest : public CoreTest {};

TEST_F(FilialPessoalAtaqueTest, TheBranchTeachersAndStaffOnlyForTheirScreens)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF, AgCobBco, CntCobBco, DigCobBco) "
        "VALUES ('CTR', 'EMPRESA', 'CENTRO', 'RJ', '1234', '0012345', '6')");
    sql("INSERT INTO TbFuncionarios (Num_REM, Nom_Func) VALUES ('000000001', 'ANA')");
    sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
        "VALUES (8, 'BETO', 'BETO', 'A', 'M', 'RUA', 'RIO', 'RJ', '20000-000')");
    sql("INSERT INTO TbPromoProf (Cod_Pro, Dat_Prm, Let) VALUES (8, '2020-03-01', 'A')");
    db::Connection& secretaria = sessao(criaUsuario("fpsec", "f1", {"MitMatPreMat", "MitOpeCxa", "MitCadTur"}));
    db::Connection& filiais = sessao(criaUsuario("fpfil", "f2", {"MitFilGrp"}));
    db::Connection& professores = sessao(criaUsuario("fppro", "f3", {"MitQuaProAtv"}));
    const char* escritas[] = {
        "UPDATE TbUnidades SET AgCobBco = '9999', CntCobBco = '0099999', DigCobBco = '9'",
        "UPDATE TbFuncionarios SET Num_REM = '000000002'",
        "DELETE FROM TbFuncionarios",
        "INSERT INTO TbProfessor (Num_Rem, Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
        "VALUES ('000000003', 9, 'PROF', 'PROF', 'A', 'M', 'RUA', 'RIO', 'RJ', '20000-000')",
        // The latest promotion's letter is the teacher's pay letter.
        "INSERT INTO TbPromoProf (Cod_Pro, Dat_Prm, Let) VALUES (8, CURRENT_DATE, 'Z')",
        "UPDATE TbPromoProf SET Let = 'Z'",
        "DELETE FROM TbPromoProf",
    };
    EXPECT_EQ(testsupport::outrasRespostas(secretaria, escritas, testsupport::kSemDireitoCadastro),
              QStringList());
    filiais.execute("UPDATE TbUnidades SET Nom_Ope = 'CENTRO RJ'");
    professores.execute("INSERT INTO TbPromoProf (Cod_Pro, Dat_Prm, Let) VALUES (8, '2021-03-01', 'B')");
    EXPECT_EQ(valor("SELECT (SELECT Nom_Ope || ' ' || AgCobBco || ' ' || CntCobBco FROM TbUnidades) || ' ' || "
                    "(SELECT string_agg(Num_REM, ',') FROM TbFuncionarios) || ' ' || "
                    "(SELECT count(*) FROM TbProfessor) || ' ' || (SELECT string_agg(Let, ',' ORDER BY Dat_Prm) FROM TbPromoProf)"),
              "CENTRO RJ 1234 0012345 000000001 1 A,B");
}

}  // namespace
