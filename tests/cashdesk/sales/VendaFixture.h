#pragma once

// The receipt's branch with books of level ADU1: LIV1 and LIV2 in its set "1-1C" (made by the register's set
// rule at 70.00), LIV3 sold alone (50.00), the other product CAN1 (2.50); 10 % credit surcharge, 10 % set discount,
// up to three instalments; the secretary stock holding 5, 3, 4 and 10 of them; the sale operations' accounts.
#include "tests/cashdesk/RecebimentoFixture.h"

class VendaTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        sql("UPDATE TbParametros SET Acr_VndPrz = 10, Des_Cjt = 10, Num_ParVndPrz = 3, Flg_EtqCxa = 'N'");
        sql("UPDATE TbUF SET Alq_ICMSCtb = 18 WHERE Cod_UF = 'RJ'");
        sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
            "('LIV1', 1, 1, 'SB', 'LIVRO DO ALUNO', 40.00, 'L', 'C', 'A'), "
            "('LIV2', 1, 1, 'WB', 'LIVRO DE EXERCÍCIOS', 30.00, 'L', 'C', 'A'), "
            "('LIV3', 1, 1, 'RD', 'LEITURA', 50.00, 'L', 'N', 'A'), "
            "('CAN1', NULL, NULL, 'PR', 'CANETA', 2.50, 'O', 'N', 'A')");
        sql("INSERT INTO TbSaldoEtq (Cod_Prd, Qtd_SldGer, Qtd_SldSec, Qtd_SldPrp, Qtd_DvdSec) VALUES "
            "('LIV1', 0, 5, 0, 0), ('LIV2', 0, 3, 0, 0), ('LIV3', 0, 4, 0, 0), ('CAN1', 0, 10, 0, 0)");
        sql("UPDATE TbOpeCaixa SET Num_CntCre = '3.1.02', Dsc_His = 'VENDA <NF> <REC>', Cod_CFO = '5.102' "
            "WHERE Tip_Ope IN ('RL', 'RP')");
    }

    // A product row of the basket as the cash desk writes it.
    static QString produto(const QString& prd, const QString& tip, int qtd, const QString& plano, const QString& pco,
                           const QString& pco3x = "0", const QString& pessoa = "\"Cod_Alu\": 10, \"Tip_Alu\": \"M\", "
                                                                         "\"Nom_Alu\": \"MARIA DA SILVA\"")
    {
        return QStringLiteral("{%1, \"Qtd\": %2, \"Pco_Unit\": \"%3\", \"Pco_Unit3X\": \"%4\", \"Cod_Prd\": \"%5\", "
                              "\"Tip_Prd\": \"%6\", \"Flg_Cjt\": \"N\", \"Flg_Prz\": \"%7\", \"Sgl_Niv\": \"ADU1\"}")
            .arg(pessoa).arg(qtd).arg(pco, pco3x, prd, tip, plano);
    }
    static QString outraPessoa() { return "\"Cod_Alu\": -1, \"Tip_Alu\": \"O\", \"Nom_Alu\": \"JOSE PEREIRA\""; }

    // Pre-dated cheques of student 10, due a month apart.
    static QString preDatados(int quantos)
    {
        QStringList c;
        for (int i = 1; i <= quantos; ++i)
            c << QStringLiteral("{\"Num_Banco\": \"001\", \"Num_Agc\": \"1234\", \"Num_Cnt\": \"5678\", \"Num_Chq\": \"%1\", "
                                "\"Vlr_Chq\": \"23.10\", \"Flg_Sta\": \"A\", \"Flg_Tip\": \"P\", \"Dat_Dep\": \"%2\", "
                                "\"Cod_Alu\": 10, \"Nom_Alu\": \"MARIA DA SILVA\"}")
                     .arg(100 + i)
                     .arg(QDate::currentDate().addMonths(i).toString(Qt::ISODate));
        return "[" + c.join(", ") + "]";
    }

    int codigo(const QString& nome) { return um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'").toInt(); }

    // Secretary balances of the four products.
    QString estoque()
    {
        return um("SELECT string_agg(Cod_Prd || ':' || Qtd_SldSec, ' ' ORDER BY Cod_Prd) FROM TbSaldoEtq");
    }
};
