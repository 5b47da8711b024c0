/*
 * Drives the computers screen and its two reports against the test database. A test sets the
 * widgets, calls the handler behind a button directly, then compares the messages gathered in
 * prompts and the rows read back by SQL. SetUp opens the user's main window over the fixture's
 * branch CTR, and the screens are built on that window. An answer is queued before the click that
 * asks for it, and the messages add up until the test ends, so a later check also covers the
 * earlier steps.
 */
#include "labagenda/Relatorios.h"
#include "labagenda/TFmComputadores.h"
#include "labagenda/TFmMain.h"
#include "tests/labagenda/QuenorFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace quenor;

class ComputadoresTest : public QuenorTest {
protected:
    void SetUp() override
    {
        // The base creates usuario_, and entraNoPrograma logs in with it, so this order cannot be
        // swapped.
        QuenorTest::SetUp();
        entraNoPrograma();
    }
    QString computadores()
    {
        // One word per computer of CTR: number, the flags INTERNET, MULTIMÍDIA, CALL, LV and
        // situation, then whether dDatCri is today, with "-" for a null date. Computer 1 of the
        // fixture reads "1:SNNNS:-": INTERNET, active, no date.
        return um("SELECT string_agg(iNumCpd || ':' || sFlgItn || sFlgMtm || sFlgCALL || sFlgLV || sFlgSit || ':' || "
                  "coalesce((dDatCri = current_date)::text, '-'), ' ' ORDER BY iNumCpd) FROM TbCpd WHERE Sgl_Uni = 'CTR'");
    }
};

TEST_F(ComputadoresTest, NewNumbersAreDrawnWhenSavedAndTheHighestComesBackAfterADelete)
{
    TFmComputadores tela(*principal);
    EXPECT_EQ(tela.Lista().size(), 3);
    // It opens on the first computer, shown.
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdNumCpd")->text(), "1");
    EXPECT_TRUE(tela.findChild<QPushButton*>("BbtExc")->isEnabled());
    // A second workstation proposes the same number; each save draws its own.
    auto outra = std::make_unique<TFmMain>(App::instance().session(), CoreTest::sessao(usuario_));
    // The second main window has its own connection but shares the session object, so the two
    // screens stand for two workstations on the same branch.
    TFmComputadores segunda(*outra);
    tela.BbtNovClick();
    segunda.BbtNovClick();
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdNumCpd")->text(), "4");
    EXPECT_EQ(segunda.findChild<QLineEdit*>("EdNumCpd")->text(), "4");
    tela.findChild<QCheckBox*>("ChbCALL")->setChecked(true);
    tela.BbtGrvClick();
    segunda.findChild<QRadioButton*>("RbInativo")->setChecked(true);
    segunda.BbtGrvClick();
    // After the save the number field is blank, because the number finally stored (5) is not the
    // one that was proposed (4).
    EXPECT_EQ(segunda.findChild<QLineEdit*>("EdNumCpd")->text(), "");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Computer 4 is the first screen's, with CALL and active; computer 5 is the second's, with no
    // activity and inactive. Neither insert fills dDatCri.
    EXPECT_EQ(computadores(), "1:SNNNS:- 2:SNSNN:- 3:NSNNS:- 4:NNSNS:- 5:NNNNN:-");

    // The fifth computer was saved from the other window, so the list is read again before its row
    // is used.
    tela.CarregaLista();
    // The argument is a row counted from zero: row 4 is computer 5.
    tela.Inicializa_Campos(4);
    prompts.answer(ui::Answer::Yes);
    tela.BbtExcClick();
    tela.BbtNovClick();
    // With computer 5 deleted the highest number left is 4, so 5 is proposed again.
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdNumCpd")->text(), "5");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma exclusão deste computador?"});
}

TEST_F(ComputadoresTest, ChangingAComputerAsksUnlessItsNextSessionFitsAndKeepsTheSessions)
{
    sessao("CTR", 1, QDate::currentDate().addDays(3), "13:00", "14:00", "A10");
    TFmComputadores tela(*principal);
    tela.Inicializa_Campos(0);
    EXPECT_TRUE(tela.findChild<QPushButton*>("BbtExc")->isEnabled());
    // The same flags as the next session: saved without a question.
    tela.findChild<QCheckBox*>("ChbItn")->setChecked(false);
    // Ticking the box back restores the stored flags, yet the save stays enabled, and saving
    // stamps dDatCri with today.
    tela.findChild<QCheckBox*>("ChbItn")->setChecked(true);
    EXPECT_TRUE(tela.findChild<QPushButton*>("BbtGrv")->isEnabled());
    tela.BbtGrvClick();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(computadores().section(' ', 0, 0), "1:SNNNS:true");

    // The next session still fits: deactivating asks nothing.
    tela.Inicializa_Campos(0);
    tela.findChild<QRadioButton*>("RbInativo")->setChecked(true);
    tela.BbtGrvClick();
    // Without a future session the question is always asked; No changes nothing.
    tela.Inicializa_Campos(1);
    tela.findChild<QCheckBox*>("ChbCALL")->setChecked(false);
    prompts.answer(ui::Answer::No);
    tela.BbtGrvClick();
    tela.Inicializa_Campos(2);
    tela.findChild<QCheckBox*>("ChbLV")->setChecked(true);
    prompts.answer(ui::Answer::Yes);
    tela.BbtGrvClick();
    EXPECT_EQ(prompts.texts(), (QStringList{"Este computador pode possuir sessões agendadas.Continua alteração?",
                                            "Deseja alterar a situação deste computador?"}));
    // Computer 1 was deactivated, computer 2 kept its CALL and its null date after the No, and
    // computer 3 gained LV after the Yes.
    EXPECT_EQ(computadores(), "1:SNNNN:true 2:SNSNN:- 3:NSNSS:true");
    EXPECT_EQ(um("SELECT count(*) FROM TbSesAgn WHERE sFlgAtv = 'S'"), "1");
}

TEST_F(ComputadoresTest, ReportsListTheComputersAndOnlyTheFutureActiveDivergentSessions)
{
    const report::PageModel lista = TRelComputadores(principal->Conexao(), "CTR");
    EXPECT_EQ(lista.pages.size(), 1);
    // Three texts per computer; the active 1 and 3 come before the inactive 2.
    EXPECT_EQ(lista.pages.first().texts(report::BandKind::Detail),
              (QStringList{"1", "INTERNET", "Ativo", "3", "MULTIMÍDIA", "Ativo", "2", "INTERNET / CALL", "Inativo"}));
    EXPECT_TRUE(lista.pages.first().texts(report::BandKind::Summary).contains("FIM DE RELATÓRIO"));

    TFmComputadores tela(*principal);
    tela.BbtDivClick();
    EXPECT_EQ(prompts.texts(), QStringList{"Não foram encontradas divergências para nenhum agendamento futuro."});

    const QDate futuro = QDate::currentDate().addDays(5);
    sessao("CTR", 1, futuro, "13:00", "14:00", "A10");                       // CALL, which computer 1 lacks
    sessao("CTR", 1, futuro, "14:00", "15:00", "P7", "N");                   // cancelled
    sessao("CTR", 1, QDate::currentDate().addDays(-5), "13:00", "14:00", "A10");  // past
    sessao("CTR", 2, futuro, "13:00", "14:00", "A10");                       // inactive computer
    sessao("OUT", 1, futuro, "13:00", "14:00", "ZECA");                      // another branch
    sessao("CTR", 3, futuro, "13:00", "14:00", "P7");                        // fits: MULTIMÍDIA only
    sql("UPDATE TbSesAgn SET sFlgItn = 'N', sFlgCALL = 'S'");
    // Computer 2 has no MULTIMÍDIA, so its session would diverge if the computer were active;
    // computer 3 has it, so its session fits.
    sql("UPDATE TbSesAgn SET sFlgItn = 'N', sFlgCALL = 'N', sFlgMtm = 'S' WHERE Sgl_Uni = 'CTR' AND iNumCpd IN (2, 3)");
    sql("UPDATE TbCpd SET sFlgMtm = 'N' WHERE Sgl_Uni = 'CTR' AND iNumCpd = 2");
    const report::PageModel div = TRpDiv(principal->Conexao(), "CTR");
    ASSERT_EQ(div.pages.size(), 1);
    EXPECT_EQ(div.pages.first().texts(report::BandKind::Detail),
              (QStringList{futuro.toString("dd/MM/yyyy"), "ANA PAULA", "[ CALL ]", "13:00", "14:00"}));
    // The computer's own activity is printed as well, outside the detail band checked above.
    EXPECT_TRUE(div.pages.first().texts().contains("[ INTERNET ]"));
    EXPECT_TRUE(div.pages.first().texts().contains("FILIAL: CTR"));
}
