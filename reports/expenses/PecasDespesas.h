#pragma once

#include "platform/db/Money.h"

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

// What the teacher-expense and pay-band screens share.
namespace pecas {

// "#,##0.00" with the program's separators.
QString Valor(db::Money v);
// "Período:" and the combo CbxNumPer with the periods around the session's, the session's selected.
QComboBox* Periodos(QWidget* pai, QHBoxLayout* linha, int antes, int depois);
// The branch panel PanUnidade: the session's branch, read-only (one branch per database).
QLineEdit* Unidade(QWidget* pai, QHBoxLayout* linha);

}  // namespace pecas
