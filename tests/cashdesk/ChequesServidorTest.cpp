/*
 * Runs the database functions for cheques and checks the rows, movements and messages they leave.
 * A cheque is deposited in a batch or sent to the bank as pre-dated; a returned one is received,
 * registered, written off, swapped or presented again. Successful calls go through valor and
 * refusals through falha, which yields the message to compare. Two tests keep a transaction open
 * in programa() while another session asks for the same cheque, so they depend on valor using that
 * same connection.
 */
#include "tests/cashdesk/FimDoDiaFixture.h"

class ChequesServidorTest : public FimDoDiaTest {
protected:
    // Bulletin 899 is closed and serves as the source of returned cheques, 900 is open for the
    // default cashier and 901 is open for the second one. The movement booked here is the first of
    // 900, so the tests below see theirs numbered from 2.
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (1, 'ALUNO UM', 'M', 'CTR', 'S')");
        ccf(1, "current_date", "A");
        bcx(899, 1, "F", "N", "0");
        bcx(900, 1, "A", "N");
        bcx(901, 1, "A", "N", "0", QString::number(codCaixa2));
        movimento(900, "0", "500");
    }
    QString cheques()
    {
        // Each entry reads bulletin:number, type, state, then #batch and @sending date when
        // present, so 900:A1ND#7 is cheque A1, type N, state D, in batch 7. Without the coalesce a
        // missing batch or date would turn the whole entry NULL and string_agg would drop the
        // cheque unnoticed.
        return um("SELECT string_agg(Num_BCX || ':' || Num_Chq || Flg_Tip || Flg_Sta || coalesce('#' || Num_Lot, '') "
                  "|| coalesce('@' || Dat_ChqPreEnvBco, ''), ',' ORDER BY Num_BCX, Num_Chq) FROM TbCheques");
    }
};

// The pieces of a batch: 100.00, 50.00 and 25.50 form one batch of 175.50; one cheque taken back leaves 125.50.
TEST_F(ChequesServidorTest, DepositBatchesAndTakingBack)
{
    cheque(900, "A1", "100", "N", "A");
    cheque(900, "A2", "50", "N", "A");
    cheque(900, "A3", "25.50", "N", "A");
    cheque(900, "P1", "80", "P", "A", "current_date + 5");
    cheque(900, "D1", "9", "D", "E");
    // A1 is listed twice on purpose: the total must still be 100 + 50 + 25.50 = 175.50, so a
    // repeated key counts once.
    const QString lote = valor("SELECT SpLoteDepChq('CTR', 900, '" + lista({chave("A1"), chave("A2"), chave("A3"), chave("A1")}) + "')");
    EXPECT_EQ(um("SELECT Num_Lot || ' ' || Vlr_Dep || ' ' || Num_BCX || ' ' || (Dat_Lot = current_date) || ' ' || Cod_Usu "
                 "FROM TbLoteDepChq"),
              QStringLiteral("%1 175.50 900 true %2").arg(lote).arg(codCaixa));
    EXPECT_EQ(cheques(), QStringLiteral("900:A1ND#%1,900:A2ND#%1,900:A3ND#%1,900:D1DE,900:P1PA").arg(lote));

    // Taking A2 back subtracts its 50 from the batch, clears its batch number and returns it to
    // state A, ready to be batched again.
    valor("SELECT SpRetornaChqLote('CTR', 900, '" + lista({chave("A2")}) + "')");
    EXPECT_EQ(um("SELECT Vlr_Dep FROM TbLoteDepChq"), "125.50");
    EXPECT_EQ(cheques(), QStringLiteral("900:A1ND#%1,900:A2NA#%1,900:A3ND#%1,900:D1DE,900:P1PA").arg(lote));
    // An empty list is accepted here and changes nothing, whereas SpLoteDepChq refuses one.
    valor("SELECT SpRetornaChqLote('CTR', 900, '[]')");
    EXPECT_EQ(um("SELECT Vlr_Dep FROM TbLoteDepChq"), "125.50");

    // Pre-dated, returned, deposited and unknown cheques never enter a batch; the refusal names the cheque.
    for (const char* numero : {"P1", "D1", "A1", "ZZ"})
        EXPECT_EQ(falha(programa(), "SELECT SpLoteDepChq('CTR', 900, '" + lista({chave("A2"), chave(numero)}) + "')"),
                  QStringLiteral("O cheque nº %1 (banco 001, agência 0001, conta 77) do BCX 900 foi alterado ou retirado por "
                                 "outra estação. Atualize a lista.").arg(numero));
    EXPECT_EQ(falha(programa(), "SELECT SpLoteDepChq('CTR', 900, '[]')"), "Selecione os cheques a depositar.");
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpLoteDepChq('CTR', 900, '" + lista({chave("A2")}) + "')"),
              "Este BCX não pertence ao usuário conectado.");
    // A2 was free to deposit in each refused list, so a single remaining batch shows that one bad
    // cheque stops the whole call.
    EXPECT_EQ(um("SELECT count(*) FROM TbLoteDepChq"), "1");
}

// The same cheque batched from two workstations lands in one batch.
TEST_F(ChequesServidorTest, ACheckBatchedFromTwoWorkstationsLandsInOneBatch)
{
    cheque(900, "A1", "100", "N", "A");
    const QString sql = "SELECT SpLoteDepChq('CTR', 900, '" + lista({chave("A1")}) + "')";
    programa().begin();
    valor(sql);
    auto segunda = outraEstacao(comoCaixa(), sql);
    // Waiting until the second session is really blocked proves that the calls overlap; otherwise
    // it might start after the commit and test nothing about locking. The commit must also come
    // before get(), which waits for the blocked call to finish.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    programa().commit();
    EXPECT_TRUE(segunda.get().startsWith("erro: O cheque nº A1 "));
    EXPECT_EQ(um("SELECT count(*) || ' ' || sum(Vlr_Dep) FROM TbLoteDepChq"), "1 100.00");
}

TEST_F(ChequesServidorTest, PreDatedChequesAreSentAndCancelledWhole)
{
    cheque(899, "P1", "80", "P", "D", "'2026-03-10'");
    cheque(899, "P2", "20", "P", "D", "'2026-03-11'");
    cheque(900, "P3", "30", "P", "A", "'2026-03-10'");
    // %1 is the operation, E to send or C to cancel, and %2 the date. The date is pasted in as SQL
    // text, so callers bring their own quotes and can pass a bare NULL.
    const QString envia = "SELECT SpEnviaChqPre('CTR', '" + lista({chave("P1", 899), chave("P2", 899)}) + "', '%1', %2)";
    EXPECT_EQ(valor(envia.arg("E", "'2026-03-09'")), "2");
    EXPECT_EQ(cheques(), "899:P1PD@2026-03-09,899:P2PD@2026-03-09,900:P3PA");

    // Already sent, still in its bulletin, or changed meanwhile: nothing of the list is written.
    sql("UPDATE TbCheques SET Dat_ChqPreEnvBco = NULL WHERE Num_Chq = 'P2'");
    EXPECT_TRUE(falha(programa(), envia.arg("E", "'2026-03-12'")).startsWith("O cheque nº P1 "));
    EXPECT_TRUE(falha(programa(), "SELECT SpEnviaChqPre('CTR', '" + lista({chave("P2", 899), chave("P3", 900)}) +
                                      "', 'E', '2026-03-12')").startsWith("O cheque nº P3 "));
    EXPECT_EQ(falha(programa(), envia.arg("E", "NULL")), "Data inválida.");
    EXPECT_EQ(falha(programa(), "SELECT SpEnviaChqPre('CTR', '[]', 'E', '2026-03-12')"),
              "Selecione pelo menos um cheque pré-datado.");
    EXPECT_EQ(cheques(), "899:P1PD@2026-03-09,899:P2PD,900:P3PA");
    // P2 lost its sending date above, so there is nothing to cancel for it, and P1 in the same
    // list keeps its date.
    EXPECT_TRUE(falha(programa(), envia.arg("C", "NULL")).startsWith("O cheque nº P2 "));
    EXPECT_EQ(valor("SELECT SpEnviaChqPre('CTR', '" + lista({chave("P1", 899)}) + "', 'C', NULL)"), "1");
    EXPECT_EQ(cheques(), "899:P1PD,899:P2PD,900:P3PA");

    const QString semDireito = criaUsuario("sempre", "sp1", {"MitOpeCxa"});
    EXPECT_EQ(falha(sessao(semDireito), envia.arg("E", "'2026-03-09'")),
              "Usuário sem permissão para controlar cheques pré-datados.");
}

TEST_F(ChequesServidorTest, ReturnedChequesReceivedRegisteredAndSolved)
{
    cheque(899, "N1", "70", "N", "D");
    // The last argument ties P1 to student 1, which the write-off further down requires; N1 has no
    // student and is refused there.
    cheque(899, "P1", "30", "P", "D", "current_date", "1");
    cheque(899, "X1", "5", "D", "E");
    const QString recebe = "SELECT SpRecebeChqDev('CTR', 900, 899, '" + lista({chave("N1"), chave("P1")}) + "')";
    EXPECT_EQ(falha(programa(), "SELECT SpRecebeChqDev('CTR', 900, 901, '[]')"), "Este BCX ainda está aberto");
    EXPECT_EQ(falha(programa(), "SELECT SpRecebeChqDev('CTR', 900, 5, '[]')"), "Este BCX não existe !");
    EXPECT_TRUE(falha(programa(), "SELECT SpRecebeChqDev('CTR', 900, 899, '" + lista({chave("N1"), chave("X1")}) + "')")
                    .startsWith("O cheque nº X1 "));
    valor(recebe);
    // Received cheques move from 899 to 900 and become type D, state E, whatever type they had; X1
    // was not in the accepted list and stays.
    EXPECT_EQ(cheques(), "899:X1DE,900:N1DE,900:P1DE");
    // One receipt books one movement for the whole list, 70 + 30 = 100.00, naming both cheques.
    // section skips the movement booked in SetUp.
    EXPECT_EQ(movimentos(900).section(" | ", 1), "2 0.00/100.00 3.CD CHEQUE DEVOLVIDO No. N1, P1 ");
    // Received already: a second receipt (the other workstation's list) takes nothing.
    EXPECT_TRUE(falha(programa(), recebe).startsWith("O cheque nº N1 "));

    // The bank is typed in lower case and stored as ITAU. With no student code, the given name is
    // kept.
    valor("SELECT SpCadChqDev('CTR', 900, 'itau', '0002', '88', 'C1', NULL, 'FULANO', 12.5)");
    EXPECT_EQ(um("SELECT Num_Banco || ' ' || Flg_Tip || Flg_Sta || ' ' || Vlr_Chq || ' ' || Nom_Alu FROM TbCheques "
                 "WHERE Num_Chq = 'C1'"),
              "ITAU DE 12.50 FULANO");
    EXPECT_EQ(movimentos(900).section(" | ", 2), "3 0.00/12.50 3.CD CHEQUE DEVOLVIDO No. C1 ");
    EXPECT_EQ(falha(programa(), "SELECT SpCadChqDev('CTR', 900, '1', '2', '3', 'C2', 99, NULL, 1)"), "Aluno Não cadastrado !");

    // Write-off: only a student's cheque, with the 'CI' debit.
    EXPECT_EQ(falha(programa(), "SELECT SpBaixaChqDev('CTR', 900, '" + chave("N1") + "')"),
              "Não poderá ser lançado o débito, pois este cheque pertence a um aluno de outra filial.");
    valor("SELECT SpBaixaChqDev('CTR', 900, '" + chave("P1") + "')");
    EXPECT_EQ(movimentos(900).section(" | ", 3), "4 30.00/0.00 4.CI INCOBRAVEL  P1  BCO  001  AG  0001 ");

    // A swap for a new cheque keeps the value; re-presenting and a swap for cash post nothing.
    const QString troca = "SELECT SpTrocaChqNovo('CTR', 900, '" + chave("N1") + "', '237', '9', '9', 'NOVO', '%1', %2, %3)";
    EXPECT_EQ(falha(programa(), troca.arg("N", "NULL", "71")), "O valor do novo cheque deve ser igual ao do cheque devolvido.");
    EXPECT_EQ(falha(programa(), troca.arg("P", "NULL", "70")), "Dados do novo cheque incompletos.");
    valor(troca.arg("P", "'2026-05-01'", "70"));
    EXPECT_EQ(um("SELECT Num_Banco || Num_Chq || Flg_Tip || Flg_Sta || Vlr_Chq || Dat_Dep FROM TbCheques WHERE Num_BCX = 900 "
                 "AND Num_Chq = 'NOVO'"),
              "237NOVOPA70.002026-05-01");
    EXPECT_TRUE(falha(programa(), "SELECT SpReapresentaChq('CTR', 900, '" + chave("NOVO") + "')").startsWith("O cheque nº NOVO "));
    // C1 was registered under another bank, branch and account than the fixture's cheques, so its
    // key is spelled out instead of built with chave.
    const QString c1 = R"({"banco": "ITAU", "agencia": "0002", "conta": "88", "cheque": "C1"})";
    valor("SELECT SpReapresentaChq('CTR', 900, '" + c1 + "')");
    EXPECT_EQ(um("SELECT Flg_Tip || Flg_Sta FROM TbCheques WHERE Num_Chq = 'C1'"), "NA");
    // Presenting C1 again made it an ordinary cheque to deposit, so it is set back to returned
    // before the swap for cash can be tried.
    sql("UPDATE TbCheques SET Flg_Tip = 'D', Flg_Sta = 'E' WHERE Num_Chq = 'C1'");
    valor("SELECT SpTrocaChqDin('CTR', 900, '" + c1 + "')");
    EXPECT_EQ(cheques(), "899:X1DE,900:NOVOPA");
    // The four are the SetUp movement, the receipt, the registration of C1 and the write-off.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 900"), "4");
    // C1 is already gone, so getting this message shows that the owner of the bulletin is checked
    // before the cheque is looked up.
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpTrocaChqDin('CTR', 900, '" + c1 + "')"),
              "Este BCX não pertence ao usuário conectado.");
}

// One returned cheque received by two workstations at once is received once.
TEST_F(ChequesServidorTest, AReturnedChequeReceivedTwiceAtOnce)
{
    cheque(899, "N1", "70", "N", "D");
    programa().begin();
    valor("SELECT SpRecebeChqDev('CTR', 900, 899, '" + lista({chave("N1")}) + "')");
    auto segunda = outraEstacao(comoCaixa2(), "SELECT SpRecebeChqDev('CTR', 901, 899, '" + lista({chave("N1")}) + "')");
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    programa().commit();
    EXPECT_TRUE(segunda.get().startsWith("erro: O cheque nº N1 "));
    EXPECT_EQ(cheques(), "900:N1DE");
    // The losing call must leave no movement either, or the second cashier's bulletin would show
    // money for a cheque it does not hold.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 901"), "0");
}
