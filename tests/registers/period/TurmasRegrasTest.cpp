// Server rules of classes: free places following the maximum, and no delete of a class with enrolments.
#include "tests/registers/ServidorFixture.h"

namespace {

class TurmasRegrasTest : public ServidorTest {
protected:
    void SetUp() override
    {
        ServidorTest::SetUp();
        // Whatever the writer gives, a new class starts with all its places free.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_MaxVag, Flg_DiaAul, Num_VagDsp) "
            "VALUES ('2026/3', 1, 1, 1, 30, '246', 99)");
    }
    int vagas()
    {
        db::Query q(*adminConnection, "SELECT Num_VagDsp FROM TbTurmas WHERE Num_Tur = 1");
        q.exec();
        return q.first() ? q.value(0).asInt() : -1;
    }
};

TEST_F(TurmasRegrasTest, FreePlacesFollowTheMaximum)
{
    EXPECT_EQ(vagas(), 30);
    // Five enrolments take their places (the enrolment's own update, left alone).
    sql("UPDATE TbTurmas SET Num_VagDsp = Num_VagDsp - 5 WHERE Num_Tur = 1");
    EXPECT_EQ(vagas(), 25);

    sql("UPDATE TbTurmas SET Num_MaxVag = 35, Num_VagDsp = 99 WHERE Num_Tur = 1");
    EXPECT_EQ(vagas(), 30);
    sql("UPDATE TbTurmas SET Num_MaxVag = 5 WHERE Num_Tur = 1");
    EXPECT_EQ(vagas(), 0);
    EXPECT_EQ(erro("UPDATE TbTurmas SET Num_MaxVag = 4 WHERE Num_Tur = 1"),
              "O número máximo de vagas não pode ser menor que o de vagas ocupadas.");
    EXPECT_EQ(vagas(), 0);
    // Another column written leaves the places alone.
    sql("UPDATE TbTurmas SET Dsc_Obs = 'X' WHERE Num_Tur = 1");
    EXPECT_EQ(vagas(), 0);
}

TEST_F(TurmasRegrasTest, ClassWithEnrolmentsIsNotDeleted)
{
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu) VALUES ('2026/3', 1, 1, 1, 7)");
    EXPECT_EQ(erro("DELETE FROM TbTurmas WHERE Num_Tur = 1"), "Turma possui matrículas e não pode ser excluída.");
    sql("DELETE FROM TbMatricula");
    EXPECT_EQ(erro("DELETE FROM TbTurmas WHERE Num_Tur = 1"), "");
    EXPECT_EQ(vagas(), -1);
}

}  // namespace
