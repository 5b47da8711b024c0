// A course-line enrolment is priced on the day it was made: from psql a user neither backdates one he makes nor
// an existing one.
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

namespace {

// Level LV1 of the course line cost 300,00 a year ago and costs 600,00 since ten days ago.
class MomentoMatriculaAtaqueTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 9, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('9999/9', 1, 7, 1, CURRENT_DATE - 400, 300), ('9999/9', 1, 7, 1, CURRENT_DATE - 10, 600)");
    }
};

TEST_F(MomentoMatriculaAtaqueTest, TheEnrolmentsDayIsTheServers)
{
    db::Connection& barra = sessao(criaUsuario("lvbarra", "lv1", {"MitMatPreMat"}));
    barra.execute("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                  "Pla_Pgto, Flg_DatVen, Dat_Cri) VALUES ('9999/9', 7, 1, 1, 1, 'F', 'CTR', 'PM', 3, 'PA', "
                  "CURRENT_DATE - 300)");
    EXPECT_EQ(testsupport::recusa([&] { barra.execute("UPDATE TbMatricula SET Dat_Cri = CURRENT_DATE - 300"); }),
              "42501 A data da matrícula é registrada somente pelo servidor.");
    EXPECT_EQ(testsupport::recusa([&] { barra.execute("UPDATE TbMatricula SET Dat_Cri = Dat_Cri, Flg_DatVen = 'PA'"); }),
              "");
    EXPECT_EQ(um("SELECT (M.Dat_Cri::date = CURRENT_DATE) || ' ' || P.VlrPar FROM TbMatricula M "
                 "CROSS JOIN LATERAL SpCalculaParcela(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, M.Pla_Pgto, "
                 "NULL) P"),
              "true 200.00");
}

}  // namespace
