/*
 * Checks the book price table: the amounts it works out from the product prices and sale
 * parameters, the price a chosen row hands back, and how the book price screen opens it. The grid
 * is compared as one string that `grade` builds from column headings, so moving a column does not
 * break a test but rewording its heading does. The number of instalments is read from the session,
 * so it is set before the table is created.
 */
#include "core/session/ScreenRegistry.h"
#include "enrolment/frontdesk/TFrmConTPL.h"
#include "registers/money/TFrmProdLiv.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

// Two set books of ABC1 (60 + 40: the set 1-1C of 100), a book outside the set (100) and an inactive book;
// credit sales add 6 %, a set takes 10 % off, in up to three instalments.
class TabelaLivrosTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("UPDATE TbParametros SET Acr_VndPrz = 6, Des_Cjt = 10, Num_ParVndPrz = 3");
        // The session has its own number of instalments beside the one in TbParametros. Both are
        // set to 3 here, and a later test changes only this one.
        App::instance().session().Num_ParVndPrz = 3;
        sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
            "('C1', 1, 1, 'CB', 'LIVRO DO ALUNO', 60, 'L', 'C', 'A'), ('C2', 1, 1, 'WB', 'CADERNO', 40, 'L', 'C', 'A'), "
            "('N1', 1, 1, 'GR', 'GRAMATICA', 100, 'L', 'N', 'A'), ('X1', 1, 1, 'XX', 'VELHO', 5, 'L', 'N', 'I')");
    }

    // Columns of every row, cells joined by "|", rows by "/".
    static QString grade(QDialog& d, const QStringList& campos)
    {
        // Columns are found by heading. One that does not exist gives index -1 and so an empty
        // cell, which reads the same as a blank value.
        auto* g = d.findChild<QTableView*>("wwDbgPrcProd");
        QStringList titulos;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        QStringList linhas;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            QStringList celulas;
            for (const QString& titulo : campos)
                celulas << g->model()->index(r, titulos.indexOf(titulo)).data().toString();
            linhas << celulas.join('|');
        }
        return linhas.join('/');
    }
};

TEST_F(TabelaLivrosTest, CashAndCreditPricesOfBooksAndSetsAndThePriceASaleTakes)
{
    TFrmConTPL d;
    d.show();
    const QStringList campos = {"Cód.do\nlivro\n9 caracteres", "Preço à\nvista\navulso", "Preço\navulso\na prazo",
                                "Preço à\nvista do\nconjunto", "Desconto\npara\ncompra do\nconjunto\nà vista",
                                "Preço à\nvista do\nconjunto\ncom\ndesconto", "Preço a\nprazo do\nconjunto\ncom\ndesconto",
                                "Valor da Parcela\npara compra\na prazo\n(2 parcelas)",
                                "Valor da Parcela\npara compra\na prazo\n(3 parcelas)"};
    // The set costs 60 + 40 = 100, less 10 % is 90, plus 6 % is 95,40: two of 47,70 or three of
    // 31,80. N1 goes from 100 to 106. A third of that is 35,33 with one cent over, which the first
    // instalment takes: 35,34 + 2 x 35,33 = 106. The books of the set show no credit price of
    // their own.
    EXPECT_EQ(grade(d, campos).toStdString(),
              "C1|60,00|||||||/"
              "C2|40,00|||||||/"
              "|||100,00|10,00|90,00|95,40|2 x 47,70|3 x 31,80/"
              "N1|100,00|106,00|||||2 x 53,00|1 x 35,34 + 2 x 35,33");

    // The set's row hands back its net cash price, a single book its own.
    auto* g = d.findChild<QTableView*>("wwDbgPrcProd");
    // Row 2 is the set, listed right after its two books.
    g->selectRow(2);
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    // The returned amount is written with a point, unlike the comma shown in the grid.
    EXPECT_EQ(d.PrecoLivro.toString(), "90.00");
    EXPECT_EQ(d.result(), QDialog::Accepted);

    TFrmConTPL umLivro;
    umLivro.show();
    // Row 3 is N1. A double click takes the row just as the button does.
    umLivro.findChild<QTableView*>("wwDbgPrcProd")->selectRow(3);
    emit umLivro.findChild<QTableView*>("wwDbgPrcProd")->doubleClicked(umLivro.findChild<QTableView*>("wwDbgPrcProd")->currentIndex());
    EXPECT_EQ(umLivro.PrecoLivro.toString(), "100.00");
}

// A price of a thousand or more shows grouped as every amount does, in the instalments' texts too.
TEST_F(TabelaLivrosTest, APriceOfAThousandShowsGrouped)
{
    sql("UPDATE TbProdutos SET Prc_Vis = 1200 WHERE Cod_Prd = 'N1'");
    TFrmConTPL d;
    d.show();
    // N1 is the last row: 1200 plus 6 % is 1272, in two of 636 or three of 424.
    EXPECT_EQ(grade(d, {"Cód.do\nlivro\n9 caracteres", "Preço à\nvista\navulso", "Preço\navulso\na prazo",
                        "Valor da Parcela\npara compra\na prazo\n(2 parcelas)",
                        "Valor da Parcela\npara compra\na prazo\n(3 parcelas)"})
                  .split('/')
                  .last(),
              "N1|1.200,00|1.272,00|2 x 636,00|3 x 424,00");
}

TEST_F(TabelaLivrosTest, OneInstalmentOnlyShowsCashPricesAndALevelWithoutBooksCannotBeChosen)
{
    App::instance().session().Num_ParVndPrz = 1;
    TFrmConTPL d;
    d.CodCurso = 1;
    d.NumNivel = 1;
    d.show();
    // Four rows, the two books, their set and N1; the inactive X1 is missing. The credit columns
    // read as empty.
    EXPECT_EQ(grade(d, {"Sigla do\nNível", "Preço\navulso\na prazo", "Preço a\nprazo do\nconjunto",
                        "Valor da Parcela\npara compra\na prazo\n(2 parcelas)"}),
              "ABC1|||/ABC1|||/ABC1|||/ABC1|||");
    EXPECT_TRUE(d.findChild<QPushButton*>("BtnOK")->isEnabled());

    TFrmConTPL vazio;
    // No book was added for course 2, so the table has no row to choose.
    vazio.CodCurso = 2;
    vazio.NumNivel = 1;
    vazio.show();
    EXPECT_EQ(grade(vazio, {"Sigla do\nNível"}), "");
    EXPECT_FALSE(vazio.findChild<QPushButton*>("BtnOK")->isEnabled());
}

TEST_F(TabelaLivrosTest, TheBookPriceScreenOpensTheTableAsAViewer)
{
    TFrmProdLiv livros;
    // The screen lives on the stack, so Qt must not delete it when it closes.
    livros.setAttribute(Qt::WA_DeleteOnClose, false);
    livros.show();
    auto* botao = livros.findChild<QPushButton*>("BtnConsTab");
    ASSERT_TRUE(botao->isEnabled());
    int aberturas = 0;
    prompts.onDialog([&](QDialog& d) {
        auto* tabela = qobject_cast<TFrmConTPL*>(&d);
        // Counts only a table opened with course and level at 0, that is, without a level to
        // narrow it.
        if (tabela && tabela->CodCurso == 0 && tabela->NumNivel == 0)
            ++aberturas;
        return int(QDialog::Rejected);
    });
    botao->click();
    EXPECT_EQ(aberturas, 1);
}
