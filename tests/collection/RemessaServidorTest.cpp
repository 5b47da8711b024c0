/*
 * Runs the generation of collection batches against a database and compares whole result strings
 * with the expected text. The fixture builds students in different conditions; a helper then
 * obtains a batch number, generates the batch and flattens the returned titles into one line. The
 * tests also read the tables afterwards, because what the generation marks and stores is not the
 * same as what it returns. Prices, fines and check digits are tested by calling the server
 * functions directly.
 */
#include "collection/TDMTolbrin.h"
#include "tests/collection/CobrancaFixture.h"
#include "tests/support/Recusa.h"

namespace {
// Compared whole with the server's message, so the line break inside it counts too.
const QString kNadaParaEnviar =
    "Não existe alunos para esta remessa ou \r\nnão há alunos assinalados para receber boleta bancária";

}  // namespace

// Each exclusion of the generation beside two students who are sent: the interval holds instalments 2 and 3.
class RemessaServidorTest : public CobrancaTest {
protected:
    void SetUp() override
    {
        // Comes first, because the students below are added on top of what the base fixture
        // prepares.
        CobrancaTest::SetUp();
        aluno(10, "ANA");
        aluno(11, "BETO", "12345-678");
        aluno(12, "CAIO");
        sql("UPDATE TbAlunos SET Flg_Cob = 'N' WHERE Cod_Alu = 12");
        aluno(13, "DORA");
        // Instalments 2 and 3 are the only ones inside the interval: one is settled and the other
        // discounted in full, so nothing of student 13 is left to send.
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 13 AND Num_Par = 2");
        sql("UPDATE TbFF SET Per_Des = 100 WHERE Cod_Alu = 13 AND Num_Par = 3");
        aluno(14, "EDU");
        sql("UPDATE TbMatricula SET Flg_Mat = 'PM' WHERE Cod_Alu = 14");
        // A credit larger than instalment 2, the level's first open one once 1 is paid: nothing to collect there.
        aluno(15, "FABI");
        // With instalment 1 settled, the credit falls on instalment 2. In the pricing test a
        // balance of 5 is worth 50.00, so 30 is worth 300.00, more than the 250.00 due; 15/2 drops
        // out and 15/3 goes at its full price.
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 15 AND Num_Par = 1");
        sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) "
            "VALUES ('2026/3', 15, 1, 1, 'C', 30)");
        aluno(16, "GIL");
        sql("UPDATE TbMatricula SET Via_HE = 'S' WHERE Cod_Alu = 16");
        aluno(17, "HELO");
        sql("UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu = 17");
        aluno(18, "IVO");
        // Only instalment 2 is already in a batch, so 18/3 remains eligible. The next statement
        // takes away its fee and its fine, which is why it is expected with 0.00 for both.
        sql("UPDATE TbFF SET CodSeqRem = 77 WHERE Cod_Alu = 18 AND Num_Par = 2");
        sql("UPDATE TbFF SET Flg_TarCob = NULL, Flg_Mul = 'N' WHERE Cod_Alu = 18");
        // The address has 41 characters; it puts the student in the report of bad addresses and
        // keeps him out of the batch.
        aluno(19, "JU", "24000-000", QString(41, 'R'));
        // The discount brings 10/3 from 250.00 down to 225.00, and its fine follows the net value:
        // 4.50 where the full price gives 5.00.
        sql("UPDATE TbFF SET Per_Des = 10 WHERE Cod_Alu = 10 AND Num_Par = 3");
    }

    // The batch's rows as "aluno/parcela doc+digit value fee balance fine".
    QString gera(db::Connection& c, int lote)
    {
        QStringList linhas;
        // The server refuses a batch number other than the one obtained for this generation, so
        // this must come before the call below.
        loteObtido(lote);
        for (const tolbrin::TituloRemessa& t : tolbrin::TDMTolbrin(c).GeraRemCobBco(lote, inicio(), fim()))
            linhas << QStringLiteral("%1/%2 %3%4 %5 %6 %7%8 %9")
                          .arg(t.Cod_Alu)
                          .arg(t.Num_Par)
                          .arg(t.NNumDoc, t.DigNNumBco, t.Vlr_APagar.toString(), t.VlrTarCob.toString())
                          .arg(t.Per_DebCreAcu)
                          .arg(t.Flg_DebCre, t.Multa.toString());
        return linhas.join(" | ");
    }
    // Both ends of the interval are taken from the server's current_date, the same clock the SQL
    // in these tests uses, so the client's date cannot shift which instalments fall inside.
    QDate inicio() { return QDate::fromString(um("SELECT current_date + 1"), Qt::ISODate); }
    QDate fim() { return QDate::fromString(um("SELECT current_date + 65"), Qt::ISODate); }
};

TEST_F(RemessaServidorTest, OnlyTheEligibleAreMarkedNumberedAndPricedAndTheReportListsTheBadAddresses)
{
    // Queried before anything is generated. Students 11 and 19 appear twice each, once for each
    // instalment in the interval.
    db::Query relatorio(comoGerador(), "SELECT Cod_Alu FROM FnAlunosEnderecoIncorreto(:i, :f)");
    relatorio.bind("i", inicio()).bind("f", fim()).exec();
    QStringList listados;
    while (relatorio.next())
        listados << relatorio.value(0).asString();
    EXPECT_EQ(listados, (QStringList{"11", "11", "19", "19"}));

    // Must also precede the generation, which uses these titles up: the four counted here are the
    // four rows expected from the batch below.
    db::Query contagem(comoGerador(), "SELECT count(*) FROM FnTitulosRemessa(:i, :f)");
    contagem.bind("i", inicio()).bind("f", fim()).exec();
    contagem.first();
    EXPECT_EQ(contagem.value(0).asInt(), 4);

    // Read before the batch to show that the only mark so far is the 77 set on 18/2.
    const QString antes = um("SELECT count(*) FROM TbFF WHERE CodSeqRem IS NOT NULL");
    EXPECT_EQ(gera(comoGerador(), 5),
              "10/2 00000000011 250.00 2.50 0 5.00 | 10/3 0000000002P 225.00 2.50 0 4.50 | "
              "15/3 00000000038 250.00 2.50 30C 5.00 | 18/3 00000000046 250.00 0.00 0 0.00");
    EXPECT_EQ(antes, "1");
    // Instalment 18/2 keeps the earlier batch 77 it had.
    EXPECT_EQ(marcas(), "10/2:5:0000000001:00000000001:1 10/3:5:0000000002:00000000002:P 15/3:5:0000000003:00000000003:8 "
                        "18/3:5:0000000004:00000000004:6");
    EXPECT_EQ(um("SELECT CodSeqRem FROM TbFF WHERE Cod_Alu = 18 AND Num_Par = 2"), "77");
    // The stored row keeps the gross price: 10/3 was returned at 225.00 but stays at 250.00 here,
    // and only the fee is written. The balance of 15/3, returned as 30C, is not stored on the
    // instalment either. The coalesce calls matter because a null would blank the whole
    // concatenation and string_agg would skip that row without notice.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ' ' || Vlr_Par || ' ' || VlrTarCob || ' ' || "
                 "coalesce(Vlr_DebCre::text, '-') || coalesce(Flg_DebCre, '-'), ' | ' ORDER BY Cod_Alu, Num_Par) "
                 "FROM TbFF WHERE CodSeqRem = 5"),
              "10/2 250.00 2.50 0.00- | 10/3 250.00 2.50 0.00- | 15/3 250.00 2.50 0.00- | 18/3 250.00 0.00 0.00-");
    EXPECT_EQ(um("SELECT CodSeqRem || ' ' || (DatRem = current_date) || ' ' || (Cod_Usu = (SELECT Cod_Usu FROM TbUsuarios "
                 "WHERE Nom_Usu = '" + gerador() + "')) FROM TbRemBco"),
              "5 true true");

    // The first batch marked all the eligible titles, so the same interval now yields nothing.
    // ADD_FAILURE records and does not throw, so the catch below cannot hide it.
    try {
        gera(comoGerador(), 6);
        ADD_FAILURE() << "a second batch of the same interval";
    } catch (const db::DbError& e) {
        EXPECT_EQ(testsupport::mensagemSemContexto(e), kNadaParaEnviar);
    }
    // The refused batch 6 leaves no record behind.
    EXPECT_EQ(um("SELECT count(*) FROM TbRemBco"), "1");
}

// Titles numbered before the counter knew of them (a branch's earlier data) are never numbered again.
TEST_F(RemessaServidorTest, DocumentNumbersFollowTheHighestAlreadyGiven)
{
    // The number is placed on 18/2, which stays outside the new batch, so the four new titles must
    // continue from 90002. The numbers are zero-padded to one width, so ordering them as text is
    // ordering them by value.
    sql("UPDATE TbFF SET NNumDoc = '0000090001' WHERE Cod_Alu = 18 AND Num_Par = 2");
    gera(comoGerador(), 5);
    EXPECT_EQ(um("SELECT string_agg(NNumDoc, ' ' ORDER BY NNumDoc) FROM TbFF WHERE CodSeqRem = 5"),
              "0000090002 0000090003 0000090004 0000090005");
}

TEST_F(RemessaServidorTest, WithoutTheRightTheServerRefusesAndProgramUsersCannotWriteTheMarks)
{
    // This user holds a neighbouring right on remittances but not the one to generate them.
    const QString semDireito = criaUsuario("SEMREM", "SEM123", {"MnuConsultarRem"});
    try {
        gera(sessao(semDireito), 5);
        ADD_FAILURE() << "generated without the right";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "42501");
        EXPECT_EQ(testsupport::mensagemSemContexto(e), "Usuário sem permissão para gerar remessa de cobrança.");
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbRemBco"), "0");
    // The one remaining mark is again the 77 of 18/2, so the refusal changed no title.
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE CodSeqRem IS NOT NULL"), "1");

    // One column per statement: in a joint update, a single protected column would cause the
    // refusal and hide another left writable. The user tried here is the one allowed to generate.
    for (const char* coluna : {"CodSeqRem", "NNumBco", "DigNNumBco", "NNumDoc", "CodSeqRet"}) {
        try {
            comoGerador().execute(QStringLiteral("UPDATE TbFF SET %1 = NULL WHERE Cod_Alu = 18").arg(coluna));
            ADD_FAILURE() << coluna;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "42501") << coluna;
        }
    }
    EXPECT_THROW(comoGerador().execute("INSERT INTO TbRemBco (CodSeqRem, DatRem) VALUES (9, current_date)"), db::DbError);
    // Nor a batch number of his own choosing: the last one the counter can give would block every later batch.
    loteObtido(3);
    // One number above and one below the 3 just obtained, so a check of only an upper or a lower
    // limit would not pass.
    for (const char* lote : {"2147483647", "2"}) {
        try {
            comoGerador().execute(QStringLiteral("SELECT count(*) FROM SpGeraRemCobBco(%1, current_date, current_date + 65)").arg(lote));
            ADD_FAILURE() << lote;
        } catch (const db::DbError& e) {
            EXPECT_EQ(testsupport::mensagemSemContexto(e), QStringLiteral("O lote %1 não é o número de remessa obtido para esta geração.").arg(lote));
        }
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbRemBco"), "0");

    // A batch's record: renumbered, its number could be generated again; its day and author are the generation's;
    // its count of accepted titles is the returns' (a user of remittances only does not hold their right).
    sql("INSERT INTO TbRemBco (CodSeqRem, DatRem, Cod_Usu) VALUES (77, current_date, 1)");
    // The record was inserted through sql(), since the generating user may not insert it. Each
    // change is tried alone, and the final query confirms the row is intact.
    for (const char* mudanca :
         {"CodSeqRem = 78", "DatRem = current_date - 30", "Cod_Usu = NULL", "Dat_Cri = NULL", "QtdTitAct = 99"}) {
        try {
            comoGerador().execute(QStringLiteral("UPDATE TbRemBco SET %1 WHERE CodSeqRem = 77").arg(mudanca));
            ADD_FAILURE() << mudanca;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "42501") << mudanca;
        }
    }
    EXPECT_EQ(um("SELECT CodSeqRem || ' ' || (DatRem = current_date) || ' ' || Cod_Usu FROM TbRemBco"), "77 true 1");
}

// A batch prices its students together: each keeps his own amounts, among them a debit on his level's first open
// instalment only and a fee only where the instalment carries one.
TEST_F(RemessaServidorTest, StudentsPricedTogetherKeepTheirOwnAmounts)
{
    aluno(20, "LIA");
    sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) "
        "VALUES ('2026/3', 20, 1, 1, 'D', 5)");
    // Removes the fee from one instalment only: 20/4 costs 250.00 while 20/2 and 20/3 cost 252.50.
    sql("UPDATE TbFF SET Flg_TarCob = 'N' WHERE Cod_Alu = 20 AND Num_Par = 4");
    // concat_ws skips nulls, so an instalment without a debit or credit flag simply shows one
    // field less. The placeholder takes any source of rows named v.
    const QString juntos = "SELECT string_agg(concat_ws(' ', v.Cod_Alu || '/' || v.Num_Par, v.VlrPar, v.VlrDsc, v.VlrMul, "
                           "v.VlrTarCob, v.VlrDebCre, v.FlgDebCre, v.VlrPagar), ' | ' ORDER BY v.Cod_Alu, v.Num_Par) FROM %1";
    const QString todos = "(SELECT DISTINCT Num_Per, Cod_Alu FROM TbFF WHERE Cod_Alu IN (10, 15, 18, 20)) a";
    // Pricing one student at a time is the reference, and pricing them all in one call must give
    // the same text under each pair of options.
    for (const char* opcoes : {"true, true", "false, true", "true, false"}) {
        const QString umPorUm =
            um(juntos.arg(QStringLiteral("%1 CROSS JOIN LATERAL FnValorParcelaAberta(a.Num_Per, a.Cod_Alu, %2) v")
                              .arg(todos, opcoes)));
        // Both arrays are ordered by student so that each period stays paired with its own
        // student.
        const QString deUmaVez = um(juntos.arg(
            QStringLiteral("FnValorParcelasAbertas((SELECT array_agg(Num_Per ORDER BY Cod_Alu) FROM %1), "
                           "(SELECT array_agg(Cod_Alu ORDER BY Cod_Alu) FROM %1), %2) v")
                .arg(todos, opcoes)));
        EXPECT_EQ(deUmaVez, umPorUm) << opcoes;
    }
    // The students are passed in reverse order to show that the amounts follow the student and not
    // the position. 20/1 is 250.00 + 2.50 + 50.00 = 302.50, and 10/3 is 250.00 - 25.00 + 2.50 =
    // 227.50.
    EXPECT_EQ(um(juntos.arg("FnValorParcelasAbertas(ARRAY['2026/3', '2026/3']::varchar[], ARRAY[20, 10], false, true) v")),
              "10/1 250.00 0.00 0 2.50 0 252.50 | 10/2 250.00 0.00 0 2.50 0 252.50 | "
              "10/3 250.00 25.00 0 2.50 0 227.50 | 10/4 250.00 0.00 0 2.50 0 252.50 | "
              "20/1 250.00 0.00 0 2.50 50.00 D 302.50 | 20/2 250.00 0.00 0 2.50 0 252.50 | "
              "20/3 250.00 0.00 0 2.50 0 252.50 | 20/4 250.00 0.00 0 0 0 250.00");
}

// A late instalment after the first carries its period's fine on its net value, under each kind of terms.
TEST_F(RemessaServidorTest, LateInstalmentsCarryTheirPeriodsFine)
{
    aluno(20, "LIA");
    // Gives each instalment its own delay and net value: number 2 is 75 days late at 225.00,
    // number 3 is 65 days at 200.00 and number 4 is 55 days at 175.00. A fine computed on the
    // wrong row or on the gross price would therefore show.
    sql("UPDATE TbFF SET Dat_Ven = current_date - 95 + 10 * Num_Par, Per_Des = 10 * (Num_Par - 1) WHERE Cod_Alu = 20");
    // The same query yields the expected or the actual fines, depending on the column put in the
    // placeholder.
    const QString multas = "SELECT string_agg(v.Num_Par || ' ' || %1, ' | ' ORDER BY v.Num_Par) "
                           "FROM FnValorParcelaAberta('2026/3', 20, true, false) v "
                           "JOIN TbFF f ON f.Num_Per = v.Num_Per AND f.Cod_Alu = v.Cod_Alu AND f.Pla_Pgto = v.Pla_Pgto "
                           "AND f.Num_Par = v.Num_Par "
                           "CROSS JOIN LATERAL SpCalculaMulta(v.Num_Per, v.VlrPar - v.VlrDsc, current_date - f.Dat_Ven::date) m "
                           "WHERE v.Num_Par > 1 AND m.VlrMul > 0";
    for (const char* termos : {"Per_Mul = 2, Flg_Fxo = 'F', Per_JurMor = 1, Tip_JurMor = 'C', Num_DiaAtr = 30",
                               "Per_Mul = 2, Flg_Fxo = 'S', Per_JurMor = 0.5, Tip_JurMor = 'S', Num_DiaAtr = 10",
                               "Per_Mul = NULL, Flg_Fxo = NULL, Per_JurMor = 1, Tip_JurMor = NULL, Num_DiaAtr = NULL"}) {
        sql(QStringLiteral("UPDATE TbPeriodos SET %1 WHERE Num_Per = '2026/3'").arg(termos));
        const QString esperadas = um(multas.arg("m.VlrMul"));
        // Two separators mean three instalments with a fine above zero. Without this check, two
        // empty results would compare as equal.
        EXPECT_EQ(esperadas.count('|'), 2) << termos;
        EXPECT_EQ(um(multas.arg("v.VlrMul")), esperadas) << termos;
    }
}

// Worked by hand: portfolio 09 weighs 9 × 7 = 63; the number's last two digits weigh 3 and 2. 63 + 2 = 65 leaves
// 10 (digit 1); 63 + 3 = 66 leaves 0 ("0"); 63 + 4 = 67 leaves 1 ("P"); 01234567890 adds 195, 258 leaves 5 (6).
// Portfolio 112 counts as 12: 1 × 2 + 2 × 7 + 2 = 18 leaves 7 (4). Every stored form of a portfolio gives its digit.
TEST_F(CobrancaTest, TheOurNumberDigitTakesThePortfoliosLastTwoDigitsInEveryStoredForm)
{
    // Weights run from 2 to 7 starting at the right and then begin again: for 01234567890 that is
    // 27 + 32 + 35 + 36 + 35 + 8 + 9 + 8 + 5 = 195.
    const struct {
        const char* numero;
        const char* digito;
    } casos[] = {{"00000000001", "1"}, {"00000000010", "0"}, {"00000000002", "P"}, {"01234567890", "6"}};
    for (const auto& caso : casos)
        for (const char* carteira : {"9", "09", "009", " 9"})
            EXPECT_EQ(um(QStringLiteral("SELECT FnDigNossoNumero('%1', '%2')").arg(carteira, caso.numero)), caso.digito)
                << carteira << " " << caso.numero;
    EXPECT_EQ(um("SELECT FnDigNossoNumero('112', '00000000001')"), "4");
}
