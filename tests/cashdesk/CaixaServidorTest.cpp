/*
 * Exercises the server functions that open the consolidated cash, open and incorporate bulletins,
 * number movements and store them, mostly on the cashier's own connection. State that no function
 * may set is written with the fixture's sql, and results are read back with um, so a check does
 * not depend on the cashier's rights. For the races, the test's connection keeps a transaction
 * open while a second connection on another thread issues the same call. The test waits until that
 * call is blocked, commits, and only then takes its answer.
 */
#include "tests/cashdesk/CaixaFixture.h"
#include "tests/support/Bloqueio.h"

#include <future>

namespace {

// The caller's statement on a second workstation, while the test's connection holds its transaction open.
std::future<QString> outraEstacao(const db::ConnectParams& params, const QString& sqlText)
{
    // The connection is created, used and closed inside the thread because a Qt SQL connection may
    // only be used by the thread that made it. Parameters and text are captured by copy since this
    // function returns before the statement ends. The future also waits for the thread when
    // destroyed, so the transaction that blocks the call must end first.
    return std::async(std::launch::async, [params, sqlText] {
        db::Connection c(QStringLiteral("outra_estacao"));
        c.open(params);
        QString r;
        try {
            r = c.execParams(sqlText, {}).value(0).toString();
        } catch (const db::DbError& e) {
            // The error becomes text so that close() still runs and get() does not throw. The
            // prefix tells a refusal from a value, as in the double incorporation below.
            r = QStringLiteral("erro: ") + e.message();
        }
        c.close();
        return r;
    });
}

}  // namespace

// Adds shortcuts for the calls made as the cashier: programa() is the connection that CaixaTest
// opened in his name.
class CaixaServidorTest : public CaixaTest {
protected:
    db::Connection& programa() { return App::instance().DtbRADEZE(); }
    QString valor(const QString& sqlText)
    {
        const QSqlRecord r = programa().execParams(sqlText, {});
        return r.isEmpty() ? QStringLiteral("<none>") : r.value(0).toString();
    }
    // Sent with a day of its own, which the bulletin does not take: it is of its consolidated cash's day.
    QString abreBcx(int ccf, const QString& marcados = "", int qtd = 0, int grupo = -1)
    {
        // With grupo -1 a new bulletin is opened; with the number of an open one, the marked
        // balances go into that one and its number comes back. The marked list ends each number
        // with a bar and qtd is how many it holds, as in "900|901|" with 2.
        return valor(QStringLiteral("SELECT NovoBcx FROM SpIncBCX('CTR', %1, '%2', %3, %4, %5, DATE '1990-01-01')")
                         .arg(qtd).arg(marcados).arg(grupo).arg(ccf).arg(codCaixa));
    }
};

TEST_F(CaixaServidorTest, ProgramUsersOnlyReadTheCashBooks)
{
    // This is the only consolidated cash and, with 900, the only bulletin of the test; the counts
    // of 1 further down rely on it.
    ccf(1, "current_date", "A");
    bcx(900, 1, "A", "N");
    EXPECT_EQ(valor("SELECT count(*) FROM TbBCX"), "1");
    // PostgreSQL checks table privileges before it looks for rows, so the statements on tables
    // this test never fills are refused as well.
    for (const char* escrita :
         {"INSERT INTO TbCCF (Sgl_Uni, Num_CCF) VALUES ('CTR', 5)", "UPDATE TbBCX SET Vlr_SldIni = 1000",
          "DELETE FROM TbBCX", "INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb) VALUES ('CTR', 900, 1, 5, 0)",
          "UPDATE TbCCF SET Flg_Sta = 'F'", "UPDATE TbNFEmitida SET Flg_Sit = 'E'", "DELETE FROM TbServicosNFEmi",
          "DELETE FROM TbProdutosNFEmi"})
        EXPECT_TRUE(falha(programa(), escrita).contains("permission denied")) << escrita;

    // The writers check who calls: another user's code, or a user without a salary-advance account.
    const QString outro = createUser("outro", "o1");
    const QString codOutro = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(outro));
    // The cashier's connection passes another user's code, so the refusal comes from comparing the
    // code with the user connected.
    EXPECT_EQ(falha(programa(), QStringLiteral("SELECT SpIncBCX('CTR', 0, '', -1, 1, %1, current_date)").arg(codOutro)),
              "O BCX só pode ser aberto pelo próprio usuário.");
    db::Connection semConta(QStringLiteral("sem_conta"));
    semConta.open(database->as(outro, CodificaSenha("o1")));
    // Here the code is the caller's own, which gets past the identity check and reaches the one on
    // the salary-advance account.
    EXPECT_EQ(falha(semConta, QStringLiteral("SELECT SpIncBCX('CTR', 0, '', -1, 1, %1, current_date)").arg(codOutro)),
              QString("ATENÇÃO! Para abrir um caixa, o usuário necessita ter uma conta de adiantamento de salário associada a ele."));
    // Nor may he, or the cashier himself, book a free movement of typed amounts: no screen does.
    for (db::Connection* c : {&semConta, &programa()})
        EXPECT_TRUE(falha(*c, "SELECT SpInsMovBcx('CTR', 900, 1, 'M', NULL, 'X', 1, 0, 5, 'H', '3.1.01', NULL, NULL, 'N', NULL)")
                        .contains("permission denied"));
    // Nor set a sequence back: every later document would collide with a stored one.
    EXPECT_TRUE(falha(programa(), "SELECT setval(pg_get_serial_sequence('dbo.tbnfemitida', 'cod_nf'), 1)")
                    .contains("permission denied"));
    // Given the writer, still only on his own bulletin.
    concedeMovimentoLivre(outro);
    // The same statement failed above for lack of permission. With the grant in place it reaches
    // the function's own check: bulletin 900 was opened by the cashier, not by this user.
    EXPECT_EQ(falha(semConta, "SELECT SpInsMovBcx('CTR', 900, 1, 'M', NULL, 'X', 1, 0, 5, 'H', '3.1.01', NULL, NULL, 'N', NULL)"),
              "Este BCX não pertence ao usuário conectado.");
    semConta.close();
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX"), "1");

    // The opening screen is reached from an enrolment too, but opens nothing for a user without the cash desk's
    // right: no consolidated cash, no bulletin.
    const QString secretaria = criaUsuario("secr", "s1", {"MitMatPreMat"});
    // The secretary gets a salary-advance account so that its absence cannot be the reason for the
    // refusal; only the right to operate the cash desk is lacking.
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(secretaria));
    const QString codSecretaria = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(secretaria));
    for (const QString& abertura :
         {QStringLiteral("SELECT SpNovoCCF('CTR')"),
          QStringLiteral("SELECT SpIncBCX('CTR', 0, '', -1, 1, %1, current_date)").arg(codSecretaria)})
        EXPECT_EQ(falha(sessao(secretaria), abertura), "Usuário sem permissão para operar o caixa.") << qPrintable(abertura);
    // Both counts are unchanged since the start, so none of the refused calls left a row behind.
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF"), "1");
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX"), "1");
}

TEST_F(CaixaServidorTest, OpensABulletinInTodaysCashAndIncorporatesClosedOnes)
{
    const QString ccfHoje = valor("SELECT Num_CCF FROM SpNovoCCF('CTR')");
    // A second call while the day's cash is open returns the same number instead of opening
    // another.
    EXPECT_EQ(valor("SELECT Num_CCF FROM SpNovoCCF('CTR')"), ccfHoje);
    EXPECT_EQ(um("SELECT Dat_CCF::date = current_date AND Flg_Sta = 'A' FROM TbCCF"), "true");

    // These four belong to user 1, so the cashier still has no bulletin of his own and may open
    // one. They cover the cases of incorporation: 900 and 901 closed and free, 903 already
    // incorporated, 902 still open.
    bcx(900, ccfHoje.toInt(), "F", "N", "120.50", "1", "20.00");
    bcx(901, ccfHoje.toInt(), "F", "N", "79.50", "1");
    bcx(903, ccfHoje.toInt(), "F", "S", "10", "1");
    bcx(902, ccfHoje.toInt(), "A", "N", "0", "1");
    const QString novo = abreBcx(ccfHoje.toInt(), "900|901|", 2);
    // The opening balance is the sum of the marked totals, 120.50 + 79.50 = 200.00. The 20.00 in
    // returned cheques is part of the 120.50 and is carried along with the cash. "AN" means the
    // new bulletin is open and not itself incorporated.
    EXPECT_EQ(um("SELECT Num_CCF || ' ' || Flg_Sta || Flg_Icp || ' ' || Vlr_SldIni || ' ' || (Dat_BCX = current_date) "
                 "|| ' ' || Cod_Usu FROM TbBCX WHERE Num_BCX = " + novo),
              ccfHoje + " AN 200.00 true " + QString::number(codCaixa));
    // Only the two marked bulletins change from N to S; 902 and 903 keep the mark they had.
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || Flg_Icp, ',' ORDER BY Num_BCX) FROM TbBCX WHERE Num_BCX <> " + novo),
              "900S,901S,902N,903S");

    // Refusals leave everything as it was.
    EXPECT_EQ(falha(programa(), QStringLiteral("SELECT SpIncBCX('CTR', 0, '', -1, %1, %2, current_date)").arg(ccfHoje).arg(codCaixa)),
              "O usuário já possui um BCX aberto.");
    // The calls from here on name the cashier's open bulletin as the target, otherwise they would
    // stop at the refusal above for already having one.
    EXPECT_EQ(falha(programa(), QStringLiteral("SELECT SpIncBCX('CTR', 1, '902|', %1, %2, %3, current_date)")
                                    .arg(novo, ccfHoje).arg(codCaixa)),
              "O saldo do BCX 902 não pode ser incorporado, pois o BCX está aberto.");
    EXPECT_EQ(falha(programa(), QStringLiteral("SELECT SpIncBCX('CTR', 1, '903|', %1, %2, %3, current_date)")
                                    .arg(novo, ccfHoje).arg(codCaixa)),
              "O saldo do BCX 903 já foi incorporado a outro BCX.");
    // A list entry that is not a number is refused as a whole, before a balance is touched.
    EXPECT_EQ(falha(programa(), QStringLiteral("SELECT SpIncBCX('CTR', 2, '9x|', %1, %2, %3, current_date)")
                                    .arg(novo, ccfHoje).arg(codCaixa)),
              "Lista de BCX inválida.");
    // The target and the marked bulletin are both 902: an open bulletin cannot be incorporated
    // even into itself.
    EXPECT_EQ(falha(programa(), QStringLiteral("SELECT SpIncBCX('CTR', 1, '902|', 902, %1, %2, current_date)")
                                    .arg(ccfHoje).arg(codCaixa)),
              "O saldo do BCX 902 não pode ser incorporado, pois o BCX está aberto.");

    // Incorporation into the own open bulletin adds to its opening balance.
    sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 902");
    EXPECT_EQ(abreBcx(ccfHoje.toInt(), "902|", 1, novo.toInt()), novo);
    // Bulletin 902 was closed with a total of 0, so the sum is 200.00 + 0. The five bulletins
    // counted next are the four prepared ones and the cashier's; the second call opened no sixth.
    EXPECT_EQ(um("SELECT Vlr_SldIni FROM TbBCX WHERE Num_BCX = " + novo), "200.00");
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX"), "5");
}

TEST_F(CaixaServidorTest, ConsolidatedCashAfterAClosedDayAndTheOwnGroupLimit)
{
    // Today's cash is already closed, and of the three earlier ones two are still open.
    ccf(900, "current_date", "F");
    ccf(901, "current_date - 3", "F");
    ccf(902, "current_date - 5", "A");
    ccf(903, "current_date - 6", "A");
    const QString seguinte = valor("SELECT Num_CCF FROM SpNovoCCF('CTR')");
    // Subtracting two dates gives whole days in PostgreSQL. Today is taken by a closed cash, so
    // the next one is dated tomorrow.
    EXPECT_EQ(um("SELECT Dat_CCF::date - current_date FROM TbCCF WHERE Num_CCF = " + seguinte), "1");
    // With the new one there are now three open, yet the call succeeds, because it returns the
    // open cash rather than adding a fourth.
    EXPECT_EQ(valor("SELECT Num_CCF FROM SpNovoCCF('CTR')"), seguinte);

    // Three open: the own group is refused a fourth, a franchise branch is not.
    sql("UPDATE TbCCF SET Flg_Sta = 'F' WHERE Num_CCF = " + seguinte);
    // Closing tomorrow's cash left 902 and 903 open; this older one brings the number back to
    // three. None of them is of today or later, so the next call has to open a new one and meets
    // the limit.
    ccf(seguinte.toInt() + 1, "current_date - 7", "A");
    EXPECT_EQ(falha(programa(), "SELECT SpNovoCCF('CTR')"), "Não é possível ter mais de 3(três) CCFs abertos.");
    sql("UPDATE TbParametros SET Flg_GruFran = 'F'");
    const QString franquia = valor("SELECT Num_CCF FROM SpNovoCCF('CTR')");
    // Today and tomorrow both have a closed cash, so the franchise's new one falls two days ahead.
    EXPECT_EQ(um("SELECT Dat_CCF::date - current_date FROM TbCCF WHERE Num_CCF = " + franquia), "2");
}

TEST_F(CaixaServidorTest, TwoWorkstationsShareTheDaysCashAndIncorporateABulletinOnce)
{
    // The transaction stays open so that the first call keeps its lock; on a connection that
    // commits each statement the second workstation would never have to wait.
    programa().begin();
    const QString ccfHoje = valor("SELECT Num_CCF FROM SpNovoCCF('CTR')");
    auto segunda = outraEstacao(comoCaixa(), "SELECT Num_CCF FROM SpNovoCCF('CTR')");
    // The wait must be seen before the commit. Without it, the second call might simply start late
    // and the test would prove nothing about two calls at once.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    programa().commit();
    // Once released, the second call finds the cash just committed and returns it instead of
    // opening its own.
    EXPECT_EQ(segunda.get(), ccfHoje);
    EXPECT_EQ(um("SELECT count(*) FROM TbCCF"), "1");

    bcx(900, ccfHoje.toInt(), "F", "N", "50", "1");
    bcx(901, ccfHoje.toInt(), "A", "N", "0");
    programa().begin();
    // The target is the cashier's own open bulletin 901, and the second workstation repeats the
    // very same incorporation.
    abreBcx(ccfHoje.toInt(), "900|", 1, 901);
    auto dupla = outraEstacao(comoCaixa(), QStringLiteral("SELECT NovoBcx FROM SpIncBCX('CTR', 1, '900|', 901, %1, %2, "
                                                          "current_date)").arg(ccfHoje).arg(codCaixa));
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), dupla));
    programa().commit();
    // After the wait the second call sees the mark set by the first and is refused. The balance
    // checked next is therefore 50.00 and not 100.00.
    EXPECT_EQ(dupla.get(), "erro: O saldo do BCX 900 já foi incorporado a outro BCX.");
    EXPECT_EQ(um("SELECT Vlr_SldIni FROM TbBCX WHERE Num_BCX = 901"), "50.00");
}

TEST_F(CaixaServidorTest, MovementsTakeDistinctNumbersAndTheTriggerLeavesNothingBehind)
{
    // Program users may not call SpInsMovBcx, so the cashier needs the grant before he can book
    // the movements below.
    concedeMovimentoLivre(caixa);
    ccf(1, "current_date", "A");
    bcx(900, 1, "A", "N");
    sql("UPDATE TbBCX SET Vlr_SldIni = 50 WHERE Num_BCX = 900");  // what an incorporation would have brought
    programa().begin();
    // Drawing a number holds the bulletin until the transaction ends, so draw and insert must
    // share one transaction. The other workstation waits here and gets 2 after the commit.
    const QString primeiro = valor("SELECT NumAut FROM SpCalculaAutenticacao('CTR', 900)");
    auto segunda = outraEstacao(comoCaixa(), "SELECT NumAut FROM SpCalculaAutenticacao('CTR', 900)");
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    programa().execute("SELECT SpInsMovBcx('CTR', 900, 1, 'M', NULL, 'ALUNO', 1, 0, 10, 'RECEBIMENTO', '3.1.01', NULL, "
                       "NULL, 'N', NULL)");
    programa().commit();
    EXPECT_EQ(primeiro, "1");
    EXPECT_EQ(segunda.get(), "2");

    // A number not drawn, a closed bulletin, and the trigger's two refusals: each rolls the operation back.
    const auto operacao = [&](const QString& deb, const QString& cre, bool sorteia) {
        // Draws a number, books one movement and returns the server's message, or an empty text on
        // success. After an error PostgreSQL accepts no further work in the transaction, so the
        // rollback must come before the next operation begins.
        programa().begin();
        QString erro;
        try {
            // Without a draw it sends 9, a number the bulletin has not reached.
            const QString aut = sorteia ? valor("SELECT NumAut FROM SpCalculaAutenticacao('CTR', 900)") : QStringLiteral("9");
            programa().execute(QStringLiteral("SELECT SpInsMovBcx('CTR', 900, %1, 'O', NULL, 'X', -1, %2, %3, 'H', "
                                              "'3.1.01', NULL, NULL, 'N', NULL)").arg(aut, deb, cre));
            programa().commit();
        } catch (const db::DbError& e) {
            programa().rollback();
            erro = e.message();
        }
        return erro;
    };
    EXPECT_EQ(operacao("0", "5", false), "Número de autenticação inválido para o BCX 900.");
    EXPECT_EQ(operacao("-1", "0", true),
              "Erro na gravação do BCX: há um valor negativo. Verifique os valores informados no recebimento.");
    // The book holds 50 + 10 = 60, so a debit of 60.01 is one cent too much, while 60 is accepted
    // and leaves exactly zero.
    EXPECT_EQ(operacao("60.01", "0", true),
              "Erro na gravação do BCX: não há saldo suficiente para efetuar este lançamento.");
    EXPECT_EQ(operacao("60", "0", true), "");
    // The second workstation drew 2 without booking anything. The two failed debits each drew 3
    // and gave it back on rollback, so the accepted one is stored as 3: two movements, highest
    // number 3.
    EXPECT_EQ(um("SELECT count(*) || ' ' || max(Num_Aut) FROM TbMovBcx"), "2 3");
    EXPECT_EQ(um("SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 900"), "3");
    sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 900");
    EXPECT_EQ(operacao("0", "1", true), "Atenção ! Este BCX já foi fechado.");
}

TEST_F(CaixaServidorTest, EachRowOfAMultiRowInsertIsChecked)
{
    ccf(1, "current_date", "A");
    bcx(900, 1, "A", "N");
    sql("UPDATE TbBCX SET Vlr_SldIni = 50 WHERE Num_BCX = 900");  // what an incorporation would have brought
    // The trigger itself, under a statement of several rows no writer of the program issues in this order: the
    // credit after the debit does not cover the moment the debit took the book below zero.
    EXPECT_EQ(falha(*adminConnection, "INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb) VALUES "
                                      "('CTR', 900, 1, 0, 100), ('CTR', 900, 2, 100, 0)"),
              "Erro na gravação do BCX: não há saldo suficiente para efetuar este lançamento.");
    // With the credit first the book goes to 150 and the debit brings it to exactly 0, which is
    // allowed. Numbers 1 and 2 are free again because the failed statement was undone whole.
    sql("INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb) VALUES ('CTR', 900, 1, 100, 0), "
        "('CTR', 900, 2, 0, 150)");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "2");
}
