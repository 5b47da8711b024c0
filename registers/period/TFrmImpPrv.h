#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// The printed exam dates of a period: first call with the exceptions under each date, or second call /
// new chance. No page without a date.
class TFrmImpPrv {
public:
    static report::PageModel Gera1(const QString& numPer);
    // Mode "2C" (second call) or "NC" (new chance).
    static report::PageModel Gera2(const QString& numPer, const QString& modo);
};
