#pragma once

#include "platform/db/Numeros.h"

#include <QString>
#include <optional>

#include <QVariant>

// Numbers typed and shown by every screen, with the program's separators. Shown numbers have their one form in
// platform/db/Numeros.h, which the report layer and the fiscal printer's emulator use too.
using db::FormataMoeda;
using db::FormataNumero;
using db::FormataPercentual;
using db::FormataValor;
using db::MoedaMaisLarga;
using db::TextoMoeda;

// The amount typed: the program's decimal separator, a grouping separator only before three digits; more than two
// decimals round half away from zero. Nothing when the text is not an amount.
std::optional<db::Money> LeValor(const QString& texto);
