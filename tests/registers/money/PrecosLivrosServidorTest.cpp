// Book prices on the server: the set product each level's books form, the readjustment of every book price
// and the prices of the book report.
#include "tests/registers/ServidorFixture.h"

namespace {

// Levels 1.23 and 12.3, whose set codes would read the same without the hyphen.
class PrecosLivrosServidorTest : public ServidorTest {
protected:
    void SetUp() override
    {
        ServidorTest::SetUp();
        sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Acr_VndPrz, Des_Cjt) VALUES ('CTR', '2026/3', 6, 10)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (12, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 23, 1, 'L', 'A', 'ADU23', 'S'), (12, 3, 2, 'L', 'A', 'ESP3', 'S')");
    }
    void livro(const QString& codigo, int curso, int nivel, const QString& preco, const QString& conjunto = "C",
               const QString& situacao = "A")
    {
        sql(QStringLiteral("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Cod_Ori, "
                           "Cod_SitTrb, Flg_Sit) VALUES ('%1', %2, %3, 'LIVRO %1', %4, 'L', '%5', '1', '4', '%6')")
                .arg(codigo).arg(curso).arg(nivel).arg(preco, conjunto, situacao));
    }
    QString conjuntos()
    {
        return linhas("SELECT Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_Cjt, Cod_Ori, Flg_Sit FROM TbProdutos "
                      "WHERE Flg_TipPrd = 'C' ORDER BY Cod_Prd");
    }
};

}  // namespace

TEST_F(PrecosLivrosServidorTest, TheSetFollowsTheBooksOfItsLevel)
{
    livro("A1", 1, 23, "10.10");
    EXPECT_EQ(conjuntos(), "");  // one set book makes no set
    livro("A2", 1, 23, "20.25");
    livro("B1", 12, 3, "5.00");
    livro("B2", 12, 3, "6.00");
    livro("B3", 12, 3, "7.00", "N");  // sold alone
    EXPECT_EQ(conjuntos(), "1-23C 1 23 CONJUNTO ADU23 30.35 M 1 A | 12-3C 12 3 CONJUNTO ESP3 11.00 M 1 A");

    sql("UPDATE TbProdutos SET Prc_Vis = 30.10 WHERE Cod_Prd = 'A1'");
    sql("UPDATE TbProdutos SET Flg_Sit = 'I' WHERE Cod_Prd = 'B2'");
    EXPECT_EQ(conjuntos(), "1-23C 1 23 CONJUNTO ADU23 50.35 M 1 A");

    // A set an issued invoice names is kept, inactive and at zero, when its level no longer forms one.
    sql("INSERT INTO TbProdutosNFEmi (Cod_NF, Cod_Prd) VALUES (1, '1-23C')");
    sql("DELETE FROM TbProdutos WHERE Cod_Prd = 'A2'");
    EXPECT_EQ(conjuntos(), "1-23C 1 23 CONJUNTO ADU23 0.00 M 1 I");
    livro("A3", 1, 23, "1.00");
    EXPECT_EQ(conjuntos(), "1-23C 1 23 CONJUNTO ADU23 31.10 M 1 A");
    EXPECT_EQ(erro("DELETE FROM TbProdutos WHERE Cod_Prd = '1-23C'"),
              "Produto 1-23C consta de notas fiscais ou do estoque; não pode ser excluído. Torne-o inativo.");
}

TEST_F(PrecosLivrosServidorTest, ReadjustmentChangesEveryBookOrNothing)
{
    livro("A1", 1, 23, "10.00");
    livro("A2", 1, 23, "20.01");
    livro("B1", 12, 3, "33.33", "N");
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('MOC', 'MOCHILA', 45, 'O', 'A')");
    const QString precos = "SELECT Cod_Prd, Prc_Vis FROM TbProdutos ORDER BY Cod_Prd";
    const QString antes = linhas(precos);
    for (const QString& chamada : {QString("SELECT SpReajusteLivros(0, 'A')"), QString("SELECT SpReajusteLivros(-5, 'A')"),
                                   QString("SELECT SpReajusteLivros(100, 'R')"), QString("SELECT SpReajusteLivros(10, 'X')")})
        EXPECT_EQ(erro(chamada), "Percentual de Reajuste Inválido !") << chamada.toStdString();
    EXPECT_EQ(linhas(precos), antes);

    sql("SELECT SpReajusteLivros(10, 'A')");
    EXPECT_EQ(linhas(precos), "1-23C 33.01 | A1 11.00 | A2 22.01 | B1 36.66 | MOC 45.00");
    sql("SELECT SpReajusteLivros(12.5, 'R')");
    EXPECT_EQ(linhas(precos), "1-23C 28.89 | A1 9.63 | A2 19.26 | B1 32.08 | MOC 45.00");

    // The recalculation deletes an orphan set and reprices the others.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) "
        "VALUES ('12-3C', 12, 3, 'ÓRFÃO', 9, 'C', 'M', 'A')");
    sql("UPDATE TbProdutos SET Prc_Vis = 1 WHERE Cod_Prd = '1-23C'");
    sql("SELECT SpRecalculaConjuntos()");
    EXPECT_EQ(conjuntos(), "1-23C 1 23 CONJUNTO ADU23 28.89 M 1 A");
}

TEST_F(PrecosLivrosServidorTest, PricesOfTheBookReport)
{
    const QString campos = "SELECT VlrPrcVisCjt, VlrPrcPrz, nVlrCjtPla1, VlrPrcPrzCjtDes, nVlrCjtPla2, nVlrCjtPla3Par1, "
                           "nVlrCjtPla3Par2 FROM SpCalculaLivro('%1', %2)";
    // A set of 154.40: credit 163.66; 10 % off both: 138.96 cash and 147.29 on credit, in three: 49.11 + 2 x 49.09.
    EXPECT_EQ(linhas(campos.arg("M", "154.40")), "154.40 163.66 138.96 147.29 73.65 49.11 49.09");
    // A single book takes no discount.
    EXPECT_EQ(linhas(campos.arg("C", "100")), "100.00 106.00 100.00 106.00 53.00 35.34 35.33");
}
