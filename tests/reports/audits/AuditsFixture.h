#pragma once

// Students 10 to 13 pre-enrolled in level 1.1 of 2026/3 (four instalments of 250.00 each); 10, 11 and 12 paid their
// instalment 1 ten days ago. 10 carries the relatives' discount on his last instalment (the discount group), 11
// the same discount and an exempted instalment (the balance group wins), 12 neither (the others); 13 paid nothing
// and is in no group.
#include "tests/cashdesk/RecebimentoFixture.h"

class AuditoriaFinanceiraTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (12, 'ALDO REIS', 'M', 'CTR', 'A'), "
            "(13, 'BIA MOTA', 'F', 'CTR', 'A')");
        sql("UPDATE TbTurmas SET Num_MaxVag = 10, Num_VagDsp = 10 WHERE Num_Per = '2026/3'");
        preMatricula(12);
        preMatricula(13);
        sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Pgt = 250, Dat_Pgt = current_date - 10, Dat_HorPgt = current_date - 10 "
            "WHERE Num_Par = 1 AND Cod_Alu IN (10, 11, 12)");
        sql("UPDATE TbFF SET Flg_DesCPB = 'S' WHERE Num_Par = 4 AND Cod_Alu IN (10, 11)");
        sql("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) VALUES "
            "('2026/3', 11, 1, 1, 1, 4, 3, 'BOLSA')");
    }

    // The codes of a group, in code order: "10 12".
    QString grupo(const QString& tipo, int janela = 0, const QString& ini = "NULL", const QString& fim = "NULL")
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(Cod_Alu::text, ' '), '') FROM FnGrupoAudFin('2026/3', '%1', "
                                 "%2, %3, %4, false)")
                      .arg(tipo).arg(janela).arg(ini, fim));
    }
    // The record state of each student: "10:F 11:A 12:A 13:A".
    QString fichas()
    {
        return um("SELECT string_agg(Cod_Alu || ':' || Flg_FF, ' ' ORDER BY Cod_Alu) FROM TbMatricula "
                  "WHERE Num_Per = '2026/3'");
    }
};
