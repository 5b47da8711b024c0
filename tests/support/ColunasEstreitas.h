#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <algorithm>

namespace testsupport {

// The shown columns of a grid narrower than their titles or than the contents on screen (a long text counts up
// to fifty average characters, where the grid cuts it), each as "grid "title" (width < needed)".
inline QStringList colunasEstreitas(QTableView& grade)
{
    QStringList estreitas;
    QHeaderView* titulos = grade.horizontalHeader();
    const int limite = grade.fontMetrics().averageCharWidth() * 50;
    for (int c = 0; c < titulos->count(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        const int conteudo = static_cast<QAbstractItemView&>(grade).sizeHintForColumn(c);
        const int precisa = std::max(titulos->sectionSizeHint(c), std::min(limite, conteudo));
        if (titulos->sectionSize(c) < precisa)
            estreitas << QStringLiteral("%1 \"%2\" (%3 < %4)")
                             .arg(grade.objectName(), grade.model()->headerData(c, Qt::Horizontal).toString())
                             .arg(titulos->sectionSize(c))
                             .arg(precisa);
    }
    return estreitas;
}

}  // namespace testsupport
