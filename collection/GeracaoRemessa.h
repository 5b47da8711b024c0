#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace tolbrin {

struct ResultadoRemessa {
    int lote = 0;
    int titulos = 0;
    QString arquivo;  // the file's full name
};

// A failed rename after the commit: the batch is recorded and its file lies under the temporary name.
class ErroRenomeacao : public db::DbError {
public:
    using db::DbError::DbError;
};

// Generates the remittance of the interval's due dates, once the questions were answered: in one transaction
// the batch number is drawn, the server records the batch and marks its titles, and the file is written to a
// temporary file of the remittance folder, flushed and synced; the transaction commits and the file takes its
// name, "CB" + ddmm + the day's batch count + ".REM" (today is the server's). A name already taken is refused.
// Any failure before the commit rolls back and removes the temporary file (db::DbError); a failed rename after
// it throws ErroRenomeacao.
ResultadoRemessa GeraRemessa(db::Connection& c, QDate inicio, QDate fim);

// The stored folder of the remittance files resolved, ending in "/"; a folder that is not an existing directory,
// or that climbs with "..", is refused (db::DbError).
QString PastaRemessa(const QString& armazenada);

}  // namespace tolbrin
