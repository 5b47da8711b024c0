// A company's enrolment authorisation from psql: written only with the authorisations register's right.
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Recusa.h"

namespace {

class AutorizacoesAtaqueTest : public EnrolmentTest {};

TEST_F(AutorizacoesAtaqueTest, OnlyTheRegistersRightWritesAnAuthorisation)
{
    sql("INSERT INTO TbZizovAM (Num_Per, Cod_AM, Sgl_Uni, Nom_Alu, Flg_Pgt, Per_Dsc) VALUES ('2026/1', 1, 'CTR', 'ANA', 'A', 10)");
    db::Connection& secretaria = sessao(criaUsuario("amsec", "a1", {"MitMatPreMat"}));
    db::Connection& autoriza = sessao(criaUsuario("amaut", "a2", {"MitSECEXAM"}));
    const char* escritas[] = {
        "UPDATE TbZizovAM SET Flg_Pgt = 'S', Per_Dsc = 100",
        "INSERT INTO TbZizovAM (Num_Per, Cod_AM, Sgl_Uni, Nom_Alu, Flg_Pgt, Per_Dsc) VALUES ('2026/1', 2, 'CTR', 'BIA', 'S', 100)",
        "DELETE FROM TbZizovAM",
    };
    EXPECT_EQ(testsupport::outrasRespostas(secretaria, escritas, testsupport::kSemDireitoCadastro),
              QStringList());
    autoriza.execute("UPDATE TbZizovAM SET Nom_Alu = 'ANA MARIA'");
    // One string settles both halves of the test. ANA MARIA shows that the second user's UPDATE
    // took effect, while A and 10.0 are still the seeded values, so the first user's UPDATE to S
    // and 100 left no trace. A successful INSERT would add BIA to the list, and a successful
    // DELETE would leave no row to aggregate.
    EXPECT_EQ(um("SELECT string_agg(Nom_Alu || ' ' || Flg_Pgt || ' ' || Per_Dsc::numeric(5, 1), ',') FROM TbZizovAM"),
              "ANA MARIA A 10.0");
}

}  // namespace
