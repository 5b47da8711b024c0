#pragma once

#include "classes/courseline/TDmLirvane.h"

#include <QTime>

// The reservation queries of the course line (TDmLirvane's, for the activities screen): the level's slots on
// a date are the server's (FnHorariosLV); bookings, cancellations and the CFE capacity go through its
// functions, which decide.
namespace lirvane {

struct HorarioLV {
    int Cod_Pro = 0;
    QString Nom_Hor;
    QTime HorIni, HorFim;
    int Reservas = 0;
    QString Texto() const;  // "HH:MM - HH:MM"
};

struct ReservaLV {
    QDateTime dDatHorIni, dDatHorFim;
    QString Nom_Hor;
    int Cod_Pro = 0;
    QString Data() const;
    QString HorIniFim() const;
};

// A line of the week's agenda; a day without bookings in a week with some has only its day.
struct LinhaAgendaLV {
    QDate Dia;
    QString Hora, Atividade, Aluno, Nom_Hor, Sgl_Niv;
};

// The course-line levels some teacher serves, in level order.
QList<NivelAluLV> QryNivLV(db::Connection& c);
int QryParam(db::Connection& c);
void QryInsParam(db::Connection& c, int qtdAluCFE);
// The level's slots on the date, by teacher name and code, then start.
QList<HorarioLV> QryDispProf(db::Connection& c, int codCur, int numNiv, const QDate& data);
QList<ReservaLV> QryAluHorAtvLV(db::Connection& c, int codAlu, int codCur, int numNiv, const QString& atividade);
void QryInsSesAgnLV(db::Connection& c, const ChaveLV& chave, int codPro, const QDate& data, const QTime& horIni,
                    const QTime& horFim, const QString& atividade);
void QryDelSesAgnLV(db::Connection& c, const ChaveLV& chave, int codPro, const QDateTime& dDatHorIni);
// The seven days from the Sunday on or before the date, with their bookings; nothing for a week without any.
QList<LinhaAgendaLV> QryImpResHorAtvLV(db::Connection& c, const QDate& data);

}  // namespace lirvane
