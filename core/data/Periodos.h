#pragma once

#include <QString>
#include <utility>

class QComboBox;
class QLineEdit;

// A period is stored as year, slash, term ("2004/1") and shown term first ("1/2004").

// Converts between the two forms by fixed positions. Direction nonzero: stored to shown; 0: shown to stored.
// An empty text gives the empty mask of the target form (" /    " shown, "    / " stored).
QString ConvertePeriodo(const QString& periodo, int direcao);

// Whether TbPeriodos has the period (stored form).
bool ExistePeriodo(const QString& periodo);

// Fills the combo with the registered periods around the given one (stored form), earliest first, each item
// a blank and the shown form. A count above 1 is taken as 9; the given period is added when incluiAtual is 1
// and it is registered. "9999/9" is never listed and as the given period leaves the combo empty.
void PreenchePeriodos(const QString& periodo, QComboBox* combo, int incluiAtual, int antes, int depois);

// Selects the last item equal to the text (both trimmed); none when there is no such item.
void SelecionaItemCombo(QComboBox* combo, const QString& texto);

// Checks a typed period in its shown form; on failure says "Período inválido." and puts the focus back.
bool ValidaPeriodo(QLineEdit* edit);

// True when a date or period mask holds nothing but blanks and up to two "/".
bool DataVazia(const QString& texto);

// The two periods before the given one (stored forms) in a year of three terms: term 1 gives (Y-1)/3 and
// nothing; term 2 gives Y/1 and (Y-1)/3; term 3 gives Y/2 and nothing; an empty period gives two empty texts.
// Any other term leaves both results as the caller had them.
void PeriodosAnteriores(const QString& periodo, QString& primeiro, QString& segundo);
