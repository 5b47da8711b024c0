/*
 * Formats numbers by working on their decimal digits as text. formatNumber has toDecimal split the
 * value into sign, integer and fraction, parseMask read the mask, and formatDecimal round, pad,
 * group and join the two. The money, number and percentage helpers end up there with masks of
 * their own. The separators come from one shared object unless the caller passes others, so a
 * change to it shows from the next call on.
 */
#include "platform/db/Numeros.h"

#include <algorithm>

namespace db {

namespace {

struct Mask {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isDigitSign(QChar c) { return c == '0' || c == '#'; }

// Read by hand, as toDecimal below: a report formats a number on every record, and a regular expression costs more
// than all the rest of the formatting.
Mask parseMask(const QString& mask)
{
    Mask m;
    const auto first = std::find_if(mask.begin(), mask.end(), isDigitSign) - mask.begin();
    // A mask without digit signs becomes all prefix; the number still follows it, rounded to an
    // integer because maxDecimals stays 0.
    if (first == mask.size()) {
        m.prefix = mask;
        return m;
    }
    // The reverse search counts from the end: in "##0.00 %" it passes 2 characters, so last = 8 -
    // 1 - 2 = 5 and the suffix is " %".
    const qsizetype last = mask.size() - 1 - (std::find_if(mask.rbegin(), mask.rend(), isDigitSign) - mask.rbegin());
    m.prefix = mask.left(first);
    m.suffix = mask.mid(last + 1);
    const QString body = mask.mid(first, last - first + 1);
    const qsizetype point = body.indexOf('.');
    const QString integer = point < 0 ? body : body.left(point);
    // A comma anywhere in the integer part turns grouping on; its position is not kept, and groups
    // are always of three.
    m.grouping = integer.contains(',');
    m.minInteger = int(integer.count('0'));
    if (point >= 0) {
        const QString decimals = body.mid(point + 1);
        m.minDecimals = int(decimals.count('0'));
        // "0.0#" gives at least 1 and at most 2 decimals.
        m.maxDecimals = int(decimals.count('0') + decimals.count('#'));
    }
    return m;
}

struct Decimal {
    bool negative = false;
    QString integer;
    QString fraction;
};

bool isBlank(QChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isAsciiDigit(QChar c) { return c >= '0' && c <= '9'; }

// The digits of text from `at` on; `at` ends past them.
QString digitsFrom(const QString& text, qsizetype& at)
{
    const qsizetype from = at;
    while (at < text.size() && isAsciiDigit(text.at(at)))
        ++at;
    return text.mid(from, at - from);
}

// The value's digits as exactly as it has them: integers and numeric text digit by digit, floating point
// through its shortest decimal form. Text is blanks, a sign, digits, a point or comma and digits, blanks.
bool toDecimal(const QVariant& value, Decimal& d)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads as "0.3". The scan
        // below knows no exponent, hence the second, fixed form.
        text = QString::number(value.toDouble(), 'g', 15);
        if (text.contains('e'))
            text = QString::number(value.toDouble(), 'f', 15);
        break;
    default:
        text = value.toString();
    }
    qsizetype at = 0;
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    d.negative = at < text.size() && text.at(at) == '-';
    if (at < text.size() && (text.at(at) == '-' || text.at(at) == '+'))
        ++at;
    d.integer = digitsFrom(text, at);
    // The separator must be stepped over before the digits are read, so the increment comes first.
    if (at < text.size() && (text.at(at) == '.' || text.at(at) == ','))
        d.fraction = digitsFrom(text, ++at);
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    // Leftover text means it is not a number: "1.020,60" stops at the comma and is refused. Digits
    // on one side of the point are enough, as in ".5" or "5.".
    return at == text.size() && !(d.integer.isEmpty() && d.fraction.isEmpty());
}

// Adds one to the last digit of a digit string, carrying to the left.
QString increment(QString digits)
{
    // "199" becomes "200"; when every digit is a 9 the text grows, "99" becoming "100".
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == '9')
        digits[i--] = '0';
    if (i < 0)
        digits.prepend('1');
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

QString formatDecimal(Decimal d, const Mask& m, NumberSeparators s)
{
    if (d.fraction.size() > m.maxDecimals) {
        const bool up = d.fraction.at(m.maxDecimals) >= '5';
        // Integer and kept decimals are rounded as one string so that a carry can cross the point,
        // then split from the right because the string may have grown. With two decimals, 9.996
        // gives "999", then "1000", then "10" and "00".
        QString digits = d.integer + d.fraction.left(m.maxDecimals);
        if (up)
            digits = increment(digits.isEmpty() ? QStringLiteral("0") : digits);
        d.integer = digits.left(digits.size() - m.maxDecimals);
        d.fraction = digits.right(m.maxDecimals);
    }
    // Trailing zeros go only down to the mask's minimum; a fraction shorter than that is padded
    // next.
    while (d.fraction.size() > m.minDecimals && d.fraction.endsWith('0'))
        d.fraction.chop(1);
    while (d.fraction.size() < m.minDecimals)
        d.fraction.append('0');
    // Leading zeros are dropped before padding, so the mask alone decides them: 0.5 prints as
    // ",50" with "#.00" and as "0,50" with "0.00".
    while (!d.integer.isEmpty() && d.integer.startsWith('0'))
        d.integer.remove(0, 1);
    while (d.integer.size() < m.minInteger)
        d.integer.prepend('0');
    const QString all = d.integer + d.fraction;
    // Tested after rounding, so that -0.004 with two decimals prints "0,00" without a minus sign.
    const bool zero = std::all_of(all.begin(), all.end(), [](QChar c) { return c == '0'; });

    QString integer;
    for (qsizetype i = 0; i < d.integer.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: 1234567 breaks with 6 and
        // 3 left, giving "1.234.567".
        if (m.grouping && i > 0 && (d.integer.size() - i) % 3 == 0)
            integer.append(s.thousands);
        integer.append(d.integer.at(i));
    }
    QString out = m.prefix + integer;
    if (!d.fraction.isEmpty())
        out += s.decimal + d.fraction;
    out += m.suffix;
    // The minus sign stands before the mask's prefix, not next to the digits.
    return d.negative && !zero ? '-' + out : out;
}

}  // namespace

NumberSeparators& programSeparators()
{
    static NumberSeparators separators;
    return separators;
}

QString formatNumber(const QVariant& value, const QString& mask, NumberSeparators separators)
{
    if (value.isNull())
        return {};
    Decimal d;
    if (!toDecimal(value, d))
        return value.toString();
    return formatDecimal(d, parseMask(mask), separators);
}

QString formatMoney(Money value, const QString& mask, NumberSeparators separators)
{
    return formatNumber(value.toString(), mask, separators);
}

QString FormataValor(Money valor) { return formatMoney(valor, QStringLiteral("0.00")); }

QString FormataMoeda(Money valor) { return formatMoney(valor); }

QString MoedaMaisLarga() { return FormataMoeda(Money::fromCents(9'999'999)); }

QString TextoMoeda(const QVariant& valor)
{
    // Null must be caught here, since fromVariant would turn it into zero and show "0,00". Text
    // that is not an amount throws from there instead of printing as it is.
    return valor.isNull() || !valor.isValid() ? QString() : FormataMoeda(Money::fromVariant(valor));
}

QString FormataNumero(const QVariant& valor, int casas)
{
    const QString mascara = casas > 0 ? QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("#,##0");
    return formatNumber(valor, mascara);
}

QString FormataPercentual(const QVariant& valor, int casas)
{
    // The value is already a percentage and is not multiplied by 100. The empty check keeps a null
    // from showing a lone " %".
    const QString numero = FormataNumero(valor, casas);
    return numero.isEmpty() ? numero : numero + QStringLiteral(" %");
}

}  // namespace db
