#pragma once

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/GradesFixture.h"

// Period 2026/1 of GradesTest with teachers 1 "PROFANA" (of both ADU classes) and 2 "PROFBIA", rooms 5 and 6,
// and the first-call dates of MPE: 06/04 for the class days "24" (ADU1.1), 07/04 for "35" (ADU2.1), whose
// class has its own date 09/04. ANA (1) and BETO (2) are in ADU1.1, CAIO (3) and DORA (4) in ADU2.1; ANA
// missed 06/04, BETO 08/04, CAIO 09/04 and DORA 07/04. An enrolment of another branch for BETO missed 06/04 too.
class CSCTest : public GradesTest {
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(1, 'ANA PROFESSORA', 'PROFANA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000'), "
            "(2, 'BIA PROFESSORA', 'PROFBIA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000')");
        sql("UPDATE TbTurmas SET Cod_Pro = 1 WHERE Cod_Cur = 1");
        sql("INSERT INTO TbSalas (Num_Sal) VALUES (5), (6)");
        sql("INSERT INTO TbDatPrv1C (Num_Per, Tip_Prv, Flg_DiaAul, Dat_Prv) VALUES "
            "('2026/1', 'MPE', '24', '2026-04-06'), ('2026/1', 'MPE', '35', '2026-04-07'), "
            "('2026/1', 'MPO', '24', '2026-04-06')");
        sql("INSERT INTO TbExcDatPrv (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur, Nov_DatPrv) "
            "VALUES ('2026/1', 'MPE', '35', 1, 2, 1, '2026-04-09')");
        matricula(1, 1, 1);
        matricula(2, 1, 1);
        matricula(3, 1, 2);
        matricula(4, 1, 2);
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 1, 2, '24', 'OUT', 30, 30)");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) "
            "VALUES ('2026/1', 1, 1, 2, 2, 'OUT', 'MP', 'N')");
        sql("INSERT INTO TbFaltaAlu (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Aul) VALUES "
            "('2026/1', 1, 1, 1, 1, '2026-04-06 08:00'), ('2026/1', 1, 1, 1, 2, '2026-04-08 00:00'), "
            "('2026/1', 1, 2, 1, 3, '2026-04-09 14:00'), ('2026/1', 1, 2, 1, 4, '2026-04-07 00:00'), "
            "('2026/1', 1, 1, 2, 2, '2026-04-06 00:00')");
    }

    static controles::ChaveMatricula chave(int codAlu, int numNiv, int numTur = 1)
    {
        return {"2026/1", 1, numNiv, numTur, codAlu};
    }

    // The session of a program user holding the rights, on period 2026/1.
    void entraNoPeriodo(const QStringList& direitos)
    {
        entraComo(criaUsuario("CSCSEC", "SENHA12", direitos));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    // The stored record: "Tip_Prv Dat_Prv Hor_Prv Cod_Pro Dat_Ent Num_Sal Rst_Con", rows by student.
    QString registros()
    {
        return linhas("SELECT Cod_Alu, Tip_Prv, Dat_Prv, to_char(Hor_Prv, 'YYYY-MM-DD HH24:MI'), Cod_Pro, Dat_Ent, "
                      "Num_Sal, Rst_Con FROM TbCorrecao2CNC ORDER BY Cod_Alu, Tip_Prv");
    }
};
