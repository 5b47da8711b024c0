/*
 * Exercises the evaluator of mark formulas, which gets its marks as arguments, and the lookups and
 * number sequences that read and write a test database. The formula tests run tables of formulas
 * and marks and compare optional results, an empty optional standing for null. The database tests
 * insert their own rows through the fixture, call one helper and compare its return value, with
 * the cases of no match included. The sequence tests add a second thread with its own connection,
 * and there the order of begin, draw, commit or rollback, and join matters.
 */
#include "core/data/Listas.h"
#include "core/data/UtilitBD.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Bloqueio.h"
#include "tests/support/Recusa.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// The marks stand in the order MPE, MPO, FE, FO, MEDTRA. The usual precedence is expected: "MPE +
// MPO * 2" with 1 and 2 gives 1 + 4 = 5, where plain left-to-right evaluation would give 6.
TEST(UtilitBDTest, CalculaMediaFormulaEvaluatesTheAllowedNames)
{
    // An empty optional: among the marks it is a mark not given, in the last column a null result.
    const std::optional<double> n;
    struct {
        const char* formula;
        std::optional<double> mpe, mpo, fe, fo, medtra;
        std::optional<double> esperado;
    } casos[] = {
        {"(MPE+MPO)/2", 8, 6, n, n, n, 7},
        {"(MPE+MPO)/2", 8, n, n, n, n, n},              // a null operand makes the result null
        {"(MPE+FE)/2", 8, n, 9, n, n, 8.5},             // a null name the formula does not use is no matter
        {"MPE*0.4 + FE * 0.6", 5, n, 10, n, n, 8},
        {"MPE + MPO * 2", 1, 2, n, n, n, 5},
        {"-MPE + (FO)", 1, n, n, 3, n, 2},
        {"1/2*MEDTRA", n, n, n, n, 7, 3.5},             // real arithmetic, also between literals
        {"(MPE + MPE) / 2", 6, n, n, n, n, 6},          // a name used twice is the same value
        {" ( MPE + MPO + FE + FO ) / 4 ", 5, 6, 7, 8, n, 6.5},
        {"MPE/0", n, n, n, n, n, n},                    // null divided by zero stays null
    };
    for (const auto& c : casos) {
        const auto r = CalculaMediaFormula(c.formula, c.mpe, c.mpo, c.fe, c.fo, c.medtra);
        // ASSERT stops the test when only one side has a value, so the dereference of c.esperado
        // below never meets an empty optional.
        ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.formula;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.esperado) << c.formula;
        }
    }
}

// All five marks are given, so a refusal cannot be confused with a null result. "MPE/0" is refused
// here because MPE is 1; the test above has the same formula with a null MPE and gets null.
TEST(UtilitBDTest, CalculaMediaFormulaRefusesAnythingElse)
{
    for (const char* f : {"", "MPE+", "(MPE", "MPE)", "mpe", "MPE2", "2MPE", "MPE % 2", "1.2.3", "1,5",
                          "MPE; DROP TABLE TbMatricula", "SELECT MPE", "MPE/0", "NOT_MPE"}) {
        try {
            CalculaMediaFormula(f, 1, 2, 3, 4, 5);
            ADD_FAILURE() << "accepted: " << f;
        } catch (const db::DbError& e) {
            // The wording is left open, but a refusal must carry some text.
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// One FormulaMedia object serves all the evaluations. First row: -(1 + 2 * 2) / 5 + 3 = 2. Second
// row: -(4 + 1 * 2) / 2 + 0 = -3, the 9 for FO being ignored. In the last row FE is zero but MPE
// is null, and the null wins: the result is empty and nothing is thrown.
TEST(UtilitBDTest, AFormulaParsedOnceEvaluatesEachSetOfMarks)
{
    const std::optional<double> n;
    const FormulaMedia f("-(MPE + MPO * 2) / FE + MEDTRA");
    EXPECT_TRUE(f.usa(FormulaMedia::MPO));
    EXPECT_FALSE(f.usa(FormulaMedia::FO));
    const struct {
        FormulaMedia::Valores valores;
        std::optional<double> esperado;
    } casos[] = {{{1, 2, 5, n, 3}, 2}, {{4, 1, 2, 9, 0}, -3}, {{4, n, 2, n, 0}, n}, {{n, 1, 0, n, 1}, n}};
    for (const auto& c : casos) {
        // Comparing the optionals covers both emptiness and value; the expected numbers are small
        // whole ones, so exact equality of doubles holds.
        EXPECT_EQ(f.avalia(c.valores), c.esperado);
    }
    // A zero mark divides by zero on that evaluation alone; a constant zero refuses the formula itself.
    EXPECT_THROW(f.avalia({1, 1, 0, n, 1}), db::DbError);
    // The same object still works after the evaluation that threw.
    EXPECT_EQ(f.avalia({1, 2, 5, n, 3}), 2);
    // 2 - 2 contains no mark, so the zero divisor is found while the formula is being built,
    // before any marks are given.
    EXPECT_THROW(FormulaMedia("MPE + 1 / (2 - 2)"), db::DbError);
}

class UtilitBDDbTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
    }
};

// A key that is not found is no error: the lookups answer with an empty string, the pair (0, 0) or
// 0.
TEST_F(UtilitBDDbTest, LevelAndClassLookups)
{
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 3, 1, 'L', 'A', 'B3')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag) VALUES ('2004/1', 1, 3, 2, '24', 5)");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul) VALUES ('2004/1', 1, 3, 3, '35')");
    EXPECT_EQ(ObtemSiglaNivel(1, 3), "B3");
    EXPECT_EQ(ObtemSiglaNivel(1, 4), "");
    EXPECT_EQ(ObtemCursoNivel("B3"), std::make_pair(1, 3));
    EXPECT_EQ(ObtemCursoNivel("XX"), std::make_pair(0, 0));

    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (2, 1, 2, 'L', 'A', 'C1')");
    db::QueryDataSet niveis(App::instance().DtbRADEZE(), "SELECT COD_CUR, NUM_NIV, SGL_NIV FROM TbNiveis ORDER BY Ord_Seq");
    int filtroCurso = 0, filtroNivel = 0;
    // Besides returning the abbreviation, the call moves the data set to the matching row and
    // stores the course and level in the two filter variables.
    EXPECT_EQ(FiltraSiglaNivel(niveis, filtroCurso, filtroNivel, 2, 1), "C1");
    EXPECT_EQ(niveis.value("NUM_NIV").toInt(), 1);
    EXPECT_EQ(std::make_pair(filtroCurso, filtroNivel), std::make_pair(2, 1));
    // No row matches 9/9: the result is empty and the data set stays on the row found before.
    EXPECT_EQ(FiltraSiglaNivel(niveis, filtroCurso, filtroNivel, 9, 9), "");
    EXPECT_EQ(niveis.text("SGL_NIV"), "C1");

    EXPECT_EQ(ObtemVagasTurma("2004/1", 1, 3, 2), 5);
    // Class 3 was inserted without Num_MaxVag and gives 0, the same answer as the class that does
    // not exist in the next line.
    EXPECT_EQ(ObtemVagasTurma("2004/1", 1, 3, 3), 0);
    EXPECT_EQ(ObtemVagasTurma("2004/2", 1, 3, 2), 0);
}

// The same enrolment gains rows step by step, and each step changes which date counts as its
// enrolment date: none gives 01/01/1900, then the instalments' creation date, then a TbFCB date,
// then the payment date.
TEST_F(UtilitBDDbTest, EnrolmentLookups)
{
    // The key as SQL text, in the order period, student, course, level, class; the inserts that
    // splice it in must name these columns first and in this order.
    const QString chave = "'2004/1', 7, 1, 3, 2";
    EXPECT_EQ(ObtemDataMatricula("2004/1", 7, 1, 3, 2), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Cri) VALUES ("
        + chave + ", 4, 1, '2004-01-10 15:30'), (" + chave + ", 4, 2, '2004-01-11 09:00')");
    // Two instalments exist, created on 10/01 and 11/01; the answer is the 10th, with its 15:30
    // cut to midnight.
    EXPECT_EQ(ObtemDataMatricula("2004/1", 7, 1, 3, 2), QDateTime(QDate(2004, 1, 10), QTime(0, 0)));
    sql("INSERT INTO TbFCB (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Cod_TipBol, Dat_FCB, Per_FCB) VALUES ("
        + chave + ", 1, '2004-01-08', 50), (" + chave + ", 2, '2004-01-09', 100)");
    // Of the two TbFCB rows, the one of 09/01 with Per_FCB 100 is taken and not the earlier one
    // with 50.
    EXPECT_EQ(ObtemDataMatricula("2004/1", 7, 1, 3, 2), QDateTime(QDate(2004, 1, 9), QTime(0, 0)));
    EXPECT_FALSE(TemParcelaPaga("2004/1", 1, 3, 2, 7));
    // One paid instalment out of two is enough for TemParcelaPaga, and its payment date replaces
    // the earlier TbFCB date.
    sql("UPDATE TbFF SET Dat_Pgt = '2004-01-12', Cod_Bxa = 1 WHERE Num_Par = 1");
    EXPECT_EQ(ObtemDataMatricula("2004/1", 7, 1, 3, 2), QDateTime(QDate(2004, 1, 12), QTime(0, 0)));
    EXPECT_TRUE(TemParcelaPaga("2004/1", 1, 3, 2, 7));
    EXPECT_FALSE(TemParcelaPaga("2004/1", 1, 3, 2, 8));

    // Student 7 has three rows with different sFlgSit values, of which two count; the row of
    // student 8 must not add to them.
    sql("INSERT INTO TbLicMatLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, iNumLic, sFlgSit) VALUES "
        "('LV', 9, 1, 1, 7, 1, NULL), ('LV', 9, 1, 1, 7, 2, 'L'), ('LV', 9, 1, 1, 7, 3, 'C'), ('LV', 9, 1, 1, 8, 1, NULL)");
    EXPECT_EQ(ObtemQtdLicencasLV(9, 1, 7), 2);
    EXPECT_EQ(ObtemQtdLicencasLV(9, 2, 7), 0);
}

TEST_F(UtilitBDDbTest, PlanoTemVencimentosWantsADateOfTheChosenSetForEveryInstalmentFromTheSecond)
{
    sql("INSERT INTO TbDatVen (Num_Per, Pla_Pgto, Num_Par, Dat_Ven, Dat_Alt1, Dat_Alt3) VALUES "
        "('2004/1', 3, 1, NULL, NULL, NULL), ('2004/1', 3, 2, '2004-03-10', '2004-03-05', '2004-03-01'), "
        "('2004/1', 3, 3, '2004-04-10', '2004-04-05', NULL)");
    // Instalment 1 has no date in any set and does not matter. Dat_Alt3 lacks its date on
    // instalment 3, which is why "A3" fails below.
    EXPECT_TRUE(PlanoTemVencimentos("2004/1", 3, "PA"));
    EXPECT_TRUE(PlanoTemVencimentos("2004/1", 3, ""));
    EXPECT_TRUE(PlanoTemVencimentos("2004/1", 3, "A1"));
    EXPECT_FALSE(PlanoTemVencimentos("2004/1", 3, "A3"));
    EXPECT_FALSE(PlanoTemVencimentos("2004/1", 3, "A2"));
    // "A2" is a known set without dates and gives false; an unknown set is refused with a message
    // that quotes it.
    EXPECT_EQ(testsupport::recusa([] { PlanoTemVencimentos("2004/1", 3, "Dat_Ven IS NULL OR 1=1 --"); }),
              "Conjunto de vencimentos inválido: Dat_Ven IS NULL OR 1=1 --");
    // A missing row counts as a missing date; the plan paid at enrolment needs none.
    sql("INSERT INTO TbDatVen (Num_Per, Pla_Pgto, Num_Par, Dat_Ven) VALUES ('2004/1', 4, 2, '2004-03-10')");
    // Plan 4 has a date on the only row it owns and still fails, so the number of instalments
    // needed does not come from the rows present.
    EXPECT_FALSE(PlanoTemVencimentos("2004/1", 4, "PA"));
    EXPECT_FALSE(PlanoTemVencimentos("2004/1", 5, "PA"));
    EXPECT_TRUE(PlanoTemVencimentos("2004/1", 1, "PA"));
}

TEST_F(UtilitBDDbTest, RecalculaPrecoConjuntoSumsTheActiveBooksOfTheSet)
{
    // Only 13A and 13B count for level 3: 10.10 + 20.25 = 30.35. 13D is inactive and 13E has
    // Flg_Cjt 'N'. Level 4 has a set but no books, so its old price of 7 must become zero.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('13A', 1, 3, 'LIVRO A', 10.10, 'L', 'C', 'A'), ('13B', 1, 3, 'LIVRO B', 20.25, 'L', 'C', 'A'), "
        "('13D', 1, 3, 'LIVRO D', 99.00, 'L', 'C', 'I'), ('13E', 1, 3, 'AVULSO', 5.00, 'L', 'N', 'A'), "
        "('13C', 1, 3, 'CONJUNTO', 0, 'C', NULL, 'A'), ('14C', 1, 4, 'CONJUNTO', 7, 'C', NULL, 'A')");
    RecalculaPrecoConjunto(1, 3);
    RecalculaPrecoConjunto(1, 4);
    db::Query q(*adminConnection, "SELECT Cod_Prd, Prc_Vis FROM TbProdutos WHERE Flg_TipPrd = 'C' ORDER BY Cod_Prd");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).asMoney(), db::Money::parse("30.35"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).asMoney(), db::Money());
}

TEST_F(UtilitBDDbTest, ObtemCampoPorColunaReadsTheFieldOfTheColumn)
{
    // The line starts with a field that is no column, so Num_Per is read from the second field and
    // Dat_UltAul from the fourth, without their quotes. Table and column names match in either
    // case.
    const QString linha = "FI,\"2004/1\",\"2004-02-01\",\"2004-06-30\",\"2\"";
    EXPECT_EQ(ObtemCampoPorColuna(linha, "TbPeriodos", "Dat_UltAul"), "2004-06-30");
    EXPECT_EQ(ObtemCampoPorColuna(linha, "TBPERIODOS", "NUM_PER"), "2004/1");
    EXPECT_EQ(testsupport::recusa([&] { ObtemCampoPorColuna(linha, "TbPeriodos", "Nao_Existe"); }),
              "Coluna Nao_Existe não existe na tabela TbPeriodos.");
}

// Sequences are drawn on a program user's connection, as the screens do.
class SequenciaTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // A counter no script has drawn yet, drawn with the right of a screen as the registers' counters are.
        sql("INSERT INTO TbNomSequencia (Nom_Seq) VALUES ('NUM_PROVA')");
        sql("INSERT INTO TbDirSequencia (Nom_Seq, Nom_Obj) VALUES ('NUM_PROVA', 'MitCadEsc')");
        usuario = createUser("seq", "SENHA12");
        App::instance().DtbRADEZE().open(database->as(usuario, CodificaSenha("SENHA12")));
    }

    // Draws a number on a second workstation (its own thread and connection) and waits until that draw is
    // blocked by the first workstation's lock (true) or done.
    bool outraEstacao(const QString& nome)
    {
        // Reset before the thread starts, because one test calls this twice and must not see the
        // first draw's values.
        resultado = 0;
        terminou = false;
        const db::ConnectParams p = database->as(usuario, CodificaSenha("SENHA12"));
        // p and nome are captured by value since the thread may still be running after this method
        // returns. The previous thread must have been joined by then: assigning to a joinable
        // std::thread ends the program.
        outra = std::thread([this, p, nome] {
            db::Connection c("segunda-estacao");
            c.open(p);
            // The number is stored before terminou is set, so whoever sees terminou true can read
            // the final number.
            resultado = db::callFunction(c, "SpCalculaSequencia", {{"Nome", nome}, {"RB", "S"}}).value(0).toInt();
            terminou = true;
        });
        return testsupport::aguardaBloqueio(database->admin(), [this] { return terminou.load(); });
    }

    QString usuario;
    // Each test must join it before the fixture is destroyed, for destroying a joinable
    // std::thread ends the program.
    std::thread outra;
    std::atomic<int> resultado{0};
    std::atomic<bool> terminou{false};
};

TEST_F(SequenciaTest, NumbersAreDrawnInsideTheCallersTransaction)
{
    db::Connection& c = App::instance().DtbRADEZE();
    EXPECT_EQ(ObtemSequencia("Cod_Alu"), 1);
    EXPECT_EQ(ObtemSequencia("Cod_Alu"), 2);
    EXPECT_EQ(ObtemSequencia("COD_ALU"), 3);   // one counter whatever the spelling
    EXPECT_EQ(ObtemSequencia("Cod_Pro"), 1);
    EXPECT_EQ(ObtemSequencia("Cod_Grp"), 2);   // the delivered administrators' group holds 1

    // A rolled-back save gives its number back.
    c.begin();
    EXPECT_EQ(ObtemSequencia("Cod_Alu"), 4);
    c.rollback();
    EXPECT_EQ(ObtemSequencia("Cod_Alu"), 4);

    // A second workstation waits for the first one's transaction and then gets the next number.
    c.begin();
    EXPECT_EQ(ObtemSequencia("Cod_Alu"), 5);
    EXPECT_TRUE(outraEstacao("Cod_Alu"));
    c.commit();
    // The join has to come after the commit: the second draw waits for this transaction's lock, so
    // joining earlier would wait forever.
    outra.join();
    EXPECT_EQ(resultado, 6);

    // Also for a name drawn for the first time; the first one's rollback leaves the number to the second.
    c.begin();
    EXPECT_EQ(ObtemSequencia("Num_Prova"), 1);
    EXPECT_TRUE(outraEstacao("Num_Prova"));
    c.rollback();
    outra.join();
    // The rollback took back the first draw of 1, so the waiting station gets 1 and the next draw
    // here gives 2.
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(ObtemSequencia("Num_Prova"), 2);
}
