#pragma once

class QComboBox;
class QWidget;

namespace controles {

// The period combo of the control, audit and list screens: the registered periods around the session's current one
// (up to `antes` earlier and `depois` later, as PreenchePeriodos counts them), the current one selected, without
// signals. A new combo is named "CbxPeriodo".
void PeriodosDaSessao(QComboBox* combo, int antes, int depois);
QComboBox* ComboPeriodos(QWidget* pai, int antes, int depois);

}  // namespace controles
