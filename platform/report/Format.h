#pragma once

#include "platform/db/Money.h"

#include <QChar>
#include <QString>
#include <QVariant>

namespace report {

// The separators numbers print with: the branch's own, set by the program on each report.
struct NumberSeparators {
    QChar decimal = ',';
    QChar thousands = '.';
};

// Formats a number with a mask of the usual form: "0" a digit always shown, "#" a digit shown when it counts,
// "," in the integer part groups thousands, "." marks the decimals; text before the first and after the last
// digit sign is kept ("##0.00 %"). Rounds half away from zero on the decimal digits themselves, so exact
// numeric text is never rounded through binary floating point. Null prints as empty text; text that is not a
// number prints as it is.
QString formatNumber(const QVariant& value, const QString& mask, NumberSeparators separators = {});
QString formatMoney(db::Money value, const QString& mask = QStringLiteral("#,##0.00"),
                    NumberSeparators separators = {});

// A date or time mask of the layouts, whose letters ignore case and write the month with m and the minutes with n
// (or m straight after an hour), in Qt's letters: "dd/mm/yyyy" -> "dd/MM/yyyy", "hh:nn" and "hh:mm" -> "HH:mm".
// Text between quotes (either kind) and letters that are no field print as they are. Qt's own formats of the
// program ("dd/MM/yyyy HH:mm:ss") read the same, so every format can go through it.
QString dateFormat(const QString& format);

// A field as a report prints it: dates and times with the mask as a date format (see dateFormat; "dd/MM/yyyy" and
// "dd/MM/yyyy hh:mm:ss" by default), numbers with a number mask when one is given, everything else as text.
QString formatValue(const QVariant& value, const QString& mask, NumberSeparators separators = {});

}  // namespace report
