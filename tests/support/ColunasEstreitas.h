#pragma once

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <algorithm>

namespace testsupport {

// How a column's title is shown at its width: the lines it wraps on, those its own line breaks give it, and
// whether its longest word fits.
struct TituloNaColuna {
    int linhas = 1;
    int linhasProprias = 1;
    int altura = 0;
    bool palavraCabe = true;
};

inline TituloNaColuna tituloNaColuna(const QHeaderView& titulos, int coluna)
{
    const QString titulo = titulos.model()->headerData(coluna, Qt::Horizontal).toString();
    const QFontMetrics fm = titulos.fontMetrics();
    const int margem = std::max(0, titulos.sectionSizeHint(coluna) - fm.size(0, titulo).width());
    const int texto = std::max(1, titulos.sectionSize(coluna) - margem);
    TituloNaColuna t;
    t.altura = fm.boundingRect(QRect(0, 0, texto, 10000), Qt::TextWordWrap, titulo).height();
    t.linhas = titulo.isEmpty() ? 1 : (t.altura - fm.height()) / fm.lineSpacing() + 1;
    t.linhasProprias = int(titulo.count('\n')) + 1;
    for (const QString& palavra : titulo.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        t.palavraCabe = t.palavraCabe && fm.horizontalAdvance(palavra) <= texto;
    return t;
}

// The shown columns of a grid narrower than the contents on screen (a long text counts up to fifty average
// characters, where the grid cuts it), whose title wraps on more than three lines (a title its screen breaks on
// more keeps those and wraps no further) or cuts a word, or whose title's lines the header is too low to show,
// each as "grid "title" (...)".
inline QStringList colunasEstreitas(QTableView& grade)
{
    QStringList estreitas;
    QHeaderView* titulos = grade.horizontalHeader();
    const int limite = grade.fontMetrics().averageCharWidth() * 50;
    for (int c = 0; c < titulos->count(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        const QString nome = grade.objectName() + " \"" + grade.model()->headerData(c, Qt::Horizontal).toString() + "\"";
        const int conteudo = std::min(limite, static_cast<QAbstractItemView&>(grade).sizeHintForColumn(c));
        if (titulos->sectionSize(c) < conteudo)
            estreitas << QStringLiteral("%1 (%2 < %3)").arg(nome).arg(titulos->sectionSize(c)).arg(conteudo);
        // A grid without titles (its first row stands for them) has no title to cut.
        if (titulos->isHidden())
            continue;
        const TituloNaColuna t = tituloNaColuna(*titulos, c);
        if (t.linhas > std::max(3, t.linhasProprias) || !t.palavraCabe)
            estreitas << QStringLiteral("%1 título em %2 linhas%3").arg(nome).arg(t.linhas).arg(t.palavraCabe ? "" : ", palavra cortada");
        if (titulos->height() < t.altura)
            estreitas << QStringLiteral("%1 título mais alto que os títulos (%2 > %3)").arg(nome).arg(t.altura).arg(titulos->height());
    }
    return estreitas;
}

}  // namespace testsupport
