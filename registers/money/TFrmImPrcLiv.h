#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// The price reports: "PREÇOS DOS LIVROS" (books and sets by level, the single price and, for a set, its price
// in one payment, optionally after the sale variables) and "PREÇOS DE OUTROS PRODUTOS". The situation is "T"
// for every product, "A" or "I". No page when nothing matches.
class TFrmImPrcLiv {
public:
    // An empty level acronym prints every level.
    static report::PageModel Livros(const QString& sglNiv, const QString& situacao, bool variaveis);
    static report::PageModel OutrosProdutos(const QString& situacao);
};
