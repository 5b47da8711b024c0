#pragma once

#include <QString>

class QComboBox;

// Fills the list with the registered periods around the given one (stored form YYYY/N), each a blank and the
// shown form N/YYYY, earliest first: `antes` terms back, the given one when incluiAtual is 1, `depois` terms
// forward. The steps count terms (three a year), not registered periods, so a missing one leaves a gap.
void PreenchePeriodosCombo(const QString& periodo, QComboBox* lista, int incluiAtual, int antes, int depois);
