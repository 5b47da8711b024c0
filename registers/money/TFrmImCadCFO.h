#pragma once

#include "platform/report/PageModel.h"

// "CÓDIGOS FISCAIS DE OPERAÇÃO": every code with its nature, entry or exit, and the tax flags; no page when
// there is none.
class TFrmImCadCFO {
public:
    static report::PageModel Gera();
};
