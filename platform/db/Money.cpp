/*
 * Converts amounts between text or variants and a count of cents, with the arithmetic done on
 * integers. fromVariant hands whatever is neither null nor an integer to parse, and toString
 * writes the form parse reads.
 */
#include "platform/db/Money.h"

#include <QRegularExpression>
#include <stdexcept>

namespace db {

Money Money::parse(const QString& text)
{
    // The database's form only: a shown amount ("1.020,60") is refused, never read as another figure.
    static const QRegularExpression re(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        throw std::invalid_argument("not an amount: " + text.toStdString());
    const QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    QString frac = m.captured(3);
    // Sixteen whole digits times 100 stay below 10^18 and so fit 64 bits; leading zeros count
    // towards the limit.
    if (whole.size() > 16)
        throw std::invalid_argument("amount out of range: " + text.toStdString());
    // The third decimal alone decides, and the sign is applied last: "0.005" gives 0 + 0 + 1 = 1
    // cent and "-0.005" gives -1.
    const bool roundUp = frac.size() > 2 && frac.at(2) >= QChar('5');
    frac = (frac + "00").left(2);
    std::int64_t cents = whole.toLongLong() * 100 + frac.toLongLong() + (roundUp ? 1 : 0);
    return fromCents(m.captured(1) == "-" ? -cents : cents);
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromCents(v.toLongLong() * 100);
    case QMetaType::Double:
        // Only reached for values that were already floating point; format at the cent first.
        return parse(QString::number(v.toDouble(), 'f', 6));
    default:
        return parse(v.toString());
    }
}

QString Money::toString() const
{
    // The sign is written apart because -7 / 100 is 0 and would lose it: -7 cents becomes "-0.07".
    const std::int64_t a = cents_ < 0 ? -cents_ : cents_;
    return QStringLiteral("%1%2.%3")
        .arg(cents_ < 0 ? "-" : "")
        .arg(a / 100)
        .arg(a % 100, 2, 10, QChar('0'));
}

}  // namespace db
