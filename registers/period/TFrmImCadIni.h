#pragma once

#include "platform/db/Query.h"
#include "platform/report/PageModel.h"

#include <memory>

// The initial-register report "CADASTRO INICIAL": the parameter row with the current period's dates and,
// one line each, that period's days without class. No page without a parameter row.
class TFrmImCadIni {
public:
    // The parameter row (Flg_OpcCurAdu and Flg_Fch as "SIM"/"NÃO") with Dat_PriAul and Dat_UltAul of the
    // current period and, outer, its days without class Dat_SemAul, in date order.
    static std::unique_ptr<db::Query> QryCadIni();
    static report::PageModel Gera();
};
