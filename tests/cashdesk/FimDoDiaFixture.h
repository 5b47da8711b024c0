#pragma once

#include "tests/cashdesk/CaixaFixture.h"
#include "tests/support/Bloqueio.h"

#include <future>

// The cash day of the branch "CTR": its operations book to accounts of the matrix with their templates, a
// second cashier stands beside the test's, and movements and cheques written by the owner keep their
// bulletin's authentication counter.
class FimDoDiaTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        sql("UPDATE TbOpeCaixa SET Flg_Mtz = 'S', Num_CntDeb = '4.' || Tip_Ope, Num_CntCre = '3.' || Tip_Ope, "
            "Dsc_His = Dsc_Ope WHERE Cod_Ope < 100");
        sql("UPDATE TbOpeCaixa SET Dsc_His = 'TRANSF <RC/PG> BCX <BCX>' WHERE Tip_Ope = 'TS'");
        sql("UPDATE TbOpeCaixa SET Dsc_His = 'CHEQUE DEVOLVIDO No.<CHQ>' WHERE Tip_Ope = 'CD'");
        sql("UPDATE TbOpeCaixa SET Dsc_His = 'INCOBRAVEL <CHQ> BCO <BCO> AG <AGC>' WHERE Tip_Ope = 'CI'");
        sql("UPDATE TbOpeCaixa SET Dsc_His = 'SOBRA DE <DATA>' WHERE Tip_Ope = 'CM'");
        sql("UPDATE TbOpeCaixa SET Dsc_His = 'PAGTO <EMP> NF <NF>' WHERE Tip_Ope = 'PD'");
        caixa2 = criaCaixa("caixa2", "cx2");
        codCaixa2 = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(caixa2)).toInt();
    }

    // Today's CCF 1 with the test cashier's open bulletin 900 and the second cashier's 901.
    void abreDia()
    {
        ccf(1, "current_date", "A");
        bcx(900, 1, "A", "N");
        bcx(901, 1, "A", "N", "0", QString::number(codCaixa2));
    }

    db::Connection& programa() { return App::instance().DtbRADEZE(); }
    db::ConnectParams comoCaixa2() const { return database->as(caixa2, CodificaSenha("cx2")); }

    // The first value of a statement on the program's connection ("<none>" without a row).
    QString valor(const QString& sqlText) { return noCaixa(programa(), sqlText); }
    static QString noCaixa(db::Connection& c, const QString& sqlText)
    {
        const QSqlRecord r = c.execParams(sqlText, {});
        return r.isEmpty() ? QStringLiteral("<none>") : r.value(0).toString();
    }

    // A movement written by the owner, numbered from its bulletin's counter.
    void movimento(int bcx, const QString& deb, const QString& cre, const QString& conta = "3.RM")
    {
        sql(QStringLiteral("WITH N AS (UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + 1 WHERE Num_BCX = %1 "
                           "RETURNING Sgl_Uni, Num_BCX, Num_AutUlt) "
                           "INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Deb, Vlr_Cre, Num_Cnt, Dsc_His, Flg_Rec) "
                           "SELECT Sgl_Uni, Num_BCX, Num_AutUlt, %2, %3, '%4', 'RECEBIMENTO', 'N' FROM N")
                .arg(bcx).arg(deb, cre, conta));
    }
    void cheque(int bcx, const QString& numero, const QString& vlr, const QString& tip, const QString& sta,
                const QString& datDep = "NULL", const QString& codAlu = "NULL")
    {
        sql(QStringLiteral("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, "
                           "Flg_Sta, Flg_Tip, Dat_Dep, Cod_Alu, Nom_Alu) VALUES ('CTR', %1, '001', '0001', '77', '%2', %3, "
                           "'%4', '%5', %6, %7, 'PAGADOR %2')")
                .arg(bcx).arg(numero, vlr, sta, tip, datDep, codAlu));
    }
    // A cheque's key as the cheque functions take it.
    static QString chave(const QString& numero, int bcx = 0)
    {
        return QStringLiteral(R"({"num_bcx": %1, "banco": "001", "agencia": "0001", "conta": "77", "cheque": "%2"})")
            .arg(bcx).arg(numero);
    }
    static QString lista(const QStringList& chaves) { return '[' + chaves.join(',') + ']'; }

    // A bulletin's balance from its book.
    QString saldo(int bcx)
    {
        return um(QStringLiteral("SELECT B.Vlr_SldIni + coalesce((SELECT sum(Vlr_Cre - Vlr_Deb) FROM TbMovBcx M "
                                 "WHERE M.Num_BCX = B.Num_BCX), 0) FROM TbBCX B WHERE B.Num_BCX = %1").arg(bcx));
    }
    QString movimentos(int bcx)
    {
        return um(QStringLiteral("SELECT string_agg(Num_Aut || ' ' || Vlr_Deb || '/' || Vlr_Cre || ' ' || coalesce(Num_Cnt, '-') "
                                 "|| ' ' || coalesce(Dsc_His, '-'), ' | ' ORDER BY Num_Aut) FROM TbMovBcx WHERE Num_BCX = %1")
                      .arg(bcx));
    }

    // A statement on a second workstation while the test's connection holds its transaction open.
    static std::future<QString> outraEstacao(const db::ConnectParams& params, const QString& sqlText)
    {
        return std::async(std::launch::async, [params, sqlText] {
            db::Connection c(QStringLiteral("outra_estacao"));
            c.open(params);
            QString r;
            try {
                r = noCaixa(c, sqlText);
            } catch (const db::DbError& e) {
                r = QStringLiteral("erro: ") + e.message();
            }
            c.close();
            return r;
        });
    }

    QString caixa2;
    int codCaixa2 = 0;
};
