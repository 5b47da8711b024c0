#pragma once

#include "platform/report/PageModel.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace quenor {

// "RELAÇÃO DE COMPUTADORES": the branch's active computers, then the inactive, each by number. Throws db::DbError.
report::PageModel TRelComputadores(db::Connection& c, const QString& sglUni, const QDateTime& impressoEm = {});

// "SESSÕES AGENDADAS EM ATIVIDADES DESABILITADAS NO COMPUTADOR": the branch's active future sessions on active
// computers booked in an activity their computer no longer offers, by computer. Empty when there is none.
// Throws db::DbError.
report::PageModel TRpDiv(db::Connection& c, const QString& sglUni, const QDateTime& impressoEm = {});

}  // namespace quenor
