#pragma once

// The refund operations with their accounts, a bulletin with cash, and the refund called as the screen calls it.
#include "tests/cashdesk/RecebimentoFixture.h"
#include "tests/support/Recusa.h"

#include <map>

// An instalment of student 10's enrolment 1.1 on the given document.
inline QString parcela(const QString& doc, int numPar)
{
    return QStringLiteral("{\"Cod_NF\": %1, \"Cod_Cur\": 1, \"Num_Niv\": 1, \"Num_Tur\": 1, \"Pla_Pgto\": 4, \"Num_Par\": %2}")
        .arg(doc)
        .arg(numPar);
}

// The refund operations with their debit accounts and incoming fiscal code; the bulletin holds 1000.00 in cash.
class DevolucaoServidorTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        sql("UPDATE TbOpeCaixa SET Num_CntDeb = '4.1.0' || Cod_Ope, Dsc_His = 'DEVOLVIDO <NF>', Cod_CFO = '1.202' "
            "WHERE Tip_Ope IN ('DM', 'DF', 'DL', 'DP', 'DT')");
        sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.102' WHERE Tip_Ope IN ('RL', 'RP')");
        sql("UPDATE TbBCX SET Vlr_SldIni = 1000 WHERE Num_BCX = 900");
    }

    static QString devolveEm(db::Connection& c, int codUsu, int numBcx, const QString& tipo, const QString& itens,
                             const QVariant& codAlu = 10, const QVariant& nomAlu = QVariant(),
                             const QString& motivo = "DESISTENCIA", const QVariant& cheques = QVariant())
    {
        try {
            db::Query q(c, "SELECT CodNFNova FROM SpOpeCaixa('CTR', :Bcx, :Alu, :Nome, :Tipo, :Itens::jsonb, :Usu, :Mot, 'N', "
                           ":Chq::jsonb)");
            q.bind("Bcx", numBcx).bind("Alu", codAlu).bind("Nome", nomAlu).bind("Tipo", tipo).bind("Itens", itens);
            q.bind("Usu", codUsu).bind("Mot", motivo).bind("Chq", cheques).exec();
            return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
        } catch (const db::DbError& e) {
            return "erro: " + testsupport::mensagemServidor(e);
        }
    }
    QString devolve(const QString& tipo, const QString& itens, const QVariant& codAlu = 10,
                    const QVariant& nomAlu = QVariant())
    {
        return devolveEm(App::instance().DtbRADEZE(), codCaixa, 900, tipo, itens, codAlu, nomAlu);
    }
    // A refund of monthly fees from the cashier's bulletin handing back the cheques given (their keys).
    QString devolveCheques(int numBcx, const QString& itens, const QString& cheques)
    {
        return devolveEm(App::instance().DtbRADEZE(), codCaixa, numBcx, "DM", itens, 10, QVariant(), "DESISTENCIA",
                         cheques);
    }
    // The cheques the screen would offer to hand back for the refund of itens from bulletin numBcx.
    QString chequesOferecidos(int numBcx, const QString& itens)
    {
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT coalesce(jsonb_agg(Chave ORDER BY Num_Chq), '[]')::text FROM SpChequesDevolucao('CTR', :Bcx, "
                    "10, NULL, :Itens::jsonb)");
        q.bind("Bcx", numBcx).bind("Itens", itens).exec();
        q.first();
        return q.value(0).asString();
    }
    // A refund made at the same time by the second cashier (bulletin 901) on a connection of its own, on another
    // thread: devolveEm's answer once it ends.
    static std::future<QString> devolveEmParalelo(const db::ConnectParams& params, int codUsu, const QString& itens)
    {
        return std::async(std::launch::async, [params, codUsu, itens] {
            db::Connection c(QStringLiteral("segundo_caixa"));
            c.open(params);
            const QString r = devolveEm(c, codUsu, 901, "DM", itens);
            c.close();
            return r;
        });
    }
    // Student 10's four instalments received in one document.
    QString pagaQuatro()
    {
        const QString doc = recebe({Linha{10, 1}, Linha{10, 2}, Linha{10, 3}, Linha{10, 4}});
        EXPECT_FALSE(doc.startsWith("erro")) << doc.toStdString();
        return doc;
    }
    // Instalments paid, refunded lines, documents, movements and balances.
    QString estado()
    {
        return um("SELECT (SELECT count(*) FROM TbFF WHERE Cod_Bxa IS NOT NULL) || ' ' || "
                  "(SELECT count(*) FROM TbServicosNFEmi WHERE Qtd_Dvl <> 0) || ' ' || "
                  "(SELECT count(*) FROM TbProdutosNFEmi WHERE Qtd_Dvl <> 0) || ' ' || (SELECT count(*) FROM TbNFEmitida) "
                  "|| ' ' || (SELECT count(*) FROM TbMovBcx) || ' ' || (SELECT count(*) FROM TbSaldoDebCre) || ' ' || "
                  "(SELECT count(*) FROM TbTaxasPagas)");
    }
    int novoCaixa(const QString& nome, const QString& senha, int numBcx, const QStringList& direitos)
    {
        const QString u = criaUsuario(nome, senha, direitos);
        sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(u));
        const int cod = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(u)).toInt();
        bcx(numBcx, 1, "A", "N", "0", QString::number(cod));
        nomes[cod] = u;
        return cod;
    }
    std::map<int, QString> nomes;
};

