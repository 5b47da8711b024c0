#pragma once

#include "platform/report/PageModel.h"

// The branches report: one block per branch in code order under the header "FILIAIS DO GRUPO"; the
// bank-collection columns are not printed. No page at all without a branch.
class TFrmImCadUni {
public:
    static report::PageModel Gera();
};
