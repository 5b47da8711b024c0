#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/PacotesCPA.h"

// The package control's report "CPA - CONTROLE DE PACOTES DE MATRÍCULAS": the package lines by student and
// package, a line without value printed without it, and the number of students. Reads the server's clock
// (throws db::DbError when it cannot).
report::PageModel TFrmImCPM(const QList<controles::LinhaCPA>& linhas, const QString& periodo, bool lirvane);
