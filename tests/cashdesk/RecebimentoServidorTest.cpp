// Booking a receipt on the server: settled instalments, fees, documents and movements in one call, its
// refusals leaving nothing, two cashiers on one instalment, a plan change or a debit meanwhile, debit/credit
// settlement, and the enrolment status after a payment.
#include "tests/cashdesk/RecebimentoFixture.h"
#include "tests/support/Recusa.h"

#include <future>

TEST_F(RecebimentoServidorTest, BooksInstalmentsFeesChequesDocumentsAndMovementsOfTwoStudents)
{
    // Instalment 2 of student 10: 10 % off, ten days late (2 % of the net value), with the bank fee.
    sql("UPDATE TbFF SET Per_Des = 10, Flg_TarCob = 'S', Dat_Ven = current_date - 10 WHERE Cod_Alu = 10 AND Num_Par = 2");
    // The amounts must agree with the record prepared above: 250.00 - 25.00 = 225.00 net, 2 % of
    // that is 4.50, and 225.00 + 4.50 + 2.50 = 232.00 to receive.
    Linha atrasada{10, 2};
    atrasada.dsc = "25.00";
    atrasada.mul = "4.50";
    atrasada.tarCob = "2.50";
    atrasada.pgr = "232.00";
    // Two units at 15.00 make 30.00 for the student. The visitor has no registration, so he goes
    // as person type "O" with code -1, which ends up as a null student on his document and
    // movement.
    const QString taxas = R"([{"Cod_Alu": 10, "Tip_Alu": "M", "Nom_Alu": "MARIA", "Qtd": 2, "Pco_Unit": 15.00, "Cod_Tax": 3},
                              {"Cod_Alu": -1, "Tip_Alu": "O", "Nom_Alu": "VISITANTE", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4}])";
    const QString cheques = R"([{"Num_Banco": "001", "Num_Agc": "1234", "Num_Cnt": "55555", "Num_Chq": "000101",
                                 "Vlr_Chq": 300.00, "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": 10}])";
    // Student 10's instalment 2 may be paid here because instalment 1 comes in the same receipt;
    // alone it would be refused for leaving an earlier one open.
    const QString docs = recebe({Linha{10, 1}, atrasada, Linha{11, 1}}, taxas, cheques);
    ASSERT_FALSE(docs.startsWith("erro")) << docs.toStdString();

    // Documents in creation order: student 10's instalments, student 11's, student 10's fees, the visitor's fee.
    const QStringList codigos = docs.split(' ');
    // Instalments and fees of one person go to separate documents, and two instalments of one
    // student share one: hence four documents for three instalment lines and two fee lines.
    ASSERT_EQ(codigos.size(), 4);
    // Student 10's document totals 250.00 + 232.00 = 482.00 and is addressed to the mother, his
    // responsible. Student 11 answers for himself and has no CPF on file, and the visitor has
    // neither CPF nor address, so the query shows "-" there.
    EXPECT_EQ(um("SELECT string_agg(coalesce(Cod_Alu::text, '-') || ' ' || Cod_CFO || ' ' || Nom_Dst || ' ' || Vlr_Tot || ' ' "
                 "|| Flg_Sit || Flg_Rec || ' ' || (Dat_Emi = current_date) || ' ' || coalesce(Num_CPFCGCDst, '-') || ' ' || "
                 "coalesce(End_Dst, '-'), ' | ' ORDER BY Cod_NF) FROM TbNFEmitida WHERE Num_BCX = 900"),
              QStringLiteral("10 5.933 ANA DA SILVA 482.00 NS true 123.456.789-00 RUA A, 1 | 11 5.933 JOÃO SOUZA 250.00 NS true - "
                             "RUA B, 2 | 10 5.949 ANA DA SILVA 30.00 NS true 123.456.789-00 RUA A, 1 | - 5.949 VISITANTE 8.00 NS "
                             "true - -"));
    // Item numbers start again at 1 in each document. A fee has no instalment number, so the query
    // prints its code and quantity instead: T3x2 is two units of fee 3.
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Num_Ite || ':' || coalesce(Num_Par::text, 'T' || Cod_Tax || 'x' || Qtd) || "
                                "':' || coalesce(Vlr_Des, 0) || ':' || coalesce(Vlr_Mul, 0) || ':' || Vlr_Tot, ' ' ORDER BY "
                                "Cod_NF, Num_Ite) FROM TbServicosNFEmi WHERE Cod_NF IN (%1)").arg(codigos.join(','))),
              "1:1:0.00:0.00:250.00 2:2:25.00:4.50:232.00 1:1:0.00:0.00:250.00 1:T3x2:0:0:30.00 1:T4x1:0:0:8.00");

    // Settled as received, from the server clock, in the cashier's bulletin.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ' ' || Cod_Bxa || ' ' || Vlr_Pgt || ' ' || Vlr_Mul || ' ' || "
                 "VlrTarCob || ' ' || Num_BCX || ' ' || (Cod_Usu = " + QString::number(codCaixa) + ") || ' ' || Num_Alt || ' ' || "
                 "(Dat_Pgt = current_date AND Dat_HorPgt::date = current_date), ', ' ORDER BY Cod_Alu, Num_Par) "
                 "FROM TbFF WHERE Cod_Bxa IS NOT NULL"),
              "10/1 1 250.00 0.00 0.00 900 true 1 true, 10/2 1 232.00 4.50 2.50 900 true 1 true, 11/1 1 250.00 0.00 0.00 900 true 1 true");
    // Net instalments, fines and bank fees apart, then fees: the bulletin holds what was received (770.00).
    EXPECT_EQ(movimentos(), "3.1.01:475.00:10 3.1.05:4.50:10 3.1.017:2.50:10 3.1.01:250.00:11 3.1.04:30.00:10 3.1.04:8.00:-");
    // 475.00 + 4.50 + 2.50 + 250.00 + 30.00 + 8.00 = 770.00, where 475.00 is 250.00 plus the
    // discounted 225.00. The history keeps its placeholders, since no document has been numbered
    // yet.
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) || ' ' || bool_and(Flg_Rec = 'S' AND Dsc_His = 'RECEBIDO <NF> <REC>' AND Cod_NF IS NOT NULL) "
                 "FROM TbMovBcx"),
              "770.00 true");
    // Fees stay out of the amount paid in the period: student 10 has 482.00 here, not 512.00. The
    // fine and the bank fee, being part of the instalment's amount, are in it.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || Vlr_Acu, ' ' ORDER BY Cod_Alu) FROM TbValorAcuPago WHERE Num_Per = '2026/3'"),
              "10:482.00 11:250.00");
    // The visitor's fee leaves no row here, because a fee paid is recorded against a registered
    // student.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || Cod_Tax || ':' || Qtd, ' ') FROM TbTaxasPagas"), "10:3:2");
    EXPECT_EQ(um("SELECT Sgl_Uni || ' ' || Num_BCX || ' ' || Vlr_Chq || ' ' || Cod_Alu FROM TbCheques"), "CTR 900 300.00 10");
    // Payment turns the pre-enrolment PM into MP and clears its expiry date, which the fixture had
    // set five days ahead.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ' ' || Flg_Mat || ' ' || coalesce(Flg_MatDep, '-') || ' ' || "
                 "coalesce(Dat_ValPreMat::text, '-'), ', ' ORDER BY Cod_Alu) FROM TbMatricula"),
              "10 MP - -, 11 MP - -");

    // A second receipt adds to what the student paid in the period.
    EXPECT_FALSE(recebe({Linha{10, 3}}).startsWith("erro"));
    // 482.00 + 250.00 = 732.00: the period's row is added to, not replaced.
    EXPECT_EQ(um("SELECT Vlr_Acu FROM TbValorAcuPago WHERE Cod_Alu = 10"), "732.00");
}

// Runs one receipt per case against a state altered just for it, and checks both the server's
// sentence and that the count of written rows has not moved. The cases share one database, so each
// must undo its own preparation or the next would fail for the wrong reason.
TEST_F(RecebimentoServidorTest, EveryRefusalNamesItsCauseAndLeavesNothing)
{
    // These values agree with the record; the total alone is a cent short, so the check of the
    // components is what must refuse it. It is sent after a good line, to show that the good one
    // is not kept either.
    Linha errada{11, 1};
    errada.pgr = "249.99";
    // The fixture leaves the instalment's change counter at 0; a line carrying 3 stands for a
    // basket filled from another state of the record.
    Linha alterada{10, 1};
    alterada.numAlt = 3;
    // The record has no discount, and 250.00 - 20.00 does not give the 250.00 to receive either.
    // The expected sentence is the one about the record, so that comparison has to be reported
    // before the sum.
    Linha comFalta{10, 1};
    comFalta.dsc = "20.00";
    // The sum is right (250.00 + 10.00 = 260.00), which lets the line reach the balance check. One
    // case has no balance at all; the other has a credit of 1 %, also 10.00, so there the
    // direction alone is wrong.
    Linha debitoSemSaldo{10, 1};
    debitoSemSaldo.debCre = "10.00";
    debitoSemSaldo.flgDebCre = "D";
    debitoSemSaldo.pgr = "260.00";
    // Valid once its case has made instalment 2 ten days overdue: 2 % of 250.00 is 5.00, giving
    // 255.00. The refusal then comes from the missing account and not from the amounts.
    Linha comMulta{10, 2};
    comMulta.mul = "5.00";
    comMulta.pgr = "255.00";
    // antes prepares the state and depois undoes it; either may be empty. The last two members
    // have defaults, so a case that sets the bulletin must also spell out the products before it.
    struct Caso {
        const char* nome;
        QString antes, depois;
        std::vector<Linha> linhas;
        QString esperado;
        QString produtos = "[]";
        int numBcx = 900;
    } casos[] = {
        {"paid by another receipt", "UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 10 AND Num_Par = 1",
         "UPDATE TbFF SET Cod_Bxa = NULL", {Linha{10, 1}},
         "A parcela 1 do aluno MARIA DA SILVA (10) não está mais em aberto: foi baixada ou excluída por outro usuário."},
        {"deleted", "", "", {Linha{10, 9}}, "A parcela 9 do aluno MARIA DA SILVA (10) não está mais em aberto"},
        {"changed since chosen", "", "", {alterada}, "A parcela 1 do aluno MARIA DA SILVA (10) foi alterada por outro usuário."},
        {"closed record", "UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu = 10", "UPDATE TbMatricula SET Flg_FF = 'A'",
         {Linha{10, 1}}, "A ficha financeira do aluno MARIA DA SILVA (10) está fechada"},
        {"earlier one open", "", "", {Linha{10, 2}}, "O aluno MARIA DA SILVA (10) tem parcela anterior à 2 em aberto"},
        {"a later line is wrong", "", "", {Linha{10, 1}, errada},
         "O valor a receber da parcela 1 do aluno JOÃO SOUZA (11) não confere com os seus componentes."},
        {"discount not on the record", "", "", {comFalta},
         "Os valores da parcela 1 do aluno MARIA DA SILVA (10) não conferem com a ficha financeira (parcela 250,00, "
         "desconto 0,00, multa 0,00, tarifa de cobrança 0,00). Refaça a seleção das parcelas."},
        {"carried debit gone", "", "", {debitoSemSaldo}, "O saldo de débito/crédito do aluno MARIA DA SILVA (10) mudou"},
        {"credit carried as debit", "INSERT INTO TbSaldoDebCre VALUES ('2026/3', 10, 1, 1, 'C', 1)", "DELETE FROM TbSaldoDebCre",
         {debitoSemSaldo}, "O saldo de débito/crédito do aluno MARIA DA SILVA (10) mudou"},
        {"fine without account",
         "UPDATE TbOpeCaixa SET Num_CntCre = NULL WHERE Tip_Ope = 'RU'; "
         "UPDATE TbFF SET Dat_Ven = current_date - 10 WHERE Cod_Alu = 10 AND Num_Par = 2",
         "UPDATE TbOpeCaixa SET Num_CntCre = '3.1.05' WHERE Tip_Ope = 'RU'; "
         "UPDATE TbFF SET Dat_Ven = current_date + 30 WHERE Cod_Alu = 10 AND Num_Par = 2", {Linha{10, 1}, comMulta},
         "A operação de caixa \"RU\" não tem conta de crédito; recebimento não efetuado."},
        {"fees without operation", "UPDATE TbOpeCaixa SET Tip_Ope = 'XX' WHERE Tip_Ope = 'RT'",
         "UPDATE TbOpeCaixa SET Tip_Ope = 'RT' WHERE Cod_Ope = 4", {Linha{10, 1}},
         "A operação de caixa \"RT\" não está cadastrada; recebimento não efetuado."},
        {"unknown product", "", "", {Linha{10, 1}}, "O produto L1 não está ativo ou não é do tipo informado",
         R"([{"Cod_Alu": 10, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 90.00, "Cod_Prd": "L1"}])"},
        {"closed bulletin", "UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 900",
         "UPDATE TbBCX SET Flg_Sta = 'A' WHERE Num_BCX = 900", {Linha{10, 1}}, "Atenção ! Este BCX já foi fechado."},
        {"another user's bulletin", "", "", {Linha{10, 1}}, "Este BCX não pertence ao usuário conectado.", "[]", 901},
        {"a bulletin that does not exist", "", "", {Linha{10, 1}}, "O BCX 999 não existe nesta filial.", "[]", 999},
    };
    // Bulletin 901 is open but belongs to user 1, which leaves ownership as the one reason to
    // refuse it.
    bcx(901, 1, "A", "N", "0", "1");
    for (const Caso& c : casos) {
        if (!c.antes.isEmpty())
            sql(c.antes);
        // The case is recognised by its name, so renaming it in the table means renaming it here.
        // Without a fee in the receipt the missing "RT" operation would not be what stops it.
        const QString taxas = QString(c.nome) == "fees without operation"
                                  ? R"([{"Cod_Alu": 10, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 15.00, "Cod_Tax": 3}])"
                                  : "[]";
        // Every receipt carries a cheque, so a refusal that came too late to undo everything would
        // show up in the cheque count as well.
        const QString r = recebe(c.linhas, taxas, R"([{"Num_Banco": "1", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "1",
                                                      "Vlr_Chq": 250.00, "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": 10}])",
                                 "N", 10, "0", c.produtos, c.numBcx);
        // A fragment is enough, because several of the expected sentences are given without their
        // endings.
        EXPECT_TRUE(r.startsWith(QStringLiteral("erro: ")) && r.contains(c.esperado)) << c.nome << ": " << r.toStdString();
        // The first count is of settled instalments, and the "paid by another receipt" case
        // settles one by itself. The fine case also updates TbFF, but as its second statement and
        // without settling, so startsWith rightly leaves it at zero.
        EXPECT_EQ(escrito(), c.antes.startsWith("UPDATE TbFF") ? "1 0 0 0 0 0 0 0" : "0 0 0 0 0 0 0 0") << c.nome;
        if (!c.depois.isEmpty())
            sql(c.depois);
    }
    // The enrolments are still pre-enrolments, so no refused receipt got as far as changing a
    // status.
    EXPECT_EQ(um("SELECT string_agg(Flg_Mat, ' ') FROM TbMatricula"), "PM PM");

    // Only the connected cashier books under his own code.
    const QString r = recebeEm(App::instance().DtbRADEZE(), 1, 900, lista({Linha{10, 1}}));
    EXPECT_EQ(r, "erro: O recebimento só pode ser feito pelo próprio usuário conectado.");
    // Nor may a program user settle or discount an instalment by hand; the due date stays his.
    for (const char* coluna : {"Cod_Bxa = 1", "Vlr_Pgt = 1", "Dat_Pgt = current_date", "Num_BCX = 900", "Cod_Usu = 1",
                               "Per_Des = 0", "Flg_Mul = 'N'"})
        EXPECT_TRUE(falha(App::instance().DtbRADEZE(), QStringLiteral("UPDATE TbFF SET %1").arg(coluna)).contains("permission denied"))
            << coluna;
    // An empty answer from falha means the statement went through, so the due date is the column
    // that remains open to the user.
    EXPECT_EQ(falha(App::instance().DtbRADEZE(), "UPDATE TbFF SET Dat_Ven = current_date + 30 WHERE Num_Par = 4"), "");
    // Nor call the settlement the receipt shares with the bank return: it books the amounts it is handed.
    for (const char* chamada : {"SELECT FnTravaParcelas(NULL)", "SELECT FnGravaLiquidacao(NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
                                "SELECT * FROM FnContasOperacoes('CTR', '{RM}', NULL)"})
        EXPECT_TRUE(falha(App::instance().DtbRADEZE(), chamada).contains("permission denied")) << chamada;
}

// Holds the first receipt's transaction open while a second cashier tries one of the same
// instalments from another thread and connection, then checks that the bookings exist once.
TEST_F(RecebimentoServidorTest, TwoCashiersOnOneInstalmentGiveExactlyOneReceipt)
{
    const QString outro = createUser("caixa2", "cx2");
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(outro));
    const int codOutro = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(outro)).toInt();
    // The second cashier needs a bulletin of his own; on 900 he would be refused for ownership and
    // never reach the instalments.
    bcx(901, 1, "A", "N", "0", QString::number(codOutro));

    db::Connection& primeiro = App::instance().DtbRADEZE();
    // recebe uses this same connection, so its locks last until the commit below and not just
    // until the call returns.
    primeiro.begin();
    ASSERT_FALSE(recebe({Linha{10, 1}, Linha{10, 2}}).startsWith("erro"));
    // The second cashier waits on the locked instalments and is refused once the first commits.
    std::future<QString> segundo = recebeEmParalelo({Linha{10, 2}}, database->as(outro, CodificaSenha("cx2")), codOutro, 901);
    // Still running after 300 ms means the second receipt is waiting. An early answer would mean
    // it had not been held by the first one's locks.
    EXPECT_EQ(segundo.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The commit must come before get(): the other thread waits for these locks, and this thread
    // would wait for it forever.
    primeiro.commit();
    EXPECT_EQ(segundo.get(),
              "erro: A parcela 2 do aluno MARIA DA SILVA (10) não está mais em aberto: foi baixada ou excluída por outro usuário.");
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || Num_BCX, ' ' ORDER BY Num_Par) FROM TbFF WHERE Cod_Bxa IS NOT NULL"),
              "1:900 2:900");
    // The refused receipt left no movement in its own bulletin, and the single document below
    // covers both instalments of the first receipt.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 901"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbNFEmitida"), "1");
}

// Another user's work on the receipt's student at the same moment is seen by one of the two: a new payment plan
// waits for the receipt and then finds its instalment paid; a debit entered while the receipt waits changes the
// balance the receipt was priced with, and the receipt is refused instead of consuming it unseen.
TEST_F(RecebimentoServidorTest, APlanChangeOrADebitMeanwhileIsSeenByOneOfTheTwo)
{
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 10");
    // The secretary's login is used twice: on the other thread for the plan change and, later, on
    // this one for the debit. Each user right matches one of the two tasks.
    const QString secretaria = criaUsuario("secr", "sec1", {"MitMatPreMat", "MitDebCrePer"});
    const db::ConnectParams comoSecretaria = database->as(secretaria, CodificaSenha("sec1"));
    db::Connection& caixa = App::instance().DtbRADEZE();
    caixa.begin();
    ASSERT_FALSE(recebe({Linha{10, 1}}).startsWith("erro"));
    // The connection is opened inside the thread and the parameters are captured by copy, so
    // nothing is shared with the cashier's connection. The refusal comes back as text because it
    // is the expected result.
    std::future<QString> plano = std::async(std::launch::async, [comoSecretaria] {
        db::Connection c(QStringLiteral("plano_paralelo"));
        c.open(comoSecretaria);
        try {
            c.execute("SELECT * FROM SpAlteraPlanoPgto('2026/3', 10, 1, 1, 1, 4, '', 0, 0, 0, 0, 'PA', '')");
            return QStringLiteral("alterado");
        } catch (const db::DbError& e) {
            return testsupport::mensagemServidor(e);
        }
    });
    EXPECT_EQ(plano.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Releases the instalments the plan change is waiting on; asking for its result before this
    // would block both sides.
    caixa.commit();
    EXPECT_EQ(plano.get(), "Existem parcelas pagas nesta FF. Nao foi possivel alterar o plano de pagamento.");
    // The four instalments are still there with the first one paid, so the refused plan change
    // neither removed nor rebuilt any of them.
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || coalesce(Cod_Bxa::text, '-'), ' ' ORDER BY Num_Par) FROM TbFF "
                 "WHERE Cod_Alu = 10"),
              "1:1 2:- 3:- 4:-");

    // Student 11 carries a credit of 10 % (100.00); a debit of 30.00 is entered and not yet committed.
    sql("INSERT INTO TbSaldoDebCre VALUES ('2026/3', 11, 1, 1, 'C', 10)");
    const QString outro = createUser("caixa2", "cx2");
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(outro));
    const int codOutro = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(outro)).toInt();
    bcx(901, 1, "A", "N", "0", QString::number(codOutro));
    db::Connection debito(QStringLiteral("debito_paralelo"));
    debito.open(comoSecretaria);
    // The debit stays uncommitted on purpose: the receipt starts while the balance row is being
    // changed and cannot yet see the new value.
    debito.begin();
    debito.execute("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, "
                   "Dsc_Jus) VALUES ('2026/3', 11, 1, 1, LOCALTIMESTAMP(0), 30, 'D', 'MATERIAL')");
    // Priced with the credit as it stood before the debit: 250.00 - 100.00 = 150.00.
    Linha comCredito{11, 1};
    comCredito.debCre = "100.00";
    comCredito.flgDebCre = "C";
    comCredito.pgr = "150.00";
    std::future<QString> recebimento =
        recebeEmParalelo({comCredito}, database->as(outro, CodificaSenha("cx2")), codOutro, 901);
    EXPECT_EQ(recebimento.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Makes the debit final and lets the receipt go on. It then compares the 100.00 it was priced
    // with to a balance that is now 70.00.
    debito.commit();
    EXPECT_EQ(recebimento.get(), QStringLiteral("erro: O saldo de débito/crédito do aluno JOÃO SOUZA (11) mudou desde a seleção. "
                                                "Refaça a seleção das parcelas."));
    // The balance is kept as a percentage of the level's full value: 30.00 of 1000.00 is 3 %, so
    // the 10 % credit drops to 7 %. It is still there because the refused receipt did not consume
    // it.
    EXPECT_EQ(um("SELECT Flg_DebCre || ' ' || Per_DebCreAcu FROM TbSaldoDebCre WHERE Cod_Alu = 11"), "C 7.0000000000");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 11 AND Cod_Bxa IS NOT NULL"), "0");
    debito.close();
}

// One chain of receipts over two students, where each step starts from the balances and movements
// left by the one before. Moving or removing a step changes the amounts expected after it.
TEST_F(RecebimentoServidorTest, DebitsAndCreditsAreConsumedAndSettled)
{
    // A carried credit of 10 % (100.00) lowers what the student pays and is consumed.
    sql("INSERT INTO TbSaldoDebCre VALUES ('2026/3', 10, 1, 1, 'C', 10)");
    Linha comCredito{10, 1};
    comCredito.debCre = "100.00";
    comCredito.flgDebCre = "C";
    comCredito.pgr = "150.00";
    ASSERT_FALSE(recebe({comCredito}).startsWith("erro"));
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "0");
    // The instalment keeps both figures, the credit used and the 150.00 really paid, and the
    // bulletin receives just the latter.
    EXPECT_EQ(um("SELECT Vlr_DebCre || Flg_DebCre || ' ' || Vlr_Pgt FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 1"), "100.00C 150.00");
    EXPECT_EQ(movimentos(), "3.1.01:150.00:10");

    // Change left as a credit: the bulletin keeps the money handed over and the level holds the credit.
    EXPECT_FALSE(recebe({Linha{10, 2}}, "[]", "[]", "C", 10, "20.00").startsWith("erro"));
    EXPECT_EQ(um("SELECT Flg_DebCre || ' ' || Vlr_DebCre || ' ' || Cod_Cur || '.' || Num_Niv FROM TbDebCrePer"), "C 20.00 1.1");
    // 20.00 over the level's 1000.00 is 2 %. The earlier 10 % credit was consumed whole, so
    // nothing else adds to it.
    EXPECT_EQ(um("SELECT Flg_DebCre || ' ' || Per_DebCreAcu FROM TbSaldoDebCre"), "C 2.0000000000");
    EXPECT_EQ(movimentos(), "3.1.01:150.00:10 3.1.01:270.00:10");

    // A shortfall of the other student's receipt becomes his debit, which his next instalment carries; "N"
    // ignores the difference.
    EXPECT_FALSE(recebe({Linha{11, 1}}, "[]", "[]", "D", 11, "5.00").startsWith("erro"));
    EXPECT_EQ(um("SELECT Flg_DebCre || ' ' || Per_DebCreAcu FROM TbSaldoDebCre WHERE Cod_Alu = 11"), "D 0.5000000000");
    Linha comDebito{11, 2};
    comDebito.debCre = "5.00";
    comDebito.flgDebCre = "D";
    comDebito.pgr = "255.00";
    // The same 5.00 difference is sent again, this time with flag "N": the movement stays at the
    // full 255.00 and no new debit is made.
    EXPECT_FALSE(recebe({comDebito}, "[]", "[]", "N", 11, "5.00").startsWith("erro"));
    EXPECT_EQ(movimentos(), "3.1.01:150.00:10 3.1.01:270.00:10 3.1.01:245.00:11 3.1.01:255.00:11");
    // 150.00 + 250.00 + 250.00 + 255.00 = 905.00. The movements add up to 920.00, because the
    // 20.00 left over and the 5.00 missing change what the bulletin receives, not what the
    // instalment is recorded as paid.
    EXPECT_EQ(um("SELECT sum(Vlr_Pgt) FROM TbFF"), "905.00");

    // The settled student must have an instalment in the receipt, and a shortfall cannot pass what his
    // instalments are worth net of his credit.
    const QString antes = escrito();
    EXPECT_EQ(recebe({Linha{10, 3}}, "[]", "[]", "D", 11, "5.00"),
              "erro: Impossível lançar na FF: não há parcela do aluno 11 neste recebimento.");
    // Student 10 still holds the 2 % credit from the change, 20.00, so this line is valid by
    // itself (230.00). That figure is the limit for the shortfall, and 300.00 passes it.
    Linha comCredito3{10, 3};
    comCredito3.debCre = "20.00";
    comCredito3.flgDebCre = "C";
    comCredito3.pgr = "230.00";
    EXPECT_EQ(recebe({comCredito3}, "[]", "[]", "D", 10, "300.00"),
              "erro: A falta de valor de 300,00 a lançar como débito na FF é maior que o valor líquido das mensalidades "
              "do aluno MARIA DA SILVA (10) neste recebimento (230,00).");
    EXPECT_EQ(escrito(), antes);
}

// The enrolment's status once an instalment is written off, student by student.
TEST_F(RecebimentoServidorTest, StatusAfterThePayment)
{
    // preparo is a set of keywords looked up by substring below, and esperado is the status
    // followed by the pending letters, with "-" for none. A longer keyword such as
    // ANTERIOR_APROVADA also triggers the plain ANTERIOR step, which it depends on.
    struct Caso {
        int aluno;
        QString preparo;
        QString esperado;
    } casos[] = {
        {20, "", "MP -"},
        {21, "OUTRA_FF", "MD O"},
        {22, "ANTERIOR", "MD A"},
        {23, "OUTRA_FF ANTERIOR", "MD AO"},
        {24, "ANTERIOR_APROVADA", "MP -"},
        {25, "ANTERIOR_OUTRA_LINGUA", "MP -"},
        {26, "LV OUTRA_FF", "MP -"},
        {27, "SEM_BAIXA", "PM -"},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (%1, 'A%1', 'M', 'CTR', 'A')")
                .arg(c.aluno));
        // The LV case enrols in course 7 and period 9999/9. It also has another open record, which
        // gives MD in course 1 (student 21), yet here the result stays MP.
        const bool lv = c.preparo.contains("LV");
        const QString periodo = lv ? "9999/9" : "2026/3";
        preMatricula(c.aluno, periodo, lv ? 7 : 1);
        // Another enrolment with unpaid instalments, in an earlier period and another course; this
        // is what puts the letter O in the result.
        if (c.preparo.contains("OUTRA_FF"))
            preMatricula(c.aluno, "2026/1", 2, "MP");
        // An earlier enrolment whose record is closed, so it does not count as another open one.
        // Without approval and in course 1 it gives the letter A; approved, or in course 2 of
        // another language, it gives none.
        if (c.preparo.contains("ANTERIOR"))
            sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat, Flg_FF, Via_HE, "
                               "Flg_Apr) VALUES ('2026/1', %1, 2, 1, %2, 'MP', 'F', 'N', %3)")
                    .arg(c.preparo.contains("OUTRA_LINGUA") ? 2 : 1)
                    .arg(c.aluno)
                    .arg(c.preparo.contains("APROVADA") ? "'S'" : "NULL"));
        // Settles instalment 1 of the tested period alone, so the other record stays unpaid.
        // Student 27 skips this and must remain PM.
        if (!c.preparo.contains("SEM_BAIXA"))
            sql(QStringLiteral("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = %1 AND Num_Per = '%2' AND Num_Par = 1")
                    .arg(c.aluno).arg(periodo));
        // The status rule is called directly, without a receipt around it, so each case depends on
        // nothing but the rows prepared above.
        sql(QStringLiteral("SELECT SpStatusAposPagamento('%1', %2, 1, 1, %3)").arg(periodo).arg(lv ? 7 : 1).arg(c.aluno));
        // The period in the filter keeps the student's other enrolments out. The last word says
        // whether the expiry date was cleared: true for the enrolments that changed status, false
        // for the one still PM.
        EXPECT_EQ(um(QStringLiteral("SELECT Flg_Mat || ' ' || coalesce(Flg_MatDep, '-') || ' ' || (Dat_ValPreMat IS NULL) "
                                    "FROM TbMatricula WHERE Cod_Alu = %1 AND Num_Per = '%2'").arg(c.aluno).arg(periodo)),
                  c.esperado + (c.esperado.startsWith("PM") ? " false" : " true"))
            << c.aluno << " " << c.preparo.toStdString();
    }
}

// Numbering at emission: receipts and invoices from their own series, the addressee stored, a reprint keeping
// its number, an emitted document refused, the receipt's number in its movements' histories.
TEST_F(RecebimentoServidorTest, DocumentsAreNumberedFromTheirSeriesAtEmission)
{
    const QStringList docs = recebe({Linha{10, 1}, Linha{11, 1}}).split(' ');
    ASSERT_EQ(docs.size(), 2);
    // Numbers one document and returns its number, or the server's sentence after "erro: ". The
    // addressee is fixed, so a stored address other than the fixture's proves that it came from
    // this call.
    const auto gera = [this](const QString& codNF, const QString& tipo, const QString& uf = "RJ") {
        try {
            db::Query q(App::instance().DtbRADEZE(),
                        "SELECT NumGer FROM SpGeraNF(:Cod, 'ANA DA SILVA', '123.456.789-00', NULL, 'RUA C, 3', 'CENTRO', "
                        "'NITERÓI', '24000-000', :UF, 'S', :Tipo, 'N')");
            q.bind("Cod", codNF.toInt()).bind("UF", uf).bind("Tipo", tipo).exec();
            return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
        } catch (const db::DbError& e) {
            return "erro: " + testsupport::mensagemServidor(e);
        }
    };
    EXPECT_EQ(gera(docs[0], "R"), "1");
    EXPECT_EQ(gera(docs[0], "R"), "1");  // reprinted before emission: same number
    // The second document takes the next number, although the first was asked for twice. The empty
    // state is stored as null, seen as "-" in the next check.
    EXPECT_EQ(gera(docs[1], "R", ""), "2");
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Num_NF || ' ' || Flg_Sit || ' ' || End_Dst || ' ' || coalesce(UF_Dst, '-'), "
                                "', ' ORDER BY Cod_NF) FROM TbNFEmitida")),
              "1 GR RUA C, 3 RJ, 2 GR RUA C, 3 -");
    // The receipt number takes the place of <REC> in each movement's history, while <NF> stays
    // because no invoice has been numbered so far.
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Dsc_His, ', ' ORDER BY Num_Aut) FROM TbMovBcx")),
              "RECEBIDO <NF>  1 , RECEBIDO <NF>  2 ");

    EXPECT_EQ(gera(docs[0], "N"), "1");  // the invoice series is apart
    EXPECT_EQ(um(QStringLiteral("SELECT Flg_Sit FROM TbNFEmitida WHERE Cod_NF = %1").arg(docs[0])), "GN");
    // Marks the document as emitted by hand; from then on it may not be numbered again, unlike the
    // reprint above, which kept its number.
    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'E' WHERE Cod_NF = %1").arg(docs[0]));
    EXPECT_EQ(gera(docs[0], "N"), "erro: Atenção: esta NF já foi emitida.");
    EXPECT_EQ(gera("999999", "R"), "erro: Documento 999999 não encontrado.");
}

TEST_F(RecebimentoServidorTest, FeeAndChequeRefusalsNameTheirRow)
{
    // The %1 leaves room for one extra field in the cheque: an empty argument gives a plain
    // cheque, and the last case puts a deposit date there, which type "N" may not have.
    const QString cheque = R"([{"Num_Banco": "1", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "7", "Vlr_Chq": 250.00,
                                "Flg_Sta": "A", "Flg_Tip": "N", %1 "Cod_Alu": 10}])";
    const struct {
        QString taxas, cheques, esperado;
    } casos[] = {
        {R"([{"Cod_Alu": 10, "Tip_Alu": "X", "Qtd": 1, "Pco_Unit": 15.00, "Cod_Tax": 3}])", cheque.arg(""),
         "erro: A pessoa da taxa 3 deve ser um aluno da filial (\"M\") ou outra pessoa (\"O\")."},
        {R"([{"Cod_Alu": 10, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 14.99, "Cod_Tax": 3}])", cheque.arg(""),
         "erro: O preço da taxa 3 (14,99) não confere com o cadastro (15,00). Refaça a seleção das taxas."},
        {"[]", cheque.arg(R"("Dat_Dep": "2030-01-10",)"),
         "erro: O cheque 7 não é pré-datado e não tem data de depósito."},
    };
    for (const auto& c : casos) {
        // The whole sentence is compared, because the point is that it names the fee or cheque at
        // fault along with its figures.
        EXPECT_EQ(recebe({Linha{10, 1}}, c.taxas, c.cheques), c.esperado);
        EXPECT_EQ(escrito(), "0 0 0 0 0 0 0 0");
    }
}

// Cheques above the receipt are change paid from the drawer: the bulletin starts with 100.00 in cash, so a
// cheque may exceed an instalment of 250.00 by that much and no more, whether the cheques pay instalments or
// products alone; the next receipt finds the drawer's cash the first one's change took.
TEST_F(RecebimentoServidorTest, ChequesExceedTheReceiptOnlyByTheCashTheDrawerHolds)
{
    // Gives the drawer its only cash: the instalments below are paid by cheque, so change can come
    // from nothing but these 100.00.
    sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 900");
    int numero = 100;
    // The counter is captured by reference and raised before use, so each cheque has a number of
    // its own (101, 102 and so on) and none is taken for a repeat of another.
    auto cheque = [&numero](const char* valor) {
        return QStringLiteral(R"([{"Num_Banco": "001", "Num_Agc": "1234", "Num_Cnt": "55555", "Num_Chq": "%1",
                                   "Vlr_Chq": %2, "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": 10}])").arg(++numero).arg(valor);
    };
    const QString antes = escrito();
    // The second value is one cent past the limit: 350.01 - 250.00 = 100.01 of change against
    // 100.00 in the drawer.
    for (const char* valor : {"999999999.00", "350.01"}) {
        EXPECT_EQ(recebe({Linha{10, 1}}, "[]", cheque(valor)),
                  "erro: Os cheques excedem o valor recebido em " + QString::number(QString(valor).toDouble() - 250, 'f', 2)
                          .replace('.', ',') + ", troco que o caixa não tem em dinheiro (há 100,00). Operação não efetuada.")
            << valor;
        EXPECT_EQ(escrito(), antes) << valor;
    }
    ASSERT_FALSE(recebe({Linha{10, 1}}, "[]", cheque("340.20")).startsWith("erro"));
    // 340.20 - 250.00 = 90.20 went out as change, which leaves 100.00 - 90.20 = 9.80.
    EXPECT_EQ(um("SELECT FnDinheiroBCX('CTR', 900)"), "9.80");
    EXPECT_EQ(recebe({Linha{10, 2}}, "[]", cheque("260.00")),
              "erro: Os cheques excedem o valor recebido em 10,00, troco que o caixa não tem em dinheiro (há 9,80). "
              "Operação não efetuada.");
    // Exactly at the limit: 259.80 - 250.00 takes the last 9.80, so the drawer may be emptied but
    // not overdrawn.
    EXPECT_FALSE(recebe({Linha{10, 2}}, "[]", cheque("259.80")).startsWith("erro"));
    EXPECT_EQ(um("SELECT FnDinheiroBCX('CTR', 900)"), "0.00");
}
