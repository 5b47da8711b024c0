#pragma once

class QComboBox;
class QLineEdit;

// The period list of the class screens: its last item "<Outro>" opens a mask for a period typed by hand.
namespace periodo_outro {

// Appends "<Outro>" to a filled list.
void Acrescenta(QComboBox* periodos);
// An item chosen: "<Outro>" clears the choice and shows the mask (true); any other hides it (false).
bool Escolhido(QComboBox* periodos, QLineEdit* mascara, int indice);
// The mask's text once complete: a first character 1 to 8 becomes the list's choice and hides the mask (true);
// another is refused with "Período inválido." and the mask cleared. An incomplete text does nothing (false).
bool Digitado(QComboBox* periodos, QLineEdit* mascara);

}  // namespace periodo_outro
