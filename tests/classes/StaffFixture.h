#pragma once

#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PrintQString.h"

#include <QStringList>

// The branch "CTR" (accounting code "123", employer "002", IFOP base day 20) with the program's session, and
// helpers that read the database as rows of text.
class StaffTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, Raz_Soc, Cod_Cnt, Cod_Emp) "
            "VALUES ('CTR', 'UNIDADE CENTRO', 'ESCOLA CENTRO LTDA', '123', '002')");
        sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Dia_BasIFOP) VALUES ('CTR', '2005/1', 20)");
    }

    // The rows of a query, fields joined by blanks (null as "-") and rows by " | ".
    QString linhas(const QString& select) { return linhas(*adminConnection, select); }
    static QString linhas(db::Connection& c, const QString& select)
    {
        db::Query q(c, select);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.record().isNull(i) ? QStringLiteral("-") : q.value(i).asString());
            out << campos.join(' ');
        }
        return out.join(" | ");
    }
    QString um(const QString& select) { return linhas(select); }

    // A program user of its own group holding only the rights named, and his own connection.
    db::Connection& usuario(const QString& base, const QStringList& direitos)
    {
        return sessao(criaUsuario(base, "SENHA12", direitos));
    }
};
