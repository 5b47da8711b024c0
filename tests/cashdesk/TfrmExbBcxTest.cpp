/*
 * Tests the bulletin screen with its picker and its printed report. The screen loads a bulletin by
 * number, derives the running balance and its split into cash and cheques, and closes the bulletin
 * after a question and any warnings that apply. Session flags decide which warnings are
 * considered, so the fixture turns them off and each test turns on what it needs. Movements,
 * cheques and documents are written to the tables before the screen is built, and the closing is
 * checked both on the screen and in TbBCX.
 */
#include "cashdesk/TFrmImpBCX.h"
#include "cashdesk/TfrmExbBcx.h"
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "tests/cashdesk/FimDoDiaFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

class TfrmExbBcxTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        abreDia();
        SessionState& s = App::instance().session();
        // With these flags at "N" the close asks its question and gives no warning about documents
        // or books.
        s.Flg_ImpNF = "N";
        s.Flg_ECF = "N";
        s.Flg_EtqCxa = "N";
    }
    static QStringList coluna(QTableView* grade, int c)
    {
        QStringList r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, c).data().toString();
        return r;
    }
};

// Checks the arithmetic of an open bulletin, where all the figures follow from the initial
// balance, two movements and three cheques.
TEST_F(TfrmExbBcxTest, RunningBalanceAndComposition)
{
    EXPECT_NE(ScreenRegistry::instance().find("MitExbBCX"), nullptr);
    sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 900");
    movimento(900, "0", "50");
    movimento(900, "30", "0");
    cheque(900, "P1", "20", "P", "A", "current_date + 3");
    cheque(900, "N1", "10", "N", "A");
    cheque(900, "D1", "5", "D", "E");
    TfrmExbBcx t(nullptr, 900);
    EXPECT_EQ(t.EdtSituacao->text(), "ABERTO");
    EXPECT_EQ(t.EdtSldIni->text(), "100,00");
    // Each row shows the balance after its movement: 100 + 50 = 150, then 150 - 30 = 120.
    EXPECT_EQ(coluna(t.DbgMovimentos, 4), QStringList({"150,00", "120,00"}));
    EXPECT_EQ(t.EdtSaldoFinal->text(), "120,00");
    EXPECT_EQ(t.EdtTotDeb->text(), "30,00");
    EXPECT_EQ(t.EdtTotCre->text(), "50,00");
    // Pre-dated 20 and normal 10 make 30 in cheques. The cash is what remains of the balance: 120
    // - 30 - 5 of returned cheques = 85.
    EXPECT_EQ(t.EdtCheques->text(), "30,00");
    EXPECT_EQ(t.EdtChqDev->text(), "5,00");
    EXPECT_EQ(t.EdtDinheiro->text(), "85,00");
    EXPECT_EQ(coluna(t.DbgCheques, 0), QStringList{"P1"});
    // The two tabs share one grid: the first lists the pre-dated cheques, the second the normal
    // ones.
    t.PgcCheques->setCurrentIndex(1);
    EXPECT_EQ(coluna(t.DbgCheques, 0), QStringList{"N1"});
}

// A number no bulletin has shows nothing of the bulletin shown before it.
TEST_F(TfrmExbBcxTest, AnUnknownNumberShowsNoOtherBulletinsFigures)
{
    // Bulletin 900 gets non-zero figures and is opened and dropped first, so anything it left
    // behind in shared data would show up in the next screen.
    sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 900");
    movimento(900, "0", "50");
    { TfrmExbBcx antes(nullptr, 900); }
    TfrmExbBcx t(nullptr, 999999);
    EXPECT_EQ(t.EdtNumBCX->text(), "999999");
    EXPECT_EQ(t.EdtDatBCX->text(), "");
    EXPECT_EQ(t.EdtOperador->text(), "");
    EXPECT_EQ(t.EdtSituacao->text(), "");
    for (QLineEdit* valor : {t.EdtSldIni, t.EdtTotal, t.EdtSaldoFinal, t.EdtDinheiro})
        EXPECT_EQ(valor->text(), "0,00") << valor->objectName().toStdString();
    EXPECT_EQ(t.DbgMovimentos->model()->rowCount(), 0);
}

// 200.00 of normal cheques, 80.00 pre-dated and 500.00 in the book: the close stores 220.00, 200.00 and 420.00.
TEST_F(TfrmExbBcxTest, ClosesTheBulletinWithItsWarnings)
{
    // The cash stored is 500 - 200 - 80 = 220. The stored total is 220 + 200 = 420, which leaves
    // the pre-dated 80 out.
    movimento(900, "0", "500");
    cheque(900, "N1", "200", "N", "A");
    cheque(900, "P1", "80", "P", "A", "current_date + 3");
    // Two books still in the cash stock raise the book warning. The unemitted document below, tied
    // to operation RM by the same Cod_CFO, raises the warning about fees.
    sql("INSERT INTO TbSaldoBCX (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld) VALUES ('L1', 900, 'CTR', 2)");
    sql("INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Flg_Sit, Flg_Rec, Vlr_Ser) VALUES ('CTR', 900, '5.933', 'N', 'S', 10)");
    sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.933' WHERE Tip_Ope = 'RM'");
    TfrmExbBcx t(nullptr, 900);

    // In the first attempt only the book warning applies, and it stops the close. In the second
    // only the document warning applies, and Cancel stops it.
    App::instance().session().Flg_EtqCxa = "S";
    t.BtnFechaBcx->click();
    App::instance().session().Flg_EtqCxa = "N";
    App::instance().session().Flg_ImpNF = "S";
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Cancel);
    t.BtnFechaBcx->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma fechamento deste BCX ?", "Atenção ! Devolva livros do estoque da caixa",
                                            "Confirma fechamento deste BCX ?",
                                            "Atenção: existem notas/cupons fiscais de mensalidades/taxas não emitidas."}));
    // Neither attempt may have closed the bulletin.
    EXPECT_EQ(um("SELECT Flg_Sta FROM TbBCX WHERE Num_BCX = 900"), "A");

    // A branch of receipts only is never warned about its documents.
    App::instance().session().Flg_ImpNF = "N";
    prompts.clear();
    t.BtnFechaBcx->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma fechamento deste BCX ?", "O BCX foi fechado."}));
    EXPECT_EQ(t.EdtSituacao->text(), "FECHADO");
    EXPECT_EQ(t.EdtDinheiro->text(), "220,00");
    EXPECT_EQ(t.EdtCheques->text(), "200,00");
    EXPECT_EQ(t.EdtTotal->text(), "420,00");
    EXPECT_EQ(um("SELECT Vlr_SldDin || '/' || Vlr_SldChqDep || '/' || Vlr_SldTot FROM TbBCX WHERE Num_BCX = 900"),
              "220.00/200.00/420.00");
    // Once the bulletin has been closed, even leaving by the rejecting route reports Accepted, so
    // the caller can tell that something changed.
    t.done(QDialog::Rejected);
    EXPECT_EQ(t.result(), QDialog::Accepted);

    // Closed meanwhile: the screen that still shows it open is told and closes.
    TfrmExbBcx outra(nullptr, 901);
    // The status changes after the screen was loaded, so the close must check the table and not
    // rely on what is displayed.
    sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 901");
    prompts.clear();
    outra.BtnFechaBcx->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma fechamento deste BCX ?", "Atenção ! Este BCX já foi fechado."}));
}

// The document warnings count what this bulletin still has to emit: a numbered receipt, an emitted invoice or
// coupon are emitted and another bulletin's documents are not this one's; a numbered invoice not printed waits.
TEST_F(TfrmExbBcxTest, TheDocumentWarningsCountWhatThisBulletinStillHasToEmit)
{
    sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.933' WHERE Tip_Ope IN ('RM', 'RL', 'RP')");
    // Only the GN row still waits in bulletin 900. It has 20 in Vlr_Prd and nothing in Vlr_Ser, so
    // the products warning appears and the one about fees does not. The row of bulletin 901
    // carries both amounts and would raise the fees warning if it were counted.
    sql("INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Flg_Sit, Flg_Rec, Num_NF, Cod_CpmFis, Vlr_Ser, Vlr_Prd) VALUES "
        "('CTR', 900, '5.933', 'GR', 'S', 7, NULL, 10, 0), "
        "('CTR', 900, '5.933', 'N', 'N', 8, NULL, 0, 15), "
        "('CTR', 900, '5.933', 'E', 'N', 3, NULL, 10, 15), "
        "('CTR', 900, '5.933', 'E', 'N', NULL, '0001.0001/001', 10, 0), "
        "('CTR', 900, '5.933', 'GN', 'S', 4, NULL, 0, 20), "
        "('CTR', 901, '5.933', 'N', 'S', NULL, NULL, 10, 15)");
    App::instance().session().Flg_ImpNF = "S";
    TfrmExbBcx t(nullptr, 900);
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Cancel);
    t.BtnFechaBcx->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma fechamento deste BCX ?",
                                            "Atenção: existem notas/cupons fiscais de produtos não emitidas."}));

    // Once the waiting invoice is marked as emitted, the same screen closes the bulletin without a
    // warning.
    sql("UPDATE TbNFEmitida SET Flg_Sit = 'E', Flg_Rec = 'N' WHERE Num_BCX = 900 AND Flg_Sit = 'GN'");
    prompts.clear();
    t.BtnFechaBcx->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma fechamento deste BCX ?", "O BCX foi fechado."}));
}

// The picker accepts a bulletin number directly, or a date followed by a choice among that day's
// bulletins.
TEST_F(TfrmExbBcxTest, PickerByNumberAndByDay)
{
    TFrmSelBCX s;
    // Text that is not a number must not pick anything, nor keep the next, valid number from being
    // accepted.
    s.EdtNumBCX->setText("9x");
    s.BtnOK->click();
    s.EdtNumBCX->setText("901");
    s.BtnOK->click();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(s.NumBCX, 901);
    EXPECT_EQ(s.DatBCX, QDate::currentDate());

    // A number typed as the picker opens, and Enter, pick the bulletin.
    TFrmSelBCX digitado;
    digitado.show();
    // The keys go to whichever widget has the focus, not to a named field, so this also checks
    // that the picker opens with the cursor in the number field.
    QTest::keyClicks(digitado.focusWidget(), "901");
    QTest::keyClick(digitado.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(digitado.result(), QDialog::Accepted);
    EXPECT_EQ(digitado.NumBCX, 901);

    TFrmSelBCX d;
    d.RbData->setChecked(true);
    d.EdtData->setText(QDate::currentDate().toString("dd/MM/yyyy"));
    // The signal is emitted by hand to stand for the user picking the date; it is what fills the
    // list with the day's bulletins, 900 and 901.
    emit d.EdtData->dataEscolhida();
    EXPECT_EQ(d.DkcBCX->count(), 2);
    prompts.clear();
    d.BtnOK->click();
    // A filled list does not count as a choice: nothing is selected yet, so OK is refused.
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione um BCX."});
    EXPECT_NE(d.result(), QDialog::Accepted);
    d.EdtData->setText(QDate::currentDate().addDays(-9).toString("dd/MM/yyyy"));
    emit d.EdtData->dataEscolhida();
    d.BtnOK->click();
    // Two messages, differing by one space: the first comes when the date is picked, the second
    // from OK. The mid(1) skips the earlier "Selecione um BCX.".
    EXPECT_EQ(prompts.texts().mid(1), QStringList({"Não há BCX  para este dia.", "Não há BCX para este dia."}));
}

TEST_F(TfrmExbBcxTest, ReportInBothModes)
{
    movimento(900, "0", "70");
    cheque(900, "N1", "25", "N", "A");
    cheque(900, "P1", "15", "P", "A", "current_date + 3");
    cheque(900, "E1", "9", "D", "E");
    const auto textos = [](const report::PageModel& m) {
        QStringList t;
        for (const report::Page& p : m.pages)
            t += p.texts();
        return t;
    };
    // The two flags of Monta choose the movements part and the cheques part. Here only the cheques
    // are printed, and the returned cheque E1 is not among them.
    const QStringList soCheques = textos(TFrmImpBCX{}.Monta(900, false, true));
    EXPECT_TRUE(soCheques.contains("BCX - BOLETIM DE CAIXA/    CHEQUES"));
    EXPECT_TRUE(soCheques.contains("N1"));
    EXPECT_TRUE(soCheques.contains("P1"));
    EXPECT_FALSE(soCheques.contains("E1"));
    EXPECT_FALSE(soCheques.contains("RECEBIMENTO"));
    EXPECT_FALSE(soCheques.contains(QStringLiteral("TOTAL DE DÉBITOS : ")));
    // Every heading stands in its column, the cheques' legend between the type and the student.
    EXPECT_EQ(testsupport::textosIlegiveis(TFrmImpBCX{}.Monta(900, true, true)), QStringList());

    const QStringList soBcx = textos(TFrmImpBCX{}.Monta(900, true, false));
    EXPECT_TRUE(soBcx.contains("BCX - BOLETIM DE CAIXA"));
    EXPECT_TRUE(soBcx.contains("RECEBIMENTO"));
    EXPECT_FALSE(soBcx.contains("N1"));
    EXPECT_TRUE(soBcx.contains(QStringLiteral("TOTAL DE CRÉDITOS : ")));
    EXPECT_TRUE(soBcx.contains("70,00"));

    // The consolidated cash's mode prints each bulletin whole, one after the other.
    const report::PageModel ccf = TFrmImpBCX{QStringLiteral("CCF")}.MontaVarios({900, 901});
    ASSERT_EQ(ccf.pages.size(), 2);
    EXPECT_TRUE(ccf.pages[0].texts().contains("BCX - BOLETIM DE CAIXA/    CHEQUES"));
    EXPECT_TRUE(ccf.pages[0].texts().contains("N1"));
    EXPECT_TRUE(ccf.pages[1].texts().contains(QStringLiteral("COMPOSIÇÃO DO SALDO")));
}

// A long history wraps in its column instead of losing its end, and a long account name keeps its number, on the
// paper chosen: the movements' columns end at its right margin and the rows below make room.
TEST_F(TfrmExbBcxTest, ReportKeepsTheWholeHistoryAndAccountOnThePaperChosen)
{
    movimento(900, "0", "70");
    movimento(900, "0", "30");
    const QString historico = QStringLiteral("RECEBIMENTO DE MENSALIDADE DO ALUNO 16 - CHEQUES 000123, 000456 - NF No. 105");
    // Only the first movement gets the long history; the second keeps the plain "RECEBIMENTO" and
    // serves as the row below it.
    sql("UPDATE TbMovBcx SET Dsc_His = '" + historico + "' WHERE Num_BCX = 900 AND Num_Aut = 1");
    sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) "
        "VALUES ('CTR', '3.RM', 'RECEITAS DE MENSALIDADES DOS CURSOS REGULARES DE IDIOMAS')");
    const QString conta = QStringLiteral("RECEITAS DE MENSALIDADES DOS CURSOS REGULARES DE IDIOMAS 3.RM");
    // The widths are the paper's less a margin of 10 mm on each side: 210 - 20 = 190 for A4 and
    // 215.9 - 20 = 195.9 for Letter.
    for (auto [papel, largura] : {std::pair{QPageSize::A4, 190.0}, {QPageSize::Letter, 195.9}}) {
        const report::PageModel m = TFrmImpBCX{}.Monta(900, true, false, papel);
        ASSERT_EQ(m.paper, papel);
        // value(0) returns a copy, which the const reference keeps alive, so the item pointers
        // taken from it stay valid to the end of the loop body.
        const report::Page& p = m.pages.value(0);
        const report::Item* longo = p.find(historico);
        const report::Item* curto = p.find("RECEBIMENTO");
        // The pointers are checked with ASSERT because the lines below dereference them; on
        // failure the page's texts are printed.
        ASSERT_TRUE(longo && curto && p.find(conta)) << p.texts().join('|').toStdString();
        EXPECT_TRUE(longo->wrap && p.find(conta)->wrap);
        // The history column ends at the right margin: 10 + 190 = 200 on A4, 205.9 on Letter.
        EXPECT_NEAR(longo->rect.right(), 10 + largura, 0.05);
        EXPECT_GT(longo->rect.height(), 5);
        // The next movement starts under the whole history.
        EXPECT_GE(curto->rect.top(), longo->rect.bottom() - 1e-9);
    }
}
