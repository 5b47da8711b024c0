// Refunds on the server: monthly fees from the last paid downwards, the instalment opened again with its
// reason and the balance it consumed, fees and products back where they came from, a person of another
// branch, an earlier day's document, a bulletin that cannot pay, and two cashiers on one instalment.
#include "tests/cashdesk/DevolucaoFixture.h"

#include <future>

// Refunds go strictly backwards: an instalment can be refunded once no later one of the student is
// paid. The test tries 3 too early, then refunds 4, then 3, then 4 again, checking each time both
// the refusal text and the counts that estado joins into one string.
TEST_F(DevolucaoServidorTest, MonthlyFeesGoBackFromTheLastPaidDownwardsWithTheirReason)
{
    // One receipt pays all four instalments of 250.00, 1000.00 in all, so the refunds below each
    // take one line of the same document.
    const QString doc = pagaQuatro();
    EXPECT_EQ(devolve("DM", "[" + parcela(doc, 3) + "]"),
              "erro: A parcela 3 do aluno MARIA DA SILVA (10) só pode ser devolvida depois da parcela 4: devolva a partir "
              "da última parcela paga.");
    // Four instalments paid, no refunded lines, one document and one movement: these are the
    // receipt's own traces, so the refused refund added nothing.
    EXPECT_EQ(estado(), "4 0 0 1 1 0 0");

    const QString dev = devolve("DM", "[" + parcela(doc, 4) + "]");
    ASSERT_FALSE(dev.startsWith("erro")) << dev.toStdString();
    // In SQL a null operand of || makes the whole string null. The columns a refund must clear are
    // therefore wrapped in coalesce and expected as '-', while those it must fill are left bare,
    // so that a missing value breaks the comparison.
    EXPECT_EQ(um("SELECT coalesce(Cod_Bxa::text, '-') || ':' || coalesce(Vlr_Pgt::text, '-') || ':' || "
                 "coalesce(Dat_Pgt::text, '-') || ':' || coalesce(Cod_Usu::text, '-') || ':' || Num_BCX || ':' || "
                 "(Dat_Dvl = current_date) || ':' || (Cod_UsuDvl = " + QString::number(codCaixa) + ") || ':' || Dsc_MotDvl "
                 "|| ':' || Num_Alt FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 4"),
              "-:-:-:-:900:true:true:DESISTENCIA:2");
    // The refund also marks the line of the original receipt, not just the instalment. This mark
    // is what the second count of estado sees.
    EXPECT_EQ(um("SELECT Qtd_Dvl FROM TbServicosNFEmi WHERE Cod_NF = " + doc + " AND Num_Par = 4"), "1");
    EXPECT_EQ(um("SELECT Cod_CFO || ':' || Vlr_Ser || ':' || Vlr_Tot || ':' || Nom_Dst FROM TbNFEmitida WHERE Cod_NF = " + dev),
              "1.202:250.00:250.00:ANA DA SILVA");
    // The refund's own document numbers its lines from 1, while the line keeps the instalment
    // number 4.
    EXPECT_EQ(um("SELECT Num_Ite || ':' || Num_Par || ':' || Vlr_Tot FROM TbServicosNFEmi WHERE Cod_NF = " + dev), "1:4:250.00");
    // The fixture builds each debit account as '4.1.0' followed by Cod_Ope, so 4.1.06 also proves
    // that the movement used the DM operation, whose code is 6. Paying out is a debit, with the
    // credit left at 0.00.
    EXPECT_EQ(um("SELECT Num_Cnt || ':' || Vlr_Deb || ':' || Vlr_Cre || ':' || Cod_Alu || ':' || Flg_Rec FROM TbMovBcx "
                 "WHERE Cod_NF = " + dev),
              "4.1.06:250.00:0.00:10:S");
    // The accumulated payment falls by the refunded instalment: 1000.00 - 250.00 = 750.00.
    EXPECT_EQ(um("SELECT Vlr_Acu FROM TbValorAcuPago WHERE Cod_Alu = 10"), "750.00");
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 10"), "MP");

    // Then 3; 4 again finds its instalment open.
    EXPECT_FALSE(devolve("DM", "[" + parcela(doc, 3) + "]").startsWith("erro"));
    // Instalment 4 is open now, so the refusal must name that state and not the order of payment,
    // although 3 is open as well.
    EXPECT_EQ(devolve("DM", "[" + parcela(doc, 4) + "]"),
              "erro: A parcela 4 do aluno MARIA DA SILVA (10) está em aberto: já foi devolvida por outro usuário.");
    // Two instalments still paid, two receipt lines marked as refunded, and three documents with
    // three movements: the receipt plus the two refunds that went through. The refused third
    // attempt left no trace.
    EXPECT_EQ(estado(), "2 2 0 3 3 0 0");
    // Nor may a program user write the refund's columns himself.
    for (const char* coluna : {"Dat_Dvl = current_date", "Cod_UsuDvl = 1", "Dsc_MotDvl = 'X'"})
        EXPECT_TRUE(falha(App::instance().DtbRADEZE(), QStringLiteral("UPDATE TbFF SET %1").arg(coluna)).contains("permission denied"))
            << coluna;
}

// The first refund stays uncommitted while a second cashier asks for the same one from another
// connection. The second must block until the first commits and then judge the instalment by its
// new state; if it judged by the state before, the money would go out twice.
TEST_F(DevolucaoServidorTest, TwoCashiersRefundingOneInstalmentOpenItOnce)
{
    const QString doc = pagaQuatro();
    const int outro = novoCaixa("caixa2", "cx2", 901, {"MitOpeCxa"});
    // The second bulletin gets cash of its own, so that a lack of money cannot be the reason for
    // its refusal.
    sql("UPDATE TbBCX SET Vlr_SldIni = 1000 WHERE Num_BCX = 901");
    // The login data is worked out on this thread and copied into the task, which then opens and
    // closes its own connection on the other thread.
    const db::ConnectParams params = database->as(nomes[outro], CodificaSenha("cx2"));

    db::Connection& primeiro = App::instance().DtbRADEZE();
    // With the transaction opened here, the refund made by devolve keeps its locks after the call
    // returns. They are released at the commit below, which is what gives the second cashier
    // something to wait for.
    primeiro.begin();
    ASSERT_FALSE(devolve("DM", "[" + parcela(doc, 4) + "]").startsWith("erro"));
    const QString itens = "[" + parcela(doc, 4) + "]";
    std::future<QString> segundo = devolveEmParalelo(params, outro, itens);
    // A timeout after 300 ms is the expected result: it shows that the second refund is still
    // waiting. The check has to come before the commit, since after it the other thread is free to
    // finish.
    EXPECT_EQ(segundo.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    primeiro.commit();
    EXPECT_EQ(segundo.get(), "erro: A parcela 4 do aluno MARIA DA SILVA (10) está em aberto: já foi devolvida por outro usuário.");
    // One debit in all the bulletins: the money left one drawer, once.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Vlr_Deb > 0"), "1");
}

// A refund reopening an instalment while another cashier receives a later one: the receipt waits for it and then
// finds an earlier instalment open, so the order of payment holds.
TEST_F(DevolucaoServidorTest, AReceiptWaitingOnARefundSeesTheInstalmentItReopened)
{
    // Instalment 4 is left open on purpose: 3 is then the last one paid and may be refunded, and 4
    // is the next one another cashier may receive.
    const QString doc = recebe({Linha{10, 1}, Linha{10, 2}, Linha{10, 3}});
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    const int outro = novoCaixa("caixa2", "cx2", 901, {"MitOpeCxa"});
    db::Connection& primeiro = App::instance().DtbRADEZE();
    primeiro.begin();
    ASSERT_FALSE(devolve("DM", "[" + parcela(doc, 3) + "]").startsWith("erro"));
    // At this moment the uncommitted refund is invisible to the other connection, which would
    // still read 3 as paid. Without the wait it would accept 4 and leave a gap at 3.
    std::future<QString> recebimento =
        recebeEmParalelo({Linha{10, 4}}, database->as(nomes[outro], CodificaSenha("cx2")), outro, 901);
    EXPECT_EQ(recebimento.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    primeiro.commit();
    EXPECT_EQ(recebimento.get(), QStringLiteral("erro: O aluno MARIA DA SILVA (10) tem parcela anterior à 4 em aberto; "
                                                "receba as parcelas em ordem."));
    // Both are open at the end: 3 reopened by the refund, and 4 because its receipt was refused.
    EXPECT_EQ(um("SELECT string_agg(Num_Par::text, ' ' ORDER BY Num_Par) FROM TbFF WHERE Cod_Alu = 10 AND Cod_Bxa IS NULL"),
              "3 4");
}

// The other way round: a refund of an earlier instalment while a later one is being received waits for the
// receipt and then finds it paid.
TEST_F(DevolucaoServidorTest, ARefundWaitingOnAReceiptSeesTheLaterInstalmentItPaid)
{
    const QString doc = recebe({Linha{10, 1}, Linha{10, 2}, Linha{10, 3}});
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    const int outro = novoCaixa("caixa2", "cx2", 901, {"MitOpeCxa"});
    // Here the second cashier pays out instead of receiving, so bulletin 901 needs cash for the
    // refusal to come from the order of instalments.
    sql("UPDATE TbBCX SET Vlr_SldIni = 1000 WHERE Num_BCX = 901");
    const db::ConnectParams params = database->as(nomes[outro], CodificaSenha("cx2"));
    db::Connection& primeiro = App::instance().DtbRADEZE();
    primeiro.begin();
    // The receipt of 4 is held uncommitted. Another connection would still read 3 as the last paid
    // instalment and could refund it, unless it waits for this transaction.
    ASSERT_FALSE(recebe({Linha{10, 4}}).startsWith("erro"));
    std::future<QString> devolucao = devolveEmParalelo(params, outro, "[" + parcela(doc, 3) + "]");
    EXPECT_EQ(devolucao.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    primeiro.commit();
    EXPECT_EQ(devolucao.get(), "erro: A parcela 3 do aluno MARIA DA SILVA (10) só pode ser devolvida depois da parcela 4: "
                               "devolva a partir da última parcela paga.");
    // No instalment is open: the receipt of 4 was kept and the refund of 3 changed nothing.
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 10 AND Cod_Bxa IS NULL"), "0");
}

// Runs a table of refunds that must fail, each for its own reason, and compares estado after each
// one with the snapshot taken before the first. A refusal raised halfway through the work would
// show up as a changed count.
TEST_F(DevolucaoServidorTest, RefusalsLeaveNothingBehind)
{
    const QString doc = pagaQuatro();
    // A cashier without the right for an earlier day, and one whose bulletin cannot pay.
    const int semDireito = novoCaixa("caixa3", "cx3", 902, {"MitOpeCxa"});
    // Bulletin 902 has money but its cashier lacks DevolOutroDia, while 903 is the reverse: the
    // right is there and the drawer holds 0.00. Each of the two therefore fails for a single
    // cause.
    sql("UPDATE TbBCX SET Vlr_SldIni = 1000 WHERE Num_BCX = 902");
    const int semSaldo = novoCaixa("caixa4", "cx4", 903, {"MitOpeCxa", "DevolOutroDia"});
    // The snapshot holds counts and no dates, so the statement that moves Dat_Emi back a day does
    // not disturb the comparison.
    const QString antes = estado();
    // The field antes is SQL to run before the row, and its effect lasts. The first row moves the
    // documents to yesterday and nothing moves them back, so the later rows also refund an earlier
    // day's receipt. That is why the cashier without cash holds DevolOutroDia. Keep this in mind
    // when adding or reordering rows.
    struct Caso {
        const char* nome;
        int usu;
        int bcx;
        QString tipo, itens;
        QVariant aluno, nomeOutra;
        const char* antes;
        QString esperado;
    } casos[] = {
        {"earlier day", semDireito, 902, "DM", "[" + parcela(doc, 4) + "]", 10, {},
         "UPDATE TbNFEmitida SET Dat_Emi = current_date - 1",
         "Você não tem permissão para efetuar devoluções de valores recebidos num dia anterior ao atual."},
        {"bulletin cannot pay", semSaldo, 903, "DM", "[" + parcela(doc, 4) + "]", 10, {}, "",
         "O caixa não tem 250,00 em dinheiro para pagar (há 0,00;"},
        {"another person's document", codCaixa, 900, "DM", "[" + parcela(doc, 4) + "]", 11, {}, "",
         "não é um recebimento desta pessoa"},
        {"a student's document for a name", codCaixa, 900, "DT", "[{\"Cod_NF\": " + doc + ", \"Cod_Tax\": 3, \"Qtd\": 1}]",
         {}, "MARIA DA SILVA", "", "não é um recebimento desta pessoa"},
        {"the wrong kind", codCaixa, 900, "DT", "[" + parcela(doc, 4) + "]", 10, {}, "", "não é um recebimento"},
        {"twice in one refund", codCaixa, 900, "DM", "[" + parcela(doc, 4) + ", " + parcela(doc, 4) + "]", 10, {}, "",
         "está mais de uma vez"},
        {"both persons", codCaixa, 900, "DM", "[" + parcela(doc, 4) + "]", 10, "X", "", "não ambos"},
        {"no items", codCaixa, 900, "DM", "[]", 10, {}, "", "Não há itens a devolver."},
        {"an unknown kind", codCaixa, 900, "DX", "[" + parcela(doc, 4) + "]", 10, {}, "", "Tipo de devolução inválido"},
    };
    for (const Caso& c : casos) {
        // An empty string starts with the terminating zero, so rows without preparation skip the
        // statement.
        if (*c.antes)
            sql(c.antes);
        // The refund must run on the connection of the user it names, as the check after the loop
        // shows. The names were stored under their codes by novoCaixa; a code missing from the map
        // would give an empty name here.
        db::Connection& con = c.usu == codCaixa ? App::instance().DtbRADEZE() : sessao(nomes[c.usu]);
        const QString r = devolveEm(con, c.usu, c.bcx, c.tipo, c.itens, c.aluno, c.nomeOutra);
        // The expected text is matched as a fragment, because several rows quote just the part of
        // the message that tells their reason from the others.
        EXPECT_TRUE(r.startsWith("erro: ") && r.contains(c.esperado)) << c.nome << ": " << r.toStdString();
        EXPECT_EQ(estado(), antes) << c.nome;
    }
    // The connection belongs to codCaixa but the call names user 1, so the server must compare the
    // parameter with the session and not take it as given.
    EXPECT_EQ(devolveEm(App::instance().DtbRADEZE(), 1, 900, "DM", "[" + parcela(doc, 4) + "]"),
              "erro: A devolução só pode ser feita pelo próprio usuário conectado.");
}

// A credit used up by a receipt must return when that receipt is refunded, and be added to a
// balance created in between instead of replacing it or making a second row. Here 3 comes back on
// top of 2 and gives 5.
TEST_F(DevolucaoServidorTest, AConsumedCreditComesBackSummedWithOneMadeMeanwhile)
{
    // A balance of 3 is worth 30.00 here, the same ratio as in the tests below, where 300.00 makes
    // 30.00 and 500.00 makes 50.00.
    sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
        "('2026/3', 11, 1, 1, 'C', 3)");
    Linha primeira{11, 1};
    primeira.debCre = "30.00";
    primeira.flgDebCre = "C";
    // The instalment of 250.00 less the credit of 30.00 leaves 220.00 to be paid.
    primeira.pgr = "220.00";
    const QString doc = recebe({primeira});
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    // The receipt used the whole credit and its row is gone, so the insert below makes a new
    // balance and does not touch the old one.
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "0");
    sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
        "('2026/3', 11, 1, 1, 'C', 2)");

    // The item built by parcela carries no student, so 11 has to be passed as the third argument;
    // left out, it would default to 10.
    const QString dev = devolve("DM", "[" + parcela(doc, 1) + "]", 11);
    ASSERT_FALSE(dev.startsWith("erro")) << dev.toStdString();
    EXPECT_EQ(um("SELECT Flg_DebCre || ':' || Per_DebCreAcu::numeric(6,2) FROM TbSaldoDebCre WHERE Cod_Alu = 11"), "C:5.00");
    // The drawer gives back the 220.00 it took in, not the full 250.00; the other 30.00 returns as
    // balance.
    EXPECT_EQ(um("SELECT Vlr_Deb FROM TbMovBcx WHERE Cod_NF = " + dev), "220.00");
    EXPECT_EQ(um("SELECT coalesce(Vlr_DebCre::text, '-') FROM TbFF WHERE Cod_Alu = 11 AND Num_Par = 1"), "-");
}

// A receipt 300.00 short of its two instalments took 200.00: its refunds pay out that much and no more, the last
// instalment first, and each gives back to the level the part of the debit it did not pay out.
TEST_F(DevolucaoServidorTest, AShortfallLeftAsDebitIsNeitherPaidOutNorOwedAfterTheRefund)
{
    // Two instalments of 250.00 make 500.00, and 300.00 of it is left as debit: 200.00 enters the
    // drawer and the balance becomes 30.00.
    const QString doc = recebe({Linha{10, 1}, Linha{10, 2}}, "[]", "[]", "D", 10, "300.00");
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) FROM TbMovBcx WHERE Cod_NF = " + doc), "200.00");
    EXPECT_EQ(um("SELECT Flg_DebCre || ':' || Per_DebCreAcu::numeric(6,2) FROM TbSaldoDebCre WHERE Cod_Alu = 10"), "D:30.00");

    const QString segunda = devolve("DM", "[" + parcela(doc, 2) + "]");
    ASSERT_FALSE(segunda.startsWith("erro")) << segunda.toStdString();
    // Instalment 2 is covered entirely by the debit: its 250.00 comes off the 300.00 owed, which
    // leaves 50.00, stored as 5.00. The refund still gets a document, with total 0.00, but no cash
    // movement.
    EXPECT_EQ(um("SELECT Vlr_Tot FROM TbNFEmitida WHERE Cod_NF = " + segunda), "0.00");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Cod_NF = " + segunda), "0");
    EXPECT_EQ(um("SELECT Flg_DebCre || ':' || Per_DebCreAcu::numeric(6,2) FROM TbSaldoDebCre WHERE Cod_Alu = 10"), "D:5.00");

    const QString primeira = devolve("DM", "[" + parcela(doc, 1) + "]");
    ASSERT_FALSE(primeira.startsWith("erro")) << primeira.toStdString();
    // Instalment 1 cancels the remaining 50.00 of debit and pays out the other 200.00, exactly
    // what the receipt took. With nothing left owing, the balance row disappears.
    EXPECT_EQ(um("SELECT Vlr_Deb FROM TbMovBcx WHERE Cod_NF = " + primeira), "200.00");
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre WHERE Cod_Alu = 10"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 10 AND Cod_Bxa IS NULL"), "4");
}

TEST_F(DevolucaoServidorTest, FeesOfAStudentAndOfAPersonOfAnotherBranch)
{
    const QString taxas = R"([{"Cod_Alu": 10, "Tip_Alu": "M", "Nom_Alu": "MARIA", "Qtd": 2, "Pco_Unit": 15.00, "Cod_Tax": 3},
                              {"Cod_Alu": -1, "Tip_Alu": "O", "Nom_Alu": "VISITANTE", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4}])";
    // One call receives fees for two people and answers with one document for each, the codes
    // separated by a space in the order of the list.
    const QStringList docs = recebe({}, taxas, "[]", "N", -1).split(' ');
    ASSERT_EQ(docs.size(), 2) << docs.join(' ').toStdString();
    // A fee line is refunded whole or not at all: asking for 1 of the 2 units is refused, and the
    // message gives the quantity that must be asked for.
    EXPECT_EQ(devolve("DT", "[{\"Cod_NF\": " + docs[0] + ", \"Cod_Tax\": 3, \"Qtd\": 1}]"),
              "erro: O item 1 do documento " + docs[0] + " é devolvido por inteiro (quantidade 2,000).");

    const QString aluno = devolve("DT", "[{\"Cod_NF\": " + docs[0] + ", \"Cod_Tax\": 3, \"Qtd\": 2}]");
    ASSERT_FALSE(aluno.startsWith("erro")) << aluno.toStdString();
    // The visitor's fee is still paid at this point, so a count of zero also shows that a person
    // without enrolment here has no row in this table.
    EXPECT_EQ(um("SELECT count(*) FROM TbTaxasPagas"), "0");
    EXPECT_EQ(um("SELECT Vlr_Deb || ':' || Cod_Alu FROM TbMovBcx WHERE Cod_NF = " + aluno), "30.00:10");
    EXPECT_EQ(um("SELECT Num_Ite || ':' || Cod_Tax || ':' || Qtd || ':' || Vlr_Tot FROM TbServicosNFEmi WHERE Cod_NF = " + aluno),
              "1:3:2:30.00");

    // Someone who is not a student of this branch is identified by name, with a null student code.
    // The two are alternatives: giving both is refused, as the table of refusals above checks.
    const QString outra = devolve("DT", "[{\"Cod_NF\": " + docs[1] + ", \"Cod_Tax\": 4, \"Qtd\": 1}]", QVariant(), "VISITANTE");
    ASSERT_FALSE(outra.startsWith("erro")) << outra.toStdString();
    EXPECT_EQ(um("SELECT coalesce(Cod_Alu::text, '-') || ':' || Nom_Dst || ':' || Vlr_Tot FROM TbNFEmitida WHERE Cod_NF = " + outra),
              "-:VISITANTE:8.00");
    EXPECT_EQ(um("SELECT Vlr_Deb || ':' || Tip_Alu || ':' || Nom_Alu FROM TbMovBcx WHERE Cod_NF = " + outra), "8.00:O:VISITANTE");
}

// Returns books to stock in two ways: first to the balance of the branch, with a stock movement
// for each product, then, once Flg_EtqCxa is set, to the balance of the cash bulletin, without any
// movement.
TEST_F(DevolucaoServidorTest, BooksGoBackToTheStockTheSaleTookThemFrom)
{
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('L1', 1, 1, 'LIVRO 1', 40, 'L', 'N', 'A'), ('L2', 1, 1, 'LIVRO 2', 30, 'L', 'N', 'A')");
    sql("INSERT INTO TbSaldoEtq (Cod_Prd, Qtd_SldGer, Qtd_SldSec, Qtd_SldPrp, Qtd_DvdSec) VALUES ('L1', 0, 5, 0, 0), "
        "('L2', 0, 5, 0, 0)");
    // Two documents of books sold to student 10 today, one with a line of 1.5.
    sql("INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, "
        "Vlr_Prd, Vlr_Ser, Vlr_Tot) VALUES (500, 'CTR', 900, '5.102', 10, 'ANA DA SILVA', current_date, LOCALTIMESTAMP(0), "
        "'N', 'S', 110, 0, 110), (501, 'CTR', 900, '5.102', 10, 'ANA DA SILVA', current_date, LOCALTIMESTAMP(0), 'N', 'S', "
        "60, 0, 60)");
    sql("INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot) VALUES "
        "(500, 'CTR', 'L1', 2, 40, 80), (500, 'CTR', 'L2', 1, 30, 30), (501, 'CTR', 'L1', 1.5, 40, 60)");

    // Stock balances take whole units, so a line of 1.5 cannot be returned even though it is asked
    // for in full.
    EXPECT_EQ(devolve("DL", R"([{"Cod_NF": 501, "Cod_Prd": "L1", "Qtd_Prd": 1.5}])"),
              "erro: A quantidade 1,500 do produto L1 não é inteira e não pode voltar ao estoque.");
    const QString dev = devolve("DL", R"([{"Cod_NF": 500, "Cod_Prd": "L1", "Qtd_Prd": 2}, {"Cod_NF": 500, "Cod_Prd": "L2", "Qtd_Prd": 1}])");
    ASSERT_FALSE(dev.startsWith("erro")) << dev.toStdString();
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Qtd_Dvl, ' ' ORDER BY Cod_Prd) FROM TbProdutosNFEmi WHERE Cod_NF = 500"),
              "L1:2.000 L2:1.000");
    // Both products started at 5 in Qtd_SldSec: 5 + 2 = 7 and 5 + 1 = 6.
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Qtd_SldSec, ' ' ORDER BY Cod_Prd) FROM TbSaldoEtq"), "L1:7 L2:6");
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Cod_TipMov || ':' || Qde_Mov || ':' || Num_BCX, ' ' ORDER BY Cod_Prd) "
                 "FROM TbMovEtq"),
              "L1:E:2:900 L2:E:1:900");
    // Books count in the product total and leave the service total at zero: 80.00 + 30.00 =
    // 110.00. Both lines go into one document and one movement.
    EXPECT_EQ(um("SELECT Cod_CFO || ':' || Vlr_Prd || ':' || Vlr_Ser FROM TbNFEmitida WHERE Cod_NF = " + dev), "1.202:110.00:0.00");
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Qtd_Prd || ':' || Vlr_Tot, ' ' ORDER BY Cod_Prd) FROM TbProdutosNFEmi "
                 "WHERE Cod_NF = " + dev),
              "L1:2.000:80.00 L2:1.000:30.00");
    EXPECT_EQ(um("SELECT Num_Cnt || ':' || Vlr_Deb FROM TbMovBcx WHERE Cod_NF = " + dev), "4.1.09:110.00");

    // The cash box's own stock: the bulletin's balance grows, no stock movement.
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'S'");
    // The quantity of 1.5 refused above becomes 1, so that this document can pass the whole-unit
    // check.
    sql("UPDATE TbProdutosNFEmi SET Qtd_Prd = 1 WHERE Cod_NF = 501");
    EXPECT_FALSE(devolve("DL", R"([{"Cod_NF": 501, "Cod_Prd": "L1", "Qtd_Prd": 1}])").startsWith("erro"));
    EXPECT_EQ(um("SELECT Cod_Prd || ':' || Qtd_Sld FROM TbSaldoBCX WHERE Num_BCX = 900"), "L1:1");
    // The two movements are those of the first refund; this one added none.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovEtq"), "2");
}

TEST_F(DevolucaoServidorTest, AReceiptLeftWhollyAsDebitPaysNothingBackAndCancelsTheDebit)
{
    // The debit equals the total, 500.00 of 500.00, so the receipt pays the instalments without
    // any money entering the drawer and the balance becomes 50.00.
    const QString doc = recebe({Linha{10, 1}, Linha{10, 2}}, "[]", "[]", "D", 10, "500.00");
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Cod_NF = " + doc), "0");
    EXPECT_EQ(um("SELECT Flg_DebCre || ':' || Per_DebCreAcu::numeric(6,2) FROM TbSaldoDebCre WHERE Cod_Alu = 10"), "D:50.00");

    // Both instalments go back in a single refund, which is allowed because no later one remains
    // paid outside it.
    const QString dev = devolve("DM", "[" + parcela(doc, 2) + ", " + parcela(doc, 1) + "]");
    ASSERT_FALSE(dev.startsWith("erro")) << dev.toStdString();
    EXPECT_EQ(um("SELECT Vlr_Tot FROM TbNFEmitida WHERE Cod_NF = " + dev), "0.00");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Vlr_Deb > 0"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre WHERE Cod_Alu = 10"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 10 AND Cod_Bxa IS NULL"), "4");
}

// Instalments 1 and 2 of student 10 paid by one cheque of 500.00 of the given type into bulletin 900.
static QString chequeDe500(const QString& tipo)
{
    // The deposit date is added for type P alone, 30 days ahead. The fragment brings its own
    // trailing comma, so the JSON stays valid when it is empty. The two-argument arg fills both
    // places in one pass.
    return QStringLiteral(R"([{"Num_Banco": "001", "Num_Agc": "1234", "Num_Cnt": "555", "Num_Chq": "C1", "Vlr_Chq": 500.00,
                               "Flg_Sta": "A", "Flg_Tip": "%1", %2 "Cod_Alu": 10}])")
        .arg(tipo, tipo == "P" ? QStringLiteral("\"Dat_Dep\": \"%1\",").arg(QDate::currentDate().addDays(30).toString(Qt::ISODate))
                               : QString());
}

TEST_F(DevolucaoServidorTest, ACheckStillInTheDrawerGoesBackInsteadOfCashTheDrawerDoesNotHold)
{
    // The fixture's 1000.00 is taken away, so the drawer has no cash and the refund can succeed
    // just by handing the cheque back.
    sql("UPDATE TbBCX SET Vlr_SldIni = 0 WHERE Num_BCX = 900");
    const QString doc = recebe({Linha{10, 1}, Linha{10, 2}}, "[]", chequeDe500("N"));
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    const QString itens = "[" + parcela(doc, 2) + ", " + parcela(doc, 1) + "]";
    const QString cheques = chequesOferecidos(900, itens);
    // The order of the keys is that of jsonb, which sorts them by length and then by bytes, not
    // the order in which they were written: banco and conta come before cheque, and agencia before
    // num_bcx.
    EXPECT_EQ(cheques, R"([{"banco": "001", "conta": "555", "cheque": "C1", "agencia": "1234", "num_bcx": 900}])");

    // Not confirmed, or only part of what it paid: refused, nothing written.
    EXPECT_EQ(devolve("DM", itens), "erro: Este recebimento foi pago com cheque(s) que a filial ainda guarda (nº C1, 500,00): "
                                    "eles são devolvidos no lugar do dinheiro. Confirme a devolução dos cheques.");
    // The cheque of 500.00 cannot be split and no change is given for it, so a refund of 250.00 is
    // too small for it.
    EXPECT_EQ(devolveCheques(900, "[" + parcela(doc, 2) + "]", cheques),
              "erro: Os cheques nº C1, que a filial ainda guarda, valem 500,00, mais que esta devolução (250,00): devolva com "
              "eles todos os itens que pagaram.");
    EXPECT_EQ(estado(), "2 0 0 1 1 0 0");

    const QString dev = devolveCheques(900, itens, cheques);
    ASSERT_FALSE(dev.startsWith("erro")) << dev.toStdString();
    // A cheque of the open bulletin is removed altogether when it is handed back. The movement
    // still debits 500.00, and the cash figure stays at 0.00 because no notes left the drawer.
    EXPECT_EQ(um("SELECT count(*) FROM TbCheques"), "0");
    EXPECT_EQ(um("SELECT Vlr_Deb FROM TbMovBcx WHERE Cod_NF = " + dev), "500.00");
    EXPECT_EQ(um("SELECT dbo.FnDinheiroBCX('CTR', 900)"), "0.00");
}

// The cheque was received in bulletin 900 and is handed back by a refund made in 902, so the
// search for cheques cannot stop at the bulletin that pays.
TEST_F(DevolucaoServidorTest, APreDatedCheckOfAClosedBulletinLeavesTheControlAndOnlyCashIsPaid)
{
    const QString doc = recebe({Linha{10, 1}, Linha{10, 2}}, "[]", chequeDe500("P"));
    ASSERT_FALSE(doc.startsWith("erro")) << doc.toStdString();
    // The bulletin closes: the cheque waits in the pre-dated control; the refund comes from the next bulletin,
    // whose drawer holds nothing.
    sql("UPDATE TbCheques SET Flg_Sta = 'D'");
    sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 900");
    bcx(902, 1, "A", "N");
    const QString itens = "[" + parcela(doc, 2) + ", " + parcela(doc, 1) + "]";
    const QString cheques = chequesOferecidos(902, itens);
    // An empty list confirms nothing and is refused just as a missing one is in the test above.
    EXPECT_TRUE(devolveCheques(902, itens, "[]")
                    .startsWith("erro: Este recebimento foi pago com cheque(s) que a filial ainda guarda (nº C1, 500,00)"));

    const QString dev = devolveCheques(902, itens, cheques);
    ASSERT_FALSE(dev.startsWith("erro")) << dev.toStdString();
    // Unlike the cheque of an open bulletin, this row stays, with its bulletin and status
    // unchanged; Cod_NFDvl pointing at the refund's document is what marks it as returned.
    EXPECT_EQ(um("SELECT Num_BCX || ':' || Flg_Sta || ':' || (Cod_NFDvl = " + dev + ") FROM TbCheques"), "900:D:true");
    // The cheque covers the whole 500.00, so no cash is due and bulletin 902 gets no movement,
    // while the document still states the full value.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 902"), "0");
    EXPECT_EQ(um("SELECT Vlr_Tot FROM TbNFEmitida WHERE Cod_NF = " + dev), "500.00");
    // Out of every cheque operation: not offered again, not sent to the bank.
    EXPECT_EQ(chequesOferecidos(902, itens), "[]");
    // The offered keys are a JSON array, from which -> 0 takes the first cheque. The call runs on
    // the administrator's connection, and the message about the cheque shows that its state is the
    // reason, not a lack of rights.
    EXPECT_TRUE(falha(*adminConnection, "SELECT dbo.FnTravaCheque('CTR', 900, '" + cheques + "'::jsonb -> 0, 'P', 'D')")
                    .startsWith("O cheque nº C1 "));
}
