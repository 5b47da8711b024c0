#pragma once

#include "platform/report/PageModel.h"

// The states report "UF": code, name and both ICMS rates of every state in code order.
class TFrmImpUF {
public:
    static report::PageModel Gera();
};
