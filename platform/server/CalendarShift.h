#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

namespace db {
class Connection;
}

namespace server {

// The sample files shipped beside the demo scripts were written on a day of their own, while the demo is built
// around the day it is created. A shift moves such a text onto the demo's calendar by one rule: every date
// dd/MM/yyyy by the days between the two days (a time of day after it is kept), and every period code in double
// quotes ("2026/3") to the demo's period at the same offset from the current one. The text's first date is the day
// it was written. Only ASCII digits change, so any code page and line ends stay as they are.
class CalendarShift {
public:
    // The shift of `text` onto the calendar of the demo whose database `demo` is (an administrator's connection:
    // the calendar is the builder's only), as of the server's current date.
    static CalendarShift toDemo(db::Connection& demo, const QByteArray& text);

    QByteArray apply(const QByteArray& text) const;

private:
    qint64 days_ = 0;
    QHash<QString, QString> periods_;
};

}  // namespace server
