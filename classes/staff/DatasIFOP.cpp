/*
 * Reads the dates of a month's generation from a server function and copies its row into the
 * struct.
 */
#include "classes/staff/DatasIFOP.h"

#include "platform/db/Query.h"

DatasIFOP DatasIFOP::Le(db::Connection& c, const QDate& mes)
{
    db::Query q(c, QStringLiteral("SELECT * FROM FnDatasIFOP(:Ano, :Mes)"));
    // Only the year and month are sent, so whichever day mes carries gives the same dates.
    q.bind("Ano", mes.year()).bind("Mes", mes.month()).exec();
    q.first();
    DatasIFOP d;
    d.ano = q.value("Ano").asInt();
    d.mes = q.value("Mes").asInt();
    d.anoAnt = q.value("Ano_Ant").asInt();
    d.mesAnt = q.value("Mes_Ant").asInt();
    d.ini = q.value("Dat_Ini").asDate();
    d.fim = q.value("Dat_Fim").asDate();
    d.iniAnt = q.value("Dat_IniAnt").asDate();
    d.fimAnt = q.value("Dat_FimAnt").asDate();
    d.iniBas = q.value("Dat_IniBas").asDate();
    d.fimBas = q.value("Dat_FimBas").asDate();
    return d;
}
