#pragma once

#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PrintQString.h"

#include <QString>

// A branch "CTR" with a regular course (level ABC1, plans 1 to 5 dated in TbDatVen), a Lirvane course (LV1, its
// one class of the pseudo-period) and classes with places, on the program's connection. The term 2026/1 runs from
// a month before today to five months after it.
class EnrolmentTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
        App::instance().session().sNumPerLV = "9999/9";
        App::instance().session().Num_PerAtu = "2026/1";
        sql("INSERT INTO TbParametros (Sgl_Uni, sNumPerLV, Flg_GruFran) VALUES ('CTR', '9999/9', 'G')");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ABC', 'CURSO ABC', 'A', 'R'), (2, 'I', 'EXT', 'ATIVIDADE', 'A', 'E'), "
            "(7, 'I', 'LV', 'LINHA LV', 'A', 'F')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ABC1'), (2, 1, 5, 'E1', 'A', 'EXT1'), (7, 1, 10, 'LV1', 'A', 'LV1')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', CURRENT_DATE - 30, CURRENT_DATE + 150), "
            "('9999/9', '2000-01-01', '2099-12-31')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/1', 1, 1, 1, '24', 2, 'CTR', 'RJ'), ('2026/1', 1, 1, 2, '35', 10, 'CTR', 'RJ'), "
            "('2026/1', 2, 1, 1, '7', 5, 'CTR', 'RJ'), ('9999/9', 7, 1, 1, '23456', NULL, 'CTR', 'RJ')");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) "
            "SELECT '2026/1', p, 0, 'R' FROM generate_series(1, 5) p");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur, iDiaVntLV) "
            "SELECT '9999/9', p, 0, 'F', 5 FROM generate_series(1, 3) p");
        // A regular plan brings its due-date rows 2..n.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-02-10' + (Num_Par - 1) * 30, "
            "Dat_Alt1 = DATE '2026-02-20' + (Num_Par - 1) * 30 WHERE Num_Per = '2026/1'");
        for (int a = 1; a <= 5; ++a)
            sql(QStringLiteral("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) "
                               "VALUES (%1, 'ALUNO %1', 'M', 'CTR', 'S')").arg(a));
    }

    // Inserts an enrolment row as the enrolment step does (Via_HE and Flg_FF left to their defaults).
    void matricula(int codAlu, int codCur, int numTur, const QString& flgMat, int plano, const QString& numPer = "2026/1",
                   const QString& sglUni = "CTR")
    {
        db::Query q(*adminConnection,
                    "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                    "Pla_Pgto, Flg_DatVen) VALUES (:p, :c, 1, :t, :a, 'F', :u, :m, :pl, 'PA')");
        q.bind("p", numPer).bind("c", codCur).bind("t", numTur).bind("a", codAlu).bind("u", sglUni);
        q.bind("m", flgMat).bind("pl", plano).exec();
    }

    // One value of the first row of a statement, as text ("<none>" without a row).

    QString vagas(int codCur, int numTur, const QString& numPer = "2026/1")
    {
        return um(QStringLiteral("SELECT coalesce(Num_VagDsp::text, 'null') FROM TbTurmas WHERE Num_Per = '%1' AND Cod_Cur = %2 "
                                 "AND Num_Tur = %3").arg(numPer).arg(codCur).arg(numTur));
    }

    // The instalments of a student as "n:date" joined by ",".
    QString parcelas(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(Num_Par || ':' || coalesce(to_char(Dat_Ven, 'DD/MM'), '-'), ',' "
                                 "ORDER BY Num_Par), '') FROM TbFF WHERE Cod_Alu = %1").arg(codAlu));
    }

    // The server's message of a statement that must fail.
    QString erro(const QString& sqlText)
    {
        try {
            adminConnection->execute(sqlText);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }
};
