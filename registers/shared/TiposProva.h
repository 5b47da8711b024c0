#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QString>

class QComboBox;

// The exam types of the exam dates: the first four are the first and second call's, the last four the new
// chance's. Each has its code, its combo item and its printed name.
namespace TiposProva {

// Fills the combo with the items of the first four types, or of the new chance's; each item's data is the code.
void Preenche(QComboBox* combo, bool novaChance);
// Selects the item of a code; none when the combo has no such type.
void Seleciona(QComboBox* combo, const QString& codigo);
// The printed name of a code ("MEIO PERÍODO ESCRITA"); the code itself when unknown.
QString Impresso(const QString& codigo);
// The hints of the bar of the exam-date registers.
void DicasDaBarra(TFrmCadastro::Configuracao& c);

}  // namespace TiposProva
