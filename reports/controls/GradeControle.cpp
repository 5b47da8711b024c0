/*
 * Builds the read-only grids of the control screens and fills them row by row with text.
 */
#include "reports/controls/GradeControle.h"

#include <QHeaderView>
#include <QTableWidget>

namespace controles {

QTableWidget* Grade(QWidget* pai, const QString& nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

// The row must already exist, which is why PreencheAlunos sets the row count first. The grid owns
// the new items and deletes those they replace.
void PreencheLinha(QTableWidget* grade, int linha, const QStringList& textos)
{
    for (int c = 0; c < textos.size(); ++c)
        grade->setItem(linha, c, new QTableWidgetItem(textos.at(c)));
}

QString DataCurta(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace controles
