#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/RematriculaCGR.h"

// "CGR - CONTROLE GERAL DE PRÉ-M/REMATRÍCULA" of one class: each student's own row, then a block per
// enrolment he has in later periods. Reads the server's clock (throws db::DbError).
report::PageModel TQrImpCGR(const QList<controles::LinhaImpCGR>& linhas, const QString& periodo,
                            const QString& turma);
