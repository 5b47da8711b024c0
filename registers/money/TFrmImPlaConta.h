#pragma once

#include "platform/report/PageModel.h"

// The two reports of the chart screen: "PLANO DE CONTAS" (the session branch's accounts by number) and
// "OPERAÇÕES DO CAIXA" (every operation by code). No page when there is nothing to list.
class TFrmImPlaConta {
public:
    static report::PageModel PlanoDeContas();
    static report::PageModel OperacoesDoCaixa();
};
