#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTableWidget>

class QWidget;

namespace controles {

// A read-only list grid of a control screen, one row selected at a time, with the column titles given.
QTableWidget* Grade(QWidget* pai, const QString& nome, const QStringList& titulos);
// Puts the texts in the row's cells, from the first column.
void PreencheLinha(QTableWidget* grade, int linha, const QStringList& textos);

// A date of a list: dd/mm/yyyy, empty when there is none.
QString DataCurta(const QDate& d);
// A list of students (anything with Cod_Alu and Nom_Alu) as code and name rows, the first one current.
template <class Aluno>
void PreencheAlunos(QTableWidget* grade, const QList<Aluno>& alunos)
{
    grade->setRowCount(static_cast<int>(alunos.size()));
    for (int i = 0; i < alunos.size(); ++i)
        PreencheLinha(grade, i, {QString::number(alunos.at(i).Cod_Alu), alunos.at(i).Nom_Alu});
    grade->resizeColumnsToContents();
    if (!alunos.isEmpty())
        grade->setCurrentCell(0, 0);
}

}  // namespace controles
