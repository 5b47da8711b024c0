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

// The one reader of a number a person typed, with the program's separators: "1.020,60", "1020,60" and "1020" all
// read; grouping separators only between groups of three digits of the whole part ("12.5" and "1020.60" are not
// numbers). The number in the database's form ("1020.60"), nothing when the text is not a number.
std::optional<QString> NumeroDigitado(const QString& texto);
// The amount typed, read by NumeroDigitado; more than two decimals round half away from zero. Nothing when the
// text is not an amount. A figure the program shows is never read back: it keeps the value it showed.
std::optional<db::Money> LeValor(const QString& texto);
