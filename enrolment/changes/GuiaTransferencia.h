#pragma once

#include "enrolment/changes/TFrmDigFilial.h"
#include "platform/report/PageModel.h"

#include <QList>

class QWidget;

// The transfer guide: the guide page (TFrmImpTROU) and the student's records of the period, each only when it
// has rows, in this order: FI and HE (for the course line its performance report) when asked, the financial
// record, the scholarship proofs, the relatives' chain, the debits and credits and the exemptions.
namespace guia {

QList<report::PageModel> Paginas(const TDadosTROU& dados, bool comFI, bool comHE);
// One printer set-up dialog, then every report as one job: printed to a file, one file, and the user is told where.
void Imprime(const TDadosTROU& dados, bool comFI, bool comHE, QWidget* pai);

}  // namespace guia
