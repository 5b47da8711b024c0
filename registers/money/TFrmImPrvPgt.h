#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// "CONDIÇÃO PROVA-PAGAMENTOS" of a period: every exam type, by due-date set, plan " / " instalment. No page
// when the period has no condition.
class TFrmImPrvPgt {
public:
    static report::PageModel Gera(const QString& periodo);
};
