#pragma once

#include "classes/staff/DatasIFOP.h"
#include "platform/report/PageModel.h"

namespace db {
class Connection;
}

// "IFOP - ADMINISTRAÇÃO / PROFESSORES" (Letter landscape): staff totals, leave days, payments and discounts,
// each section under its heading once, the unchecked part left out.
class TFrmImpIFOP {
public:
    static report::PageModel Gera(db::Connection& c, const DatasIFOP& datas, const QString& mesAno,
                                  bool administracao, bool professores);
};
