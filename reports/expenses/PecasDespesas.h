#pragma once


#include <QString>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

// What the teacher-expense and pay-band screens share.
namespace pecas {

// "Período:" and the combo CbxNumPer with the periods around the session's, the session's selected.
QComboBox* Periodos(QWidget* pai, QHBoxLayout* linha, int antes, int depois);
// The branch panel PanUnidade: the session's branch, read-only (one branch per database).
QLineEdit* Unidade(QWidget* pai, QHBoxLayout* linha);

// The language radio buttons RbtIng, RbtEsp, RbtPor (ids 'I', 'E', 'P') and, with geral, RbtGer (id 0), in a
// box with the title given; the first one checked.
QButtonGroup* Idiomas(QWidget* pai, QHBoxLayout* linha, const QString& titulo, bool geral);

}  // namespace pecas
