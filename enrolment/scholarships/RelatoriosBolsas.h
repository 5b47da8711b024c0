#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// "FCB - FICHA DE COMPROVAÇÃO DE BOLSA" (TFrmImpFCB): the student's proofs of the period, by class and type.
report::PageModel RelatorioFCB(const QString& numPer, int codAlu);
// "RELATÓRIO DA CADEIA DE PARENTES BOLSISTAS" (TFrmImpCPB): the student's chain of the period in chain order.
report::PageModel RelatorioCPB(const QString& numPer, int codAlu);
