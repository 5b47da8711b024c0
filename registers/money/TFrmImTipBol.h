#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// "TIPOS DE BOLSA / CONVÊNIO" of one period (stored form), by code; the course line's period prints
// "Curso Lirvane" instead of a period. No page when the period has no type.
class TFrmImTipBol {
public:
    static report::PageModel Gera(const QString& periodo);
};
