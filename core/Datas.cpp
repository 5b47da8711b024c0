/*
 * Asks the server for CURRENT_DATE; no row gives an invalid date.
 */
#include "core/Datas.h"

#include "core/App.h"
#include "platform/db/Query.h"

QDate ObtemDataServidor()
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT CURRENT_DATE");
    q.exec();
    return q.first() ? q.value(0).asDate() : QDate();
}
