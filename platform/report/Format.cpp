#include "platform/report/Format.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace report {

QString dateFormat(const QString& format)
{
    QString qt;
    QString literal;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty())
            qt += '\'' + literal.replace('\'', QStringLiteral("''")) + '\'';
        literal.clear();
    };
    QChar lastField;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        const qsizetype end = c == '"' || c == '\'' ? format.indexOf(c, i + 1) : -1;
        if (end >= 0) {
            literal += format.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == '"' || c == '\'') {
            literal += format.mid(i);  // a quote without its pair opens no field: the rest is text as it stands
            break;
        } else if (QStringLiteral("dmyhnsz").contains(lower)) {
            flushLiteral();
            const QChar field = lower == 'm' && lastField == 'h' ? QChar('n') : lower;
            const qsizetype run = std::find_if(format.begin() + i, format.end(), [&](QChar x) { return x.toLower() != lower; })
                                - (format.begin() + i);
            static const QHash<QChar, QChar> qtLetter{{'d', 'd'}, {'m', 'M'}, {'y', 'y'}, {'h', 'H'},
                                                      {'n', 'm'}, {'s', 's'}, {'z', 'z'}};
            qt += QString(run, qtLetter.value(field));
            i += run - 1;
            lastField = field;
        } else if (c.isLetter()) {
            literal += c;
        } else {
            flushLiteral();
            qt += c;
        }
    }
    flushLiteral();
    return qt;
}

QString formatValue(const QVariant& value, const QString& mask, NumberSeparators separators)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(mask.isEmpty() ? QStringLiteral("dd/MM/yyyy") : dateFormat(mask));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(mask.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : dateFormat(mask));
    case QMetaType::QTime:
        return value.toTime().toString(mask.isEmpty() ? QStringLiteral("hh:mm") : dateFormat(mask));
    default:
        return mask.isEmpty() ? value.toString() : db::formatNumber(value, mask, separators);
    }
}

}  // namespace report
