/*
 * Drives the enrolment rules kept in the database, mostly through plain SQL, and reads back what
 * they did: the instalments in TbFF, the free places of a class and the text of a refusal. The
 * tests start from the fixture's data, where class 1 of course 1 has two free places and class 2
 * has ten. Statements within a test build on one another, so an expected count includes what was
 * written above it. The later tests call the database functions for changing a plan, cancelling
 * and moving cash, and check that a refusal leaves the data as it was.
 */
#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Bloqueio.h"

#include <future>
#include <thread>

class RegrasMatriculaTest : public EnrolmentTest {};

TEST_F(RegrasMatriculaTest, PreEnrolmentGetsItsInstalmentsAndAPlace)
{
    matricula(1, 1, 1, "PM", 3);
    // Plan 3 writes three instalments: the first carries no due date, the others take theirs from
    // the register.
    EXPECT_EQ(parcelas(1), "1:-,2:12/03,3:11/04");
    EXPECT_EQ(vagas(1, 1), "1");
    EXPECT_EQ(um("SELECT Sgl_UniCor || Flg_FF FROM TbMatricula WHERE Cod_Alu = 1"), "CTRA");
    // Two results joined as text: a discount sum of 0 and a count of 3 give "03".
    EXPECT_EQ(um("SELECT sum(Per_Des)::int::text || count(*) FROM TbFF WHERE Cod_Alu = 1"), "03");

    // The alternative due-date set.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Flg_DatVen) "
        "VALUES ('2026/1', 1, 1, 2, 2, 'CTR', 'MP', 2, 'A1')");
    EXPECT_EQ(parcelas(2), "1:-,2:22/03");
}

TEST_F(RegrasMatriculaTest, UndatedInstalmentWritesNothing)
{
    // Leaves one instalment of plan 5 that cannot be dated; the error has to name it.
    sql("DELETE FROM TbDatVen WHERE Pla_Pgto = 5 AND Num_Par = 4");
    const QString msg = erro("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, "
                             "Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'PM', 5, 'PA')");
    EXPECT_TRUE(msg.contains("parcela 4")) << msg.toStdString();
    // No part of the refused INSERT may survive: not the instalments that do have a date, not the
    // enrolment, not a place taken.
    EXPECT_EQ(parcelas(1), "");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula"), "0");
    EXPECT_EQ(vagas(1, 1), "2");
}

TEST_F(RegrasMatriculaTest, WhichRowsGetInstalmentsAndPlaces)
{
    // The last column is the count after that row's insert, and the rows run in order on shared
    // classes. Student 1 brings class 2 of course 1 from 10 to 9; students 2, 4 and 5 must leave
    // it at 9. Adding or reordering rows shifts the figures that follow.
    const struct {
        int alu, cur, tur;
        const char* flgMat;
        int plano;
        const char* viaHE;
        const char* uni;
        const char* parcelas;
        const char* vagas;
    } casos[] = {
        {1, 1, 2, "PM", 0, "N", "CTR", "", "9"},      // plan 0: a place, no instalment
        {2, 1, 2, "PM", 2, "S", "CTR", "", "9"},      // history row: nothing
        {3, 2, 1, "PM", 2, "N", "CTR", "", "4"},      // extra activity: a place, no instalment
        {4, 1, 2, "MD", 2, "N", "OUT", "", "9"},      // another branch: nothing of the own branch
        {5, 1, 2, "MT", 2, "N", "CTR", "", "9"},      // written locked: held no place
    };
    for (const auto& c : casos) {
        db::Query q(*adminConnection, "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, "
                                      "Flg_Mat, Pla_Pgto, Flg_DatVen, Via_HE) VALUES ('2026/1', :c, 1, :t, :a, :u, :m, :p, 'PA', :v)");
        q.bind("c", c.cur).bind("t", c.tur).bind("a", c.alu).bind("u", c.uni).bind("m", c.flgMat).bind("p", c.plano);
        q.bind("v", c.viaHE).exec();
        EXPECT_EQ(parcelas(c.alu), QLatin1String(c.parcelas)) << c.alu;
        EXPECT_EQ(vagas(c.cur, c.tur), QLatin1String(c.vagas)) << c.alu;
    }
}

TEST_F(RegrasMatriculaTest, LirvaneGetsUndatedInstalmentsAndKeepsNoCount)
{
    matricula(1, 7, 1, "PM", 3, "9999/9");
    EXPECT_EQ(parcelas(1), "1:-,2:-,3:-");
    EXPECT_EQ(vagas(7, 1, "9999/9"), "null");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 1");
    // In a counted class MT would give a place back; here the null must stay null instead of
    // turning into a number.
    EXPECT_EQ(vagas(7, 1, "9999/9"), "null");
}

TEST_F(RegrasMatriculaTest, LastPlaceThenRefusalAndSetBasedInserts)
{
    // One statement, three rows: each row has to be counted, 10 - 3 = 7, and plan 2 writes two
    // instalments per student, 3 x 2 = 6.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Flg_DatVen) "
        "SELECT '2026/1', 1, 1, 2, a, 'CTR', 'PM', 2, 'PA' FROM generate_series(1, 3) a");
    EXPECT_EQ(vagas(1, 2), "7");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF"), "6");

    // Three into a class of two places: the statement fails whole.
    EXPECT_EQ(erro("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, "
                   "Flg_DatVen) SELECT '2026/1', 1, 1, 1, a, 'CTR', 'PM', 2, 'PA' FROM generate_series(3, 5) a"),
              "Turma não possui mais vaga disponível.");
    EXPECT_EQ(vagas(1, 1), "2");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Num_Tur = 1"), "0");

    // One PM and one MP fill class 1, so moving student 1 over from class 2 meets a full class.
    matricula(4, 1, 1, "PM", 1);
    matricula(5, 1, 1, "MP", 1);
    EXPECT_EQ(vagas(1, 1), "0");
    EXPECT_EQ(erro("UPDATE TbMatricula SET Num_Tur = 1 WHERE Cod_Alu = 1"), "Turma não possui mais vaga disponível.");
    // The refused move must not release the place in the class the student was to leave.
    EXPECT_EQ(vagas(1, 2), "7");
}

TEST_F(RegrasMatriculaTest, PlacesFollowStatusClassAndDelete)
{
    matricula(1, 1, 2, "PM", 2);
    matricula(2, 1, 2, "MP", 2);
    EXPECT_EQ(vagas(1, 2), "8");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 1");
    EXPECT_EQ(vagas(1, 2), "9");
    // Neither MT nor TR holds a place, so passing from one to the other must not release it a
    // second time.
    sql("UPDATE TbMatricula SET Flg_Mat = 'TR' WHERE Cod_Alu = 1");
    EXPECT_EQ(vagas(1, 2), "9");
    // A class change touches two counts: class 2 goes from 9 back to 10 and class 1 from 2 to 1.
    sql("UPDATE TbMatricula SET Num_Tur = 1 WHERE Cod_Alu = 2");
    EXPECT_EQ(vagas(1, 2), "10");
    EXPECT_EQ(vagas(1, 1), "1");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MD' WHERE Cod_Alu = 2");
    EXPECT_EQ(vagas(1, 1), "1");
    sql("DELETE FROM TbFF WHERE Cod_Alu = 2");
    // Student 1, now TR, holds no place, while student 2, now MD, still holds one in class 1. The
    // delete therefore lifts class 1 from 1 to 2 and leaves class 2 at 10.
    sql("DELETE FROM TbMatricula WHERE Cod_Alu IN (1, 2)");
    EXPECT_EQ(vagas(1, 1), "2");
    EXPECT_EQ(vagas(1, 2), "10");
}

TEST_F(RegrasMatriculaTest, TwoWorkstationsRaceForTheLastPlace)
{
    matricula(1, 1, 1, "PM", 1);
    const db::ConnectParams estacao = database->as(createUser("estacao", "e1"), CodificaSenha("e1"));
    // The transaction stays open after student 2 takes the last place, which keeps the class row
    // locked for the other session.
    adminConnection->begin();
    matricula(2, 1, 1, "PM", 1);
    // The second workstation waits on the class row until the first one commits, then finds no place.
    auto outra = std::async(std::launch::async, [params = estacao] {
        db::Connection c(QStringLiteral("outra_estacao"));
        c.open(params);
        try {
            c.execute("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, "
                      "Flg_DatVen) VALUES ('2026/1', 1, 1, 1, 3, 'CTR', 'PM', 1, 'PA')");
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    });
    // Without this wait the commit could come before the other insert starts, and the test would
    // pass with no race at all. It must not become an ASSERT: returning early would destroy the
    // future, whose destructor waits for a thread that is itself waiting for the commit below.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), outra));
    adminConnection->commit();
    EXPECT_EQ(outra.get(), "Turma não possui mais vaga disponível.");
    EXPECT_EQ(vagas(1, 1), "0");
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu::text, ',' ORDER BY Cod_Alu) FROM TbMatricula"), "1,2");
}

TEST_F(RegrasMatriculaTest, ChangingThePlan)
{
    matricula(1, 1, 2, "PM", 2);
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) VALUES ('2026/1', 1, 1, 2, 1, 1, 10)");
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR'), (1, 9, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 1, '2026-01-01', 1150), ('9999/9', 1, 7, 1, '2026-01-01', 900)");
    // Arguments after the period are student, course, level, class and new plan; SpDelPreMatricula
    // takes the student last instead. The price of 1150 over five instalments gives 230,00.
    EXPECT_EQ(um("SELECT Erro || '|' || NovoDscTPM FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 2, 5, '5 x 230,00', 0, 0, 0, 0, "
                 "'PA', '')"),
              "0|5 x 230,00");
    EXPECT_EQ(parcelas(1), "1:-,2:12/03,3:11/04,4:11/05,5:10/06");
    EXPECT_EQ(um("SELECT min(Per_Des)::int::text || max(Per_Des)::int::text FROM TbFF WHERE Cod_Alu = 1"), "1010");
    // Plan 5 followed directly by the text "5 x 230,00", hence the doubled 5.
    EXPECT_EQ(um("SELECT Pla_Pgto || Dsc_TPM FROM TbMatricula WHERE Cod_Alu = 1"), "55 x 230,00");
    // The two discounts of 10 apply one after the other, not as 20: 1150 x 0.9 x 0.9 = 931.50, and
    // a fifth of that is 186,30.
    EXPECT_EQ(um("SELECT NovoDscTPM FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 2, 5, '', 10, 10, 0, 0, 'PA', '')"),
              "5 x 186,30 c/ Desc.");
    EXPECT_EQ(vagas(1, 2), "9");

    // Lirvane: the chosen due dates replace the register's.
    matricula(2, 7, 1, "PM", 1, "9999/9");
    // Two dates serve three instalments: the first stays undated, the second and third take them
    // in order. The price is 900 / 3 = 300,00.
    EXPECT_EQ(um("SELECT NovoDscTPM FROM SpAlteraPlanoPgto('9999/9', 2, 7, 1, 1, 3, '', 0, 0, 0, 0, 'PA', "
                 "'05/12/2026,05/01/2027')"),
              "3 x 300,00");
    EXPECT_EQ(parcelas(2), "1:-,2:05/12,3:05/01");

    // A paid instalment: refused, nothing changed.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Par = 1");
    EXPECT_EQ(erro("SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 2, 2, '', 0, 0, 0, 0, 'PA', '')"),
              "Existem parcelas pagas nesta FF. Nao foi possivel alterar o plano de pagamento.");
    // Five rows show that plan 5 is still in place; plan 2 would have left two.
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 1"), "5");
}

TEST_F(RegrasMatriculaTest, DeletingAPreEnrolment)
{
    matricula(1, 1, 1, "PM", 3);
    matricula(2, 1, 1, "PM", 3);
    EXPECT_EQ(vagas(1, 1), "0");
    sql("SELECT SpDelPreMatricula('2026/1', 1, 1, 1, 1, true)");
    EXPECT_EQ(parcelas(1), "");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 1"), "0");
    EXPECT_EQ(vagas(1, 1), "1");
    // Already gone: success, nothing more.
    sql("SELECT SpDelPreMatricula('2026/1', 1, 1, 1, 1, false)");
    // A repeated cancel must not give the place back twice.
    EXPECT_EQ(vagas(1, 1), "1");

    sql("UPDATE TbFF SET Cod_Bxa = 9 WHERE Cod_Alu = 2 AND Num_Par = 2");
    EXPECT_EQ(erro("SELECT SpDelPreMatricula('2026/1', 1, 1, 1, 2, false)"),
              "A pré-matrícula possui parcelas pagas ou isentas e não pode ser cancelada.");
    // Clears the mark so that the next refusal can come from the MP status alone.
    sql("UPDATE TbFF SET Cod_Bxa = NULL WHERE Cod_Alu = 2");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 2");
    EXPECT_EQ(erro("SELECT SpDelPreMatricula('2026/1', 1, 1, 1, 2, false)"),
              "Somente uma pré-matrícula pode ser cancelada.");
    EXPECT_EQ(parcelas(2), "1:-,2:12/03,3:11/04");
}

TEST_F(RegrasMatriculaTest, CashMovementNeverTakesTheBookBelowZero)
{
    const QString caixa = criaCaixa("caixa", "cx1");
    concedeMovimentoLivre(caixa);
    abreCCF(sessao(caixa), 1);
    abreBCX(sessao(caixa), 1, 1);
    sql("UPDATE TbBCX SET Vlr_SldIni = 50 WHERE Num_BCX = 1");  // what an incorporation would have brought
    // One movement as the cash screens write it: its number drawn, then the row, in one transaction.
    db::Connection& c = sessao(caixa);
    // The parameters are credit, then debit, but the SQL takes the debit first, which is why arg()
    // receives them swapped.
    const auto movimento = [&c](const QString& cre, const QString& deb) {
        c.begin();
        try {
            c.execute(QStringLiteral("SELECT SpInsMovBcx('CTR', 1, (SELECT NumAut FROM SpCalculaAutenticacao('CTR', 1)), "
                                     "'M', NULL, 'ALUNO', 1, %1, %2, 'H', NULL, NULL, NULL, 'N', NULL)").arg(deb, cre));
            c.commit();
        } catch (const db::DbError& e) {
            // Ends the failed transaction, so the next call can begin its own on the same
            // connection.
            c.rollback();
            return e.sqlState() + ' ' + e.message();
        }
        return QString();
    };
    // 50 + 20 = 70, so a debit of 70.01 is one cent too many, while the later 70 empties the book
    // to exactly zero and is accepted.
    EXPECT_EQ(movimento("20", "0"), "");
    EXPECT_EQ(movimento("0", "70.01"),
              "P0001 Erro na gravação do BCX: não há saldo suficiente para efetuar este lançamento.");
    EXPECT_EQ(movimento("-1", "0"),
              "P0001 Erro na gravação do BCX: há um valor negativo. Verifique os valores informados no recebimento.");
    EXPECT_EQ(movimento("0", "70"), "");
    // The numbers drawn by the two refused movements were rolled back with them, so the accepted
    // ones are 1 and 2 without a gap.
    EXPECT_EQ(um("SELECT count(*) || ' ' || string_agg(Num_Aut::text, ',' ORDER BY Num_Aut) FROM TbMovBcx"), "2 1,2");
}
