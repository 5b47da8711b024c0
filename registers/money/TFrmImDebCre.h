#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// "RELATÓRIO DE DÉBITO/CRÉDITO": a student's entries of a period, by level and date; the course line's
// period is not printed. No page without entries.
class TFrmImDebCre {
public:
    static report::PageModel Gera(const QString& periodo, int codAlu);
};
