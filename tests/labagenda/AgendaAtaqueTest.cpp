// The laboratory's sessions and computers from psql: only Quenor's users book, cancel or change them.
#include "tests/labagenda/QuenorFixture.h"
#include "tests/support/Recusa.h"

namespace {

class AgendaAtaqueTest : public QuenorTest {};

TEST_F(AgendaAtaqueTest, OnlyTheLaboratorysUsersWriteItsAgenda)
{
    sessao("CTR", 1, segunda(), "13:00", "14:00", "A10");
    const QString antes = sessoes() + um("SELECT string_agg(iNumCpd || sFlgSit, ' ' ORDER BY Sgl_Uni, iNumCpd) FROM TbCpd");
    db::Connection& caixa = CoreTest::sessao(criaUsuario("labcx", "l1", {"MitOpeCxa", "MitMatPreMat"}));
    const char* escritas[] = {
        "UPDATE TbSesAgn SET sFlgAtv = 'N'",
        "INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgAtv, Cod_Alu, dHorIni, dHorFim, dDatSes) "
        "VALUES ('CTR', 3, 'S', 11, '1900-01-01 13:00', '1900-01-01 14:00', '2026-12-14')",
        "UPDATE TbCpd SET sFlgSit = 'I'",
        "DELETE FROM TbCpd WHERE iNumCpd = 3",
    };
    EXPECT_EQ(testsupport::outrasRespostas(caixa, escritas, testsupport::kSemDireitoCadastro), QStringList());
    EXPECT_EQ(sessoes() + um("SELECT string_agg(iNumCpd || sFlgSit, ' ' ORDER BY Sgl_Uni, iNumCpd) FROM TbCpd"), antes);
    usuario().execute("UPDATE TbSesAgn SET sFlgAtv = 'N'");
    EXPECT_EQ(um("SELECT sFlgAtv FROM TbSesAgn"), "N");
}

}  // namespace
