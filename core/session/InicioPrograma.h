#pragma once

#include <QString>

// What every program of the suite sets first: its name, the suite's icon, the Brazilian locale for the
// toolkit's numbers and dates whatever the machine's, the toolkit's dialogs in Portuguese and the screen
// adjustments.
void PreparaPrograma(const QString& nome);
