/*
 * Works the product and fee windows through their widgets, as a cashier would, and checks what
 * ends up in the basket. The basket belongs to the test and outlives the windows opened on it in
 * turn, so a later window shows what an earlier one confirmed. A test chooses the buyer, ticks
 * grid rows by code, sets quantity and plan through SpinDe and PlanoDe, and clicks btnConfirma.
 * One test carries the basket on to the server call and the database.
 */
#include "cashdesk/sales/TfrmRcbProd.h"
#include "cashdesk/sales/TfrmRcbTax.h"
#include "core/data/UtilitCx.h"
#include "tests/cashdesk/sales/VendaFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

// The sale screens on the session of the receipt's branch: the secretary stock, up to three instalments.
class TelaVendaTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        SessionState& s = App::instance().session();
        s.Num_PerAtu = "2026/3";
        s.sNumPerLV = "9999/9";
        s.Num_ParVndPrz = 3;
        s.Flg_EtqCxa = "N";
    }

    static db::Money m(const char* valor) { return db::Money::parse(valor); }
    // editingFinished is emitted by hand because setText on a QLineEdit does not emit it, and the
    // code would stay typed but not acted on.
    static void aluno(TfrmVenda& f, int codAlu)
    {
        f.rbDestaFilial->click();
        f.EdtCodAlu->setText(QString::number(codAlu));
        emit f.EdtCodAlu->editingFinished();
    }
    static void outraPessoa(TfrmVenda& f, const QString& nome)
    {
        f.rbOutraFilial->click();
        f.EdtNomAluOutFilial->setText(nome);
        f.btnConfAluOutrFilial->click();
    }
    // Ticks (or unticks) the upper grid's row of a code.
    static void marca(TfrmVenda& f, const QString& codigo)
    {
        // Column 0 holds the tick and column 1 the code. The click is a toggle, so a second call
        // for the same code takes the tick back. FAIL leaves this helper but not the calling test,
        // which runs on.
        for (int i = 0; i < f.GridPco->rowCount(); ++i)
            if (f.GridPco->item(i, 1)->text() == codigo) {
                emit f.GridPco->cellClicked(i, 0);
                return;
            }
        FAIL() << "sem a linha " << codigo.toStdString();
    }
    static QString escolhe(const TfrmVenda& f, const QString& codigo)
    {
        for (int i = 0; i < f.GridPco->rowCount(); ++i)
            if (f.GridPco->item(i, 1)->text() == codigo)
                return f.GridPco->item(i, 0)->text();
        return "-";
    }
};

// The sets on offer are the smallest balance among the level's books minus the sets other buyers
// have in the basket: 5, 3 and 4 copies with one set held give 3 - 1 = 2. The result is not cut
// off at zero: 2 copies with three sets held give -1.
TEST_F(TelaVendaTest, ASetIsAvailableAsTheLeastOfItsBooksLessTheSetsOtherBuyersHold)
{
    // A third book of the set, so that in the first case a book with 0 copies brings the set to 0
    // although the other two have stock.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Sgl_Tip, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('LIV4', 1, 1, 'AU', 'ÁUDIO', 20.00, 'L', 'C', 'A')");
    const struct {
        int livro1, livro2, livro4, conjuntosDeOutro, esperado;
    } casos[] = {{5, 3, 0, 0, 0}, {5, 3, 4, 1, 2}, {5, 3, 4, 0, 3}, {2, 9, 9, 3, -1}};
    for (const auto& c : casos) {
        sql(QStringLiteral("DELETE FROM TbSaldoEtq WHERE Cod_Prd = 'LIV4'; "
                           "INSERT INTO TbSaldoEtq (Cod_Prd, Qtd_SldSec) VALUES ('LIV4', %3); "
                           "UPDATE TbSaldoEtq SET Qtd_SldSec = CASE Cod_Prd WHEN 'LIV1' THEN %1 ELSE %2 END "
                           "WHERE Cod_Prd IN ('LIV1', 'LIV2')")
                .arg(c.livro1).arg(c.livro2).arg(c.livro4));
        TListOpeBcx cesta;
        // The sets are held by student 11 while the window serves student 10, so they count as
        // another buyer's.
        if (c.conjuntosDeOutro > 0)
            cesta.Adiciona(new TOpeRcbLivro(11, "JOÃO SOUZA", 0, c.conjuntosDeOutro, {}, {}, "1-1C", "C", "M", m("81.00"),
                                            {}, {}, {}, {}, "ADU1"));
        TfrmRcbProd f(nullptr, cesta, 0, 900);
        aluno(f, 10);
        marca(f, "1-1C");
        EXPECT_EQ(f.DisponivelDe("1-1C"), c.esperado) << c.livro1 << c.livro2 << c.livro4 << c.conjuntosDeOutro;
    }
    // A set of a level without books of the set is never available.
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
        "(1, 2, 2, 'L2', 'A', 'ADU2', 'S')");
    // Level 2 gets a set but no product of type 'L'. With no book to take the smallest balance
    // from, the answer must be 0.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('1-2C', 1, 2, 'CONJUNTO SEM LIVROS', 10.00, 'C', 'M', 'A')");
    TListOpeBcx cesta;
    TfrmRcbProd f(nullptr, cesta, 0, 900);
    aluno(f, 10);
    marca(f, "1-2C");
    EXPECT_EQ(f.DisponivelDe("1-2C"), 0);
}

TEST_F(TelaVendaTest, QuantitiesFollowTheStockAndTheBasketKeepsWhatIsConfirmed)
{
    TListOpeBcx cesta;
    {
        TfrmRcbProd f(nullptr, cesta, 0, 900);
        aluno(f, 10);
        EXPECT_FALSE(f.EdtNomAlu->text().isEmpty());
        marca(f, "LIV3");
        marca(f, "LIV1");
        marca(f, "1-1C");
        EXPECT_EQ(escolhe(f, "LIV3"), "S");
        // Beyond the stock: the warning and the quantity as it was; -1 is 0.
        f.SpinDe("LIV3")->setValue(5);
        // value(0) gives an empty string if no warning came, so the check fails instead of reading
        // past the end of the list.
        EXPECT_EQ(prompts.texts().value(0), "Estoque insuficiente.\nNecessario Transferir Estoque");
        EXPECT_EQ(f.SpinDe("LIV3")->value(), 0);
        f.SpinDe("LIV3")->setValue(-1);
        EXPECT_EQ(f.SpinDe("LIV3")->value(), 0);
        f.SpinDe("LIV3")->setValue(2);
        // The index counts from 0, so 2 picks three instalments. The price is 50.00 plus 10 % =
        // 55.00, split as 18.34 + 18.33 + 18.33, with the odd cent in the first.
        f.PlanoDe("LIV3")->setCurrentIndex(2);
        // A book of the set is sold for cash only; three instalments are offered where the branch allows three.
        EXPECT_EQ(f.PlanoDe("LIV1"), nullptr);
        EXPECT_EQ(f.PlanoDe("1-1C")->count(), 3);
        f.SpinDe("1-1C")->setValue(1);
        // The set's book in the list counts against the book sold alone.
        f.btnRecalc->click();
        // 5 copies less the one that goes with the set just chosen.
        EXPECT_EQ(f.DisponivelDe("LIV1"), 4);
        f.btnConfirma->click();
    }
    // LIV1 was left at 0 and is dropped.
    ASSERT_EQ(cesta.Count(), 2);
    const auto* livro = dynamic_cast<TOpeRcbLivro*>(cesta.Item(0));
    ASSERT_NE(livro, nullptr);
    EXPECT_EQ(livro->Cod_Prd, "LIV3");
    EXPECT_EQ(livro->Qtd, 2);
    EXPECT_EQ(livro->PlanoVenda, 2);
    EXPECT_EQ(livro->Pco_Unit.toString(), "18.34");
    EXPECT_EQ(livro->Pco_Unit3X.toString(), "18.33");

    // Opening again shows the buyer's items; unticking one and closing without confirming keeps it.
    {
        TfrmRcbProd f(nullptr, cesta, 0, 900);
        aluno(f, 10);
        EXPECT_EQ(escolhe(f, "LIV3"), "S");
        EXPECT_EQ(f.SpinDe("LIV3")->value(), 2);
        marca(f, "LIV3");
        EXPECT_EQ(escolhe(f, "LIV3"), "N");
        f.reject();
    }
    EXPECT_EQ(cesta.Count(), 2);
    // Unticking and confirming takes it out of the basket.
    {
        TfrmRcbProd f(nullptr, cesta, 0, 900);
        aluno(f, 10);
        marca(f, "LIV3");
        f.btnConfirma->click();
    }
    ASSERT_EQ(cesta.Count(), 1);
    EXPECT_EQ(dynamic_cast<TOpeRcbLivro*>(cesta.Item(0))->Cod_Prd, "1-1C");

    // Two instalments at most: the plan offers two.
    App::instance().session().Num_ParVndPrz = 2;
    // The limit is changed before the window is made. The set needs no tick here, since its row
    // comes ticked from the basket.
    TfrmRcbProd f(nullptr, cesta, 0, 900);
    aluno(f, 10);
    EXPECT_EQ(f.PlanoDe("1-1C")->count(), 2);
}

TEST_F(TelaVendaTest, OtherProductsForAPersonFromElsewhereAreBookedByTheReceipt)
{
    TListOpeBcx cesta;
    {
        TfrmRcbProd f(nullptr, cesta, 1, 900);
        outraPessoa(f, "jose pereira");
        marca(f, "CAN1");
        f.SpinDe("CAN1")->setValue(4);
        f.btnConfirma->click();
    }
    ASSERT_EQ(cesta.Count(), 1);
    QStringList linhas;
    // Turns the basket's rows into the JSON array the server call takes. Every value goes out in
    // quotes, the quantity included, so the server has to read numbers from text.
    for (const TLinhaCesta& l : cesta.GravaItens()) {
        QStringList campos;
        for (const auto& [nome, valor] : l.Valores)
            campos << QStringLiteral("\"%1\": \"%2\"").arg(nome, valor.toString());
        linhas << "{" + campos.join(", ") + "}";
    }
    EXPECT_FALSE(recebe({}, "[]", "[]", "N", -1, "0", "[" + linhas.join(", ") + "]").startsWith("erro"));
    // 4 pens at 2.50 make 10.00. The name was typed in small letters and is stored in capitals.
    EXPECT_EQ(um("SELECT Nom_Dst || ' ' || Vlr_Tot FROM TbNFEmitida"), "JOSE PEREIRA 10.00");
    EXPECT_EQ(estoque(), "CAN1:6 LIV1:5 LIV2:3 LIV3:4");
}

TEST_F(TelaVendaTest, AFeeIsTickedOncePerBuyerWithItsQuantity)
{
    TListOpeBcx cesta;
    int atendido = -1;
    {
        // The window writes the student served to atendido, and the next window starts from it: -1
        // before anyone is served, 10 after this confirm.
        TfrmRcbTax f(nullptr, cesta, &atendido);
        aluno(f, 10);
        marca(f, "3");
        f.SpinDe(3)->setValue(3);
        f.btnConfirma->click();
    }
    ASSERT_EQ(cesta.Count(), 1);
    EXPECT_EQ(cesta.Item(0)->Qtd, 3);
    EXPECT_EQ(cesta.Item(0)->Pco_Unit.toString(), "15.00");
    EXPECT_EQ(atendido, 10);
    {
        // The hub's student comes first; another buyer does not see the fee ticked.
        TfrmRcbTax f(nullptr, cesta, &atendido);
        f.show();
        EXPECT_EQ(f.EdtCodAlu->text(), "10");
        EXPECT_EQ(escolhe(f, "3"), "S");
        EXPECT_EQ(f.SpinDe(3)->value(), 3);
        // The 7 is dropped with the rejected window; the basket still holds 3.
        f.SpinDe(3)->setValue(7);
        aluno(f, 11);
        EXPECT_EQ(escolhe(f, "3"), "N");
        f.reject();
    }
    ASSERT_EQ(cesta.Count(), 1);
    EXPECT_EQ(cesta.Item(0)->Qtd, 3);
    {
        // The same buyer typed again after "Sim" is clicked again: named and confirmable, the tick kept.
        TfrmRcbTax f(nullptr, cesta, &atendido);
        f.show();
        aluno(f, 10);
        f.rbDestaFilial->click();
        EXPECT_TRUE(f.EdtNomAlu->text().isEmpty());
        EXPECT_FALSE(f.btnConfirma->isEnabled());
        // The code is the same as before the radio button was clicked, so the window must look the
        // student up again even though the number has not changed.
        aluno(f, 10);
        EXPECT_FALSE(f.EdtNomAlu->text().isEmpty());
        EXPECT_TRUE(f.btnConfirma->isEnabled());
        EXPECT_EQ(escolhe(f, "3"), "S");
        f.reject();
    }
}
