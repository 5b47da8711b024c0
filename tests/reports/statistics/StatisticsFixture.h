#pragma once

#include "tests/classes/StaffFixture.h"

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

    // Runs a refresh on a connection.
    static void atualiza(db::Connection& c, const QString& funcao, const QString& periodo)
    {
        db::Query(c, QStringLiteral("SELECT dbo.%1(:p)").arg(funcao)).bind(":p", periodo).exec();
    }
};
