#pragma once

#include "platform/report/PageModel.h"
#include "reports/expenses/FaixasRemuneracao.h"

// The report of the enrolments by pay band (Letter, portrait): the register header, the choice, a group per
// employee with his bands and his totals, and the branch's totals. Reads the server's clock (throws db::DbError
// when it cannot).
struct CabecalhoMatFxaRem {
    QString periodo, filial, idiomas, dataBase;
};
report::PageModel TFrmImMatFxaRem(const QList<faixas::LinhaRelatorio>& linhas, const CabecalhoMatFxaRem& c);
