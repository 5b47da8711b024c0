#pragma once

#include "platform/report/PageModel.h"

// "ACESSO AO SISTEMA": one page per user group with its users (teacher or not, cash-shortfall account,
// situation) and then the functions the group holds.
class TFrmImAcesso {
public:
    static report::PageModel Gera();
};
