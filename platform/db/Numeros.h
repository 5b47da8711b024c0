#pragma once

#include "platform/db/Money.h"

#include <QChar>
#include <QString>
#include <QVariant>

// Numbers as a person sees them, on a screen, on paper or on the fiscal printer's roll: the one place their forms
// are kept. Files and commands for peers keep their own fixed forms and never come here.
namespace db {

struct NumberSeparators {
    QChar decimal = ',';
    QChar thousands = '.';
};

// The program's separators: the Brazilian ones unless the user's settings give others, set when the program
// starts. Every form below uses them unless told otherwise.
NumberSeparators& programSeparators();

// Formats a number with a mask of the usual form: "0" a digit always shown, "#" a digit shown when it counts,
// "," in the integer part groups thousands, "." marks the decimals; text before the first and after the last
// digit sign is kept ("##0.00 %"). Rounds half away from zero on the decimal digits themselves, so exact
// numeric text is never rounded through binary floating point. Null prints as empty text; text that is not a
// number prints as it is.
QString formatNumber(const QVariant& value, const QString& mask, NumberSeparators separators = programSeparators());
QString formatMoney(Money value, const QString& mask = QStringLiteral("#,##0.00"),
                    NumberSeparators separators = programSeparators());

// "0,00" without grouping: an amount put into an edit to be typed over.
QString FormataValor(Money valor);
// Money shown: "1.020,60", the thousands grouped.
QString FormataMoeda(Money valor);
// The widest amount a money column or edit must show uncut: "99.999,99".
QString MoedaMaisLarga();
// A money column's value shown as FormataMoeda; nothing for a null.
QString TextoMoeda(const QVariant& valor);
// A number shown with its decimals ("4,50" a mark, "15,00" a discount), the thousands grouped; nothing for a
// null.
QString FormataNumero(const QVariant& valor, int casas = 2);
// A percentage shown: "23,46 %"; nothing for a null.
QString FormataPercentual(const QVariant& valor, int casas = 2);

}  // namespace db
