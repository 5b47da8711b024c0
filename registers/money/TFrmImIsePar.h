#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// "RELATÓRIO DE ISENÇÃO DE PARCELA": a student's exemptions of a period by class and instalment; for the
// course line the classes read "Nível" and the period is not printed. No page without exemptions.
class TFrmImIsePar {
public:
    static report::PageModel Gera(const QString& periodo, int codAlu);
};
