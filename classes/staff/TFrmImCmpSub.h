#pragma once

#include "platform/report/PageModel.h"

namespace db {
class Connection;
}

// "COMPROVANTE DE SUBSTITUIÇÃO DO PROFESSOR" of one absence (its TbFaltProf key), Letter portrait.
class TFrmImCmpSub {
public:
    static report::PageModel Gera(db::Connection& c, qint64 codFalPro);
};
