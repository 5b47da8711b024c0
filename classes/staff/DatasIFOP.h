#pragma once

#include <QDate>

namespace db {
class Connection;
}

// The dates of the generation of one month, as the server gives them from the branch's base day
// (FnDatasIFOP): the screen shows them and both generation parts use the same.
struct DatasIFOP {
    int ano = 0, mes = 0, anoAnt = 0, mesAnt = 0;
    QDate ini, fim, iniAnt, fimAnt, iniBas, fimBas;

    bool valida() const { return ini.isValid(); }
    // Throws db::DbError when the branch's base day gives no period.
    static DatasIFOP Le(db::Connection& c, const QDate& mes);
};
