/*
 * Books baskets of products on the server and checks what they leave in stock, documents and cash
 * movements. Most tests build the basket as JSON rows with produto() and pass it to recebe(),
 * whose answer is either the new documents' numbers, separated by spaces, or a text starting with
 * "erro"; um() then reads the tables back as one string. Tests of refusals compare escrito() from
 * before and after, since a refused receipt must leave nothing written. Two tests go through
 * TdmCaixa and the payment window instead and count round trips.
 */
#include "cashdesk/TfrmOpeRcb.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitCx.h"
#include "tests/cashdesk/GradePagamento.h"
#include "tests/cashdesk/sales/VendaFixture.h"
#include "tests/support/Viagens.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST_F(VendaTest, BooksSetsAndProductsLeaveTheSecretaryStockWithTheirDocumentsAndMovements)
{
    // Student 10 buys the set in three instalments (23.10 each, the later two by pre-dated cheque) and two
    // copies of LIV3 in cash; another person two pens; the student also pays an instalment.
    const QString produtos = "[" + produto("1-1C", "C", 1, "3", "23.10", "23.10") + ", " +
                             produto("LIV3", "L", 2, "1", "50.00") + ", " +
                             produto("CAN1", "O", 2, "1", "2.50", "0", outraPessoa()) + "]";
    // The set costs 70.00 less 10 % = 63.00, plus 10 % for credit = 69.30, in three parts of
    // 23.10. Three documents come back: the instalment's, the student's products and the other
    // person's pens.
    const QString docs = recebe({Linha{10, 1}}, "[]", preDatados(2), "N", 10, "0", produtos);
    ASSERT_FALSE(docs.startsWith("erro")) << qPrintable(docs);
    EXPECT_EQ(docs.split(' ').size(), 3);

    EXPECT_EQ(estoque(), "CAN1:8 LIV1:4 LIV2:2 LIV3:2");
    // Stock moves book by book: the set has no movement of its own, but LIV1 and LIV2 have one
    // each. The movements are numbered in the order of the product codes, not of the basket, and
    // end with the balance left.
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Cod_TipMov || Tip_Loc || ':' || Qde_Mov || ':' || Num_BCX || ':' || "
                 "Qtd_SldSec, ' ' ORDER BY Num_Mov) FROM TbMovEtq"),
              "CAN1:SS:2:900:8 LIV1:SS:1:900:4 LIV2:SS:1:900:2 LIV3:SS:2:900:2");
    // A document per buyer and operation, at the full price of every instalment; ICMS on the pens only.
    EXPECT_EQ(um("SELECT string_agg(N.Cod_CFO || ':' || coalesce(N.Cod_Alu::text, '-') || ':' || N.Nom_Dst || ':' || "
                 "N.Vlr_Prd || ':' || N.Vlr_Tot || ':' || N.Vlr_ICMS, ' ' ORDER BY N.Cod_NF) FROM TbNFEmitida N "
                 "WHERE N.Vlr_Prd > 0"),
              "5.102:10:ANA DA SILVA:169.30:169.30:0.00 5.102:-:JOSE PEREIRA:5.00:5.00:0.90");
    // On the document the set stays one line, at 3 x 23.10 = 69.30. The tax of 18 % on the pens'
    // 5.00 is the 0.90 checked above.
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Qtd_Prd::integer || 'x' || Prc_Prd || '=' || Vlr_Tot || '@' || "
                 "Per_ICMS::integer, ' ' ORDER BY Cod_NF, Cod_Prd) FROM TbProdutosNFEmi"),
              "1-1C:1x69.30=69.30@0 LIV3:2x50.00=100.00@0 CAN1:2x2.50=5.00@18");
    // The products' movements come first, then the instalment's, numbered on from the bulletin's counter.
    EXPECT_EQ(movimentos(), "3.1.02:169.30:10 3.1.02:5.00:- 3.1.01:250.00:10");
    // The numbers run without a gap over products and instalment, and the bulletin's counter ends
    // at the last one used.
    EXPECT_EQ(um("SELECT string_agg(Num_Aut::text, ' ' ORDER BY Num_Aut) || ' / ' || "
                 "(SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 900) FROM TbMovBcx WHERE Num_BCX = 900"),
              "1 2 3 / 3");
    // No row may hold an amount other than the instalment's 250, so the products' values must stay
    // out of it.
    EXPECT_EQ(um("SELECT count(*) FROM TbValorAcuPago WHERE Vlr_Acu <> 250"), "0");
}

// A document belongs to a buyer together with an operation, so two buyers with a book and a pen
// each get four. They follow the rows: the other person's pen, the student's book, the other
// person's book, the student's pen.
TEST_F(VendaTest, BuyersTakingTurnsGetTheirDocumentsAndMovementsInTheOrderTheyFirstAppear)
{
    // The other person is one buyer however the name is typed; each buyer has a book and a pen.
    const QString outra = "\"Cod_Alu\": -1, \"Tip_Alu\": \"O\", \"Nom_Alu\": \"Jose Pereira\"";
    const QString produtos = "[" + produto("CAN1", "O", 1, "1", "2.50", "0", outraPessoa()) + ", " +
                             produto("LIV3", "L", 1, "1", "50.00") + ", " + produto("LIV3", "L", 1, "1", "50.00", "0", outra) +
                             ", " + produto("CAN1", "O", 1, "1", "2.50") + "]";
    const QString docs = recebe({}, "[]", "[]", "N", 10, "0", produtos);
    ASSERT_FALSE(docs.startsWith("erro")) << qPrintable(docs);
    EXPECT_EQ(docs, um("SELECT string_agg(Cod_NF::text, ' ' ORDER BY Cod_NF) FROM TbNFEmitida"));
    // The student comes out as ANA DA SILVA though the row says MARIA DA SILVA, so that name is
    // not taken from the basket; the other person's is kept as typed in the row behind the
    // document. The join would repeat an entry if a document had a second movement.
    EXPECT_EQ(um("SELECT string_agg(coalesce(N.Cod_Alu::text, '-') || ':' || N.Nom_Dst || ':' || N.Vlr_Tot || ':' || N.Vlr_ICMS "
                 "|| ':' || M.Num_Aut, ' ' ORDER BY N.Cod_NF) FROM TbNFEmitida N JOIN TbMovBcx M ON M.Cod_NF = N.Cod_NF"),
              "-:JOSE PEREIRA:2.50:0.45:1 10:ANA DA SILVA:50.00:0.00:2 -:Jose Pereira:50.00:0.00:3 10:ANA DA SILVA:2.50:0.45:4");
    EXPECT_EQ(um("SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 900"), "4");
    EXPECT_EQ(estoque(), "CAN1:8 LIV1:5 LIV2:3 LIV3:2");
}

TEST_F(VendaTest, FromTheCashBoxsOwnStockOnlyTheBulletinsBalanceGoesDown)
{
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'S'");
    // The bulletin holds one copy: the first sale takes it to 0, and the same row is then refused
    // although the secretary still has 4.
    sql("INSERT INTO TbSaldoBCX (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld) VALUES ('LIV3', 900, 'CTR', 1)");
    const QString linha = "[" + produto("LIV3", "L", 1, "1", "50.00", "0", outraPessoa()) + "]";
    EXPECT_FALSE(recebe({}, "[]", "[]", "N", -1, "0", linha).startsWith("erro"));
    EXPECT_EQ(um("SELECT Qtd_Sld FROM TbSaldoBCX"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovEtq"), "0");
    EXPECT_EQ(estoque(), "CAN1:10 LIV1:5 LIV2:3 LIV3:4");
    // Taken after the successful sale, so that the comparison covers the refused one alone.
    const QString antes = escrito();
    EXPECT_EQ(recebe({}, "[]", "[]", "N", -1, "0", linha), "erro: Estoque do Caixa insuficiente do produto LIV3.");
    EXPECT_EQ(escrito(), antes);
}

TEST_F(VendaTest, ARowTheServerDoesNotAgreeWithRefusesTheWholeReceipt)
{
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
        "(1, 2, 2, 'L2', 'A', 'ADU2', 'S')");
    // The set without books costs 10.00 less 10 % = 9.00, just what its row below asks, so the
    // price is no reason to refuse it.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('1-2C', 1, 2, 'CONJUNTO SEM LIVROS', 10.00, 'C', 'M', 'A'), ('VELHO', NULL, NULL, 'INATIVO', 1, 'O', 'N', 'I')");
    // The message names the price the server works out, not the one sent: for 34.64 it gives 69.30
    // / 2 = 34,65.
    const QString mudou = "erro: O preço do produto %1 mudou (%2). Refaça a seleção dos produtos.";
    const QString forma = "erro: A forma de pagamento do produto %1 não é permitida.";
    // Plan 3 needs two pre-dated cheques, one for each later part, so a single one is refused;
    // plan 4 lies beyond the branch's three. LIV1, a book of a set, and CAN1 are refused in two
    // instalments. Four sets fail on LIV2, which has 3 copies, and the message names that book,
    // not the set. The double CAN1 is found although the names differ in capitals and a leading
    // blank. 99999999999 does not fit a 32-bit integer and gets the same answer as 0.
    const struct {
        QString produtos, cheques, resultado;
    } casos[] = {
        {produto("LIV3", "L", 1, "1", "49.99"), "[]", mudou.arg("LIV3", "50,00")},
        {produto("1-1C", "C", 1, "2", "34.64"), preDatados(1), mudou.arg("1-1C", "34,65")},
        {produto("1-1C", "C", 1, "3", "23.10", "23.09"), preDatados(2), mudou.arg("1-1C", "23,10")},
        {produto("LIV3", "L", 5, "1", "50.00"), "[]", "erro: Estoque insuficiente do produto LIV3."},
        // Four sets need four of each of its books.
        {produto("1-1C", "C", 4, "1", "63.00"), "[]", "erro: Estoque insuficiente do produto LIV2."},
        {produto("LIV1", "L", 1, "2", "20.00"), preDatados(1), forma.arg("LIV1")},
        {produto("CAN1", "O", 1, "2", "1.25"), preDatados(1), forma.arg("CAN1")},
        {produto("LIV3", "L", 1, "4", "50.00"), "[]", forma.arg("LIV3")},
        {produto("1-1C", "C", 1, "3", "23.10", "23.10"), preDatados(1),
         "erro: A venda a prazo em 3 parcelas exige 2 cheque(s) pré-datado(s) neste recebimento."},
        {produto("LIV3", "L", 1, "1", "50.00") + ", " + produto("LIV3", "L", 1, "1", "50.00"), "[]",
         "erro: O produto LIV3 está mais de uma vez para o mesmo comprador neste recebimento."},
        {produto("CAN1", "O", 1, "1", "2.50", "0", outraPessoa()) + ", " +
             produto("CAN1", "O", 1, "1", "2.50", "0", "\"Cod_Alu\": -1, \"Tip_Alu\": \"O\", \"Nom_Alu\": \" jose pereira\""),
         "[]", "erro: O produto CAN1 está mais de uma vez para o mesmo comprador neste recebimento."},
        {produto("LIV3", "L", 0, "1", "50.00"), "[]",
         "erro: A quantidade do produto LIV3 deve ser um número inteiro de pelo menos 1."},
        {produto("LIV3", "L", 1, "1", "50.00").replace("\"Qtd\": 1,", "\"Qtd\": 99999999999,"), "[]",
         "erro: A quantidade do produto LIV3 deve ser um número inteiro de pelo menos 1."},
        // A space of another script is no blank the number's reading skips.
        {produto("LIV3", "L", 1, "1", "50.00").replace("\"Qtd\": 1,", "\"Qtd\": \"\\u20031\","), "[]",
         "erro: A quantidade do produto LIV3 deve ser um número inteiro de pelo menos 1."},
        {produto("LIV3", "L", 1, "1", "\\u300050.00"), "[]", "erro: O preço do produto LIV3 informado não é um número."},
        {produto("LIV3", "C", 1, "1", "50.00"), "[]",
         "erro: O produto LIV3 não está ativo ou não é do tipo informado; refaça a seleção dos produtos."},
        {produto("VELHO", "O", 1, "1", "1.00"), "[]",
         "erro: O produto VELHO não está ativo ou não é do tipo informado; refaça a seleção dos produtos."},
        {produto("1-2C", "C", 1, "1", "9.00"), "[]", "erro: O conjunto 1-2C não tem livros cadastrados e não pode ser vendido."},
    };
    // One snapshot serves the whole list, as no case may write anything. The calls also carry an
    // instalment of student 10, which a bad product row must hold back too.
    const QString antes = escrito();
    for (const auto& c : casos)
        EXPECT_EQ(recebe({Linha{10, 1}}, "[]", c.cheques, "N", 10, "0", "[" + c.produtos + "]"), c.resultado)
            << qPrintable(c.produtos);
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(estoque(), "CAN1:10 LIV1:5 LIV2:3 LIV3:4");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovEtq"), "0");

    // Two instalments are refused where the branch allows none.
    sql("UPDATE TbParametros SET Num_ParVndPrz = 1");
    // 27.50 is the right price for two parts, (50.00 + 10 %) / 2, and the cheque is there, so the
    // branch's limit is what refuses the row.
    EXPECT_EQ(recebe({Linha{10, 1}}, "[]", preDatados(1), "N", 10, "0", "[" + produto("LIV3", "L", 1, "2", "27.50") + "]"),
              forma.arg("LIV3"));
}

TEST_F(VendaTest, TwoCashiersOnTheLastCopyMakeOneReceipt)
{
    sql("UPDATE TbSaldoEtq SET Qtd_SldSec = 1 WHERE Cod_Prd = 'LIV3'");
    const QString outro = criaCaixa("caixa2", "cx2");
    bcx(901, 1, "A", "N", "0", QString::number(codigo(outro)));
    const QString linha = "[" + produto("LIV3", "L", 1, "1", "50.00", "0", outraPessoa()) + "]";

    // Both sessions are driven from one thread; they overlap because the first one's transaction
    // stays open across the second one's call.
    db::Connection& primeiro = App::instance().DtbRADEZE();
    db::Connection& segundo = sessao(outro);
    // The commit that frees the lock comes later on this same thread, so without a timeout the
    // second call would wait for ever.
    segundo.setLockTimeout(500);
    primeiro.begin();
    // This call succeeds but is not committed yet. The next one is checked for "erro" alone, since
    // it fails on the lock and not on a rule of the sale.
    EXPECT_FALSE(recebeEm(primeiro, codCaixa, 900, "[]", "[]", "[]", "N", -1, "0", linha).startsWith("erro"));
    // The second waits for the first's lock on the balance ...
    EXPECT_TRUE(recebeEm(segundo, codigo(outro), 901, "[]", "[]", "[]", "N", -1, "0", linha).startsWith("erro"));
    primeiro.commit();
    // ... and then finds the copy gone.
    EXPECT_EQ(recebeEm(segundo, codigo(outro), 901, "[]", "[]", "[]", "N", -1, "0", linha),
              "erro: Estoque insuficiente do produto LIV3.");
    // One document, from bulletin 900: neither attempt of the second cashier left any.
    EXPECT_EQ(um("SELECT count(*) || ' ' || min(Num_BCX) FROM TbNFEmitida"), "1 900");
    EXPECT_EQ(estoque(), "CAN1:10 LIV1:5 LIV2:3 LIV3:0");
}

TEST_F(VendaTest, AStudentBuyingOnlyBooksPaysTheLaterInstalmentsWithHisPreDatedCheques)
{
    // No instalment is passed, so the student the cheques are checked against comes from the
    // argument 10. The two cheques cover the second and third parts.
    const QString docs = recebe({}, "[]", preDatados(2), "N", 10, "0",
                                "[" + produto("1-1C", "C", 1, "3", "23.10", "23.10") + "]");
    EXPECT_FALSE(docs.startsWith("erro")) << qPrintable(docs);
    EXPECT_EQ(um("SELECT count(*) FROM TbCheques WHERE Flg_Tip = 'P' AND Cod_Alu = 10"), "2");
    // The movement carries the full 3 x 23.10 = 69.30 at once, not just the part due now.
    EXPECT_EQ(movimentos(), "3.1.02:69.30:10");
}

// A basket without instalments or fees has its cheques judged by the receipt's rules all the same: a refused
// cheque refuses the whole receipt, stock and documents included.
TEST_F(VendaTest, ABasketWithoutInstalmentsRefusesTheChequesTheReceiptWould)
{
    const QString mes = QDate::currentDate().addMonths(1).toString(Qt::ISODate);
    // Cheque 101 stays the same and 102 takes the values under test. Both are needed, since three
    // instalments ask for two cheques.
    const auto cheques = [&mes](const QString& valor, const QString& data, int aluno) {
        return QStringLiteral("[{\"Num_Banco\": \"001\", \"Num_Agc\": \"1\", \"Num_Cnt\": \"2\", \"Num_Chq\": \"101\", "
                              "\"Vlr_Chq\": \"23.10\", \"Flg_Sta\": \"A\", \"Flg_Tip\": \"P\", \"Dat_Dep\": \"%1\", "
                              "\"Cod_Alu\": 10}, {\"Num_Banco\": \"001\", \"Num_Agc\": \"1\", \"Num_Cnt\": \"2\", "
                              "\"Num_Chq\": \"102\", \"Vlr_Chq\": \"%2\", \"Flg_Sta\": \"A\", \"Flg_Tip\": \"P\", "
                              "\"Dat_Dep\": \"%3\", \"Cod_Alu\": %4}]")
            .arg(mes, valor, data)
            .arg(aluno);
    };
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The cheques' student is compared with the one given to recebe(): with 11 there, cheque 101
    // is refused though the product row still names student 10. The text "abc" is refused as no
    // number instead of passing for zero. Today's date fails because the due date must lie after
    // it.
    const struct {
        QString cheques;
        int aluno;
        QString resultado;
    } casos[] = {
        {cheques("23.10", mes, 11), 10, "erro: O cheque 102 não é do aluno deste recebimento."},
        {cheques("23.10", mes, 10), 11, "erro: O cheque 101 não é do aluno deste recebimento."},
        {cheques("abc", mes, 10), 10,
         "erro: O valor \"abc\" informado em Vlr_Chq não é um número finito; recebimento não efetuado."},
        {cheques("0", mes, 10), 10, "erro: O valor do cheque 102 deve ser maior que zero."},
        {cheques("23.10", hoje, 10), 10, "erro: Data do cheque pré-datado deve ser maior que a data atual."},
    };
    const QString antes = escrito();
    for (const auto& c : casos)
        EXPECT_EQ(recebe({}, "[]", c.cheques, "N", c.aluno, "0", "[" + produto("1-1C", "C", 1, "3", "23.10", "23.10") + "]"),
                  c.resultado)
            << qPrintable(c.cheques);
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(estoque(), "CAN1:10 LIV1:5 LIV2:3 LIV3:4");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovEtq"), "0");
}

// The payment entry books a basket as begin, one call, commit: products do not add a round trip.
TEST_F(VendaTest, ABasketOfProductsIsBookedInThreeRoundTrips)
{
    TdmCaixa::TRecebimento r;
    r.NumPer = "2026/3";
    r.SglUni = "CTR";
    r.NumBcx = 900;
    r.Cheques = preDatados(2).toUtf8();
    r.Produtos = ("[" + produto("1-1C", "C", 1, "3", "23.10", "23.10") + ", " + produto("LIV3", "L", 2, "1", "50.00") + ", " +
                  produto("CAN1", "O", 1, "1", "2.50", "0", outraPessoa()) + "]")
                     .toUtf8();
    // Lists with nothing in them are sent as empty JSON arrays.
    r.Taxas = r.Mensalidades = "[]";
    r.FlgDebCre = "N";
    r.CodAluDebCre = 10;
    r.CodUsu = codCaixa;
    db::Connection& c = App::instance().DtbRADEZE();
    QList<int> docs;
    // The counted part holds begin, call and commit, which leaves no room for a query per product
    // or cheque.
    const int viagens = testsupport::Viagens(c, [&] {
        db::Transaction t(c);
        docs = TdmCaixa::instance().RecebeMovCaixa(r);
        t.commit();
    });
    // The set and LIV3 share the student's document; the pen goes on the other person's.
    EXPECT_EQ(docs.size(), 2);
    EXPECT_LE(viagens, 3);
    EXPECT_EQ(estoque(), "CAN1:9 LIV1:4 LIV2:2 LIV3:2");
}

// CON&FIRMA on the payment entry books a basket of books and products in as many round trips as a basket of
// instalments: begin, the one call, commit.
TEST_F(VendaTest, ThePaymentEntryBooksABasketOfProductsInThreeRoundTrips)
{
    // ServicoEmissao is one shared object. The destructor puts the saved copy back even when an
    // ASSERT leaves the test early; the Emite handler below refers to the local emitidos and must
    // not stay installed afterwards.
    struct Repoe {
        ServicoEmissao anterior;
        ~Repoe() { ServicoEmissao::instance() = anterior; }
    } repoe{ServicoEmissao::instance()};
    QStringList emitidos;
    // Answers the document type without asking, while the Emite handler just notes the document
    // numbers, so the click runs through without a user or a printer.
    ServicoEmissao::instance().EscolheTipoDoc = [](QWidget*, const ServicoEmissao::Documento&) { return QStringLiteral("RC"); };
    ServicoEmissao::instance().Emite = [&](QWidget*, int codNF, const QString&, const QString&, const QString&) {
        emitidos << QString::number(codNF);
    };
    const auto m = [](const char* v) { return db::Money::parse(QString::fromLatin1(v)); };
    TListOpeBcx cesta;
    cesta.Adiciona(new TOpeRcbLivro(10, "MARIA DA SILVA", 0, 2, m("50.00"), {}, "LIV3", "L", "N", m("50.00"), m("27.50"),
                                    m("27.50"), m("18.34"), m("18.33"), "ADU1"));
    cesta.Adiciona(new TOpeRcbOutros(-1, "JOSE PEREIRA", 1, 1, m("2.50"), {}, "CAN1", "O", "N"));
    // The total is 2 x 50.00 + 2.50 at cash prices; the amount typed below equals it, written with
    // a decimal comma.
    TfrmOpeRcb d(nullptr, cesta, 900, m("102.50"));
    d.show();
    escolhe(d, 0, "DINHEIRO");
    ASSERT_TRUE(digita(d, 0, 1, "102,50"));
    // click() does nothing on a disabled button, so the test stops here rather than failing later
    // on missing bookings.
    ASSERT_TRUE(d.BtnOK->isEnabled());
    const int viagens = testsupport::Viagens(App::instance().DtbRADEZE(), [&] { d.BtnOK->click(); });

    // last() needs a list that is not empty, hence the ASSERT.
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_EQ(prompts.texts().last(), "Operação de recebimento finalizada.");
    EXPECT_LE(viagens, 3);
    EXPECT_EQ(emitidos.size(), 2);
    EXPECT_EQ(estoque(), "CAN1:9 LIV1:5 LIV2:3 LIV3:2");
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) FROM TbMovBcx WHERE Num_BCX = 900"), "102.50");
}

TEST_F(VendaTest, TheCashBoxHasStockWhileItsBulletinHoldsProducts)
{
    App::instance().session().Sgl_Uni = "CTR";
    TdmCaixa::instance().NumBcxAtual = 900;
    EXPECT_FALSE(TdmCaixa::instance().TemEstoqueCaixa());
    // Neither row counts: LIV3 is in bulletin 900 but has a balance of 0, and the 3 of CAN1 belong
    // to bulletin 901.
    sql("INSERT INTO TbSaldoBCX (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld) VALUES ('LIV3', 900, 'CTR', 0), ('CAN1', 901, 'CTR', 3)");
    EXPECT_FALSE(TdmCaixa::instance().TemEstoqueCaixa());
    sql("UPDATE TbSaldoBCX SET Qtd_Sld = 1 WHERE Cod_Prd = 'LIV3'");
    EXPECT_TRUE(TdmCaixa::instance().TemEstoqueCaixa());
}

// A sale's cheques, like a receipt's, exceed the sale only by the change the drawer holds in cash (none here).
TEST_F(VendaTest, ASalesChequesExceedItOnlyByTheCashTheDrawerHolds)
{
    // A cheque of 100.00 for a sale of 50.00 leaves 50.00 of change, against 0.00 in the drawer.
    // It is not a pre-dated one and carries no Dat_Dep.
    const QString cheque = R"([{"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "2", "Num_Chq": "101", "Vlr_Chq": "100.00",
                                "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": 10}])";
    const QString antes = escrito();
    EXPECT_EQ(recebe({}, "[]", cheque, "N", 10, "0", "[" + produto("LIV3", "L", 1, "1", "50.00") + "]"),
              "erro: Os cheques excedem o valor recebido em 50,00, troco que o caixa não tem em dinheiro (há 0,00). "
              "Operação não efetuada.");
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(estoque(), "CAN1:10 LIV1:5 LIV2:3 LIV3:4");
}
