/*
 * Walks term by term away from the given period, first back and then forward, and offers only the
 * terms ExistePeriodo accepts.
 */
#include "labels/PreenchePeriodosCombo.h"

#include "core/data/Periodos.h"

#include <QComboBox>
#include <QStringList>

namespace {

struct Termo {
    int termo;
    int ano;
    QString armazenado() const { return QString("%1/%2").arg(ano).arg(termo); }
    QString mostrado() const { return QString(" %1/%2").arg(termo).arg(ano); }
    // The year turns with the term: 2024/1 steps back to 2023/3, and 2023/3 steps forward to
    // 2024/1.
    Termo anterior() const { return termo <= 1 ? Termo{3, ano - 1} : Termo{termo - 1, ano}; }
    Termo seguinte() const { return termo >= 3 ? Termo{1, ano + 1} : Termo{termo + 1, ano}; }
};

}  // namespace

void PreenchePeriodosCombo(const QString& periodo, QComboBox* lista, int incluiAtual, int antes, int depois)
{
    lista->clear();
    const QString p = periodo.trimmed();
    // Cut by position: "2024/2" gives year 2024 and term 2.
    const Termo dado{p.mid(5).toInt(), p.left(4).toInt()};
    QStringList anteriores;
    Termo t = dado;
    for (int i = 0; i < antes; ++i) {
        t = t.anterior();
        // The walk goes backwards, so prepending leaves the earliest term first.
        if (ExistePeriodo(t.armazenado()))
            anteriores.prepend(t.mostrado());
    }
    lista->addItems(anteriores);
    if (incluiAtual == 1 && ExistePeriodo(dado.armazenado()))
        lista->addItem(dado.mostrado());
    t = dado;
    for (int i = 0; i < depois; ++i) {
        t = t.seguinte();
        if (ExistePeriodo(t.armazenado()))
            lista->addItem(t.mostrado());
    }
}
