#pragma once

#include "platform/report/PageModel.h"

// "FUNCIONÁRIOS DA ADMINISTRAÇÃO" (Letter portrait): the staff register by name with its eight shift times.
class TFrmImFunAdm {
public:
    // No pages when the register is empty.
    static report::PageModel Gera();
};
