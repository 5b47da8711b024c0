/*
 * Moves the dates and quoted period codes of a text from the day it was written to the database's
 * current date. toDemo() finds that day in the text and loads the day difference and a period map
 * from the database; apply() then rewrites the matches in one pass and copies the rest unchanged.
 */
#include "platform/server/CalendarShift.h"

#include "platform/db/Query.h"

#include <QRegularExpression>

namespace server {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// A date dd/MM/yyyy (group 1) or a quoted period code yyyy/t (group 2).
const QRegularExpression& calendarMarks()
{
    // The lookarounds reject dates inside longer digit runs and leave the quotes outside the
    // match, so they are copied as they stand.
    static const QRegularExpression marks(QStringLiteral(R"((?<!\d)(\d\d/\d\d/\d{4})(?!\d)|(?<=")(\d{4}/\d)(?="))"));
    return marks;
}

// One character per byte, both ways, whatever the code page.
QString asText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

QDate firstDate(const QByteArray& text)
{
    // A period match leaves group 1 empty, which parses to an invalid date and is passed over, as
    // is an impossible date such as 31/02/2026.
    for (auto it = calendarMarks().globalMatch(asText(text)); it.hasNext();) {
        const QDate day = QDate::fromString(it.next().captured(1), kDateFormat);
        if (day.isValid())
            return day;
    }
    return {};
}

}  // namespace

CalendarShift CalendarShift::toDemo(db::Connection& demo, const QByteArray& text)
{
    CalendarShift shift;
    const QDate writtenOn = firstDate(text);
    // The default shift has zero days and no periods, so apply() changes nothing.
    if (!writtenOn.isValid())
        return shift;
    db::Query q(demo, "SELECT f.Num_Per, t.Num_Per, current_date - CAST(:day AS date) "
                      "FROM FnPeriodosDemo(:day) f JOIN FnPeriodosDemo(current_date) t USING (Desloc)");
    q.bind("day", writtenOn).exec();
    while (q.next()) {
        shift.periods_.insert(q.value(0).asString(), q.value(1).asString());
        // The same in every row, since it depends only on the two days.
        shift.days_ = q.value(2).asInt64();
    }
    return shift;
}

QByteArray CalendarShift::apply(const QByteArray& text) const
{
    const QString source = asText(text);
    QString shifted;
    qsizetype copied = 0;
    for (auto it = calendarMarks().globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString moved;
        if (m.hasCaptured(1)) {
            const QDate day = QDate::fromString(m.captured(1), kDateFormat);
            // With days_ at 30, 15/01/2026 becomes 14/02/2026; an impossible date stays as
            // written.
            moved = day.isValid() ? day.addDays(days_).toString(kDateFormat) : m.captured(1);
        } else {
            // A period missing from the map keeps its code.
            moved = periods_.value(m.captured(2), m.captured(2));
        }
        shifted += QStringView(source).sliced(copied, m.capturedStart() - copied);
        shifted += moved;
        copied = m.capturedEnd();
    }
    shifted += QStringView(source).sliced(copied);
    return shifted.toLatin1();
}

}  // namespace server
