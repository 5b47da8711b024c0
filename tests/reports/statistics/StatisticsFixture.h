#pragma once

#include "platform/db/DbError.h"
#include "tests/classes/StaffFixture.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// The statistics' screen rights: each refresh asks its own.
inline const QStringList kDireitosEstatisticas{"MitETIP", "MitEDN",  "MitERN", "MitEAN", "MitEMAMEN", "MitEMAMEG",
                                               "MitEDMA", "MitENNA", "MitEOR", "MitEMIS", "MitEMD",   "MitECMP",
                                               "MitEPP",  "MitEMM",  "MitEAI", "MitEMLV"};

// The branch "CTR" with periods 2025/3 and 2026/1 (first lesson 2 February: day 10 of the second month is
// 10 March) and the course line's 9999/9; English ADU (levels 1 and 2, rank 1) and Spanish ESP (level 1,
// rank 5). Class ADU1-1 starts at 08:00, ADU2-1 at 19:00 and has no students, ADU2-2 is cancelled, ESP1-1 starts
// at 14:00 with teacher 7.
//
// Enrolments of 2026/1 in ADU1-1: 1 "MP" paid 20/01, its last instalment written off; 2 "MT" paid 01/02 with
// 20 % discount, locked 05/03; 3 "MT" paid 10/02, locked 15/04; 4 "MD" without instalments; 5 "MP" paid 20/03;
// 6 "PM"; 7 "MP" of the school history; 9 "TR"; 10 "MP" of another branch. In ESP1-1: 8 "MP" with 100 %
// discount on both instalments, made 15/01 and never paid.
class StatisticsTest : public StaffTest {
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/1'");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/3', '2025-09-01', '2025-12-12'), "
            "('2026/1', '2026-02-02', '2026-06-26'), ('9999/9', '2000-01-01', '2099-12-31')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (5, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 5)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ADU1', 'S'), (1, 2, 2, 'L2', 'A', 'ADU2', 'S'), (5, 1, 50, 'E1', 'A', 'ESP1', 'S')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Hor_Ini, Hor_Fim, Cod_Pro, "
            "Dat_Can, Num_MaxVag, Num_VagDsp) VALUES ('2026/1', 1, 1, 1, '24', 'CTR', '08:00', '09:30', NULL, NULL, 30, 30), "
            "('2026/1', 1, 2, 1, '35', 'CTR', '19:00', '20:30', NULL, NULL, 30, 30), "
            "('2026/1', 1, 2, 2, '35', 'CTR', '10:00', '11:30', NULL, '2026-01-10', 30, 30), "
            "('2026/1', 5, 1, 1, '7', 'CTR', '14:00', '15:30', 7, NULL, 30, 30)");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) "
            "SELECT n, 'ALUNO ' || n, 'F', 'CTR', 'A' FROM generate_series(1, 10) n");
        matricula(1, 1, "MP");
        matricula(2, 1, "MT");
        matricula(3, 1, "MT");
        matricula(4, 1, "MD");
        matricula(5, 1, "MP");
        matricula(6, 1, "PM");
        matricula(7, 1, "MP", "S");
        matricula(8, 5, "MP");
        matricula(9, 1, "TR");
        matricula(10, 1, "MP", "N", "OUT");
        parcela(1, 1, 1, "'2026-01-20'", 0, "1");
        parcela(1, 1, 2, "'2026-02-20'", 0, "1");
        parcela(2, 1, 1, "'2026-02-01'", 20);
        parcela(3, 1, 1, "'2026-02-10'", 0);
        parcela(5, 1, 1, "'2026-03-20'", 0);
        parcela(8, 5, 1, "NULL", 100);
        parcela(8, 5, 2, "NULL", 100);
        sql("UPDATE TbFF SET Dat_Cri = '2026-01-15 10:00' WHERE Cod_Alu = 8");
        sql("INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra) VALUES "
            "('2026/1', 1, 1, 1, 2, '2026-03-05 10:00'), ('2026/1', 1, 1, 1, 3, '2026-02-20 10:00'), "
            "('2026/1', 1, 1, 1, 3, '2026-04-15 10:00')");
    }

    void matricula(int codAlu, int codCur, const QString& flgMat, const QString& viaHE = "N",
                   const QString& sglUni = "CTR")
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, "
                           "Via_HE) VALUES ('2026/1', %1, 1, 1, %2, '%3', '%4', '%5')")
                .arg(codCur)
                .arg(codAlu)
                .arg(sglUni, flgMat, viaHE));
    }

    // An instalment of the two of a plan: paid on the day given (an SQL literal), with its discount, written
    // off with the code given.
    void parcela(int codAlu, int codCur, int numPar, const QString& datPgt, int perDes, const QString& codBxa = "NULL")
    {
        sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Pgt, "
                           "Per_Des, Cod_Bxa, Sgl_Uni) VALUES ('2026/1', %1, %2, 1, 1, 2, %3, %4, %5, %6, 'CTR')")
                .arg(codAlu)
                .arg(codCur)
                .arg(numPar)
                .arg(datPgt)
                .arg(perDes)
                .arg(codBxa));
    }

    // A grid's row, cells joined by ";", and its rows joined by " | ".
    static QString linha(QTableWidget* g, int i)
    {
        QStringList celulas;
        for (int j = 0; j < g->columnCount(); ++j)
            celulas << (g->item(i, j) ? g->item(i, j)->text() : QString());
        return celulas.join(';');
    }
    static QString grade(QTableWidget* g)
    {
        QStringList linhas;
        for (int i = 0; i < g->rowCount(); ++i)
            linhas << linha(g, i);
        return linhas.join(" | ");
    }
    // "&ATUALIZAR" clicked and confirmed.
    void atualizaPelaTela(QWidget& tela)
    {
        prompts.answer(ui::Answer::Yes);
        tela.findChild<QPushButton*>("BtnAtuEst")->click();
    }

    // Runs a refresh on a connection.
    static void atualiza(db::Connection& c, const QString& funcao, const QString& periodo)
    {
        db::Query(c, QStringLiteral("SELECT dbo.%1(:p)").arg(funcao)).bind(":p", periodo).exec();
    }
};

// Marks, verdicts, earlier periods (2025/2 with student 5, 2025/3 with students 1 failing and 8 and 11
// passing ADU1), student 11 in ADU2 now, birth dates, information contacts and the course line.
class StatisticsHistoryTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/2', '2025-05-05', '2025-08-15')");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (11, 'ALUNO 11', 'M', 'CTR', 'A')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(30, 'I', 'LV', 'LIRVANE', 'A', 'L', 30)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(30, 1, 300, 'LV', 'A', 'LV1', 'S')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2025/2', 1, 1, 1, '24', 'CTR', 30, 30), ('2025/3', 1, 1, 1, '24', 'CTR', 30, 30), "
            "('9999/9', 30, 1, 1, '2', 'CTR', 30, 30)");
        anterior("2025/2", 5, "NULL");
        anterior("2025/3", 1, "'R'");
        anterior("2025/3", 8, "'A'");
        anterior("2025/3", 11, "'A'");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
            "('2026/1', 1, 2, 1, 11, 'CTR', 'MP', 'N'), ('9999/9', 30, 1, 1, 1, 'CTR', 'MP', 'N'), "
            "('9999/9', 30, 1, 1, 2, 'CTR', 'MP', 'N'), ('9999/9', 30, 1, 1, 3, 'CTR', 'PM', 'N')");
        sql("UPDATE TbMatricula SET Not_MF = 8 WHERE Num_Per = '9999/9' AND Cod_Alu = 2");
        sql("UPDATE TbMatricula SET Not_MPE = 4, Not_NovMPE = 6, Not_MPO = 10, Not_FE = 4.5, Not_FO = 9.5, "
            "Flg_Apr = 'A' WHERE Num_Per = '2026/1' AND Cod_Alu = 1");
        sql("UPDATE TbMatricula SET Not_MPE = 5, Flg_Apr = 'R' WHERE Num_Per = '2026/1' AND Cod_Alu = 4");
        sql("UPDATE TbMatricula SET Not_FO = 7 WHERE Num_Per = '2026/1' AND Cod_Alu = 2");
        sql("UPDATE TbAlunos SET Dat_Nas = '2010-05-01' WHERE Cod_Alu = 1");
        sql("UPDATE TbAlunos SET Dat_Nas = '2010-01-01' WHERE Cod_Alu IN (2, 3, 4)");
        sql("UPDATE TbAlunos SET Dat_Nas = '2000-03-03', Flg_Sxo = 'M' WHERE Cod_Alu = 5");
        sql("INSERT INTO TbLogAtd (Sgl_Uni, Num_Per, Cod_Cur, Num_Niv, Nom_Int) VALUES "
            "('CTR', '2026/1', 1, 1, 'A'), ('CTR', '2026/1', 1, 1, 'B'), ('CTR', '2026/1', 5, 1, 'C'), "
            "('CTR', '2026/1', NULL, NULL, 'D'), ('OUT', '2026/1', 1, 1, 'E')");
    }

    // An enrolment of an earlier period in ADU1 with the four marks and the verdict given.
    void anterior(const QString& periodo, int codAlu, const QString& flgApr)
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, "
                           "Via_HE, Not_MPE, Not_MPO, Not_FE, Not_FO, Flg_Apr) "
                           "VALUES ('%1', 1, 1, 1, %2, 'CTR', 'MP', 'N', 7, 7, 7, 7, %3)")
                .arg(periodo)
                .arg(codAlu)
                .arg(flgApr));
    }

    void refusa(db::Connection& c, const QString& chamada)
    {
        try {
            db::Query(c, chamada).exec();
            ADD_FAILURE() << chamada.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), "Período inválido.") << chamada.toStdString();
        }
    }
};
