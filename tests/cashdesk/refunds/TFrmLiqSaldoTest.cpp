// The settlement screen headless: choosing a balance, a debit received through "RECEBIMENTO DE SALDO" with a
// cheque and cash (no transaction open while it shows), a credit paid out as a receipt, a cancelled payment,
// and the rights.
#include "cashdesk/refunds/TFrmLiqSaldo.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TdmCaixa.h"
#include "tests/cashdesk/GradePagamento.h"
#include "tests/cashdesk/RecebimentoFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Student 10 owes 50.00 (5 %) and holds a 0.00 debit in another level; student 11 holds a credit of 30.00;
// the bulletin 900 is the hub's and starts with 100.00.
class TFrmLiqSaldoTest : public RecebimentoServidorTest {
protected:
    // The base runs first because the updates below change rows that must already exist, such as
    // bulletin 900 and the operations DM and DF.
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        // A second level lets student 10 hold two balances in the same period and course, which
        // the tests on choosing between them need.
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 2, 2, 'L2', 'A', 'ADU2', 'S')");
        // Balances are stored as percentages, not amounts: 5 shows as 50,00 and 3 as 30,00. The
        // 0.0001 is small enough to show as 0,00 while the row is still a debit.
        sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
            "('2026/3', 10, 1, 1, 'D', 5), ('2026/3', 10, 1, 2, 'D', 0.0001), ('2026/3', 11, 1, 1, 'C', 3)");
        // The refund operations get the fiscal code 1.202, which the payment's document must carry
        // later. The account ends in the operation's own code, so each operation has a different
        // one.
        sql("UPDATE TbOpeCaixa SET Num_CntDeb = '4.1.0' || Cod_Ope, Dsc_His = 'DEVOLVIDO <NF>', Cod_CFO = '1.202' "
            "WHERE Tip_Ope IN ('DM', 'DF')");
        sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 900");
        sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES "
            "('5.933', 'PRESTACAO DE SERVICO', 'N', 'N', 'S', 'S'), ('1.202', 'DEVOLUCAO', 'N', 'N', 'N', 'E')");
        // Must match the Num_Per of the balances inserted above.
        App::instance().session().Num_PerAtu = "2026/3";
        // Comes after the update of Vlr_SldIni, so the bulletin is loaded with its final opening
        // values.
        TdmCaixa::instance().CarregaBcx(900);
        // The service is one shared instance. Its hooks are copied before being replaced, because
        // the new ones capture this fixture and must not outlive it.
        emissaoAnterior = ServicoEmissao::instance();
        // Notes that the type of document was asked for, and with which direction, then answers
        // "NF". A test can so tell a choice that was asked from one that was fixed.
        ServicoEmissao::instance().EscolheTipoDoc = [this](QWidget*, const ServicoEmissao::Documento& d) {
            emitidos << "tipo? " + d.EntSai;
            return QStringLiteral("NF");
        };
        // Nothing is printed: the origin, type and mode are kept as one line in emitidos for the
        // tests to compare.
        ServicoEmissao::instance().Emite = [this](QWidget*, int, const QString& origem, const QString& tipo,
                                                  const QString& modo) { emitidos << origem + " " + tipo + " " + modo; };
        // Modal dialogs end up here instead of waiting for a user. The receiving dialog goes to
        // the test's own aoReceber; without one, or for another dialog, the answer is 0, the value
        // of QDialog::Rejected.
        prompts.onDialog([this](QDialog& dlg) {
            auto* d = dynamic_cast<TFrmRcbSaldo*>(&dlg);
            return d && aoReceber ? aoReceber(*d) : 0;
        });
    }
    void TearDown() override
    {
        // Puts the saved hooks back before the base is torn down, so no later test calls a lambda
        // that points to this fixture.
        ServicoEmissao::instance() = emissaoAnterior;
        RecebimentoServidorTest::TearDown();
    }

    // Stands for typing a code and leaving the field: setText alone does not start the lookup, so
    // SaiCodigo is called directly.
    static void aluno(TFrmLiqSaldo& t, const QString& codigo)
    {
        t.EdtCodAluno->setText(codigo);
        t.SaiCodigo();
    }

    ServicoEmissao emissaoAnterior;
    QStringList emitidos;
    // Looked up when the dialog opens, not when the hook is installed, so a test can set it at any
    // moment before confirming.
    std::function<int(TFrmRcbSaldo&)> aoReceber;
};

TEST_F(TFrmLiqSaldoTest, OneBalanceIsChosenAtATimeAndAZeroDebitIsPaid)
{
    TFrmLiqSaldo t(nullptr);
    aluno(t, "10");
    EXPECT_EQ(t.EdtNomAluno->text(), "MARIA DA SILVA");
    ASSERT_EQ(t.wwDbgDebCre->rowCount(), 2);
    // The period is stored as 2026/3 and shown the other way round.
    EXPECT_EQ(t.wwDbgDebCre->item(0, 1)->text(), "3/2026");
    EXPECT_EQ(t.wwDbgDebCre->item(0, 3)->text(), "50,00 DB");
    EXPECT_EQ(t.wwDbgDebCre->item(1, 3)->text(), "0,00 DB");

    t.Escolhe(0);
    EXPECT_EQ(t.LblTotal->text(), "Total a Receber");
    EXPECT_EQ(t.EdtTotPagRec->text(), "50,00");
    EXPECT_TRUE(t.BtnConfirma->isEnabled());
    // A second balance while one is chosen changes nothing; the chosen one again unchooses it.
    t.Escolhe(1);
    // Column 0 holds the mark of each row, so "SN" means the first is still chosen and the second
    // was refused.
    EXPECT_EQ(t.wwDbgDebCre->item(0, 0)->text() + t.wwDbgDebCre->item(1, 0)->text(), "SN");
    t.Escolhe(0);
    EXPECT_FALSE(t.BtnConfirma->isEnabled());
    // A debit worth 0.00 is paid.
    t.Escolhe(1);
    EXPECT_EQ(t.LblTotal->text(), "Total a Pagar");
    // The row is a debit ("0,00 DB"), yet the direction becomes "C": with nothing to receive, it
    // is settled as a payment.
    EXPECT_EQ(t.Sentido, "C");
    // Another student drops the choice.
    aluno(t, "11");
    EXPECT_FALSE(t.BtnConfirma->isEnabled());
    // The total is emptied, not set to 0,00, so no amount of the former student stays on the
    // screen.
    EXPECT_EQ(t.EdtTotPagRec->text(), "");
    aluno(t, "99");
    EXPECT_EQ(prompts.texts().last(), "Aluno Não cadastrado !");
    EXPECT_EQ(t.wwDbgDebCre->rowCount(), 0);
}

// Enter in the code looks the student up, once; Tab to PESQUISAR ALUNO leaves the code unread.
TEST_F(TFrmLiqSaldoTest, EnterInTheCodeLooksTheStudentUp)
{
    TFrmLiqSaldo t(nullptr);
    t.show();
    t.activateWindow();
    // Keystrokes need real focus. Without an active window the checks below would say nothing
    // about the screen, so the test stops.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    t.EdtCodAluno->setFocus();
    QTest::keyClicks(t.EdtCodAluno, "10");
    QTest::keyClick(t.EdtCodAluno, Qt::Key_Return);
    EXPECT_EQ(t.EdtNomAluno->text(), "MARIA DA SILVA");
    EXPECT_EQ(t.wwDbgDebCre->rowCount(), 2);
    // keyClicks adds to the text already there, so the field is cleared before another code is
    // typed.
    t.EdtCodAluno->clear();
    QTest::keyClicks(t.EdtCodAluno, "99");
    QTest::keyClick(t.EdtCodAluno, Qt::Key_Return);
    // Return makes a line edit emit both returnPressed and editingFinished. Exactly one message
    // shows that the lookup did not run for each of them.
    EXPECT_EQ(prompts.texts(), QStringList{"Aluno Não cadastrado !"});
    EXPECT_EQ(t.wwDbgDebCre->rowCount(), 0);
    t.EdtCodAluno->clear();
    QTest::keyClicks(t.EdtCodAluno, "11");
    QTest::keyClick(t.EdtCodAluno, Qt::Key_Tab);
    EXPECT_TRUE(t.BtnPesquisar->hasFocus());
    // 11 is an existing student, so a lookup would have filled in the name; the empty field shows
    // that Tab did not start one.
    EXPECT_EQ(t.EdtNomAluno->text(), "");
    EXPECT_EQ(prompts.texts().size(), 1);
}

// A debit worth 0,00 is paid: the payment's right and question, no payment dialog, and a payment's document, a
// receipt of the refund operation's fiscal code, even where the branch issues invoices.
TEST_F(TFrmLiqSaldoTest, AZeroDebitIsSettledAndDocumentedAsAPayment)
{
    App::instance().session().Flg_ImpNF = "S";
    TFrmLiqSaldo t(nullptr);
    aluno(t, "10");
    t.Escolhe(1);
    t.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma Pagamento ?", "Operação de pagamento finalizada."}));
    // No "tipo?" entry comes first: the type was not asked for, and the receipt was taken in spite
    // of the session's invoice flag.
    EXPECT_EQ(emitidos, QStringList{"LiqSaldo RC C"});
    EXPECT_EQ(um("SELECT Cod_CFO || ' ' || Vlr_Tot || ' ' || Org_Doc FROM TbNFEmitida"), "1.202 0.00 LiqSaldo");
    // No cash movement is written for a zero amount, but the balance itself goes: of the three
    // inserted, two are left.
    EXPECT_EQ(um("SELECT count(*) || ':' || (SELECT count(*) FROM TbSaldoDebCre) FROM TbMovBcx"), "0:2");
}

TEST_F(TFrmLiqSaldoTest, ADebitReceivedWithAChequeAndCash)
{
    // Starts as true so that the later check passes only if the hook really ran and found no
    // transaction open.
    bool transacaoAberta = true;
    aoReceber = [&](TFrmRcbSaldo& d) {
        transacaoAberta = App::instance().DtbRADEZE().inTransaction();
        d.show();
        EXPECT_EQ(d.EdtTotRec->text(), "50,00");
        // Row 0 is the cheque, with its identification in columns 2 to 5; row 1 is cash and needs
        // just the amount. 30,00 + 20,00 makes up the 50,00 due.
        escolhe(d, 0, "CHEQUE");
        digita(d, 0, 1, "30,00");
        digita(d, 0, 2, "001");
        digita(d, 0, 3, "1234");
        digita(d, 0, 4, "55555");
        digita(d, 0, 5, "000101");
        escolhe(d, 1, "DINHEIRO");
        digita(d, 1, 1, "20,00");
        // Moves off the amount just typed before the button is checked, as a user would.
        d.sg1->setCurrentCell(2, 0);
        EXPECT_TRUE(d.BtnOK->isEnabled());
        d.BtnOK->click();
        return d.result();
    };
    TFrmLiqSaldo t(nullptr);
    aluno(t, "10");
    t.Escolhe(0);
    t.BtnConfirma->click();
    EXPECT_FALSE(transacaoAberta);
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma Recebimento ?", "Operação de recebimento finalizada."}));
    // The order matters: the type is asked for first, and the "NF" answered there is what reaches
    // the emission, with mode D for a debit.
    EXPECT_EQ(emitidos, (QStringList{"tipo? S", "LiqSaldo NF D"}));
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre WHERE Cod_Alu = 10 AND Num_Niv = 1"), "0");
    // The bulletin gets one movement for the full 50,00, whatever the means of payment; the cheque
    // is kept apart with its own 30,00.
    EXPECT_EQ(um("SELECT Vlr_Cre FROM TbMovBcx"), "50.00");
    EXPECT_EQ(um("SELECT Vlr_Chq || ':' || Cod_Alu FROM TbCheques"), "30.00:10");
}

TEST_F(TFrmLiqSaldoTest, ACreditIsPaidAsAReceiptAndACancelledPaymentWritesNothing)
{
    {
        TFrmLiqSaldo t(nullptr);
        aluno(t, "11");
        t.Escolhe(0);
        EXPECT_EQ(t.LblTotal->text(), "Total a Pagar");
        t.BtnConfirma->click();
        EXPECT_EQ(prompts.texts(), (QStringList{"Confirma Pagamento ?", "Operação de pagamento finalizada."}));
        EXPECT_EQ(emitidos, QStringList{"LiqSaldo RC C"});
        // Money leaving the drawer goes to Vlr_Deb, while the debit received in the test above
        // went to Vlr_Cre.
        EXPECT_EQ(um("SELECT Vlr_Deb FROM TbMovBcx"), "30.00");
    }
    prompts.clear();
    aoReceber = [](TFrmRcbSaldo& d) {
        d.BtnCancelar->click();
        return d.result();
    };
    TFrmLiqSaldo t(nullptr);
    aluno(t, "10");
    t.Escolhe(0);
    t.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma Recebimento ?"});
    // Both numbers come from the payment in the first half: one movement, and two of three
    // balances left. The cancelled receipt must change neither.
    EXPECT_EQ(um("SELECT count(*) || ':' || (SELECT count(*) FROM TbSaldoDebCre) FROM TbMovBcx"), "1:2");
    EXPECT_NE(t.result(), QDialog::Accepted);
}

TEST_F(TFrmLiqSaldoTest, EachDirectionAsksForItsRight)
{
    const QString credor = criaUsuario("credor", "cr1", {"LiqSaldoCR"});
    // The group of this user holds just the right to settle credits, while student 10 has a debit.
    App::instance().session().Cod_Grp = um("SELECT Cod_Grp FROM TbUsuarios WHERE Nom_Usu = '" + credor + "'").toInt();
    TFrmLiqSaldo t(nullptr);
    aluno(t, "10");
    t.Escolhe(0);
    t.BtnConfirma->click();
    // The refusal is the sole message, so the right is checked before the confirmation is asked.
    EXPECT_EQ(prompts.texts(), QStringList{"Você não tem permissão para liquidar saldo de débito isoladamente."});
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "3");
}
