/*
 * Exercises the stand-alone equipment invoice on two levels: the database functions SpUpdPrdAvulso
 * and SpNFAvulsa called directly, then the TFrmNFAvulsa dialog, whose results are read back from
 * the same tables. An invoice grows by passes: one with a null code makes the header and answers
 * its code, and later passes add a product line to that code. The fixture's helpers build these
 * calls and run them as the user with the equipment right. The dialog tests put a recorder in the
 * shared ServicoEmissao and restore the earlier one in TearDown.
 */
#include "core/data/ServicoEmissao.h"
#include "fiscal/stock/TFrmNFAvulsa.h"
#include "tests/cashdesk/CaixaFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

// A branch that issues invoices, its CFOP "5.949", and a user holding only the equipment invoice's right.
class NFAvulsaTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        // With 'N' here a pass is refused before it writes. The CFOP inserted next is the default
        // of passe, and a pass with an unknown CFOP is refused too.
        sql("UPDATE TbParametros SET Flg_ImpNF = 'S'");
        sql("INSERT INTO TbCFO (Cod_CFO, Dsc_CFO, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_EntSai) VALUES "
            "('5.949', 'OUTRAS SAÍDAS', 'S', 'N', 'N', 'S')");
        usuario = criaUsuario("eqp", "e1", {"MitEmiNFEqp"});
    }

    // A stand-alone product as the dialog registers it: its code.
    QString produto(const QString& codigo, const QString& dsc, const QString& preco, const QString& sitTrb)
    {
        // A null code or "<Novo>" asks for a new product and answers the code it received; a code
        // already registered is changed in place and answered back.
        return sessao(usuario)
            .execParams("SELECT Produto FROM SpUpdPrdAvulso($1, $2, $3::numeric, '0', $4)", {codigo, dsc, preco, sitTrb})
            .value(0)
            .toString();
    }

    // One pass of the invoice (the header when the invoice is null), with totals the server must not take.
    static QString passe(const QString& nota, const QString& prd = "NULL", const QString& qtd = "NULL",
                         const QString& alq = "NULL", const QString& cfo = "5.949")
    {
        // All five values go in through one arg call, so a "%" inside a value is not taken for
        // another placeholder. They are inserted as raw SQL: a product code must bring its own
        // quotes, while NULL and numbers go bare. The 999 values are the bogus totals; 10, 5, 2.5
        // and 1 are the additions that do count, 18.50 together.
        return QStringLiteral("SELECT SpNFAvulsa('CTR', %1, %2, %3, '%5', 'OUTRAS SAÍDAS', 999, 999, 0, 0, 999, 10, 5, "
                              "2.5, 1, 999, 1, 'CAIXA', 'M', '1', 10, 9, %4, 'TRANSPORTES', '1', 'ABC1234', 'RJ', "
                              "'11.111.111/0001-11', 'RUA E, 5', 'RJ', 'NITEROI', 'ISENTO')")
            .arg(nota, prd, qtd, alq, cfo);
    }

    QString nota(const QString& sqlText) { return sessao(usuario).execParams(sqlText, {}).value(0).toString(); }

    QString usuario;
};

TEST_F(NFAvulsaTest, TheServerTotalsTheInvoiceFromItsLines)
{
    // Asks for a new code by "<Novo>"; the next three products ask for theirs by a null code, and
    // the numbering must run on across both forms.
    const QString monitor = produto("<Novo>", "monitor", "1000.00", "0");
    const QString cabo = produto({}, "cabo", "0.10", "0");
    const QString plugue = produto({}, "plugue", "0.10", "0");
    const QString teclado = produto({}, "teclado", "50.00", "4");
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Dsc_NF || ':' || Flg_TipPrd || Cod_SitTrb, ' ' ORDER BY Cod_Prd) "
                 "FROM TbProdutos"),
              "EQP000001:MONITOR:A0 EQP000002:CABO:A0 EQP000003:PLUGUE:A0 EQP000004:TECLADO:A4");
    const QString cod = nota(passe("NULL"));
    // The lines give 2 x 1000.00 + 0.10 + 0.10 + 3 x 50.00 = 2150.20. Rounding the ICMS of each
    // cable separately would give 0.01 twice and 360.02 instead of 360.01. The header values are
    // repeated in each pass, yet their 18.50 enters the total once: 2150.20 + 18.50 = 2168.70.
    for (const auto& [prd, qtd, alq] : {std::tuple{monitor, "2", "18"}, std::tuple{cabo, "1", "5"},
                                        std::tuple{plugue, "1", "5"}, std::tuple{teclado, "3", "0"}})
        EXPECT_EQ(nota(passe(cod, "'" + prd + "'", qtd, alq)), cod);
    // ICMS is rounded once, on the sum (360.00 + 0.005 + 0.005); the base is the products total; the total adds
    // freight, insurance, other expenses and IPI.
    EXPECT_EQ(um("SELECT Vlr_Prd || ' ' || Vlr_ICMS || ' ' || Vlr_BasICMS || ' ' || Vlr_Tot || ' ' || Vlr_Frt || ' ' || "
                 "Frete || ' ' || Org_Doc || ' ' || coalesce(Num_BCX::text, '-') FROM TbNFEmitida WHERE Cod_NF = " + cod),
              "2150.20 360.01 2150.20 2168.70 10.00 1 NFAvulsa -");

    // The register changes only stand-alone products.
    EXPECT_EQ(produto(monitor, "monitor novo", "900", "4"), monitor);
    EXPECT_EQ(um("SELECT Dsc_NF || ' ' || Prc_Vis FROM TbProdutos WHERE Cod_Prd = '" + monitor + "'"), "MONITOR NOVO 900.00");
    // A product of type 'L' rather than the 'A' the register gives, so that the refusal depends on
    // the type and not on a missing code.
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('LIV1', 'LIVRO', 50, 'L', 'A')");
    EXPECT_TRUE(falha(sessao(usuario), "SELECT SpUpdPrdAvulso('LIV1', 'X', 1, '0', '0')")
                    .contains("não é um equipamento avulso"));

    // Its user emits it without a bulletin.
    EXPECT_EQ(sessao(usuario).execParams("SELECT NumGer FROM SpGeraNF($1, 'FORNECEDOR', NULL, NULL, NULL, NULL, NULL, "
                                         "NULL, NULL, 'S', 'N', 'N')", {cod}).value(0).toInt(), 1);
    // An empty text from falha means that the statement was accepted. The emission must come
    // before the next check, which expects the emitted invoice to take no more lines.
    EXPECT_EQ(falha(sessao(usuario), "SELECT SpEmiteNF(" + cod + ", 'NF')"), "");
    EXPECT_TRUE(falha(sessao(usuario), passe(cod, "'" + cabo + "'", "1", "0")).contains("já foi emitida"));
}

TEST_F(NFAvulsaTest, AHeaderOnlyInvoiceAndTheRefusals)
{
    const QString cod = nota(passe("NULL"));
    // With no lines the products, ICMS and base stay at zero and the total is just the additions,
    // 10 + 5 + 2.5 + 1 = 18.50; the 999 values leave no trace.
    EXPECT_EQ(um("SELECT Vlr_Prd || ' ' || Vlr_ICMS || ' ' || Vlr_BasICMS || ' ' || Vlr_Tot FROM TbNFEmitida"),
              "0.00 0.00 0.00 18.50");

    db::Connection& c = sessao(usuario);
    // The header pass is repeated with a CFOP that SetUp did not register.
    EXPECT_TRUE(falha(c, passe("NULL", "NULL", "NULL", "NULL", "9.999")).contains("Falta selecionar C.F.O.P."));
    // A failing pass rolls back the whole emission: products and invoice.
    EXPECT_TRUE(falha(c, "BEGIN; SELECT SpUpdPrdAvulso(NULL, 'MESA', 10, '0', '0'); "
                         "SELECT SpNFAvulsa('CTR', NULL, NULL, NULL, '5.949', NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, "
                         "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL); "
                         "SELECT SpNFAvulsa('CTR', " + cod + ", 'EQP000001', 1, '5.949', NULL, 0, 0, 0, 0, 0, 0, 0, 0, "
                         "0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 101, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                         "NULL); COMMIT")
                    .contains("Alíquota de ICMS não pode ser superior a 100%."));
    // The error stops the batch before its COMMIT and leaves the transaction aborted. PostgreSQL
    // then refuses further statements on this connection until it is rolled back, and c is used
    // again below.
    c.execute("ROLLBACK");
    // Neither the product MESA nor the batch's own header survives; the one invoice left is cod,
    // made before the batch.
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbProdutos) || ' ' || (SELECT count(*) FROM TbNFEmitida)"), "0 1");

    // The same connection must see the change at its next call. The flag is still 'N' in the last
    // check, which nevertheless expects the message about the missing right: the right is tested
    // ahead of the branch's setting.
    sql("UPDATE TbParametros SET Flg_ImpNF = 'N'");
    EXPECT_TRUE(falha(c, passe("NULL")).contains("Esta filial não emite notas fiscais."));
    // Without the dialog's right nothing is made.
    EXPECT_TRUE(falha(sessao(criaUsuario("semdir", "s1", {"MitOpeCxa"})), passe(cod))
                    .contains("Usuário sem permissão para emitir nota fiscal de equipamentos."));
}

// The dialog as its user fills it, the emission service recording what it is asked to emit.
class TelaNFAvulsaTest : public NFAvulsaTest {
protected:
    void SetUp() override
    {
        NFAvulsaTest::SetUp();
        entraComo(usuario);
        // Keeps a copy of the shared service, because the callback set next holds this fixture's
        // pointer and must not outlive the test.
        anterior_ = ServicoEmissao::instance();
        ServicoEmissao::instance().Emite = [this](QWidget*, int codNF, const QString& origem, const QString& tipo, const QString&) {
            emitidos << QStringLiteral("%1 %2 %3").arg(codNF).arg(origem, tipo);
        };
    }
    void TearDown() override
    {
        // Restored before the base class takes its part down, so that no later test can call into
        // a destroyed fixture.
        ServicoEmissao::instance() = anterior_;
        NFAvulsaTest::TearDown();
    }

    // Adds one item through the widgets, with amounts typed in Brazilian form ("1.000,00"). trib
    // is a position in the list, not the code stored: position 4 gives code 4, but position 8
    // gives code 9.
    static void item(TFrmNFAvulsa& f, const QString& dsc, const QString& preco, int qtd, int trib, const QString& aliquota)
    {
        f.BtnNovo->click();
        f.EdtDscEqp->setText(dsc);
        f.EdtPrcUni->setText(preco);
        f.SpeQtd->setValue(qtd);
        f.CbxOrigem->setCurrentIndex(0);
        f.CbxTrib->setCurrentIndex(trib);
        f.EdtAlqICMS->setText(aliquota);
        f.BtnConfirmarClick();
    }
    static void cfop(TFrmNFAvulsa& f)
    {
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand to let the dialog react.
        f.CbxCFOP->setCurrentIndex(0);
        emit f.CbxCFOP->activated(0);
    }

    QStringList emitidos;

private:
    ServicoEmissao anterior_;
};

TEST_F(TelaNFAvulsaTest, TotalsFollowTheItemsAndTheCodesTravelAsTheRegisterStoresThem)
{
    TFrmNFAvulsa f;
    // Two at 1.000,00 make a base of 2.000,00, and 18% of it is 360,00.
    item(f, "MONITOR", "1.000,00", 2, 0, "18");
    EXPECT_EQ(f.EdtVlrICMS->text(), "360,00");
    EXPECT_EQ(f.EdtBasICMS->text(), "2.000,00");
    f.EdtVlrFrt->setText("10");
    // setText does not emit editingFinished either; the total takes the freight in on this signal,
    // 2.000,00 + 10,00.
    emit f.EdtVlrFrt->editingFinished();
    EXPECT_EQ(f.EdtVlrTot->text(), "2.010,00");
    // "4 - Isenta" carries no ICMS; a new item sets freight and the others back to zero.
    item(f, "TECLADO", "50,00", 1, 4, "12");
    // The 12 typed as the rate is ignored under this tax situation, so the ICMS column of the
    // second row is zero.
    EXPECT_EQ(f.StgProdutos->item(1, 6)->text(), "0,00");
    EXPECT_EQ(f.EdtVlrFrt->text(), "0,00");
    EXPECT_EQ(f.EdtVlrTot->text(), "2.050,00");
    item(f, "CABO", "5,00", 1, 8, "0");
    // Changing the item priced at 1.000,00 takes its old ICMS away exactly.
    emit f.StgProdutos->cellClicked(0, 0);
    // BtnNovo is not pressed here, so confirming replaces row 0 instead of adding a fourth one.
    // Products go from 2.055,00 to 1.055,00 and ICMS from 360,00 to 180,00.
    f.SpeQtd->setValue(1);
    f.BtnConfirmarClick();
    EXPECT_EQ(f.EdtVlrICMS->text(), "180,00");
    EXPECT_EQ(f.EdtVlrPrd->text(), "1.055,00");

    f.BtnEmitirClick();
    EXPECT_EQ(prompts.texts().last(), "Falta selecionar C.F.O.P.");
    cfop(f);
    f.BtnEmitirClick();
    const QString cod = um("SELECT Cod_NF FROM TbNFEmitida");
    // Comparing the whole list also shows that the first click, refused for want of a CFOP,
    // emitted nothing.
    EXPECT_EQ(emitidos, QStringList{cod + " NFAvulsa NF"});
    // The figures stored by the server must agree with those the dialog showed.
    EXPECT_EQ(um("SELECT Vlr_Prd || ' ' || Vlr_ICMS || ' ' || Vlr_Tot FROM TbNFEmitida"), "1055.00 180.00 1055.00");
    EXPECT_EQ(um("SELECT string_agg(Dsc_NF || ':' || Cod_SitTrb, ' ' ORDER BY Cod_Prd) FROM TbProdutos"),
              "MONITOR:0 TECLADO:4 CABO:9");
}

TEST_F(TelaNFAvulsaTest, AHeaderOnlyInvoiceAndAFailingPassThatRollsEverythingBack)
{
    {
        // This dialog lives in its own block and leaves one invoice and one emission behind, which
        // the counts at the end of the test include.
        TFrmNFAvulsa f;
        cfop(f);
        f.BtnEmitirClick();
        EXPECT_TRUE(prompts.texts().contains("Nota Fiscal não possui nenhum produto. Confirma a Operação?"));
        EXPECT_EQ(um("SELECT count(*) || ' ' || (SELECT count(*) FROM TbProdutosNFEmi) FROM TbNFEmitida"), "1 0");
    }
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('LIV1', 'LIVRO', 50, 'L', 'A')");
    TFrmNFAvulsa f;
    item(f, "MONITOR", "100,00", 1, 0, "18");
    item(f, "OUTRO", "10,00", 1, 0, "18");
    // Column 0 holds the product code. Pointing the second row at the book makes the failure come
    // after the first row, so there is already work to undo.
    f.StgProdutos->item(1, 0)->setText("LIV1");
    cfop(f);
    f.BtnEmitirClick();
    EXPECT_TRUE(prompts.texts().last().contains("não é um equipamento avulso"));
    // What remains is the first dialog's invoice and LIV1 itself; MONITOR, which precedes the
    // failing row, is gone as well.
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbNFEmitida) || ' ' || (SELECT count(*) FROM TbProdutos)"), "1 1");
    EXPECT_EQ(emitidos.size(), 1);
}
