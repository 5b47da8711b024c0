#pragma once

#include "enrolment/TFrmDigFilial.h"
#include "platform/report/PageModel.h"

#include <QList>

class QWidget;

// The transfer guide: the guide page (TFrmImpTROU) and the student's records of the period, each only when it
// has rows, in this order: FI and HE (or, for the course line, its performance report, left out until that
// report is built) when asked, the financial record, the scholarship proofs and the relatives' chain.
namespace guia {

QList<report::PageModel> Paginas(const TDadosTROU& dados, bool comFI, bool comHE);
// One printer set-up dialog, then every report on that printer. Throws what stopped it.
void Imprime(const TDadosTROU& dados, bool comFI, bool comHE, QWidget* pai);

}  // namespace guia
