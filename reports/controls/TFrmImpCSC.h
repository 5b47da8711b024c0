#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/CorrecaoCSC.h"

// The second-call control's report "CSC - CONTROLE DE SEGUNDA CHAMADA": the listed students with the exam's
// booking and correction, under the period and the exam's caption. Reads the server's clock (throws db::DbError
// when it cannot).
report::PageModel TFrmImpCSC(const QList<controles::LinhaCorrecao>& linhas, const QString& periodo,
                             const QString& prova);
