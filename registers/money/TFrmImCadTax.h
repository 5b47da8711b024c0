#pragma once

#include "platform/report/PageModel.h"

// "VALORES DE TAXAS": every fee in description order with its value; no page when there is none.
class TFrmImCadTax {
public:
    static report::PageModel Gera();
};
