/*
 * Converts times of day between the typed mask, QTime and the stored timestamp, and computes the
 * scheduled minutes of a day. An invalid QTime stands for "no time" throughout: it is stored as
 * null and shown as empty text.
 */
#include "classes/staff/Expediente.h"

#include "platform/db/Query.h"

#include <QRegularExpression>

namespace expediente {

QTime LeHora(const QString& texto)
{
    // The pattern refuses a partly typed time such as "08:3"; "25:10" passes it but gives an
    // invalid QTime, so callers need only test isValid().
    static const QRegularExpression completa(QStringLiteral("^\\d\\d:\\d\\d$"));
    if (!completa.match(texto).hasMatch())
        return {};
    return QTime(texto.left(2).toInt(), texto.mid(3, 2).toInt());
}

bool Vazia(const QString& texto) { return QString(texto).remove(':').trimmed().isEmpty(); }

QVariant ParaBanco(const QTime& hora)
{
    return hora.isValid() ? QVariant(QDateTime(DataZero, hora)) : QVariant(QMetaType(QMetaType::QDateTime));
}

QTime Hora(const QVariant& valor) { return valor.isNull() ? QTime() : valor.toDateTime().time(); }

QString Texto(const QVariant& valor)
{
    const QTime t = Hora(valor);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

int MinutosDoDia(const QTime& t) { return t.isValid() ? t.hour() * 60 + t.minute() : 0; }

Horario Horario::Le(const db::Query& q)
{
    // The Saturday names follow the weekday ones in the same order, hence i + 4 below.
    static const char* const campos[] = {"Hor_Ini1Exp",    "Hor_Fim1Exp",    "Hor_Ini2Exp",    "Hor_Fim2Exp",
                                         "Hor_Ini1ExpSab", "Hor_Fim1ExpSab", "Hor_Ini2ExpSab", "Hor_Fim2ExpSab"};
    Horario h;
    for (int i = 0; i < 4; ++i) {
        h.semana[i] = Hora(q.value(QString::fromLatin1(campos[i])).variant());
        h.sabado[i] = Hora(q.value(QString::fromLatin1(campos[i + 4])).variant());
    }
    return h;
}

int Horario::Minutos(const QDate& dia) const
{
    const auto& h = DoDia(dia);
    const auto turno = [](const QTime& ini, const QTime& fim) {
        // 08:00 to 12:00 and 13:00 to 17:30 give 240 + 270 = 510; an end before its start counts
        // 0, not a negative value.
        return ini.isValid() && fim.isValid() ? std::max(0, MinutosDoDia(fim) - MinutosDoDia(ini)) : 0;
    };
    return turno(h[0], h[1]) + turno(h[2], h[3]);
}

}  // namespace expediente
