#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/VencimentosCAV.h"

// The due-date control's report "CAV - CONTROLE DE ALUNOS POR VENCIMENTOS": the students by plan, then class,
// with each plan's total. The course line prints "CURSO LIRVANE" without the period and due-date scheme.
// Reads the server's clock (throws db::DbError when it cannot).
report::PageModel TFrmImCAV(const QList<controles::AlunoCAV>& alunos, const QString& periodo, bool lirvane);
