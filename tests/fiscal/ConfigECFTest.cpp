// The printer's configuration screen and its tax-rate form on the emulator: readings, the clock change, the
// footer and addressee flag, the rates read, added and chosen, and what closing writes.
#include "tests/fiscal/ECFFixture.h"

#include "core/kit/CampoData.h"
#include "fiscal/TFrmConfigECF.h"
#include "fiscal/TFrmTAXAStRIB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Starts each test with ICMS code T18 at 18 % and ISS code S05 at 5 % in the tables, so a test can
// tell from TbParametros and TbUF alone whether closing the rate form wrote anything.
// TFrmTAXAStRIB::AtualizaParametros comes after the SQL because the updates go straight to the
// tables.
class ConfigTest : public ECFTest {
protected:
    void SetUp() override
    {
        ECFTest::SetUp();
        sql("UPDATE TbParametros SET Cod_IcmsECf = 'T18', Cod_IssECf = 'S05', Alq_Iss = 5");
        sql("UPDATE TbUF SET Alq_ICMSCtb = 18 WHERE Cod_UF = 'RJ'");
        TFrmTAXAStRIB::AtualizaParametros();
    }
    // Adds a rate through the rate dialog, typing it; the messages the dialog showed.
    QStringList inclui(TFrmTAXAStRIB& f, const QString& tipo, const QString& taxa)
    {
        // The messages are copied inside the handler, right after OK, so they are those present
        // while the rate dialog is still up. prompts.texts() accumulates, which is why callers
        // that compare the list clear the prompts first.
        QStringList mensagens;
        prompts.onDialog([&](QDialog& d) {
            auto* g = qobject_cast<TFrmGrvtaxa*>(&d);
            // Any other dialog is rejected, so an unexpected one cannot be taken for the rate
            // dialog.
            if (!g)
                return int(QDialog::Rejected);
            g->EdtAliquota->setText(taxa);
            g->BtnOk->click();
            mensagens = prompts.texts();
            return g->result();
        });
        f.IncluiTaxa(tipo);
        // The handler captures this function's locals by reference and must be removed before they
        // go out of scope.
        prompts.onDialog({});
        return mensagens;
    }
};

}  // namespace

TEST_F(ConfigTest, TheScreenReadsTheMemoryChangesTheClockAfterAZAndKeepsTheFooter)
{
    TFrmConfigECF* f = TFrmConfigECF::Mostra(nullptr);
    ASSERT_NE(f, nullptr);
    f->RdbFaixa->click();
    f->EdtRedIni->setText("12");
    f->EdtRedFin->setText("34");
    f->BtnImprLeituraMem->click();
    // Both reduction numbers are padded to four digits after the command code: 12 and 34 give .15,
    // 0012, 0034.
    EXPECT_EQ(comandos().last(), ".1500120034");
    EXPECT_TRUE(f->EdtRedIni->text().isEmpty());

    f->RdbData->click();
    f->wwDlcDatIni->setText("01/01/1994");
    f->wwDlcDatFin->setText("31/01/2026");
    // The position is taken before the click, so the check proves that the refused year sent no
    // command at all, not merely no reading.
    const int antes = emu->Comandos.size();
    f->BtnImprLeituraMem->click();
    EXPECT_EQ(comandos(antes), QStringList());
    EXPECT_EQ(prompts.texts().last(), "Ano da data inicial informada não é aceito pelo ECF");

    // The same clock command is tried twice: refused while the last command is no reduction, then
    // sent once the Z has been made.
    f->RdbEntraVerao->click();
    f->BtnMudaHorVerao->click();
    EXPECT_TRUE(prompts.texts().last().startsWith("Último comando não foi uma redução"));
    EXPECT_FALSE(comandos().contains(".36S"));
    prompts.answer(ui::Answer::Yes);
    f->BtnReducaoZ->click();
    f->BtnMudaHorVerao->click();
    EXPECT_EQ(comandos().last(), ".36S");

    f->EdtMsgRodape->setText("VOLTE SEMPRE");
    f->BtnGrvMsg->click();
    EXPECT_EQ(um("SELECT Msg_ECF FROM TbParametros"), "VOLTE SEMPRE");
    // The session copy must follow the table, because the footer of a coupon depends on the
    // session's Msg_ECf.
    EXPECT_EQ(App::instance().session().Msg_ECf, "VOLTE SEMPRE");
    f->ChBnomecpf->click();
    EXPECT_EQ(um("SELECT Flg_ImpNomECF FROM TbParametros"), "S");
    EXPECT_EQ(App::instance().session().Flg_ImpNomECF, "S");
    EXPECT_EQ(TFrmConfigECF::Mostra(nullptr), f);  // one instance
    // Mostra hands back the same form while it lives, so the test deletes it itself rather than
    // leave it to the next caller.
    delete f;
}

TEST_F(ConfigTest, ACodeThePrinterLacksIsShownWithZeroAndClosingWritesNothingForIt)
{
    // T25 is a code the emulator does not hold, while S05 stays valid, so only the ICMS side
    // should complain.
    sql("UPDATE TbParametros SET Cod_IcmsECf = 'T25'");
    TFrmTAXAStRIB::AtualizaParametros();
    conecta();
    auto* f = new TFrmTAXAStRIB;
    ASSERT_TRUE(f->Valido());
    f->VerificaTxTributacao();
    EXPECT_EQ(f->CbxIcms->currentText(), "Sigla: T25  Alíquota: 00,00");
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_EQ(prompts.texts().first(), "Alíquota utilizada pelo sistema não está cadastrada no ECF.\r\rSelecione uma Alíquota de ICMS que "
                                       "esteja cadastrada ou;\r\rInclua alíquota Sigla: T25  Alíquota: 00,00 de ICMS no botão INCLUIR TAXA ECF.");
    EXPECT_EQ(f->CbxIss->currentText(), "Sigla: S05  Alíquota: 05,00");
    f->close();
    // The 00,00 shown for T25 is only a display value: closing must not carry it into the branch's
    // 18 % in TbUF, and the stored code stays as it was.
    EXPECT_EQ(um("SELECT Cod_IcmsECf || '/' || Cod_IssECf || '/' || Alq_Iss FROM TbParametros"), "T25/S05/5.0000");
    EXPECT_EQ(um("SELECT Alq_ICMSCtb FROM TbUF WHERE Cod_UF = 'RJ'"), "18.0000");
}

TEST_F(ConfigTest, RatesAreAddedToThePrinterAndTheChosenOnesWrittenOnClose)
{
    conecta();
    auto* f = new TFrmTAXAStRIB;
    f->VerificaTxTributacao();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('#').toStdString();
    // The rate must lie above 0, and 120 is already too high; both are stopped in the dialog with
    // a single message.
    EXPECT_EQ(inclui(*f, "ICMS", "0"), QStringList({"Alíquota inválida !"}));
    prompts.clear();
    EXPECT_EQ(inclui(*f, "ICMS", "120"), QStringList({"Alíquota inválida !"}));
    prompts.clear();
    inclui(*f, "ICMS", "17");
    // The command joins a three-character code and the rate in hundredths: 17 gives T17 and 1700.
    // For ISS, 5 gives "S5 " padded with a blank, then 0500, so the new S5 is a different code
    // from the stored S05.
    EXPECT_EQ(comandos().last(), ".33T171700");
    inclui(*f, "ISS", "5");
    EXPECT_EQ(comandos().last(), ".33S5 0500");
    EXPECT_EQ(f->CbxIss->itemText(f->CbxIss->count() - 1), "Sigla: S5  Alíquota: 05,00");

    f->CbxIcms->setCurrentIndex(f->CbxIcms->count() - 1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // to make the form take the new code.
    emit f->CbxIcms->activated(f->CbxIcms->currentIndex());
    EXPECT_EQ(f->SiglaICMS, "T17");
    f->close();
    EXPECT_EQ(um("SELECT Alq_ICMSCtb FROM TbUF WHERE Cod_UF = 'RJ'"), "17.0000");
    // The added S5 was never chosen, so closing keeps S05 and writes only the ICMS choice.
    EXPECT_EQ(um("SELECT Cod_IcmsECf || '/' || Cod_IssECf || '/' || Alq_Iss FROM TbParametros"), "T17/S05/5.0000");
    EXPECT_EQ(App::instance().session().Alq_ICMSCtb, 17);
    EXPECT_EQ(App::instance().session().Cod_IcmsECf, "T17");
}

TEST_F(ConfigTest, ARateThePrinterRefusesClosesTheFormWritingNothing)
{
    // Entries from index 3 on are overwritten before connecting, which makes the printer refuse
    // the new rate later; the first three stay as they were.
    for (int i = 3; i < emu->Aliquotas.size(); ++i)
        emu->Aliquotas[i] = QStringLiteral("T%1%100").arg(30 + i);
    conecta();
    auto* f = new TFrmTAXAStRIB;
    f->VerificaTxTributacao();
    // T12 is chosen first so that there is a pending choice to lose: the tables must still hold
    // T18 and 18 % after the refused rate.
    f->CbxIcms->setCurrentIndex(1);
    emit f->CbxIcms->activated(1);
    EXPECT_EQ(f->SiglaICMS, "T12");
    prompts.clear();
    inclui(*f, "ICMS", "17");
    EXPECT_EQ(prompts.texts().last(), "Não foi possível gravar taxa de tributação de ICMS no ECF. Tente novamente.");
    EXPECT_EQ(um("SELECT Cod_IcmsECf FROM TbParametros"), "T18");
    EXPECT_EQ(um("SELECT Alq_ICMSCtb FROM TbUF WHERE Cod_UF = 'RJ'"), "18.0000");
}
