/*
 * Reads and writes the version stored in TbParametros, as whole hundredths so that callers compare
 * integers.
 */
#include "core/admin/TDmAtualBD.h"

#include "platform/db/Query.h"

bool TDmAtualBD::TemColunaVersao()
{
    db::Query q(c_, R"(
SELECT c.column_name
  FROM information_schema.columns c
 WHERE c.table_schema = 'dbo' AND c.table_name = 'tbparametros' AND c.column_name = 'nnumvrs')");
    q.exec();
    return q.size() == 1;
}

int TDmAtualBD::LeVersao()
{
    // MAX over no rows gives null, which COALESCE turns into 0; a stored 2.1 comes back as 210.
    db::Query q(c_, "SELECT CAST(COALESCE(MAX(nNumVrs), 0) * 100 AS integer) FROM TbParametros");
    q.exec();
    q.first();
    return q.value(0).asInt();
}

void TDmAtualBD::GravaVersao(int centesimos)
{
    // Dividing by 100.0 keeps the decimals: 210 is stored as 2.1, where integer division would
    // give 2.
    db::Query q(c_, "UPDATE TbParametros SET nNumVrs = CAST(:nNumVrs AS integer) / 100.0");
    q.bind("nNumVrs", centesimos).exec();
}
