#pragma once

#include "platform/db/Query.h"
#include "platform/report/PageModel.h"

#include <QStringList>
#include <memory>

// The courses-and-levels report "CURSOS E NÍVEIS": one line per level in sequence order under the register
// header, with the selection printed under the title. No page at all when nothing is selected.
class TFrmImCurNiv {
public:
    // The levels with their course and language: Dsc_Idi, Ord_Seq, Sgl_Cur, TipoCurso, Sgl_Niv, Dsc_Cur,
    // Sgl_Liv in Ord_Seq order. :Tudo 1 lists every level, else only those this branch uses; :Ativo and
    // :Inativo (0 or 1) both 1 or both 0 list every situation or none, else only the one asked. TipoCurso
    // names the types R, V, E and F with the four names given. The consult grid of the register shares it.
    static QString SqlNiveis(const QStringList& nomesTipos);
    static std::unique_ptr<db::Query> QryNiveis(bool todos, bool ativos, bool inativos);
    static report::PageModel Gera(bool todos, bool ativos, bool inativos);
};
