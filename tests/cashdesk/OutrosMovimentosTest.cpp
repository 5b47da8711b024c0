/*
 * Drives the cash desk's dialogs for sundry payments, their reversals, cash differences, deposits
 * and balance transfers through their own widgets, then checks the prompts shown and the rows left
 * in the database. Both tests start from bulletin 900 with one movement of 500.00 coming in.
 * Inside a test the dialogs book on that bulletin one after another, so an authentication number
 * or a final balance depends on the steps before it. The recorded prompts pile up until they are
 * cleared, which is why some checks clear them first or skip the leading ones.
 */
#include "cashdesk/OutrosMovimentos.h"
#include "cashdesk/TFrmDelCheques.h"
#include "core/data/TdmCaixa.h"
#include "core/session/ScreenRegistry.h"
#include "tests/cashdesk/FimDoDiaFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class OutrosMovimentosTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        abreDia();
        movimento(900, "0", "500");
        // The payment, deposit and transfer dialogs are given no bulletin number, yet their
        // bookings are expected on 900, so it has to be loaded before any of them is built.
        TdmCaixa::instance().CarregaBcx(900);
    }
    // An absent text gives index -1, which leaves the combo with no selection instead of failing
    // here.
    static void escolhe(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
};

TEST_F(OutrosMovimentosTest, PaymentsAndReversals)
{
    // The pointer is tested before its run member is read, so an unregistered screen fails with
    // its name instead of crashing the test.
    for (const char* tela : {"TfrmPgtDiv:0", "TfrmPgtDiv:1", "TFrmDifCaixa:0", "TFrmDifCaixa:1", "TFrmDepDG", "TFrmTrfSaldo"})
        EXPECT_TRUE(ScreenRegistry::instance().find(tela) && ScreenRegistry::instance().find(tela)->run) << tela;

    TfrmPgtDiv pgt(nullptr, 0);
    EXPECT_TRUE(pgt.rbTalao->isChecked());
    EXPECT_FALSE(pgt.EdtNumNF->isEnabled());
    EXPECT_EQ(pgt.wwDbCbConta->findText("DESCONTO NA VENDA DE CONJUNTO DE LIVROS") > 0, true);
    EXPECT_EQ(pgt.wwDbCbConta->findText("DEPÓSITOS PARA DG/BANCO - CAIXA"), -1);
    escolhe(pgt.wwDbCbConta, "DEVOLUÇÃO DE TAXAS");
    EXPECT_FALSE(pgt.BtnConfirma->isEnabled());
    pgt.EdtValor->setText("abc");
    // A click on a disabled button does nothing, so the "Valor inválido." expected below also
    // shows that typing any text enables the confirmation.
    pgt.BtnConfirma->click();
    pgt.EdtValor->setText("12,50");
    // The refund asks about the bulletin's cheques; "Não" leaves them.
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    pgt.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Valor inválido.", "Confirma pagamento?",
                                            "Atenção ! Se este recebimento foi feito em seu BCX através de cheque(s), o(s) "
                                            "mesmo(s) deve(m) ser excluído(s). Exclui Cheque(s) ?",
                                            "Operaçao de pagamento finalizada."}));
    // The opening movement is number 1 and is cut off by section; the refund follows as number 2,
    // a debit of 12.50.
    EXPECT_EQ(movimentos(900).section(" | ", 1), "2 12.50/0.00 4.DT DEVOLUÇÃO DE TAXAS");
    // Ready for the next one, with "Nota Fiscal" chosen.
    EXPECT_TRUE(pgt.rbNotaFiscal->isChecked());
    EXPECT_TRUE(pgt.EdtValor->text().isEmpty());
    EXPECT_EQ(pgt.wwDbCbConta->currentIndex(), 0);

    // A reversal gives back to a salary-advance account what was advanced on it.
    movimento(900, "3", "0", "1.1.05");
    TfrmPgtDiv estorno(nullptr, 1);
    escolhe(estorno.wwDbCbConta, "ADIANTAMENTO CAIXA");
    estorno.rbNotaFiscal->setChecked(true);
    estorno.EdtValor->setText("3");
    // With "Nota Fiscal" chosen, account and value are not enough: the button stays off until the
    // number and the company are typed.
    EXPECT_FALSE(estorno.BtnConfirma->isEnabled());
    estorno.EdtNumNF->setText("77");
    estorno.EdtNomEmp->setText("acme");
    prompts.clear();
    estorno.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma estorno de pagamento?", "Operaçao de estorno finalizada."}));
    EXPECT_EQ(um("SELECT Vlr_Cre || ' ' || Num_Cnt || ' ' || Dsc_His || ' ' || Nom_Emp || ' ' || Num_NF FROM TbMovBcx "
                 "WHERE Num_BCX = 900 AND Num_Aut = 4"),
              "3.00 1.1.05 RC ACERTO DIFERENÇA DE CAIXA ACME 77");
}

TEST_F(OutrosMovimentosTest, DifferenceDepositAndTransfer)
{
    TFrmDifCaixa dif(nullptr, 900, 1);
    EXPECT_EQ(dif.windowTitle(), "DIFERENÇA DE CAIXA - CRÉDITO");
    dif.EdtValor->setText("2,00");
    dif.EdtHistorico->setText("sobra");
    dif.BtnOK->click();
    EXPECT_EQ(dif.result(), QDialog::Accepted);
    EXPECT_EQ(um("SELECT Flg_DebCre || Vlr_Dif || Dsc_His FROM TbHistDifCaixa"), "C2.00SOBRA");

    TFrmDepDG dep(nullptr);
    dep.EdtValor->setText("0");
    dep.BtnConfirma->click();
    dep.EdtValor->setText("40");
    dep.BtnConfirma->click();
    EXPECT_EQ(dep.result(), QDialog::Accepted);

    // Another cashier's open bulletin is offered; a value that is not an amount is refused before the question.
    TFrmTrfSaldo trf(nullptr);
    ASSERT_EQ(trf.DkcBCX->count(), 2);
    EXPECT_TRUE(trf.DkcBCX->itemText(1).startsWith("901 - "));
    trf.DkcBCX->setCurrentIndex(1);
    trf.EdtValor->setText("1x");
    prompts.clear();
    trf.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Valor Inválido !"});
    trf.EdtValor->setText("100,00");
    trf.BtnConfirma->click();
    EXPECT_EQ(prompts.texts().mid(1), QStringList({"Confirma transferência de 100,00 para o BCX 901",
                                                   "Transferência de saldo finalizada"}));
    // 500.00 + 2.00 of difference - 40.00 deposited - 100.00 transferred = 362.00, so the refused
    // values 0 and 1x moved nothing.
    EXPECT_EQ(saldo(900), "362.00");
    EXPECT_EQ(saldo(901), "100.00");
}
