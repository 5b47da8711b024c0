#pragma once

#include "reports/expenses/DespesasProfessores.h"
#include "tests/reports/statistics/StatisticsFixture.h"

// The statistics' branch and periods with teachers and expense bands. 2026/1: ADU1-1 (9 enrolments) with teacher
// 21 (letter A, three whole years of annuity at 1.5 %), ADU1-2 (no enrolment, so in no band) with teacher 23, ADU2-1
// without teacher, ADU2-2 cancelled, ESP1-1 (1 enrolment) with teacher 22 (letter B since his latest promotion,
// admitted on 31 December of last year). 2025/3 had one ADU1 class with three revenue students. Integral fees:
// ADU1 300,00, ESP1 250,00, ADU2 none.
class DespesasTest : public StatisticsHistoryTest {
protected:
    void SetUp() override
    {
        StatisticsHistoryTest::SetUp();
        sql("UPDATE TbParametros SET Per_AnuPro = 1.5");
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP, "
            "Dat_AdmAnu) VALUES "
            "(21, 'ANA PAULA', 'ANA', 'A', 'F', 'RUA A', 'RIO', 'RJ', '20000-000', current_date - interval '3 years 10 days'), "
            "(22, 'BRUNO LIMA', 'BRUNO', 'A', 'M', 'RUA B', 'RIO', 'RJ', '20000-000', "
            "make_date(extract(year FROM current_date)::int - 1, 12, 31)), "
            "(23, 'CARLA SOUZA', 'CARLA', 'A', 'F', 'RUA C', 'RIO', 'RJ', '20000-000', NULL)");
        sql("INSERT INTO TbPromoProf (Cod_Pro, Dat_Prm, Let) VALUES (21, '2020-01-01', 'A'), (22, '2019-01-01', 'A'), "
            "(22, '2024-01-01', 'B'), (23, '2021-01-01', 'A')");
        sql("INSERT INTO TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer) VALUES "
            "(1, 1, 'A', 1, 5, 700), (1, 1, 'A', 6, 20, 1000), (1, 1, 'B', 1, 20, 1200), "
            "(5, 1, 'A', 1, 10, 500), (5, 1, 'B', 1, 10, 800.33)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Cod_Pro, Num_MaxVag, "
            "Num_VagDsp) VALUES ('2026/1', 1, 1, 2, '35', 'CTR', 23, 30, 30)");
        sql("UPDATE TbTurmas SET Cod_Pro = 21 WHERE Num_Per = '2026/1' AND Cod_Cur = 1 AND Num_Niv = 1 AND Num_Tur = 1");
        sql("UPDATE TbTurmas SET Cod_Pro = 22 WHERE Num_Per = '2026/1' AND Cod_Cur = 5");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, current_date - 400, 300.00), ('2026/1', 1, 5, 1, current_date - 400, 250.00)");
    }

    QString cdp()
    {
        return linhas("SELECT Cod_Cur, Num_Niv, Qtd_Tur, Med_ARCAnt, Vlr_IntMen, Vlr_RecVir, Vlr_SalPro FROM TbCDP "
                      "WHERE Sgl_Uni = 'CTR' AND Num_Per = '2026/1' ORDER BY 1, 2");
    }
    QString tentativas()
    {
        return linhas("SELECT Cod_Cur, Num_Niv, Num_Tur, Cod_Pro FROM TbDespProfCurRegTen WHERE Num_Per = '2026/1' "
                      "ORDER BY 1, 2, 3");
    }
    // Each level of the grid: level, existing cost and trial cost.
    static QString niveis(db::Connection& c, const cdp::Idiomas& idiomas = cdp::Idiomas::Geral())
    {
        QStringList out;
        for (const auto& n : cdp::LeNiveis(c, "2026/1", "CTR", idiomas))
            out << n.nivel + ' ' + n.valorTot.toString() + ' ' + n.valorTotTen.toString();
        return out.join(" | ");
    }
};
