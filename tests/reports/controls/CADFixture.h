#pragma once

#include "tests/classes/courseline/LirvaneFixture.h"

// Period 2026/1, plan 4, group 1 of the branch: ADU1 at 600.00 (150.00 an instalment), ADU3 without price; fine
// 2 % plus 1 % a month of 30 days. Due dates relative to the server's today (T):
// - ANA (MP, ADU1.1, responsible 'M'): 1 due T-60, 2 due T-45 at 50 %, 3 due T-10 with its fine released,
//   4 due T+5;
// - BETO (MP, ADU1.1): 1 paid, 2 due T-45, 3 due T-45 at 100 %, 4 due T+40, 21 due T-45;
// - CAIO (MD, ADU1.1): only 1 open, due T+30;
// - DORA (MP, ADU3.1, no price): 2 due T-45; 1, 3 and 4 paid;
// - EDU (MP, ADU1.1, record closed): 2 due T-45; 1, 3 and 4 paid;
// - FABI (MP, ADU1.1): only 3 open, at 100 %.
class CADTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(1, 3, 3, 'L3', 'A', 'ADU3')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 3, 1, '24', 'CTR', 30, 30)");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 600.00)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 4, 0, 'R')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo, Per_JurMor, Tip_JurMor, "
            "Num_DiaAtr) VALUES ('2026/1', '2026-02-01', '2026-06-30', 2, 'F', 1, 'S', 30)");
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-03-10' + (Num_Par - 2) * interval '1 month' "
            "WHERE Num_Per = '2026/1'");
        sql("UPDATE TbAlunos SET Flg_Res = 'M', Nom_Mae = 'MARIA SOUZA', Tel_RsdRes = '3333-3333' WHERE Cod_Alu = 1");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A'), "
            "(4, 'DORA', 'F', 'CTR', 'A'), (5, 'EDU', 'M', 'CTR', 'A'), (6, 'FABI', 'F', 'CTR', 'A')");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Pla_Pgto) "
            "VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', 4), ('2026/1', 1, 1, 1, 2, 'CTR', 'MP', 'N', 4), "
            "('2026/1', 1, 1, 1, 3, 'CTR', 'MD', 'N', 4), ('2026/1', 1, 3, 1, 4, 'CTR', 'MP', 'N', 4), "
            "('2026/1', 1, 1, 1, 5, 'CTR', 'MP', 'N', 4), ('2026/1', 1, 1, 1, 6, 'CTR', 'MP', 'N', 4)");
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par) "
            "VALUES ('2026/1', 2, 1, 1, 1, 4, 21)");
        sql("UPDATE TbFF SET Cod_Bxa = NULL, Per_Des = 0, Flg_Mul = NULL, Vlr_Mul = NULL, "
            "Dat_Ven = current_date + CASE Num_Par WHEN 1 THEN -60 WHEN 2 THEN -45 WHEN 3 THEN -10 WHEN 4 THEN 5 "
            "ELSE -45 END WHERE Num_Per = '2026/1'");
        sql("UPDATE TbFF SET Per_Des = 50 WHERE Cod_Alu = 1 AND Num_Par = 2");
        sql("UPDATE TbFF SET Flg_Mul = 'N' WHERE Cod_Alu = 1 AND Num_Par = 3");
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 2 AND Num_Par = 1");
        sql("UPDATE TbFF SET Dat_Ven = current_date - 45, Per_Des = 100 WHERE Cod_Alu = 2 AND Num_Par = 3");
        sql("UPDATE TbFF SET Dat_Ven = current_date + 40 WHERE Cod_Alu = 2 AND Num_Par = 4");
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 3 AND Num_Par <> 1");
        sql("UPDATE TbFF SET Dat_Ven = current_date + 30 WHERE Cod_Alu = 3 AND Num_Par = 1");
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu IN (4, 5) AND Num_Par <> 2");
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 6 AND Num_Par <> 3");
        sql("UPDATE TbFF SET Per_Des = 100 WHERE Cod_Alu = 6 AND Num_Par = 3");
        sql("UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu = 5");
    }

    // An ordinary user holding the debtor control's right, made once per test.
    db::Connection& cad()
    {
        if (!cad_)
            cad_ = &usuario("CADUSR", {"MitCADAluDev"});
        return *cad_;
    }

    QDate hoje() { return QDate::fromString(um("SELECT current_date"), Qt::ISODate); }

private:
    db::Connection* cad_ = nullptr;
};
