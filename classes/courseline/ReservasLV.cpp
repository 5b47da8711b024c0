/*
 * Reads and changes session bookings over a connection that the caller supplies. Reads return
 * lists in the order set by their SQL, while bookings, cancellations and the parameter are written
 * through database functions. A booking typically goes from a level to its free times, then to the
 * reservation, and is later listed and cancelled by teacher and start. Errors are not caught and
 * no transaction is opened here, so both are up to the caller. Columns are read by position, so a
 * SELECT list and the initialiser below it must change together.
 */
#include "classes/courseline/ReservasLV.h"

#include "platform/db/Query.h"

namespace lirvane {

namespace {

// An invalid time formats as empty text, so a booking without a valid end reads "14:00 - ".
QString hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm")); }

}  // namespace

QString HorarioLV::Texto() const { return hora(HorIni) + QStringLiteral(" - ") + hora(HorFim); }

QString ReservaLV::Data() const { return FormataData(dDatHorIni); }

QString ReservaLV::HorIniFim() const { return hora(dDatHorIni.time()) + QStringLiteral(" - ") + hora(dDatHorFim.time()); }

// Lists a level of a type "F" course only if some teacher is assigned to it in the Lirvane period
// and is also registered for the course's language. EXISTS keeps one row per level however many
// teachers match.
QList<NivelAluLV> QryNivLV(db::Connection& c)
{
    db::Query q(c, QStringLiteral("SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur "
                                  "WHERE C.Tip_Cur = 'F' AND EXISTS (SELECT 1 FROM TbProfNiv PN "
                                  "JOIN TbParametros P ON P.sNumPerLV = PN.Num_Per JOIN TbProfIdioma I "
                                  "ON I.Cod_Pro = PN.Cod_Pro AND I.Cod_Idi = C.Cod_Idi WHERE PN.Cod_Cur = N.Cod_Cur "
                                  "AND PN.Num_Niv = N.Num_Niv) ORDER BY N.Ord_Seq, N.Cod_Cur, N.Num_Niv"));
    q.exec();
    QList<NivelAluLV> niveis;
    while (q.next())
        niveis << NivelAluLV{q.value(0).asInt(), q.value(1).asInt(), q.value(2).asString().trimmed()};
    return niveis;
}

// Gives 0 when the parameter table has no row.
int QryParam(db::Connection& c)
{
    db::Query q(c, QStringLiteral("SELECT iQtdAluCFE FROM TbParametros LIMIT 1"));
    q.exec();
    return q.next() ? q.value(0).asInt() : 0;
}

void QryInsParam(db::Connection& c, int qtdAluCFE)
{
    db::Query q(c, QStringLiteral("SELECT dbo.SpGrvQtdAluCFE(:QtdAluCFE)"));
    q.bind("QtdAluCFE", qtdAluCFE).exec();
}

// Cod_Pro comes before the start time in the sort, so two teachers with the same name do not get
// their times mixed.
QList<HorarioLV> QryDispProf(db::Connection& c, int codCur, int numNiv, const QDate& data)
{
    db::Query q(c, QStringLiteral("SELECT Cod_Pro, Nom_Hor, dHorIni, dHorFim, Reservas FROM FnHorariosLV(:CodCur, :NumNiv, "
                                  ":Data) ORDER BY Nom_Hor COLLATE dbo.PtBr, Cod_Pro, dHorIni"));
    q.bind("CodCur", codCur).bind("NumNiv", numNiv).bind("Data", data).exec();
    QList<HorarioLV> horarios;
    while (q.next())
        horarios << HorarioLV{q.value(0).asInt(), q.value(1).asString().trimmed(), q.value(2).variant().toTime(),
                              q.value(3).variant().toTime(), q.value(4).asInt()};
    return horarios;
}

// Latest bookings come first. Each row carries the teacher's code and the full start time because
// QryDelSesAgnLV needs both to cancel it.
QList<ReservaLV> QryAluHorAtvLV(db::Connection& c, int codAlu, int codCur, int numNiv, const QString& atividade)
{
    db::Query q(c, QStringLiteral("SELECT S.dDatHorIni, S.dDatHorFim, P.Nom_Hor, S.Cod_Pro FROM TbSesAgnLV S "
                                  "JOIN TbProfessor P ON P.Cod_Pro = S.Cod_Pro WHERE S.Cod_Alu = :CodAlu "
                                  "AND S.Cod_Cur = :CodCur AND S.Num_Niv = :NumNiv AND S.sFlgAtvLV = :Atividade "
                                  "ORDER BY S.dDatHorIni DESC, S.dDatHorFim"));
    q.bind("CodAlu", codAlu).bind("CodCur", codCur).bind("NumNiv", numNiv).bind("Atividade", atividade).exec();
    QList<ReservaLV> reservas;
    while (q.next())
        reservas << ReservaLV{q.value(0).asDateTime(), q.value(1).asDateTime(), q.value(2).asString().trimmed(),
                              q.value(3).asInt()};
    return reservas;
}

// The function's result is not read, so an error thrown by exec is the only sign that the booking
// was not made.
void QryInsSesAgnLV(db::Connection& c, const ChaveLV& chave, int codPro, const QDate& data, const QTime& horIni,
                    const QTime& horFim, const QString& atividade)
{
    db::Query q(c, QStringLiteral("SELECT dbo.SpReservaHorarioLV(:CodCur, :NumNiv, :CodAlu, :CodPro, :Data, :HorIni, "
                                  ":HorFim, :Atividade)"));
    q.bind("CodCur", chave.Cod_Cur)
        .bind("NumNiv", chave.Num_Niv)
        .bind("CodAlu", chave.Cod_Alu)
        .bind("CodPro", codPro)
        .bind("Data", data)
        .bind("HorIni", horIni)
        .bind("HorFim", horFim)
        .bind("Atividade", atividade)
        .exec();
}

// The booking is identified by level, student, teacher and start; the end time and the activity
// are not passed.
void QryDelSesAgnLV(db::Connection& c, const ChaveLV& chave, int codPro, const QDateTime& dDatHorIni)
{
    db::Query q(c, QStringLiteral("SELECT dbo.SpCancelaReservaLV(:CodCur, :NumNiv, :CodAlu, :CodPro, :DatHorIni)"));
    q.bind("CodCur", chave.Cod_Cur)
        .bind("NumNiv", chave.Num_Niv)
        .bind("CodAlu", chave.Cod_Alu)
        .bind("CodPro", codPro)
        .bind("DatHorIni", dDatHorIni)
        .exec();
}

// Returns the whole week, Sunday to Saturday, around the given day. The day of the week counts
// from Sunday as 0, so a Wednesday goes back 3 days, and the upper bound excludes the next Sunday.
// Days without bookings get a filler row with only the date set: bookings on Monday and Wednesday
// alone bring five of them. A week with no bookings at all gives an empty list. Rows sort by
// start, teacher, activity, level sequence and student.
QList<LinhaAgendaLV> QryImpResHorAtvLV(db::Connection& c, const QDate& data)
{
    db::Query q(c, QStringLiteral(R"(
WITH Semana AS (SELECT CAST(:Data AS date) - extract(dow FROM CAST(:Data AS date))::integer AS DataIni),
Reservas AS (
    SELECT S.dDatHorIni, S.dDatHorFim, S.sFlgAtvLV, S.Cod_Alu, A.Nom_Alu, P.Nom_Hor, N.Sgl_Niv, N.Ord_Seq
      FROM TbSesAgnLV S CROSS JOIN Semana W
      JOIN TbAlunos A ON A.Cod_Alu = S.Cod_Alu
      JOIN TbProfessor P ON P.Cod_Pro = S.Cod_Pro
      JOIN TbNiveis N ON N.Cod_Cur = S.Cod_Cur AND N.Num_Niv = S.Num_Niv
     WHERE S.dDatHorIni >= W.DataIni AND S.dDatHorIni < W.DataIni + 7)
SELECT (W.DataIni + g)::timestamp AS dDatHorIni, NULL::text AS Hora, NULL::text AS Atividade, NULL::text AS Aluno,
       NULL::text AS Nom_Alu, NULL::varchar AS Nom_Hor, NULL::varchar AS Sgl_Niv, NULL::smallint AS Ord_Seq
  FROM Semana W CROSS JOIN generate_series(0, 6) g
 WHERE EXISTS (SELECT 1 FROM Reservas)
   AND NOT EXISTS (SELECT 1 FROM Reservas R WHERE R.dDatHorIni::date = W.DataIni + g)
UNION ALL
SELECT R.dDatHorIni, to_char(R.dDatHorIni, 'HH24:MI') || ' - ' || coalesce(to_char(R.dDatHorFim, 'HH24:MI'), ''),
       CASE R.sFlgAtvLV WHEN 'TDP' THEN 'TDP - Tira Dúvidas Presencial'
                        ELSE 'CFE - Conversation and Final Evaluation' END,
       R.Cod_Alu || ' - ' || R.Nom_Alu, R.Nom_Alu, R.Nom_Hor, R.Sgl_Niv, R.Ord_Seq
  FROM Reservas R
 ORDER BY 1, 6, 3, 8, 5)"));
    q.bind("Data", data).exec();
    QList<LinhaAgendaLV> linhas;
    // Positions 4 and 7, the plain student name and the level sequence, are skipped: they are
    // selected only because the ORDER BY of a UNION needs them as output columns. The date loses
    // its time here, which stays in the text of position 1.
    while (q.next())
        linhas << LinhaAgendaLV{q.value(0).asDateTime().date(),    q.value(1).asString(),
                                q.value(2).asString(),              q.value(3).asString(),
                                q.value(5).asString().trimmed(),    q.value(6).asString().trimmed()};
    return linhas;
}

}  // namespace lirvane
