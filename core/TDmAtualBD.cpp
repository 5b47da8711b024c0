/*
 * Asks information_schema for column nnumvrs, spelt in lower case as PostgreSQL stores unquoted
 * names.
 */
#include "core/TDmAtualBD.h"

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
