#pragma once

#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "tests/core/CoreFixture.h"

#include <QString>

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

// A branch "CTR" (own group unless a test changes Flg_GruFran) with a salary-advance account, and a cashier
// who holds it, logged on as the program's connection.
class CaixaTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('CTR', 'G')");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ')");
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.05', 'ADIANTAMENTO CAIXA'), "
            "('CTR', '3.1.01', 'RECEITA')");
        caixa = createUser("caixa", "cx1");
        sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(caixa));
        codCaixa = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(caixa)).toInt();
        App::instance().DtbRADEZE().open(comoCaixa());
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CTR";
        s.Nom_Ope = "UNIDADE CENTRO";
        s.Cod_Grp = 1;
        s.Cod_Usu = codCaixa;
        s.Nom_Usu = caixa;
        s.Flg_GruFran = "G";
    }

    db::ConnectParams comoCaixa() const { return database->as(caixa, CodificaSenha("cx1")); }

    // One value of the first row of a statement run as the administrator ("<none>" without a row).
    QString um(const QString& sqlText)
    {
        db::Query q(*adminConnection, sqlText);
        q.exec();
        return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
    }

    // The server's message of a statement on a connection, or "" when it succeeds.
    static QString falha(db::Connection& c, const QString& sqlText)
    {
        try {
            c.execute(sqlText);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    // A bulletin written as the administrator, dated today unless told otherwise.
    void bcx(int num, int ccf, const QString& sta, const QString& icp, const QString& sldTot = "0",
             const QString& codUsu = {}, const QString& chqDev = "0")
    {
        sql(QStringLiteral("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, "
                           "Vlr_SldDin, Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot) VALUES ('CTR', %1, %2, current_date, %3, "
                           "'%4', '%5', 0, %6 - %7, 0, %7, %6)")
                .arg(num).arg(ccf).arg(codUsu.isEmpty() ? QString::number(codCaixa) : codUsu, sta, icp, sldTot, chqDev));
    }
    void ccf(int num, const QString& data, const QString& sta)
    {
        sql(QStringLiteral("INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta) VALUES ('CTR', %1, %2, '%3')")
                .arg(num).arg(data, sta));
    }

    QString caixa;
    int codCaixa = 0;
};
