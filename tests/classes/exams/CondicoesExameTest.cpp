/*
 * These tests check the conditions for sitting an exam, which the database server decides, and the
 * saving of an oral exam's minutes. SpVerificaCoPrvPgt answers whether a student has met the
 * payment that the register asks, and SpUpdCondMatric writes the result for a whole class into
 * TbMatricula. The minutes go through TdmOpePeriodo2, which must store the exam, its students and
 * their question marks together or not at all. SetUp leaves each instalment open, so a test
 * settles only those it needs.
 */
#include "classes/exams/TdmOpePeriodo2.h"
#include "platform/db/Query.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/Recusa.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// Students 1 to 4 in ADU1 class 1 on plan 4, with instalments 1 to 4 open; the register asks instalment 2 paid
// for the mid-period exam of plan 4 on the usual due dates.
class CondicoesExameTest : public GradesTest {
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        // Each student is enrolled first and then gets four instalments of 100, all on the plan
        // that the register row below names.
        for (int aluno = 1; aluno <= 4; ++aluno) {
            matricula(aluno, 1, 1, "Pla_Pgto = 4");
            sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Par) "
                               "SELECT '2026/1', %1, 1, 1, 1, 4, n, 100 FROM generate_series(1, 4) n")
                    .arg(aluno));
        }
        sql("INSERT INTO TbCoPrvPgt (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto, Num_Par) VALUES ('2026/1', 'MPE', 'PA', 4, 2)");
    }

    // Asks the server function about one student of the class and reads its single answer as a
    // bool; `tipo` is the exam type looked up in the register.
    bool pago(db::Connection& c, int aluno, const char* tipo)
    {
        return db::callFunction(c, "SpVerificaCoPrvPgt",
                                {{"Num_Per", QString("2026/1")}, {"Cod_Cur", 1}, {"Num_Niv", 1}, {"Num_Tur", 1},
                                 {"Cod_Alu", aluno}, {"Tip", QString(tipo)}})
            .value(0)
            .toBool();
    }
};

TEST_F(CondicoesExameTest, PaymentConditionOfAnExam)
{
    db::Connection& u = usuario("FCEPGT", {});
    // Instalment 1 is paid for everyone, so only the state of instalment 2 can make the answers
    // differ.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Num_Par = 1");
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 2 AND Num_Par = 2");     // paid
    sql("UPDATE TbFF SET Cod_Bxa = 4 WHERE Cod_Alu = 3 AND Num_Par = 2");     // exempt
    sql("UPDATE TbFF SET Per_Des = 100 WHERE Cod_Alu = 4 AND Num_Par = 2");   // owes nothing
    EXPECT_FALSE(pago(u, 1, "MPE"));  // instalment 2 open
    EXPECT_TRUE(pago(u, 2, "MPE"));
    EXPECT_TRUE(pago(u, 3, "MPE"));
    EXPECT_TRUE(pago(u, 4, "MPE"));
    EXPECT_FALSE(pago(u, 2, "FE"));   // no register row
    // The instalment is still paid, but the register row is for the PA due dates, so a student on
    // A1 finds no condition to meet and the answer is no.
    sql("UPDATE TbMatricula SET Flg_DatVen = 'A1' WHERE Cod_Alu = 2");
    EXPECT_FALSE(pago(u, 2, "MPE"));  // another due-date set
    sql("UPDATE TbMatricula SET Flg_DatVen = NULL, Pla_Pgto = NULL WHERE Cod_Alu = 2");
    EXPECT_FALSE(pago(u, 2, "MPE"));  // no plan
}

TEST_F(CondicoesExameTest, TheClassFullConditionsOnTheServer)
{
    // The payment is now met by students 1 to 4, so the differences below come from Flg_ExeMP,
    // Flg_Mat and the Flg_PlnMP already stored.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Num_Par <= 2");
    sql("UPDATE TbMatricula SET Flg_ExeMP = 'S' WHERE Cod_Alu = 1");
    sql("UPDATE TbMatricula SET Flg_ExeMP = 'A', Flg_PlnMP = 'A', Flg_Mat = 'MD' WHERE Cod_Alu = 2");
    sql("UPDATE TbMatricula SET Flg_ExeMP = 'N', Flg_PlnMP = 'N' WHERE Cod_Alu = 3");
    sql("UPDATE TbMatricula SET Flg_ExeMP = 'S', Flg_Mat = 'MT' WHERE Cod_Alu = 4");
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (5, 'EVA', 'F', 'CTR', 'A')");
    matricula(5, 1, 1, "Pla_Pgto = 4, Flg_ExeMP = 'A'");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MD' WHERE Cod_Alu = 5");  // an "MD" refreshed
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Par, Cod_Bxa) "
        "SELECT '2026/1', 5, 1, 1, 1, 4, n, 100, 1 FROM generate_series(1, 2) n");
    db::Connection& u = usuario("FCECND", {"MitOpeFCE"});
    const QSqlRecord r = db::callFunction(u, "SpUpdCondMatric", {{"Num_Per", QString("2026/1")}, {"Cod_Cur", 1},
                                                                 {"Num_Niv", 1}, {"Num_Tur", 1}});
    // Two rows change: 1 and 5, which had no Flg_PlnMP, become S. Student 2 keeps A and student 3
    // keeps N, while student 4, with Flg_Mat MT, stays empty in spite of the S in Flg_ExeMP.
    EXPECT_EQ(r.value(0).toInt(), 2);
    EXPECT_EQ(linhas("SELECT Cod_Alu, Flg_PlnMP, Flg_PlnF FROM TbMatricula ORDER BY Cod_Alu"),
              "1 S - | 2 A - | 3 N - | 4 - - | 5 S -");
}

TEST_F(CondicoesExameTest, MinutesSaveIsOneTransaction)
{
    db::Connection& u = usuario("ATAPO", {"MitOpeEmiAtaPrvOra"});
    TdmOpePeriodo2 dm(u);
    const TdmOpePeriodo2::ChaveAta k{"2026/1", 1, 1, 1, "2", QDate(2026, 5, 4)};
    // Student 2 has no average and no mark for the first question; both must come back as missing
    // and not as zero.
    dm.GravaAta(k, "PROF X", {{1, 80, 80, {70, 90}}, {2, 50, std::nullopt, {std::nullopt, 60}}});
    QString examinador;
    ASSERT_TRUE(dm.PrvOral(k, &examinador));
    EXPECT_EQ(examinador, "PROF X");
    const auto alunos = dm.AlunosAta(k, "CTR", 2);
    // The whole class of four is returned, though only two students have marks.
    ASSERT_EQ(alunos.size(), 4);
    EXPECT_EQ(alunos[0].nome, "ANA");
    EXPECT_EQ(alunos[0].perguntas, (QList<TdmOpePeriodo2::Nota>{70, 90}));
    EXPECT_EQ(alunos[1].perguntas, (QList<TdmOpePeriodo2::Nota>{std::nullopt, 60}));
    EXPECT_EQ(alunos[1].media, std::nullopt);
    // A failure at the last student (its row twice) leaves the stored minutes whole.
    const QString antes = linhas("SELECT * FROM TbAtaPrvOral ORDER BY Cod_Alu") + linhas("SELECT * FROM TbNotPegPO ORDER BY 7, 8");
    // Student 1's first row and student 3's are acceptable, and the repeated student 1 fails last.
    // Were rows kept one by one, the 10s and PROF Y would already have replaced the stored marks
    // and examiner.
    EXPECT_FALSE(testsupport::recusa([&] {
                     dm.GravaAta(k, "PROF Y", {{1, 10, 10, {1, 2}}, {3, 1, 1, {1, 1}}, {1, 5, 5, {5, 5}}});
                 }).isEmpty());
    EXPECT_EQ(linhas("SELECT * FROM TbAtaPrvOral ORDER BY Cod_Alu") + linhas("SELECT * FROM TbNotPegPO ORDER BY 7, 8"), antes);
    EXPECT_EQ(um("SELECT Nom_Exa FROM TbPrvOral"), "PROF X");
    // Changes the examiner alone, without saving the marks again.
    dm.AtualizaExaminador(k, "PROF Z");
    EXPECT_EQ(um("SELECT Nom_Exa FROM TbPrvOral"), "PROF Z");
    dm.ExcluiAta(k);
    // The three counts are joined as text, so "000" means that the exam, its students and their
    // question marks are all gone.
    EXPECT_EQ(um("SELECT count(*) FROM TbPrvOral") + um("SELECT count(*) FROM TbAtaPrvOral") +
                  um("SELECT count(*) FROM TbNotPegPO"),
              "000");
}
