#pragma once

#include "platform/db/Money.h"

#include <QString>
#include <optional>

#include <QVariant>

// Numbers typed and shown by every screen, with the program's separators: the one place their forms are kept.

// "0.00" with the program's decimal separator, without grouping: an amount put into an edit to be typed over.
QString FormataValor(db::Money valor);
// Money shown: "1.020,60", the thousands grouped.
QString FormataMoeda(db::Money valor);
// The widest amount a money column or edit must show uncut: "99.999,99".
QString MoedaMaisLarga();
// A money column's value shown as FormataMoeda; nothing for a null.
QString TextoMoeda(const QVariant& valor);
// A number shown with its decimals ("4,50" a mark, "15,00" a discount), the thousands grouped; nothing for a
// null.
QString FormataNumero(const QVariant& valor, int casas = 2);
// The one reader of a number a person typed, with the program's separators: "1.020,60", "1020,60" and "1020" all
// read; grouping separators only between groups of three digits of the whole part ("12.5" and "1020.60" are not
// numbers). The number in the database's form ("1020.60"), nothing when the text is not a number.
std::optional<QString> NumeroDigitado(const QString& texto);
// The amount typed, read by NumeroDigitado; more than two decimals round half away from zero. Nothing when the
// text is not an amount. A figure the program shows is never read back: it keeps the value it showed.
std::optional<db::Money> LeValor(const QString& texto);
