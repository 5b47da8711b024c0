#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>

namespace db {
class Query;
}

// Times of day as the staff tables keep them (timestamp on the date 1900-01-01) and as the masks "99:99" show
// them, and an employee's schedule.
namespace expediente {

inline const QDate DataZero{1900, 1, 1};

// The captions of a day's four shift times, in their order.
inline const QString Rotulos[4] = {QStringLiteral("Início 1º Expediente"), QStringLiteral("Fim 1º Expediente"),
                                   QStringLiteral("Início 2º Expediente"), QStringLiteral("Fim 2º Expediente")};

// A complete "HH:MM" of a valid time; an invalid time otherwise.
QTime LeHora(const QString& texto);
// Whether the mask holds nothing but its separator.
bool Vazia(const QString& texto);
// The time stored on the zero date; null for an invalid time.
QVariant ParaBanco(const QTime& hora);
// "HH:MM" of a stored time; empty for null.
QString Texto(const QVariant& valor);
// The time part of a stored value; invalid for null.
QTime Hora(const QVariant& valor);

// The eight shift times of an employee: start and end of the first and second shift, on weekdays and on
// Saturdays; an invalid time where the register has none (it counts as 00:00).
struct Horario {
    std::array<QTime, 4> semana;
    std::array<QTime, 4> sabado;

    // Read from TbFuncionarios' Hor_Ini1Exp … Hor_Fim2ExpSab of the query's current row.
    static Horario Le(const db::Query& q);
    const std::array<QTime, 4>& DoDia(const QDate& dia) const { return dia.dayOfWeek() == 6 ? sabado : semana; }
    // Scheduled minutes of the day: the two shifts, each end less start, 0 for a shift without both ends.
    int Minutos(const QDate& dia) const;
};

// Minutes since midnight; 0 for an invalid time.
int MinutosDoDia(const QTime& t);

}  // namespace expediente
