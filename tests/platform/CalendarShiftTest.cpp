#include "platform/db/Query.h"
#include "platform/server/CalendarShift.h"
#include "tests/support/TestDatabase.h"

class CalendarShiftTest : public testsupport::DatabaseTest {
protected:
    // The demo's period at an offset on a day's calendar.
    QString periodo(const QDate& day, int offset)
    {
        db::Query q(*adminConnection, "SELECT Num_Per FROM FnPeriodosDemo(:d) WHERE Desloc = :o");
        q.bind("d", day).bind("o", offset).exec();
        return q.first() ? q.value(0).asString() : QString();
    }
};

// A text written one term before the demo's day: its periods move one term on at once (the old current period
// becomes the previous one, never moved twice), its dates by the days between; what is neither stays.
TEST_F(CalendarShiftTest, PeriodsAndDatesMoveOnceByOneRule)
{
    db::Query q(*adminConnection, "SELECT current_date");
    q.exec();
    ASSERT_TRUE(q.first());
    const QDate today = q.value(0).asDate();
    const QDate written = today.addMonths(-4);
    const auto date = [](const QDate& d) { return d.toString("dd/MM/yyyy").toLatin1(); };
    const auto quoted = [](const QString& p) { return "\"" + p.toLatin1() + "\""; };

    const QByteArray text = "X," + date(written) + "\r\n" + quoted(periodo(written, -1)) + "," +
                            quoted(periodo(written, 0)) + ",\"9999/9\",\"" + date(QDate(2024, 2, 29)) +
                            " 09:15:00\",\"31/02/2026\",\"5/3/2026\",\"\xC7\xE3o\"\r\n";
    const QByteArray expected = "X," + date(today) + "\r\n" + quoted(periodo(today, -1)) + "," +
                                quoted(periodo(today, 0)) + ",\"9999/9\",\"" +
                                date(QDate(2024, 2, 29).addDays(written.daysTo(today))) +
                                " 09:15:00\",\"31/02/2026\",\"5/3/2026\",\"\xC7\xE3o\"\r\n";
    ASSERT_EQ(periodo(written, 0), periodo(today, -1));
    EXPECT_EQ(server::CalendarShift::toDemo(*adminConnection, text).apply(text), expected);

    // A text with no date is not moved.
    const QByteArray undated = "\"" + periodo(written, 0).toLatin1() + "\"";
    EXPECT_EQ(server::CalendarShift::toDemo(*adminConnection, undated).apply(undated), undated);
}
