#pragma once

#include "platform/report/PageModel.h"

namespace db {
class Connection;
}

// The month's events of one agenda under the agenda window's caption (Letter portrait).
class TFrmImAgenda {
public:
    static report::PageModel Gera(db::Connection& c, QChar agenda, int mes, const QString& titulo);
};
