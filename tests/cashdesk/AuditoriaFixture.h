#pragma once

#include "tests/cashdesk/FimDoDiaFixture.h"

// Today's CCF 1 (bulletins 900 and 901) and the CCFs of 29/02/2004 (902) and 01/03/2004 (903); movements of
// "RM" on its credit account (one with a suffix), its debit account and a book's account; another branch's
// CCF of today with a movement on the same account.
class AuditoriaServidorTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        antigo(2, 902, "2004-02-29");
        antigo(3, 903, "2004-03-01");
        abreDia();
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '3.RM', 'MENSALIDADES'), "
            "('CTR', '4.RM-2', 'DEVOLUCOES'), ('OUT', '3.RM', 'OUTRA FILIAL')");
        movimento(900, "0", "100.00");
        movimento(900, "0", "50.00", "3.RM-1");
        movimento(900, "20.00", "0", "4.RM");
        movimento(900, "0", "9.00", "3.RL");
        movimento(901, "0", "30.00");
        movimento(902, "0", "7.00");
        movimento(903, "0", "11.00");
        sql("INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta) VALUES ('OUT', 1, current_date, 'A')");
        sql("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Flg_Sta, Vlr_SldIni, Num_AutUlt) "
            "VALUES ('OUT', 900, 1, current_date, 'A', 0, 1)");
        sql("INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Deb, Vlr_Cre, Num_Cnt, Flg_Rec) "
            "VALUES ('OUT', 900, 1, 0, 1000, '3.RM', 'N')");
        auditor = criaUsuario("auditor", "au1", {"MitAudCxa"});
    }

    // A closed CCF of an earlier day with one closed bulletin.
    void antigo(int numCCF, int numBcx, const QString& data)
    {
        ccf(numCCF, "current_date", "A");
        bcx(numBcx, numCCF, "F", "S");
        sql(QStringLiteral("UPDATE TbCCF SET Dat_CCF = '%2', Flg_Sta = 'F' WHERE Num_CCF = %1").arg(numCCF).arg(data));
    }
    // The analysis as "account name credits debits balance" rows on the connection given.
    static QString analise(db::Connection& c, const QString& tipo, const QString& ini, const QString& fim,
                           const QString& filial = "CTR")
    {
        db::Query q(c, "SELECT Num_Cnt, coalesce(Nom_Cnt, '-'), Tot_Cre, Tot_Deb, Saldo "
                       "FROM FnAnaliseFinanceira(:Tipo, :Uni, :Ini::date, :Fim::date)");
        q.bind("Tipo", tipo).bind("Uni", filial).bind("Ini", ini).bind("Fim", fim).exec();
        QStringList linhas;
        while (q.next())
            linhas << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                                  q.value(3).asString(), q.value(4).asString()}
                          .join(' ');
        return linhas.join(" | ");
    }

    QString auditor;
};
