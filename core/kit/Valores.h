#pragma once

#include "platform/db/Money.h"

#include <QString>
#include <optional>

// Amounts typed and shown by the price registers, with the program's separators.

// "0.00" with the program's decimal separator, without grouping.
QString FormataValor(db::Money valor);
// The amount typed: the program's decimal separator, a grouping separator only before three digits; more than two
// decimals round half away from zero. Nothing when the text is not an amount.
std::optional<db::Money> LeValor(const QString& texto);
