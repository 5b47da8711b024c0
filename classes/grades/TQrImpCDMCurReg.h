#pragma once

#include "classes/grades/MotorCDM.h"
#include "platform/report/PageModel.h"

// "CDM - CÁLCULO DE MÉDIA" of a regular class, landscape: each exam shows its retake when that is greater.
struct TQrImpCDMCurReg {
    static report::PageModel Gera(const QString& periodo, const QString& turma, const QList<cdm::Linha>& linhas);
};
