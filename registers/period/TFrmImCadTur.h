#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// The classes of a period and course type: "Completo" (TFrmImCadTur, a block per class, the extra lessons of
// activity classes) or "Resumido" (TQrImCadTurRes, one line per class). Empty when there is no class.
namespace TFrmImCadTur {

report::PageModel Gera(const QString& numPer, const QString& tipoCurso, bool completo);

}  // namespace TFrmImCadTur
