#pragma once

#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PrintQString.h"

#include <QString>

// A branch "CTR" (own group unless a test changes Flg_GruFran) with a salary-advance account, and a cashier
// who holds it, logged on as the program's connection; the supervisor holds it too.
class CaixaTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('CTR', 'G')");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ')");
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.05', 'ADIANTAMENTO CAIXA'), "
            "('CTR', '3.1.01', 'RECEITA')");
        caixa = criaCaixa("caixa", "cx1");
        // The supervisor's bulletins stand for another cashier's: he holds an account too.
        sql("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = 'SUPERVISOR'");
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

    // A consolidated cash opened by the cashier; one of another day, or closed, is then moved or closed by the
    // owner: no function of the server does either.
    void ccf(int num, const QString& data, const QString& sta)
    {
        abreCCF(sessao(caixa), num);
        if (data != "current_date" || sta != "A")
            sql(QStringLiteral("UPDATE TbCCF SET Dat_CCF = %2, Flg_Sta = '%3' WHERE Num_CCF = %1").arg(num).arg(data, sta));
    }
    // A bulletin opened by its cashier (the test's, unless a user's code is given). Its closing, incorporation
    // mark and balances are then set by the owner: the closing of a bulletin, which counts them, is no function
    // of the server.
    void bcx(int num, int ccf, const QString& sta, const QString& icp, const QString& sldTot = "0",
             const QString& codUsu = {}, const QString& chqDev = "0")
    {
        const QString dono = codUsu.isEmpty() ? caixa : um("SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = " + codUsu);
        abreBCX(sessao(dono), num, ccf);
        if (sta != "A" || icp != "N" || sldTot != "0" || chqDev != "0")
            sql(QStringLiteral("UPDATE TbBCX SET Flg_Sta = '%2', Flg_Icp = '%3', Vlr_SldDin = %4 - %5, Vlr_SldChqDev = %5, "
                               "Vlr_SldTot = %4 WHERE Num_BCX = %1")
                    .arg(num).arg(sta, icp, sldTot, chqDev));
    }

    QString caixa;
    int codCaixa = 0;
};
