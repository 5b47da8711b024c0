#pragma once

#include "tests/classes/StaffFixture.h"

#include <QLocale>

// The branch "CTR" (numbers shown the Brazilian way) with the course-line pseudo-period "9999/9": course LVI 50 (type "F") with the levels LV1
// (4 lessons, pass mark 70) and LV2 (3 lessons, no pass mark), each with its class 1, a regular course ADU 1
// with level ADU1 (4 lessons given, which a regular course ignores), and students 1 "ANA SOUZA" (F), 2 "BETO
// LIMA" (M).
class LirvaneTest : public StaffTest {
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/1', sNumPerLV = '9999/9'");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(50, 'I', 'LVI', 'LIRVANE INGLÊS', 'A', 'F', 50), (1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Not_Apr, iQtdLicLV) VALUES "
            "(50, 1, 1, 'V1', 'A', 'LV1', 70, 4), (50, 2, 2, 'V2', 'A', 'LV2', NULL, 3), "
            "(1, 1, 1, 'L1', 'A', 'ADU1', 6, 4)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, "
            "Num_VagDsp) VALUES ('9999/9', 50, 1, 1, '7', 'CTR', 99, 99), ('9999/9', 50, 2, 1, '7', 'CTR', 99, 99), "
            "('2026/1', 1, 1, 1, '24', 'CTR', 30, 30)");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, Tel_Rsd) VALUES "
            "(1, 'ANA SOUZA', 'F', 'CTR', 'A', '1111-1111'), (2, 'BETO LIMA', 'M', 'CTR', 'A', '2222-2222')");
    }

    // An enrolment of the student in class 1 of a course-line level, as the enrolment makes it.
    void matriculaLV(int codAlu, int numNiv, const QString& flgMat = "MP", const QString& viaHE = "N")
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, "
                           "Via_HE) VALUES ('9999/9', 50, %1, 1, %2, 'CTR', '%3', '%4')")
                .arg(numNiv)
                .arg(codAlu)
                .arg(flgMat, viaHE));
    }

    // The situations of a student's lessons in a level, "-" for none ("A R L -", "nenhuma" without rows).
    QString situacoes(int codAlu, int numNiv)
    {
        return linhas(QStringLiteral("SELECT coalesce(string_agg(coalesce(sFlgSit, '-'), ' ' ORDER BY iNumLic), 'nenhuma') FROM TbLicMatLV "
                                     "WHERE Cod_Alu = %1 AND Cod_Cur = 50 AND Num_Niv = %2")
                          .arg(codAlu)
                          .arg(numNiv));
    }

    // Final average and verdict of the enrolment: "MF Apr".
    QString media(int codAlu, int numNiv)
    {
        return linhas(QStringLiteral("SELECT Not_MF, Flg_Apr FROM TbMatricula WHERE Cod_Alu = %1 AND Cod_Cur = 50 "
                                     "AND Num_Niv = %2")
                          .arg(codAlu)
                          .arg(numNiv));
    }
};
