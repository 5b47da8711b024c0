#pragma once

#include <QDate>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace controles {

// A read-only list grid of a control screen, one row selected at a time, with the column titles given.
QTableWidget* Grade(QWidget* pai, const QString& nome, const QStringList& titulos);
// Puts the texts in the row's cells, from the first column.
void PreencheLinha(QTableWidget* grade, int linha, const QStringList& textos);

// A date of a list: dd/mm/yyyy, empty when there is none.
QString DataCurta(const QDate& d);

}  // namespace controles
