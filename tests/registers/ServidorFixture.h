#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/PrintQString.h"
#include "tests/support/Recusa.h"

#include <QStringList>

// Tests of server functions and triggers, run as the administrator on a fresh clone.
class ServidorTest : public testsupport::DatabaseTest {
protected:
    // The rows of a query, fields joined by blanks and rows by " | ".
    QString linhas(const QString& select)
    {
        db::Query q(*adminConnection, select);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).asString();
            out << campos.join(' ');
        }
        return out.join(" | ");
    }
    // The server's message of a statement that must fail, or "" when it succeeds.
    QString erro(const QString& text)
    {
        try {
            sql(text);
            return {};
        } catch (const db::DbError& e) {
            return testsupport::mensagemServidor(e);
        }
    }
};

