/*
 * Exercises the server's daily cash closing (CCF) through SpGeraCCF, which reports the day's
 * figures in mode 'M' and also closes the CCF in mode 'F'. One query text serves both modes, so
 * the tests can compare a preview, the closing call and a later reading as plain strings. The
 * cases build a day from bulletins, cheques and fiscal documents, then check its arithmetic, the
 * refusals and rights, and the initial balance. Races are staged by holding a transaction open on
 * one connection while a second workstation waits on it.
 */
#include "tests/cashdesk/FimDoDiaFixture.h"

namespace {

// concat_ws skips NULL arguments, so document numbers that don't exist leave no gap: an empty day
// reads "| | 0 0 0". The literal bars keep the groups apart. The month range is fixed at 1 to 10
// March 2026 whichever CCF is asked for; only the CCF number (%1) and the mode (%2) vary.
const char* const Figuras =
    "SELECT concat_ws(' ', SldAnt, TotDeb, TotCre, SldFim, '|', PriNFMens, UltNFMens, PriNFLiv, UltNFLiv, PriNFOut, "
    "UltNFOut, '|', NFCanMens, NFCanLiv, NFCanOut, '|', TotDiaMens, TotDiaLiv, TotDiaOut, '|', TotMesMens, TotMesLiv, "
    "TotMesOut, '|', DatFec IS NOT NULL) FROM SpGeraCCF('CTR', %1, '2026-03-01', '2026-03-10', '%2')";

}  // namespace

// Unlike the bulletin tests, nothing here calls abreDia(): each test creates its own CCFs, because
// their dates and states are what is being tested.
class FechaCCFServidorTest : public FimDoDiaTest {
protected:
    QString figuras(int ccf, const QString& tipo = "M") { return valor(QString(Figuras).arg(ccf).arg(tipo)); }
    // Returns the server's refusal message instead of the figures, on a connection of the caller's
    // choice so that rights can be tried with other users.
    QString fechaCCF(db::Connection& c, int ccf) { return falha(c, QString(Figuras).arg(ccf).arg("F")); }
    // bcx, numNF, vlrSer and datEmi go into the SQL unquoted, so that "NULL" works; a date must
    // therefore bring its own quotes, as in "'2026-03-10'". cfo and sit are quoted here.
    void documento(int codNF, const QString& bcx, const QString& cfo, const QString& sit, const QString& numNF,
                   const QString& vlrSer, const QString& datEmi = "NULL")
    {
        sql(QStringLiteral("INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Flg_Sit, Num_NF, Vlr_Ser, Dat_Emi) "
                           "VALUES (%1, 'CTR', %2, '%3', '%4', %5, %6, %7)")
                .arg(codNF).arg(bcx, cfo, sit, numNF, vlrSer, datEmi));
    }
    void linha(int codNF, const QString& prd, const QString& vlr)
    {
        sql(QStringLiteral("INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Vlr_Tot) VALUES (%1, 'CTR', '%2', 1, %3)")
                .arg(codNF).arg(prd, vlr));
    }
};

// A day of two cashiers: cash, cheque and pre-dated receipts, a payment, a difference, a deposit and a returned
// cheque; the documents of the bulletins, of no bulletin, not emitted, incoming and cancelled.
TEST_F(FechaCCFServidorTest, TheDaysFiguresAndItsClose)
{
    ccf(1, "current_date", "A");
    bcx(899, 1, "F", "N", "500");
    cheque(899, "R1", "70", "N", "D");
    // The earlier CCF becomes a closed one of 2 March with a balance of 500, which is the initial
    // balance CCF 2 must show.
    sql("UPDATE TbCCF SET Dat_CCF = '2026-03-02', Flg_Sta = 'F', Vlr_Sld = 500 WHERE Num_CCF = 1");
    ccf(2, "'2026-03-10'", "A");
    bcx(900, 2, "A", "N");
    // Bulletin 900 takes over from 899 and starts at 500: its later credits of 520 and debits of
    // 155 bring it to the 865 expected below.
    valor(QStringLiteral("SELECT SpIncBCX('CTR', 1, '899|', 900, 2, %1, current_date)").arg(codCaixa));
    bcx(901, 2, "A", "N", "0", QString::number(codCaixa2));

    movimento(900, "0", "300");
    cheque(900, "N2", "100", "N", "A");
    cheque(900, "P2", "50", "P", "A", "'2026-04-10'");
    movimento(900, "0", "150", "3.RL");
    valor("SELECT SpPgtDiv('CTR', 900, 0, 13, NULL, 40, NULL, NULL)");
    valor("SELECT SpDifCaixa('CTR', 900, 0, 5, 'FALTA')");
    valor("SELECT SpDepDG('CTR', 900, 60)");
    // Receiving returned cheque R1 credits 70 to bulletin 900; this is the 70.00 in the
    // returned-cheque part of its balance.
    valor("SELECT SpRecebeChqDev('CTR', 900, 899, '[" + chave("R1", 899) + "]')");
    movimento(901, "0", "20");

    sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES "
        "('5.101', 'VENDA', 'N', 'N', 'N', 'S'), ('1.101', 'ENTRADA', 'N', 'N', 'N', 'E')");
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES "
        "('L1', 'LIVRO', 40, 'L', 'A'), ('C1', 'CONJUNTO', 10, 'C', 'A'), ('O1', 'CAMISETA', 15, 'O', 'A')");
    // Documents 1 to 3 make the day's totals: services 300 + 20 = 320, books 40 + 10 = 50 (types
    // 'L' and 'C' together) and others 15. Document 2 has no service value, yet its lines place
    // number 11 in both the book and the other ranges.
    documento(1, "900", "5.101", "E", "10", "300");
    documento(2, "900", "5.101", "E", "11", "0");
    linha(2, "L1", "40");
    linha(2, "C1", "10");
    linha(2, "O1", "15");
    documento(3, "901", "5.101", "E", "14", "20");
    documento(4, "900", "5.101", "N", "NULL", "99");
    // Incoming by its CFO: were it counted, the first number would be 9 instead of 10 and the
    // total 77 higher.
    documento(5, "900", "1.101", "E", "9", "77");
    documento(6, "NULL", "5.101", "E", "16", "0", "'2026-03-10'");   // a stock exit of the day: numbers only
    linha(6, "L1", "30");
    // Dated the day before and without a bulletin, so number 3 must not become the day's first
    // number, nor its 30 enter the month's total.
    documento(7, "NULL", "5.101", "E", "3", "0", "'2026-03-09'");
    linha(7, "O1", "30");
    documento(8, "900", "5.101", "N", "NULL", "25");
    // The row of branch OUT has the same document and CCF numbers; the expected count of 1 shows
    // that only CTR's row is taken.
    sql("INSERT INTO TbNFCanceladas (Sgl_Uni, Cod_NF, Num_NF, Num_CCF) VALUES ('CTR', 8, 12, 2), ('OUT', 8, 12, 2)");
    // Belongs to a bulletin of CCF 1, so its 100 raises only the month's services, from 320 to
    // 420.
    documento(9, "899", "5.101", "E", "5", "100");   // earlier in the month

    // Open bulletins refuse the close.
    EXPECT_EQ(fechaCCF(programa(), 2), "CCF não pode ser fechado pois há BCX aberto.");
    // Closing 900 also posts the debit of 50 that takes out pre-dated cheque P2. The day's debits
    // are therefore 40 + 5 + 60 + 50 = 155, and its credits 300 + 150 + 70 + 20 = 540.
    valor("SELECT SpFechaBCX('CTR', 900)");
    noCaixa(sessao(caixa2), "SELECT SpFechaBCX('CTR', 901)");
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || ' ' || Vlr_SldDin || '/' || Vlr_SldChqDep || '/' || Vlr_SldChqDev || '/' "
                 "|| Vlr_SldTot, ', ' ORDER BY Num_BCX) FROM TbBCX WHERE Num_CCF = 2"),
              "900 695.00/100.00/70.00/865.00, 901 20.00/0.00/0.00/20.00");

    // 500 - 155 + 540 = 885. The final flag is left off because it is the one part that differs
    // between the preview and the close.
    const QString esperado = "500.00 155.00 540.00 885.00 | 10 14 11 16 11 11 | 1 0 0 | 320.00 50.00 15.00 | 420.00 50.00 15.00 | ";
    EXPECT_EQ(figuras(2), esperado + "f");
    EXPECT_EQ(figuras(2, "F"), esperado + "t");
    // The stored composition adds up both bulletins: cash 695 + 20 = 715, cheques 100, returned
    // cheques 70, together 885.
    EXPECT_EQ(um("SELECT Flg_Sta || ' ' || Vlr_Sld || ' ' || Vlr_SldAnt || ' ' || Vlr_Din || '/' || Vlr_Chq || '/' || Vlr_ChqDev "
                 "|| ' ' || (Dat_Fec IS NOT NULL) FROM TbCCF WHERE Num_CCF = 2"),
              "F 885.00 500.00 715.00/100.00/70.00 true");
    EXPECT_EQ(um("SELECT sum(Vlr_SldTot) FROM TbBCX WHERE Num_CCF = 2"), "885.00");
    EXPECT_EQ(figuras(2), esperado + "t");
    EXPECT_EQ(fechaCCF(programa(), 2), "Atenção ! Este CCF já foi fechado.");

    // An empty day: nothing but the initial balance, the numbers empty.
    ccf(3, "'2026-03-11'", "A");
    // The initial balance is the 885 that CCF 2 stored on closing. The month's totals remain
    // because the query's date range still covers 1 to 10 March.
    EXPECT_EQ(figuras(3), "885.00 0.00 0.00 885.00 | | 0 0 0 | 0.00 0.00 0.00 | 420.00 50.00 15.00 | f");
}

TEST_F(FechaCCFServidorTest, RefusalsAndRights)
{
    ccf(1, "current_date - 1", "A");
    ccf(2, "current_date", "A");
    // CCF 2 has no bulletins, so the open CCF of the day before is what stops it.
    EXPECT_EQ(fechaCCF(programa(), 2), "CCF não pode ser fechado pois há CCF anterior aberto.");
    EXPECT_EQ(fechaCCF(programa(), 7), "CCF 7 não encontrado.");
    const QString semDireito = criaUsuario("semccf", "sc1", {"MitOpeCxa"});
    EXPECT_EQ(fechaCCF(sessao(semDireito), 1), "Usuário sem permissão para fechar o CCF.");
    // Even the read-only mode needs a right; operating the cash desk alone doesn't give it.
    EXPECT_EQ(falha(sessao(semDireito), QString(Figuras).arg(1).arg("M")), "Usuário sem permissão para consultar o CCF.");
    EXPECT_EQ(falha(programa(), "SELECT * FROM SpGeraCCF('OUT', 1, '2026-03-01', '2026-03-10', 'M')"),
              "O caixa da filial OUT não pode ser operado nesta filial.");
    // Both CCFs are still open, so no refused call left a partial close behind.
    EXPECT_EQ(um("SELECT string_agg(Flg_Sta, '') FROM TbCCF"), "AA");
}

// Two workstations close the same CCF: one closes it, the other is told it was closed.
TEST_F(FechaCCFServidorTest, TwoWorkstationsCloseAtOnce)
{
    ccf(1, "current_date", "A");
    programa().begin();
    // Closes inside the open transaction, so the second workstation has something to wait for
    // until the commit.
    figuras(1, "F");
    auto segunda = outraEstacao(comoCaixa2(), QString(Figuras).arg(1).arg("F"));
    // Seeing the second session blocked before committing proves that the two calls overlap.
    // Without this, it might start after the commit and get the same message with no contention at
    // all.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    programa().commit();
    EXPECT_EQ(segunda.get(), "erro: Atenção ! Este CCF já foi fechado.");
}

// A bulletin opened while the CCF closes: whichever comes second waits and is refused.
TEST_F(FechaCCFServidorTest, AnOpeningRacingTheClose)
{
    ccf(1, "current_date", "A");
    const QString abre = QStringLiteral("SELECT SpIncBCX('CTR', 0, '', -1, 1, %1, current_date)").arg(codCaixa2);
    programa().begin();
    figuras(1, "F");
    auto abertura = outraEstacao(comoCaixa2(), abre);
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), abertura));
    programa().commit();
    EXPECT_EQ(abertura.get(), "erro: O CCF 1 não está aberto.");

    // The reverse order: the opening goes first and the close has to wait. CCF 1 is already
    // closed, so the refusal can only come from the new bulletin, not from an earlier open CCF.
    ccf(2, "current_date + 1", "A");
    sessao(caixa2).begin();
    noCaixa(sessao(caixa2), QStringLiteral("SELECT SpIncBCX('CTR', 0, '', -1, 2, %1, current_date)").arg(codCaixa2));
    auto fecho = outraEstacao(comoCaixa(), QString(Figuras).arg(2).arg("F"));
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), fecho));
    sessao(caixa2).commit();
    EXPECT_EQ(fecho.get(), "erro: CCF não pode ser fechado pois há BCX aberto.");
    // CCF 1 was closed by the first round; CCF 2 stays open because its close was refused.
    EXPECT_EQ(um("SELECT string_agg(Num_CCF || Flg_Sta, ',' ORDER BY Num_CCF) FROM TbCCF"), "1F,2A");
}

TEST_F(FechaCCFServidorTest, InitialBalanceWithItsRightOnTheServer)
{
    ccf(1, "current_date - 2", "F");
    sql("UPDATE TbCCF SET Vlr_Sld = 70 WHERE Num_CCF = 1");
    ccf(2, "current_date", "A");
    // Until a balance is set by hand, the first figure is the closing balance of the previous CCF.
    EXPECT_EQ(figuras(2).section(' ', 0, 0), "70.00");
    valor("SELECT SpIniSldCCF('CTR', 2, 1234.56)");
    // Setting the balance also records who did it and when; the one-minute window avoids comparing
    // exact clock times.
    EXPECT_EQ(um(QStringLiteral("SELECT Vlr_SldAnt || ' ' || Cod_UsuIniSld || ' ' || (Dat_IniSld > LOCALTIMESTAMP - "
                                "interval '1 minute') FROM TbCCF WHERE Num_CCF = 2")),
              QStringLiteral("1234.56 %1 true").arg(codCaixa));
    EXPECT_EQ(figuras(2).section(' ', 0, 0), "1234.56");

    // The right to manage the CCF isn't enough here; the initial balance has a right of its own.
    const QString semDireito = criaUsuario("semsaldo", "ss1", {"MitGerCCF"});
    EXPECT_EQ(falha(sessao(semDireito), "SELECT SpIniSldCCF('CTR', 2, 1)"),
              "Usuário sem permissão para alterar o saldo inicial do CCF.");
    const QString comDireito = criaUsuario("comsaldo", "cs1", {"BtnIniSldCCF"});
    EXPECT_EQ(falha(sessao(comDireito), "SELECT SpIniSldCCF('CTR', 1, 5)"), "CCF fechado, saldo não pode ser inicializado.");
    EXPECT_EQ(falha(sessao(comDireito), "SELECT SpIniSldCCF('CTR', 2, -5)"), "Saldo inicial inválido !");
    // PostgreSQL orders a numeric NaN above every other number, so a test for negative values
    // alone would let it through.
    EXPECT_EQ(falha(sessao(comDireito), "SELECT SpIniSldCCF('CTR', 2, 'NaN')"), "Saldo inicial inválido !");
    // None of the refused calls changed the balance set earlier.
    EXPECT_EQ(um("SELECT Vlr_SldAnt FROM TbCCF WHERE Num_CCF = 2"), "1234.56");
}
