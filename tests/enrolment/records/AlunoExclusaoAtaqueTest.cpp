// A student deleted from psql: refused while anything but his own row holds him, as the student screen refuses.
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

namespace {

class AlunoExclusaoAtaqueTest : public EnrolmentTest {};

TEST_F(AlunoExclusaoAtaqueTest, AStudentWithRowsIsNotDeleted)
{
    matricula(1, 1, 2, "PM", 2);  // with his instalments
    matricula(2, 1, 2, "PM", 0);  // an enrolment with no instalment yet
    db::Connection& secretaria = sessao(criaUsuario("excalu", "e1", {"MitMatPreMat"}));
    for (const char* aluno : {"1", "2"})
        EXPECT_TRUE(testsupport::recusa([&] {
                        secretaria.execute(QStringLiteral("DELETE FROM TbAlunos WHERE Cod_Alu = %1").arg(aluno));
                    }).startsWith("23503 linha de tbalunos em uso em tb"))
            << aluno;
    secretaria.execute("DELETE FROM TbAlunos WHERE Cod_Alu = 3");
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu::text, ' ' ORDER BY Cod_Alu) FROM TbAlunos"), "1 2 4 5");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 1"), "2");
}

}  // namespace
