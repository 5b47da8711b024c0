#pragma once

// The branch "CTR" in two-stock mode with three responsibles (general, secretary, own consumption), each an
// ordinary user of his own group, the cashier's open bulletin 900, a teacher with a program user, another
// branch "NIT", a book, another product and a set, and the fiscal codes of the stock exits.
#include "tests/cashdesk/CaixaFixture.h"

#include <QSqlRecord>

class EstoqueTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        ger = criaUsuario("ger", "g1", {"MitOpeEtq", "EstornoEtq"});
        sec = criaUsuario("sec", "s1", {"MitOpeEtq", "EntSaiEtqSecPrp"});
        prp = criaUsuario("prp", "p1", {"MitOpeEtq", "EntSaiEtqSecPrp", "BtnProLxo"});
        prof = criaUsuario("prof", "t1", {});
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
            "VALUES (7, 'PROFESSOR SETE', 'SETE', 'A', 'M', 'RUA D, 4', 'NITEROI', 'RJ', '24000-000')");
        sql("UPDATE TbUsuarios SET Cod_Pro = 7 WHERE Nom_Usu = '" + prof + "'");
        sql(QStringLiteral("UPDATE TbParametros SET Flg_Etq = 'D', Flg_ImpNF = 'N', Cod_UsuGer = %1, Cod_UsuSec = %2, "
                           "Cod_UsuPrp = %3")
                .arg(codigo(ger)).arg(codigo(sec)).arg(codigo(prp)));
        sql("UPDATE TbUF SET Alq_ICMSCtb = 18 WHERE Cod_UF = 'RJ'");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, CGC, Nom_Ope, End_Uni, Bai, Cid, UF, CEP) VALUES "
            "('NIT', 'FILIAL NITEROI LTDA', '12.345.678/0001-90', 'NITEROI', 'RUA C, 3', 'ICARAI', 'NITEROI', 'RJ', "
            "'24200-000')");
        sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Cod_Liv7d, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) "
            "VALUES ('LIV1', 1, 1, '1234567', 'LIVRO UM', 40.00, 'L', 'N', 'A'), "
            "('LIV2', 1, 1, '1234568', 'LIVRO DOIS', 30.00, 'L', 'N', 'A'), "
            "('CAN1', NULL, NULL, NULL, 'CANETA', 2.50, 'O', 'N', 'A'), "
            "('1-1C', 1, 1, NULL, 'CONJUNTO', 70.00, 'C', 'M', 'A')");
        sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES "
            "('5.202', 'DEVOLUÇÃO DE COMPRA', 'S', 'N', 'N', 'S'), ('5.152', 'TRANSFERÊNCIA', 'S', 'N', 'N', 'S')");
        sql("UPDATE TbOpeCaixa SET Cod_CFO = CASE Tip_Ope WHEN 'DE' THEN '5.202' ELSE '5.152' END "
            "WHERE Tip_Ope IN ('DE', 'TE')");
        ccf(1, "current_date", "A");
        bcx(900, 1, "A", "N");
    }

    int codigo(const QString& nome) { return um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'").toInt(); }

    // The consent a user gives with the password typed (his own by default), asked on the connection of a poster
    // who may operate the stocks (the general stock's responsible by default); empty when refused.
    QString autoriza(const QString& nome, const QString& senha = {}, const QString& poster = {})
    {
        return sessao(poster.isEmpty() ? ger : poster)
            .execParams("SELECT SpAutorizaMovEstoque($1, $2)::text",
                        {nome, CodificaSenha(senha.isNull() ? senhaDigitada(nome) : senha)})
            .value(0)
            .toString();
    }

    // A confirmation of the movement form posted by a user in one transaction: the exit document and its kind
    // ("-" when none), or "erro: " and the server's message.
    QString move(const QString& nome, const QVariant& origem, const QVariant& destino, const QString& cabecalho,
                 const QString& linhas)
    {
        db::Connection& c = nome == caixa ? App::instance().DtbRADEZE() : sessao(nome);
        try {
            const QSqlRecord r = c.execParams("SELECT coalesce(Cod_NFSai::text, '-'), coalesce(Tip_Doc, '-') "
                                              "FROM SpMovEstoque($1, $2, $3::jsonb, $4::jsonb)",
                                              {origem, destino, cabecalho, linhas});
            return r.value(0).toString() + " " + r.value(1).toString();
        } catch (const db::DbError& e) {
            return "erro: " + e.message().section('\n', 0, 0).section("ERROR:", -1).trimmed();
        }
    }

    static QString linha(const QString& prd, int qtd, const QString& prc = "0")
    {
        return QStringLiteral("{\"Cod_Prd\": \"%1\", \"Qde_Mov\": %2, \"Prc_Cmp\": %3}").arg(prd).arg(qtd).arg(prc);
    }

    // An entry into the general stock by its responsible.
    void entrada(const QString& prd, int qtd, const QString& prc, const QString& quem = {}, int destino = 0)
    {
        ASSERT_EQ(move(quem.isEmpty() ? ger : quem, 5, destino, "{\"Num_NF\": 123, \"Dat_NF\": \"2004-03-01\"}",
                       "[" + linha(prd, qtd, prc) + "]"),
                  "- -");
    }

    // Balances general/secretary/own consumption/owed of a product.
    QString saldo(const QString& prd)
    {
        return um("SELECT Qtd_SldGer || '/' || Qtd_SldSec || '/' || Qtd_SldPrp || '/' || Qtd_DvdSec FROM TbSaldoEtq "
                  "WHERE Cod_Prd = '" + prd + "'");
    }

    // The movement rows as "type:location:quantity", in number order.
    QString movimentos()
    {
        return um("SELECT coalesce(string_agg(Cod_TipMov || ':' || Tip_Loc || ':' || Qde_Mov, ' ' "
                  "ORDER BY Num_Mov, Cod_TipMov DESC), '') FROM TbMovEtq");
    }

    QString ger, sec, prp, prof;
};
