#include "tests/cashdesk/FimDoDiaFixture.h"

#include <QDate>

class FechaBcxServidorTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        abreDia();
    }
    QString fecha(int bcx = 900)
    {
        return valor(QStringLiteral("SELECT Vlr_SldDin || '/' || Vlr_SldChqDep || '/' || Vlr_SldChqDev || '/' || Vlr_SldTot "
                                    "|| '/' || TotChqPre FROM SpFechaBCX('CTR', %1)").arg(bcx));
    }
    QString guardado(int bcx = 900)
    {
        return um(QStringLiteral("SELECT Flg_Sta || ' ' || Vlr_SldDin || '/' || Vlr_SldChqDep || '/' || Vlr_SldChqDev || '/' "
                                 "|| Vlr_SldTot FROM TbBCX WHERE Num_BCX = %1").arg(bcx));
    }
};

// 200.00 of normal cheques, 80.00 pre-dated and a book of 500.00: the pre-dated cheques leave with one 'TC' debit,
// so the stored total is the book's balance.
TEST_F(FechaBcxServidorTest, CloseStoresTheCompositionOfTheBook)
{
    movimento(900, "0", "500");
    cheque(900, "N1", "200", "N", "A");
    cheque(900, "P1", "80", "P", "A", "current_date + 10");
    cheque(900, "D1", "15", "D", "E");
    movimento(900, "0", "15", "3.CD");
    cheque(900, "L1", "30", "N", "D");
    EXPECT_EQ(fecha(), "220.00/200.00/15.00/435.00/80.00");
    EXPECT_EQ(guardado(), "F 220.00/200.00/15.00/435.00");
    EXPECT_EQ(saldo(900), "435.00");
    EXPECT_EQ(movimentos(900).section(" | ", 2), "3 80.00/0.00 4.TC TRANSFERIR CHEQUES PRÉ-DATADOS - FECHAR ACX BCX");
    EXPECT_EQ(um("SELECT string_agg(Num_Chq || Flg_Tip || Flg_Sta, ',' ORDER BY Num_Chq) FROM TbCheques"),
              "D1DE,L1ND,N1NA,P1PD");

    // Closed: a second close, from here or from a screen that read it open, is refused.
    EXPECT_EQ(falha(programa(), "SELECT SpFechaBCX('CTR', 900)"), "Atenção ! Este BCX já foi fechado.");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 900"), "3");

    // Without pre-dated cheques no movement is posted.
    movimento(901, "0", "40");
    EXPECT_EQ(noCaixa(sessao(caixa2), "SELECT Vlr_SldTot || '/' || TotChqPre FROM SpFechaBCX('CTR', 901)"), "40.00/0.00");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 901"), "1");
}

TEST_F(FechaBcxServidorTest, CloseRefusals)
{
    cheque(900, "P1", "80", "P", "A", "current_date + 10");
    movimento(900, "0", "80");
    sql("INSERT INTO TbSaldoBCX (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld) VALUES ('L1', 900, 'CTR', 1)");
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'S'");
    EXPECT_EQ(falha(programa(), "SELECT SpFechaBCX('CTR', 900)"), "Atenção ! Devolva livros do estoque da caixa");
    EXPECT_EQ(guardado(), "A 0.00/0.00/0.00/0.00");
    EXPECT_EQ(um("SELECT Flg_Sta FROM TbCheques"), "A");

    // Another cashier's bulletin, another branch, a user without the cash hub.
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpFechaBCX('CTR', 900)"), "Este BCX não pertence ao usuário conectado.");
    EXPECT_EQ(falha(programa(), "SELECT SpFechaBCX('OUT', 900)"), "O caixa da filial OUT não pode ser operado nesta filial.");
    const QString semCaixa = criaUsuario("semcaixa", "sc1");
    EXPECT_EQ(falha(sessao(semCaixa), "SELECT SpFechaBCX('CTR', 900)"), "Usuário sem permissão para operar o caixa.");
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpLancaChqPre('CTR', 900)"), "Este BCX não pertence ao usuário conectado.");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 900"), "1");

    // Books in the cash box block only a branch whose cash box keeps its own stock.
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'N'");
    EXPECT_EQ(fecha(), "0.00/0.00/0.00/0.00/80.00");
}

// The other cashier's transfer, committed a moment before the close, is in the stored figures.
TEST_F(FechaBcxServidorTest, ATransferCommittedBeforeTheCloseIsInItsFigures)
{
    movimento(901, "0", "50");
    noCaixa(sessao(caixa2), "SELECT SpTrfSaldo('CTR', 901, 900, 30)");
    EXPECT_EQ(fecha(), "30.00/0.00/0.00/30.00/0.00");
    EXPECT_EQ(movimentos(900), "1 0.00/30.00 4.TS TRANSF  RC  BCX  901 ");
    EXPECT_EQ(movimentos(901), "1 0.00/50.00 3.RM RECEBIMENTO | 2 30.00/0.00 4.TS TRANSF  PG  BCX  900 ");

    // The destination is closed now: the transfer posts neither movement.
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpTrfSaldo('CTR', 901, 900, 10)"), "O BCX destino 900 não está aberto.");
    EXPECT_EQ(saldo(901), "20.00");
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpTrfSaldo('CTR', 901, 900, 0)"), "Valor Inválido !");
}

// A reversal into a salary-advance account reads the account's balance after taking its lock: a transaction whose
// snapshot is older than the lock (REPEATABLE READ, SERIALIZABLE) is refused before it waits, so the second of two
// reversals never gives back what the first already took.
TEST_F(FechaBcxServidorTest, ASecondReversalUnderAnOlderSnapshotIsRefusedNotBooked)
{
    movimento(900, "0", "100");
    movimento(901, "0", "100");
    movimento(900, "5", "0", "1.1.05");
    for (const char* nivel : {"REPEATABLE READ", "SERIALIZABLE"}) {
        db::Connection& outra = sessao(caixa2);
        outra.execute(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(nivel));
        EXPECT_EQ(noCaixa(outra, "SELECT count(*) FROM TbMovBcx"), "3");
        programa().begin();
        valor("SELECT SpPgtDiv('CTR', 900, 1, NULL, '1.1.05', 5, NULL, NULL)");
        EXPECT_EQ(falha(outra, "SELECT SpPgtDiv('CTR', 901, 1, NULL, '1.1.05', 5, NULL, NULL)"),
                  QStringLiteral("Esta operação só é feita no nível de isolamento READ COMMITTED, o dos programas (a "
                                 "transação está em %1).").arg(nivel))
            << nivel;
        outra.execute("ROLLBACK");
        programa().rollback();
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "3");
}

// Two cashiers transferring to each other at once take turns on the two bulletins in number order.
TEST_F(FechaBcxServidorTest, CrosswiseTransfersTakeTurns)
{
    movimento(900, "0", "100");
    movimento(901, "0", "100");
    programa().begin();
    valor("SELECT SpTrfSaldo('CTR', 900, 901, 30)");
    auto cruzada = outraEstacao(comoCaixa2(), "SELECT SpTrfSaldo('CTR', 901, 900, 20)");
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), cruzada));
    programa().commit();
    EXPECT_EQ(cruzada.get(), "");
    EXPECT_EQ(saldo(900), "90.00");
    EXPECT_EQ(saldo(901), "110.00");
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || ':' || Num_Aut, ',' ORDER BY Num_BCX, Num_Aut) FROM TbMovBcx"),
              "900:1,900:2,900:3,901:1,901:2,901:3");
}

// The payments dialog, the cash difference and the deposit: accounts and histories from the operation's code.
TEST_F(FechaBcxServidorTest, OtherMovementsTakeAccountsAndHistoriesFromTheOperation)
{
    movimento(900, "0", "1000");
    sql("INSERT INTO TbOpeCaixa (Cod_Ope, Dsc_Ope, Dsc_His, Num_CntDeb, Flg_Mtz, Tip_Ope) "
        "VALUES (100, 'ALUGUEL', 'ALUGUEL', '09', 'N', 'PD')");
    sql("UPDATE TbUnidades SET Cod_Cnt = '4.1' WHERE Sgl_Uni = 'CTR'");
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    struct Caso {
        QString chamada;
        QString movimento;
    };
    const Caso casos[] = {
        {"SpPgtDiv('CTR', 900, 0, 13, NULL, 40, NULL, 'IGNORADA')", "40.00/0.00 4.PD PAGTO    NF    - -"},
        {"SpPgtDiv('CTR', 900, 0, 13, NULL, 10, 123, 'acme ltda')", "10.00/0.00 4.PD PAGTO  ACME LTDA  NF  123  ACME LTDA 123"},
        {"SpPgtDiv('CTR', 900, 0, 16, NULL, 7.5, NULL, NULL)", "7.50/0.00 4.CM PG ACERTO DIFERENÇA DE CAIXA - -"},
        {"SpPgtDiv('CTR', 900, 0, 2, NULL, 2, NULL, NULL)", "2.00/0.00 4.RL VR REF. DESCONTO - -"},
        {"SpPgtDiv('CTR', 900, 0, 100, NULL, 8, NULL, NULL)", "8.00/0.00 4.1.09 ALUGUEL - -"},
        {"SpPgtDiv('CTR', 900, 1, 13, NULL, 4, NULL, NULL)", "0.00/4.00 4.PD RC ESTORNO    NF No.    - -"},
        {"SpDifCaixa('CTR', 900, 0, 5, ' falta ')", "5.00/0.00 1.1.05 PAGAR AO TITULAR VR FALTA - -"},
        {"SpPgtDiv('CTR', 900, 1, NULL, '1.1.05', 3, NULL, NULL)", "0.00/3.00 1.1.05 RC ACERTO DIFERENÇA DE CAIXA - -"},
        {"SpDifCaixa('CTR', 900, 1, 6, 'sobra')", "0.00/6.00 3.CM SOBRA DE  " + hoje + "  SOBRA - -"},
        {"SpDepDG('CTR', 900, 60)", "60.00/0.00 4.DD DEPÓSITOS PARA DG/BANCO - CAIXA - -"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chamada.toStdString());
        const QString aut = valor("SELECT " + c.chamada);
        EXPECT_EQ(um("SELECT Vlr_Deb || '/' || Vlr_Cre || ' ' || Num_Cnt || ' ' || Dsc_His || ' ' || coalesce(Nom_Emp, '-') "
                     "|| ' ' || coalesce(Num_NF::text, '-') FROM TbMovBcx WHERE Num_BCX = 900 AND Num_Aut = " + aut),
                  c.movimento);
    }
    EXPECT_EQ(um("SELECT string_agg(Flg_DebCre || Vlr_Dif || ' ' || Dsc_His, ',' ORDER BY Num_His) FROM TbHistDifCaixa"),
              "D5.00 FALTA,C6.00 SOBRA");
    EXPECT_EQ(um("SELECT Dat_Dep::date = current_date FROM TbMovBcx WHERE Num_Cnt = '4.DD'"), "true");

    // Refusals post nothing.
    const QString antes = movimentos(900);
    const std::pair<const char*, const char*> recusas[] = {
        {"SELECT SpPgtDiv('CTR', 900, 0, NULL, '1.1.05', 3, NULL, NULL)", "Conta não escolhida."},
        {"SELECT SpPgtDiv('CTR', 900, 0, 11, NULL, 3, NULL, NULL)", "Conta não escolhida."},
        {"SELECT SpPgtDiv('CTR', 900, 0, 999, NULL, 3, NULL, NULL)", "Conta não escolhida."},
        {"SELECT SpPgtDiv('CTR', 900, 1, NULL, '3.1.01', 3, NULL, NULL)", "Conta não escolhida."},
        // The salary-advance account holds the 5.00 advanced less the 3.00 reversed.
        {"SELECT SpPgtDiv('CTR', 900, 1, NULL, '1.1.05', 2.01, NULL, NULL)",
         "O estorno de 2,01 excede o saldo da conta de adiantamento 1.1.05 (2,00). Operação não efetuada."},
        {"SELECT SpPgtDiv('CTR', 900, 1, NULL, '1.1.05', 9999999999.99, NULL, NULL)",
         "O estorno de 9999999999,99 excede o saldo da conta de adiantamento 1.1.05 (2,00). Operação não efetuada."},
        {"SELECT SpPgtDiv('CTR', 900, 0, 13, NULL, 0, NULL, NULL)", "Valor inválido."},
        {"SELECT SpPgtDiv('CTR', 900, 0, 13, NULL, 'NaN', NULL, NULL)", "Valor inválido."},
        {"SELECT SpPgtDiv('CTR', 900, 0, 13, NULL, 3, 12, '')", "Número da Nota Fiscal inválido."},
        {"SELECT SpPgtDiv('CTR', 900, 0, 13, NULL, 5000, NULL, NULL)",
         "O caixa não tem 5000,00 em dinheiro para pagar (há 880,50; cheques, pré-datados inclusive, não pagam). "
         "Operação não efetuada."},
        {"SELECT SpDifCaixa('CTR', 900, 0, -5, 'X')", "Valor inválido."},
        {"SELECT SpDepDG('CTR', 900, -1)", "Valor Inválido !"},
    };
    for (const auto& [chamada, mensagem] : recusas)
        EXPECT_EQ(falha(programa(), chamada), QString(mensagem)) << chamada;
    EXPECT_EQ(falha(sessao(caixa2), "SELECT SpDepDG('CTR', 900, 1)"), "Este BCX não pertence ao usuário conectado.");
    EXPECT_EQ(movimentos(900), antes);
    EXPECT_EQ(um("SELECT count(*) FROM TbHistDifCaixa"), "2");
}

TEST_F(FechaBcxServidorTest, ProgramUsersOnlyReadChequesBatchesAndDifferences)
{
    cheque(900, "N1", "10", "N", "A");
    sql("INSERT INTO TbLoteDepChq (Num_Lot, Sgl_Uni, Num_BCX, Vlr_Dep) VALUES (1, 'CTR', 900, 10)");
    for (const char* escrita :
         {"INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq) VALUES ('CTR', 900, '1', '1', '1', '1')",
          "UPDATE TbCheques SET Flg_Sta = 'D'", "DELETE FROM TbCheques", "UPDATE TbLoteDepChq SET Vlr_Dep = 0",
          "INSERT INTO TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif) VALUES ('CTR', 900, 1)", "DELETE FROM TbLoteDepChq"})
        EXPECT_TRUE(falha(programa(), escrita).contains("permission denied")) << escrita;
    EXPECT_EQ(um("SELECT count(*) || Flg_Sta FROM TbCheques GROUP BY Flg_Sta"), "1A");

    // The deletion dialog deletes the own bulletin's cheques; another cashier may not, without the query's right.
    const QString semDireito = criaUsuario("semdireito", "sd1", {"MitOpeCxa"});
    EXPECT_EQ(falha(sessao(semDireito), "SELECT SpDelCheque('CTR', 900, '001', '0001', '77', 'N1')"),
              "Usuário sem permissão para excluir este cheque.");
    EXPECT_EQ(valor("SELECT SpDelCheque('CTR', 900, '001', '0001', '77', 'N1')"), "t");
    EXPECT_EQ(valor("SELECT SpDelCheque('CTR', 900, '001', '0001', '77', 'N1')"), "f");
}

// 150.00 received as a pre-dated cheque is no cash: every payment in cash from that bulletin is refused at the
// payment with what the drawer holds, nothing is written, and the bulletin still closes; with 30.00 in cash
// beside it, 30.00 may be paid and no more.
TEST_F(FechaBcxServidorTest, ACashPaymentIsBoundedByTheCashTheBulletinHolds)
{
    const QString comum = criaUsuario("cxcomum", "cc1", {"MitOpeCxa"});
    sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.06', 'ADIANTAMENTO COMUM')");
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.06' WHERE Nom_Usu = '%1'").arg(comum));
    db::Connection& c = sessao(comum);
    abreBCX(c, 910, 1);
    movimento(910, "0", "150");
    cheque(910, "P1", "150", "P", "A", "current_date + 10");
    const QString pagamentos[] = {
        "SELECT SpPgtDiv('CTR', 910, 0, (SELECT min(Cod_Ope) FROM TbOpeCaixa WHERE Tip_Ope = 'PD'), NULL, %1, NULL, NULL)",
        "SELECT SpDifCaixa('CTR', 910, 0, %1, 'FALTA')",
        "SELECT SpDepDG('CTR', 910, %1)",
        "SELECT SpTrfSaldo('CTR', 910, 900, %1)",
    };
    for (const QString& pagamento : pagamentos) {
        EXPECT_EQ(falha(c, pagamento.arg("100")),
                  "O caixa não tem 100,00 em dinheiro para pagar (há 0,00; cheques, pré-datados inclusive, não pagam). "
                  "Operação não efetuada.")
            << pagamento.toStdString();
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX IN (900, 910)"), "1");
    EXPECT_EQ(um("SELECT count(*) FROM TbHistDifCaixa"), "0");

    movimento(910, "0", "30");
    EXPECT_TRUE(falha(c, pagamentos[0].arg("30.01")).startsWith("O caixa não tem 30,01 em dinheiro para pagar (há 30,00;"));
    EXPECT_EQ(falha(c, pagamentos[2].arg("30")), "");
    EXPECT_EQ(noCaixa(c, "SELECT Vlr_SldDin || '/' || Vlr_SldTot || '/' || TotChqPre FROM SpFechaBCX('CTR', 910)"),
              "0.00/0.00/150.00");
}
