#pragma once

#include <QString>

class QGroupBox;

// Radio groups that mirror a hidden one-letter column: each button carries its letter in the dynamic
// property "valor".

// Checks the button whose letter is the value; none at all for any other value.
void MarcaRadioPorValor(QGroupBox* grupo, const QString& valor);
// The letter of the checked button; empty when none is checked.
QString ValorRadioMarcado(const QGroupBox* grupo);
