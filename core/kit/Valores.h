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
// The amount typed: the program's decimal separator, a grouping separator only before three digits; more than two
// decimals round half away from zero. Nothing when the text is not an amount.
std::optional<db::Money> LeValor(const QString& texto);
