#pragma once

#include "classes/grades/MotorCDM.h"
#include "tests/classes/StaffFixture.h"

// Period 2026/1 of the branch "CTR" with a regular course ADU (levels: 1 formula "(MPE+FE)/2", 2 the four exams'
// mean) and the Tessivan courses QVDD 22, QVLG 23 and QVAACS 24, each with class 1 of level 1 (pass mark 6),
// and students 1 to 4 ("ANA", "BETO", "CAIO", "DORA").
class GradesTest : public StaffTest {
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/1'");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-02', '2026-06-26')");
        sql("INSERT INTO TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE+FE)/2'), (2, '(MPE+MPO+FE+FO)/4'), "
            "(3, '(MEDTRA+MPE+FE)/3')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (22, 'I', 'QVDD', 'DIDÁTICA', 'A', 'R', 22), "
            "(23, 'I', 'QVLG', 'LÍNGUA', 'A', 'R', 23), (24, 'I', 'QVAACS', 'AACS', 'A', 'R', 24)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Cod_CDM, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Not_Apr) VALUES "
            "(1, 1, 1, 1, 'L1', 'A', 'ADU1', 6), (1, 2, 2, 2, 'L2', 'A', 'ADU2', 6), (22, 1, NULL, 1, 'D', 'A', 'DD1', 6), "
            "(23, 1, 3, 1, 'G', 'A', 'LG1', 6), (24, 1, 3, 1, 'C', 'A', 'AACS1', 6)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) VALUES "
            "('2026/1', 1, 1, 1, '24', 'CTR', 30, 30), ('2026/1', 1, 2, 1, '35', 'CTR', 30, 30), ('2026/1', 22, 1, 1, '7', 'CTR', 30, 30), "
            "('2026/1', 23, 1, 1, '7', 'CTR', 30, 30), ('2026/1', 24, 1, 1, '7', 'CTR', 30, 30)");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (1, 'ANA', 'F', 'CTR', 'A'), "
            "(2, 'BETO', 'M', 'CTR', 'A'), (3, 'CAIO', 'M', 'CTR', 'A'), (4, 'DORA', 'F', 'CTR', 'A')");
    }

    // Enrols the student in class 1 of the course and level, with the columns given ("Not_MPE = 4, ...").
    void matricula(int codAlu, int codCur, int numNiv, const QString& colunas = {})
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) "
                           "VALUES ('2026/1', %1, %2, 1, %3, 'CTR', 'MP', 'N')")
                .arg(codCur)
                .arg(numNiv)
                .arg(codAlu));
        if (!colunas.isEmpty())
            sql(QStringLiteral("UPDATE TbMatricula SET %1 WHERE Cod_Alu = %2 AND Cod_Cur = %3 AND Num_Niv = %4")
                    .arg(colunas)
                    .arg(codAlu)
                    .arg(codCur)
                    .arg(numNiv));
    }

    cdm::Turma turma(int codCur, int numNiv = 1) { return turma(*adminConnection, codCur, numNiv); }
    static cdm::Turma turma(db::Connection& c, int codCur, int numNiv = 1)
    {
        return cdm::Turma::Carrega(c, "2026/1", codCur, numNiv, 1, "CTR");
    }

    // The results of a student's enrolment: MedTra MedPrv MF Apr Fec.
    QString resultado(int codAlu, int codCur, int numNiv = 1)
    {
        return um(QStringLiteral("SELECT Not_MedTra, Not_MedPrv, Not_MF, Flg_Apr, Flg_Fec FROM TbMatricula "
                                 "WHERE Cod_Alu = %1 AND Cod_Cur = %2 AND Num_Niv = %3")
                      .arg(codAlu)
                      .arg(codCur)
                      .arg(numNiv));
    }
};
