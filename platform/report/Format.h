#pragma once

#include "platform/db/Numeros.h"

#include <QChar>
#include <QString>
#include <QVariant>

namespace report {

// Numbers print through the program's one formatter (platform/db/Numeros.h), with the report's separators.
using db::NumberSeparators;

// A date or time mask of the layouts, whose letters ignore case and write the month with m and the minutes with n
// (or m straight after an hour), in Qt's letters: "dd/mm/yyyy" -> "dd/MM/yyyy", "hh:nn" and "hh:mm" -> "HH:mm".
// Text between quotes (either kind) and letters that are no field print as they are. Qt's own formats of the
// program ("dd/MM/yyyy HH:mm:ss") read the same, so every format can go through it.
QString dateFormat(const QString& format);

// A field as a report prints it: dates and times with the mask as a date format (see dateFormat; "dd/MM/yyyy" and
// "dd/MM/yyyy hh:mm:ss" by default), numbers with a number mask when one is given, everything else as text.
QString formatValue(const QVariant& value, const QString& mask,
                    NumberSeparators separators = db::programSeparators());

}  // namespace report
