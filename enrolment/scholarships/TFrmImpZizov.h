#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace report {
struct PageModel;
}

// "FrmImpZizov - Imprime Pesquisa do Zizov": the authorisations a search found, as it found them ("Letter"
// paper, portrait).
struct TFrmImpZizov {
    // The columns of each row, in this order.
    static const QStringList Campos;

    // periodo and total as the search dialog shows them.
    static report::PageModel Pesquisa(const QString& periodo, const QString& total, const QList<QVariantList>& linhas);
};
