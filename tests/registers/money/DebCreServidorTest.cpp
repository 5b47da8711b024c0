// Debits and credits on the server: the balance, the exemptions a credit pays, instalment exemptions, and the
// caller's rights.
#include "platform/db/Connection.h"
#include "platform/db/Senha.h"
#include "tests/registers/DebCreFixture.h"
#include "tests/support/Recusa.h"

namespace {

// The server's own sentence, without the driver's prefix and context lines.

class DebCreServidorTest : public DebCreBase {
protected:
    // An entry as the administrator; the server's message when refused, else "".
    QString lanca(char flg, const QString& valor, int nivel = 1)
    {
        return erroDe(*adminConnection, flg, valor, nivel);
    }
    // Takes the connection as a parameter so that the same entry can be tried by the
    // administrator, by a second session or by a user without rights. The period, student and
    // course are fixed, and the level picks the situation under test.
    static QString erroDe(db::Connection& c, char flg, const QString& valor, int nivel = 1)
    {
        try {
            db::Query q(c, "INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, "
                           "Flg_DebCre, Dsc_Jus, Cod_Usu) VALUES ('2026/3', 10, 1, :Niv, now(), :Vlr, :Flg, 'TESTE', 1)");
            // The amount is handed over as text, so 254.99 is not rounded through a binary
            // floating-point value on its way to the server.
            q.bind("Niv", nivel).bind("Vlr", valor).bind("Flg", QString(QChar(flg))).exec();
            return {};
        } catch (const db::DbError& e) {
            return testsupport::mensagemServidor(e);
        }
    }
    // The balance is a percentage of the level's full price, not an amount: 125.00 reads as 12.5,
    // which makes the full price 1000.00. "none" means there is no balance row, which is also how
    // a settled balance must look. The subquery allows for one row at most.
    QString saldo() { return um("SELECT coalesce((SELECT Flg_DebCre || ' ' || Per_DebCreAcu FROM TbSaldoDebCre), 'none')"); }
    QString baixas()
    {
        // Gives each instalment with its write-off code, "-" for an open one. Credits and
        // exemptions leave code 2, while the tests set code 1 by hand for an instalment settled in
        // another way.
        return um("SELECT string_agg(Num_Par || ':' || coalesce(Cod_Bxa::text, '-'), ' ' ORDER BY Num_Par) FROM TbFF");
    }
    // Four characters of the justification are enough to recognise the "ZEV:" that starts the text
    // of an exemption created by a credit.
    QString isencoes() { return um("SELECT coalesce(string_agg(Num_Par || ' ' || left(Dsc_Jus, 4), ',' ORDER BY Num_Par), '') FROM TbIsePar"); }
};

}  // namespace

TEST_F(DebCreServidorTest, ACreditPaysTheInstalmentsItCoversAndKeepsTheRest)
{
    // One instalment is 250.00, so this credit covers the first exactly: it is written off, an
    // exemption appears and no balance remains.
    EXPECT_EQ(lanca('C', "250.00"), "");
    EXPECT_EQ(saldo(), "none");
    EXPECT_EQ(baixas(), "1:2 2:- 3:- 4:-");
    EXPECT_EQ(isencoes(), "1 ZEV:");

    EXPECT_EQ(lanca('C', "625.00"), "");  // two and a half instalments
    EXPECT_EQ(baixas(), "1:2 2:2 3:2 4:-");
    // 625.00 pays instalments 2 and 3 for 500.00. The remaining 125.00 is 12.5 % of 1000.00, too
    // little for instalment 4.
    EXPECT_EQ(saldo(), "C 12.5000000000");
    EXPECT_EQ(um("SELECT Cod_Usu || ' ' || (Dat_Ise = current_date) FROM TbIsePar WHERE Num_Par = 3"), "1 true");

    // A debit followed by the same credit leaves no balance; a credit smaller than the next instalment waits.
    EXPECT_EQ(lanca('D', "125.00"), "");
    EXPECT_EQ(saldo(), "none");
    EXPECT_EQ(lanca('D', "40.00"), "");
    EXPECT_EQ(saldo(), "D 4.0000000000");
    // The debit of 40.00 is taken off first, leaving 60.00, or 6 %. That is below the 250.00 of
    // instalment 4, which stays open.
    EXPECT_EQ(lanca('C', "100.00"), "");
    EXPECT_EQ(saldo(), "C 6.0000000000");
    EXPECT_EQ(baixas(), "1:2 2:2 3:2 4:-");
    // The exemptions a credit paid are corrected by a debit, never deleted.
    EXPECT_EQ(erroDe(*adminConnection, 'C', "0"), "Valor inválido !");
    // ADD_FAILURE is reached only if the DELETE was accepted; the refusal jumps past it to the
    // message check.
    try {
        sql("DELETE FROM TbIsePar WHERE Num_Par = 1");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(testsupport::mensagemServidor(e), "Isenção gerada por crédito; lance um débito para corrigir.");
    }
}

TEST_F(DebCreServidorTest, TheAmountDueIncludesTheDiscountAndTheFineOfALateInstalment)
{
    // With instalment 1 already settled, credits go to instalment 2 first. It is made ten days
    // late and instalment 3 gets a discount, so each amount due differs from the plain 250.00.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Num_Par = 1");
    sql("UPDATE TbFF SET Dat_Ven = current_date - 10 WHERE Num_Par = 2");
    sql("UPDATE TbFF SET Per_Des = 10 WHERE Num_Par = 3");
    EXPECT_EQ(lanca('C', "254.99"), "");  // 250.00 + 2 % fine = 255.00
    EXPECT_EQ(baixas(), "1:1 2:- 3:- 4:-");
    // The cent is added to the 254.99 kept as balance. Together they reach 255.00, so instalment 2
    // is paid and nothing is left over.
    EXPECT_EQ(lanca('C', "0.01"), "");
    EXPECT_EQ(baixas(), "1:1 2:2 3:- 4:-");
    EXPECT_EQ(saldo(), "none");
    EXPECT_EQ(lanca('C', "225.00"), "");  // 10 % off, not late
    EXPECT_EQ(baixas(), "1:1 2:2 3:2 4:-");
    EXPECT_EQ(saldo(), "none");

    // Without the enrolment's instalments in use, a credit only changes the balance.
    sql("UPDATE TbMatricula SET Flg_FF = 'N'");
    // 500.00 would cover instalment 4 twice over, yet it stays open and the whole amount becomes a
    // balance of 50 %.
    EXPECT_EQ(lanca('C', "500.00"), "");
    EXPECT_EQ(baixas(), "1:1 2:2 3:2 4:-");
    EXPECT_EQ(saldo(), "C 50.0000000000");
}

TEST_F(DebCreServidorTest, EntriesWithoutEnrolmentOrPriceAreRefusedAndMomentsNeverCollide)
{
    // Level 2 has no full price to turn the amount into a percentage, and level 3 has no
    // enrolment. Both refusals must leave TbDebCrePer empty.
    EXPECT_EQ(lanca('C', "10.00", 2), "Nível sem valor integral no período; lançamento não efetuado.");
    EXPECT_EQ(lanca('C', "10.00", 3), "Erro no cadastramento: matricula deste aluno nao encontrada.");
    EXPECT_EQ(um("SELECT count(*) FROM TbDebCrePer"), "0");

    // Three entries in one statement, so in the same second: each takes the next free second.
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "SELECT '2026/3', 10, 1, 1, now(), 1, 'D', 'X', 1 FROM generate_series(1, 3)");
    // now() is fixed for the whole transaction, so the three rows ask for the same moment. Three
    // distinct values spanning two seconds show that each was moved on by one.
    EXPECT_EQ(um("SELECT count(DISTINCT Dat_DebCre) || ' ' || (max(Dat_DebCre) - min(Dat_DebCre)) FROM TbDebCrePer"),
              "3 00:00:02");
    // Three debits of 1.00 make 3.00, or 0.3 % of 1000.00, so each row of the statement was
    // counted.
    EXPECT_EQ(saldo(), "D 0.3000000000");
}

TEST_F(DebCreServidorTest, TwoConnectionsCreditingOneLevelFollowOneAnother)
{
    db::Connection& outra = sessao(criaUsuario("outra", "o1", {"MitDebCrePer"}));
    {
        // lanca() uses this same connection, so its entry stays uncommitted, and its locks held,
        // until the commit below.
        db::Transaction t(*adminConnection);
        EXPECT_EQ(lanca('C', "150.00"), "");
        // The second entry waits for the first: it cannot take the level while the first is open.
        outra.execute("SET lock_timeout = '300ms'");
        // Both connections are driven from one thread, so without the timeout this call would wait
        // for a commit that could never come.
        EXPECT_EQ(erroDe(outra, 'C', "150.00"), "canceling statement due to lock timeout");
        t.commit();
    }
    // The same entry now passes. The two credits make 300.00: 250.00 pays instalment 1 and 50.00
    // remains as 5 %. The attempt that timed out counts for nothing.
    EXPECT_EQ(erroDe(outra, 'C', "150.00"), "");
    EXPECT_EQ(baixas(), "1:2 2:- 3:- 4:-");
    EXPECT_EQ(saldo(), "C 5.0000000000");
}

TEST_F(DebCreServidorTest, ExemptionsWriteTheInstalmentOffAndReopenIt)
{
    // Dat_Ise is not given, so the date checked below is filled in by the server.
    sql("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
        "VALUES ('2026/3', 10, 1, 1, 1, 4, 1, 'BOLSA')");
    EXPECT_EQ(baixas(), "1:2 2:- 3:- 4:-");
    EXPECT_EQ(um("SELECT Dat_Ise = current_date FROM TbIsePar"), "true");
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Num_Par = 2");
    const QString insere = "INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
                           "VALUES ('2026/3', 10, 1, 1, 1, 4, %1, '%2')";
    struct Case {
        QString par, jus, mensagem;
    };
    // Instalment 2 was settled with code 1 just above, and the enrolment has no instalment 9.
    for (const Case& c : QList<Case>{{"2", "X", "Parcela já baixada; não pode ser isenta."},
                                     {"9", "X", "Parcela não encontrada; não pode ser isenta."}}) {
        try {
            sql(insere.arg(c.par, c.jus));
            ADD_FAILURE() << c.par.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(testsupport::mensagemServidor(e), c.mensagem);
        }
    }
    // This exemption was entered by hand with the reason BOLSA, so unlike one paid by a credit it
    // may be deleted. That reopens instalment 1 and leaves the code 1 of instalment 2 alone.
    sql("DELETE FROM TbIsePar WHERE Num_Par = 1");
    EXPECT_EQ(baixas(), "1:- 2:1 3:- 4:-");
}

TEST_F(DebCreServidorTest, TheServerChecksTheRightsOfProgramUsers)
{
    const QString nome = criaUsuario("debcre", "segredo", {"MitDebCrePer", "MitIseParPer"});
    db::Connection& usuario = sessao(nome);
    // The entry in erroDe names user 1, so comparing with this code shows whether the server
    // replaced it.
    const int codUsu = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'").toInt();

    // With the rights, the entry is the connected user's, whatever user the statement names.
    EXPECT_EQ(erroDe(usuario, 'C', "250.00"), "");
    EXPECT_EQ(um("SELECT Cod_Usu FROM TbDebCrePer"), QString::number(codUsu));
    // The exemption created by the credit carries the connected user's code as well, not just the
    // entry itself.
    EXPECT_EQ(um("SELECT Cod_Usu FROM TbIsePar"), QString::number(codUsu));
    // The right to enter debits and credits covers inserting entries. Changing or deleting one, or
    // writing the balance directly, is refused even for its holder.
    for (const QString& proibido : {QString("UPDATE TbDebCrePer SET Vlr_DebCre = 1"), QString("DELETE FROM TbDebCrePer"),
                                    QString("INSERT INTO TbSaldoDebCre VALUES ('2026/3', 10, 1, 1, 'C', 50)")})
        EXPECT_TRUE(testsupport::recusa([&] { db::Query(usuario, proibido).exec(); }).startsWith("42501 "))
            << proibido.toStdString();
    EXPECT_EQ(um("SELECT Vlr_DebCre FROM TbDebCrePer"), "250.00");

    // This user is created without any rights, so each of the two inserts must be refused with its
    // own sentence.
    db::Connection& semDireito = sessao(criaUsuario("semdireito", "segredo"));
    EXPECT_EQ(erroDe(semDireito, 'C', "250.00"), "Usuário sem direito de lançar débitos e créditos.");
    try {
        db::Query(semDireito, "INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
                              "VALUES ('2026/3', 10, 1, 1, 1, 4, 2, 'X')").exec();
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(testsupport::mensagemServidor(e), "Usuário sem direito de isentar parcelas.");
    }
    // Only instalment 1 is written off, by the permitted credit. The refused credit and the
    // refused exemption of instalment 2 left no trace.
    EXPECT_EQ(baixas(), "1:2 2:- 3:- 4:-");
}
