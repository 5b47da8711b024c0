#pragma once

#include "platform/report/PageModel.h"

// "DESPESAS DE PROFESSORES": the cost bases of regular courses by level, letter and band, and the hour values
// of revision courses and extra activities by letter.
class TFrmImCadCDP {
public:
    static report::PageModel Regulares();
    static report::PageModel Revisao();
};
