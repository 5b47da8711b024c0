#include "platform/db/Query.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

using testsupport::recusa;

// The server's rule of the course-line marks: the lesson's situation, the enrolment's final average and
// verdict, and the lesson rows that follow the enrolment.
class RegraNotasLVTest : public LirvaneTest {
protected:
    // A statement on a teacher's own connection, as the performance register sends it.
    void executa(db::Connection& c, const QString& texto) { db::Query(c, texto).exec(); }
    void notaFinal(db::Connection& c, int licao, const QString& nota, int numNiv = 1)
    {
        executa(c, QStringLiteral("UPDATE TbLicMatLV SET nNotFin = %1 WHERE Cod_Alu = 1 AND Cod_Cur = 50 "
                                  "AND Num_Niv = %2 AND iNumLic = %3")
                       .arg(nota)
                       .arg(numNiv)
                       .arg(licao));
    }
    void libera(db::Connection& c, int licao)
    {
        executa(c, QStringLiteral("UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE Cod_Alu = 1 AND Cod_Cur = 50 "
                                  "AND Num_Niv = 1 AND iNumLic = %1 AND sFlgSit IS NULL")
                       .arg(licao));
    }
    void cancelaLiberacao(db::Connection& c, int licao)
    {
        executa(c, QStringLiteral("UPDATE TbLicMatLV SET sFlgSit = NULL WHERE Cod_Alu = 1 AND Cod_Cur = 50 "
                                  "AND Num_Niv = 1 AND iNumLic = %1 AND sFlgSit = 'L'")
                       .arg(licao));
    }
};

TEST_F(RegraNotasLVTest, TheFinalMarkDecidesTheLessonSituation)
{
    matriculaLV(1, 1);
    matriculaLV(1, 2);
    db::Connection& prof = usuario("CPLVNOTA", {"MitOpeCPLV"});
    struct Caso {
        int niv;
        int licao;
        const char* nota;
        const char* esperado;
    };
    const Caso casos[] = {
        {1, 1, "70", "A - - -"},      // at the pass mark
        {1, 2, "95.5", "A A - -"},    // above
        {1, 3, "69.99", "A A R -"},   // below
        {1, 3, "80", "A A A -"},      // a failed lesson raised
        {1, 2, "NULL", "A - A -"},    // the final mark taken away
        {2, 1, "0", "A - -"},         // a level without pass mark passes with 0
    };
    for (const Caso& c : casos) {
        notaFinal(prof, c.licao, c.nota, c.niv);
        EXPECT_EQ(situacoes(1, c.niv), c.esperado) << c.niv << " " << c.licao << " " << c.nota;
    }
}

TEST_F(RegraNotasLVTest, TheReleaseTouchesOnlyALessonWithoutSituation)
{
    matriculaLV(1, 1);
    db::Connection& prof = usuario("CPLVLIB", {"MitOpeCPLV"});
    notaFinal(prof, 1, "50");
    libera(prof, 1);
    libera(prof, 2);
    EXPECT_EQ(situacoes(1, 1), "R L - -");
    // A verdict cannot be written without a final mark, nor taken from an evaluated lesson.
    executa(prof, "UPDATE TbLicMatLV SET sFlgSit = 'A' WHERE Cod_Alu = 1 AND iNumLic = 3");
    executa(prof, "UPDATE TbLicMatLV SET sFlgSit = NULL WHERE Cod_Alu = 1 AND iNumLic = 1");
    executa(prof, "UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE Cod_Alu = 1 AND iNumLic = 1");
    EXPECT_EQ(situacoes(1, 1), "R L - -");
    cancelaLiberacao(prof, 2);
    cancelaLiberacao(prof, 1);
    EXPECT_EQ(situacoes(1, 1), "R - - -");
}

TEST_F(RegraNotasLVTest, TheEnrolmentFollowsItsLessons)
{
    matriculaLV(1, 1);
    sql("UPDATE TbMatricula SET Flg_Fec = 'XYZ' WHERE Cod_Alu = 1");
    db::Connection& prof = usuario("CPLVMED", {"MitOpeCPLV"});
    notaFinal(prof, 1, "80");
    notaFinal(prof, 2, "90");
    notaFinal(prof, 3, "75");
    EXPECT_EQ(media(1, 1), "- -");  // lesson 4 not concluded
    libera(prof, 4);
    EXPECT_EQ(media(1, 1), "81.67 A");  // the released lesson has no mark to average
    notaFinal(prof, 2, "60");
    EXPECT_EQ(media(1, 1), "71.67 R");
    notaFinal(prof, 2, "80.01");
    notaFinal(prof, 3, "80");
    EXPECT_EQ(situacoes(1, 1), "A A A L");
    EXPECT_EQ(media(1, 1), "80 A");  // 80.0033
    notaFinal(prof, 1, "80.005");
    notaFinal(prof, 3, "80.005");
    EXPECT_EQ(media(1, 1), "80.01 A");  // 80.00667
    executa(prof, "UPDATE TbLicMatLV SET nNotFin = 80 WHERE Cod_Alu = 1 AND iNumLic <> 4");
    executa(prof, "UPDATE TbLicMatLV SET nNotFin = 80.01 WHERE Cod_Alu = 1 AND iNumLic = 1");
    executa(prof, "DELETE FROM TbLicMatLV WHERE Cod_Alu = 1 AND iNumLic = 3");
    EXPECT_EQ(media(1, 1), "80.01 A");  // 80.005 rounds away from zero
    cancelaLiberacao(prof, 4);
    EXPECT_EQ(media(1, 1), "- -");  // reopened
    EXPECT_EQ(linhas("SELECT Flg_Mat, Flg_Fec FROM TbMatricula WHERE Cod_Alu = 1"), "MP XYZ");
}

TEST_F(RegraNotasLVTest, ReleasedLessonsAloneGiveNoVerdict)
{
    matriculaLV(1, 2);
    db::Connection& prof = usuario("CPLVREL", {"MitOpeCPLV"});
    executa(prof, "UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE Cod_Alu = 1 AND Num_Niv = 2");
    EXPECT_EQ(situacoes(1, 2), "L L L");
    EXPECT_EQ(media(1, 2), "- -");
}

TEST_F(RegraNotasLVTest, MarksOutsideZeroToHundredAreRefused)
{
    matriculaLV(1, 1);
    db::Connection& prof = usuario("CPLVFORA", {"MitOpeCPLV"});
    const char* escritas[] = {"nNotFin = 101", "nNotBP = -1", "nNotEX = 'NaN'", "sFlgLC = 'X'"};
    for (const char* escrita : escritas)
        EXPECT_TRUE(recusa([&] {
                        executa(prof, QStringLiteral("UPDATE TbLicMatLV SET %1 WHERE Cod_Alu = 1").arg(escrita));
                    }).startsWith("23514"))
            << escrita;
    EXPECT_EQ(linhas("SELECT count(*) FROM TbLicMatLV WHERE coalesce(nNotFin, nNotBP, nNotEX) IS NOT NULL "
                     "OR sFlgLC IS NOT NULL"),
              "0");
    notaFinal(prof, 1, "100");
    EXPECT_EQ(situacoes(1, 1), "A - - -");
}

TEST_F(RegraNotasLVTest, LessonRowsFollowTheEnrolment)
{
    // A row already there keeps its marks; the others are made.
    sql("INSERT INTO TbLicMatLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, iNumLic, nNotFin, sFlgSit) "
        "VALUES ('9999/9', 50, 1, 1, 1, 2, 90, 'A')");
    matriculaLV(1, 1);
    EXPECT_EQ(situacoes(1, 1), "- A - -");
    // A pre-enrolment too; a received transfer brings its own rows; a regular course has none.
    matriculaLV(2, 1, "PM");
    matriculaLV(2, 2, "MP", "S");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) "
        "VALUES ('2026/1', 1, 1, 1, 2, 'CTR', 'MP', 'N')");
    EXPECT_EQ(situacoes(2, 1), "- - - -");
    EXPECT_EQ(linhas("SELECT count(*) FROM TbLicMatLV WHERE Cod_Alu = 2 AND (Num_Niv = 2 OR Cod_Cur = 1)"), "0");
    // The level changed by the class transfer takes the lessons with it.
    sql("UPDATE TbLicMatLV SET nNotFin = 40 WHERE Cod_Alu = 2 AND iNumLic = 1");
    sql("DELETE FROM TbMatricula WHERE Cod_Alu = 2 AND Num_Niv = 2");
    db::callFunction(*adminConnection, "SpTransfTurma",
                     {{"pNumPer", QString("9999/9")}, {"pCodAlu", 2}, {"pCodUsu", QVariant()}, {"pCodCurAtu", 50},
                      {"pNumNivAtu", 1}, {"pNumTurAtu", 1}, {"pCodCurNov", 50}, {"pNumNivNov", 2}, {"pNumTurNov", 1}});
    EXPECT_EQ(situacoes(2, 1), "nenhuma");
    EXPECT_EQ(situacoes(2, 2), "A - - -");  // level 2 has no pass mark
    // A deleted pre-enrolment takes its lessons away.
    sql("DELETE FROM TbMatricula WHERE Cod_Alu = 2 AND Cod_Cur = 50");
    EXPECT_EQ(linhas("SELECT count(*) FROM TbLicMatLV WHERE Cod_Alu = 2"), "0");
}
