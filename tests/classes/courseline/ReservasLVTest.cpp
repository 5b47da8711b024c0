#include "platform/db/Query.h"
#include "tests/classes/courseline/LirvaneFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

using testsupport::recusa;

// Teachers 10 "PROF ANA" and 11 "PROF BIA" serve LV1 (English) with a 14:00-15:00 slot on the weekday of the
// day a week from today (`dia`); teacher 12 "PROF CAIO" has the slot but teaches no course-line level. Students
// 1 to 5 are enrolled in LV1; a CFE start takes 4.
class ReservasLVTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
            "SELECT n, 'PROFESSOR ' || n, CASE n WHEN 10 THEN 'PROF ANA' WHEN 11 THEN 'PROF BIA' ELSE 'PROF CAIO' END, "
            "'A', 'F', 'RUA A', 'NITERÓI', 'RJ', '24000-000' FROM generate_series(10, 12) n");
        sql("INSERT INTO TbProfIdioma (Cod_Pro, Cod_Idi) VALUES (10, 'I'), (11, 'I'), (12, 'I')");
        sql("INSERT INTO TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('9999/9', 50, 1, 10), "
            "('9999/9', 50, 1, 11), ('2026/1', 50, 1, 12)");
        sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) SELECT n, extract(isodow FROM current_date + 7), "
            "'14:00', '15:00' FROM generate_series(10, 12) n");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) SELECT n, 'ALUNO ' || n, 'M', 'CTR', 'A' "
            "FROM generate_series(3, 5) n");
        for (int aluno = 1; aluno <= 5; ++aluno)
            matriculaLV(aluno, 1);
        sql("UPDATE TbParametros SET iQtdAluCFE = 4");
        dia = linhas("SELECT current_date + 7");
    }

    void reserva(db::Connection& c, int aluno, int professor, const QString& atividade, const QString& hora = "14:00",
                 const QString& data = {})
    {
        db::Query q(c, "SELECT dbo.SpReservaHorarioLV(50, 1, :a, :p, :d, :hi, :hf, :atv)");
        q.bind("a", aluno)
            .bind("p", professor)
            .bind("d", QDate::fromString(data.isEmpty() ? dia : data, Qt::ISODate))
            .bind("hi", QTime::fromString(hora, "hh:mm"))
            .bind("hf", QTime::fromString(hora, "hh:mm").addSecs(3600))
            .bind("atv", atividade)
            .exec();
    }
    QString reservas()
    {
        return linhas("SELECT Cod_Alu, Cod_Pro, sFlgAtvLV FROM TbSesAgnLV ORDER BY Cod_Pro, Cod_Alu");
    }

    QString dia;
};

TEST_F(ReservasLVTest, TheCapacityOfACFEStartIsTheServers)
{
    db::Connection& sec = usuario("RESLV", {"MitResAtvLV"});
    reserva(sec, 1, 10, "TDP");
    reserva(sec, 2, 10, "TDP");
    reserva(sec, 3, 10, "CFE");
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cod_Pro, Nom_Hor, dHorIni, Reservas FROM FnHorariosLV(50, 1, '%1') ORDER BY 1").arg(dia)),
              "10 PROF ANA 14:00:00.000 3 | 11 PROF BIA 14:00:00.000 0");
    reserva(sec, 4, 10, "CFE");  // the fourth place
    EXPECT_EQ(recusa([&] { reserva(sec, 5, 10, "CFE"); }), "23514 Horário Completo");
    reserva(sec, 5, 10, "TDP");  // a question session has no limit
    reserva(sec, 5, 11, "CFE");
    EXPECT_EQ(reservas(), "1 10 TDP | 2 10 TDP | 3 10 CFE | 4 10 CFE | 5 10 TDP | 5 11 CFE");
    EXPECT_EQ(linhas("SELECT to_char(dDatHorIni, 'HH24:MI'), to_char(dDatHorFim, 'HH24:MI') FROM TbSesAgnLV WHERE Cod_Alu = 3"),
              "14:00 15:00");
}

TEST_F(ReservasLVTest, OnlyASlotOfATeacherOfTheLevelOnceForAStudent)
{
    db::Connection& sec = usuario("RESLV2", {"MitResAtvLV"});
    reserva(sec, 1, 10, "TDP");
    EXPECT_EQ(recusa([&] { reserva(sec, 1, 10, "CFE"); }), "23505 O horário já está reservado para o aluno.");
    reserva(sec, 1, 11, "TDP");  // another teacher
    const QString foraDoNivel = "22023 O professor(a) não atende o nível neste horário.";
    EXPECT_EQ(recusa([&] { reserva(sec, 2, 10, "TDP", "15:00"); }), foraDoNivel);
    EXPECT_EQ(recusa([&] { reserva(sec, 2, 12, "TDP"); }), foraDoNivel);
    EXPECT_EQ(recusa([&] { reserva(sec, 2, 10, "TDP", "14:00", linhas("SELECT current_date + 8")); }), foraDoNivel);
    EXPECT_TRUE(recusa([&] { reserva(sec, 9, 10, "TDP"); }).endsWith("Aluno não matriculado no nível."));
    EXPECT_TRUE(recusa([&] { reserva(sec, 2, 10, "XYZ"); }).endsWith("Atividade inválida."));
    EXPECT_TRUE(recusa([&] { reserva(usuario("RESSEM", {"MitOpeCPLV"}), 2, 10, "TDP"); }).startsWith("42501"));
    EXPECT_TRUE(recusa([&] {
                    db::Query(sec, "INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni) "
                                   "VALUES ('9999/9', 50, 1, 1, 3, 10, now())")
                        .exec();
                }).startsWith("42501"));
    EXPECT_EQ(reservas(), "1 10 TDP | 1 11 TDP");
}

TEST_F(ReservasLVTest, TwoWorkstationsOnTheLastPlaceBookOne)
{
    sql("UPDATE TbParametros SET iQtdAluCFE = 1");
    db::Connection& a = usuario("RESLVA", {"MitResAtvLV"});
    db::Connection& b = usuario("RESLVB", {"MitResAtvLV"});
    {
        db::Transaction t(a);
        reserva(a, 1, 10, "CFE");
        // The other workstation waits for the start: here its lock-wait limit gives up first.
        b.execute("SET lock_timeout = '300ms'");
        EXPECT_TRUE(recusa([&] { reserva(b, 2, 10, "CFE"); }).startsWith("55P03"));
        t.commit();
    }
    EXPECT_EQ(recusa([&] { reserva(b, 2, 10, "CFE"); }), "23514 Horário Completo");
    EXPECT_EQ(reservas(), "1 10 CFE");
}

TEST_F(ReservasLVTest, CancellingAndTheCapacity)
{
    db::Connection& sec = usuario("RESLVC", {"MitResAtvLV"});
    sql("INSERT INTO TbSesAgnLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Pro, dDatHorIni, sFlgAtvLV) VALUES "
        "('9999/9', 50, 1, 1, 1, 10, current_date - 1 + time '23:00', 'TDP'), "
        "('9999/9', 50, 1, 1, 2, 10, current_date + time '00:01', 'TDP')");
    const auto cancela = [&](int aluno, const QString& quando) {
        db::Query q(sec, QStringLiteral("SELECT dbo.SpCancelaReservaLV(50, 1, :a, 10, (%1)::timestamp)").arg(quando));
        q.bind("a", aluno).exec();
    };
    EXPECT_TRUE(recusa([&] { cancela(1, "current_date - 1 + time '23:00'"); })
                    .endsWith("Não é possível excluir o horário com data menor que a data atual."));
    cancela(2, "current_date + time '00:01'");  // earlier today
    EXPECT_TRUE(recusa([&] { cancela(2, "current_date + time '00:01'"); }).endsWith("Reserva não encontrada."));
    EXPECT_EQ(reservas(), "1 10 TDP");

    const auto capacidade = [&](db::Connection& c, int n) { db::callFunction(c, "SpGrvQtdAluCFE", {{"QtdAluCFE", n}}); };
    for (int n : {0, 11})
        EXPECT_TRUE(recusa([&] { capacidade(sec, n); }).startsWith("22023")) << n;
    EXPECT_TRUE(recusa([&] { capacidade(usuario("RESLVD", {}), 5); }).startsWith("42501"));
    capacidade(sec, 10);
    EXPECT_EQ(linhas("SELECT iQtdAluCFE FROM TbParametros"), "10");
}

TEST_F(ReservasLVTest, TheWeekdayIsIsoWhateverTheServersLanguage)
{
    sql("SET lc_time = 'C'");
    sql("DELETE FROM TbDspProfLV");
    sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) VALUES (10, 7, '09:00', '10:00'), "
        "(10, 1, '10:00', '11:00')");
    const QString domingo = linhas("SELECT current_date + 7 - extract(dow FROM current_date)::integer");
    EXPECT_EQ(linhas(QStringLiteral("SELECT dHorIni FROM FnHorariosLV(50, 1, '%1')").arg(domingo)), "09:00:00.000");
    EXPECT_EQ(linhas(QStringLiteral("SELECT dHorIni FROM FnHorariosLV(50, 1, '%1'::date + 1)").arg(domingo)), "10:00:00.000");
}
