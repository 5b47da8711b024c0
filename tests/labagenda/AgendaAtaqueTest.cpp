// The laboratory's sessions and computers from psql: only Quenor's users book, cancel or change them.
#include "tests/labagenda/QuenorFixture.h"
#include "tests/support/Recusa.h"

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class AgendaAtaqueTest : public QuenorTest {};

TEST_F(AgendaAtaqueTest, OnlyTheLaboratorysUsersWriteItsAgenda)
{
    sessao("CTR", 1, segunda(), "13:00", "14:00", "A10");
    // One text with the sessions and the computers' states, compared again after the refusals to
    // show that nothing was written.
    const QString antes = sessoes() + um("SELECT string_agg(iNumCpd || sFlgSit, ' ' ORDER BY Sgl_Uni, iNumCpd) FROM TbCpd");
    // The name is qualified because sessao in this fixture books a session, while CoreTest::sessao
    // gives a user's connection.
    db::Connection& caixa = CoreTest::sessao(criaUsuario("labcx", "l1", {"MitOpeCxa", "MitMatPreMat"}));
    const char* computadores[] = {"UPDATE TbCpd SET sFlgSit = 'I'", "DELETE FROM TbCpd WHERE iNumCpd = 3"};
    // outrasRespostas lists the statements answered otherwise, so an empty list means that all
    // were refused as expected.
    EXPECT_EQ(testsupport::outrasRespostas(caixa, computadores, testsupport::kSemDireitoCadastro), QStringList());
    const char* agenda[] = {
        "SELECT SpDesmarcaSessao('CTR', 1, DATE '2026-12-14', TIME '13:00', TIME '14:00')",
        "SELECT SpGravaSessao('CTR', 3, DATE '2026-12-14', TIME '13:00', TIME '14:00', false, true, false, false, 11, "
        "NULL, NULL)",
    };
    EXPECT_EQ(testsupport::outrasRespostas(caixa, agenda, "42501 Usuário sem acesso à agenda do laboratório."),
              QStringList());
    for (const char* direta : {"UPDATE TbSesAgn SET sFlgAtv = 'N'", "DELETE FROM TbSesAgn"})
        EXPECT_EQ(testsupport::recusa([&] { caixa.execute(direta); }).left(5), "42501") << direta;
    // Checked before the laboratory's user makes the very same cancellation, which succeeds: the
    // earlier refusal was due to the user, not to the arguments.
    EXPECT_EQ(sessoes() + um("SELECT string_agg(iNumCpd || sFlgSit, ' ' ORDER BY Sgl_Uni, iNumCpd) FROM TbCpd"),
              antes);
    usuario().execute("SELECT SpDesmarcaSessao('CTR', 1, DATE '2026-12-14', TIME '13:00', TIME '14:00')");
    EXPECT_EQ(um("SELECT sFlgAtv FROM TbSesAgn"), "N");
}

}  // namespace
