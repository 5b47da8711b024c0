/*
 * Checks the fee register from typing to storage, and then its report. New fees take their number
 * from the COD_TAX row of TbCtrSequencia, edited ones keep theirs, and a refused value must leave
 * both tables untouched. Amounts are typed and shown with a decimal comma but compared in the
 * database with a point, through the string that taxas() builds in number order.
 */
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmCadTax.h"
#include "registers/money/TFrmImCadTax.h"
#include "tests/registers/RegistersFixture.h"

#include <QDialog>
#include <QTableView>

class TFrmCadTaxTest : public RegisterScreenTest<TFrmCadTax> {
protected:
    QString taxas() { return um("SELECT coalesce(string_agg(Cod_Tax || ':' || Dsc_Tax || '=' || Vlr_Tax, ',' ORDER BY Cod_Tax), '') FROM TbTaxas"); }
};

TEST_F(TFrmCadTaxTest, FeesTakeTheNextNumberOfTheirSequenceAndKeepItWhenEdited)
{
    // The sequence holds the last number used, so the first fee saved gets 7 and the next one 8.
    sql("INSERT INTO TbCtrSequencia VALUES ('COD_TAX', 6)");
    abre();
    EXPECT_EQ(barra(*form), "110100");  // an empty table: a fee can be typed at once

    edit("EdtDscTax")->setText("matrícula");
    edit("EdtVlrTax")->setText("50,5");
    clica(*form, "BtnGravar");
    EXPECT_EQ(taxas(), "7:MATRÍCULA=50.50");
    EXPECT_EQ(edit("EdtVlrTax")->text(), "50,50");
    EXPECT_EQ(barra(*form), "001111");

    edit("EdtDscTax")->setText("MATRÍCULA NOVA");
    // The stored fee is still on the screen, so this save updates number 7 and takes nothing from
    // the sequence.
    clica(*form, "BtnGravar");
    EXPECT_EQ(taxas(), "7:MATRÍCULA NOVA=50.50");

    clica(*form, "BtnLimpar");
    edit("EdtDscTax")->setText("CARNÊ");
    edit("EdtVlrTax")->setText("1.234,5");
    clica(*form, "BtnGravar");
    EXPECT_EQ(taxas(), "7:MATRÍCULA NOVA=50.50,8:CARNÊ=1234.50");
    auto* grade = form->findChild<QTableView*>("DbgTaxas");
    // CARNÊ has the higher number but stands in the first row, because the grid is ordered by
    // description.
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), "CARNÊ");
    EXPECT_EQ(grade->model()->index(0, 1).data().toString(), "1.234,50");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

TEST_F(TFrmCadTaxTest, AValueThatIsNotAnAmountIsRefusedBeforeAnythingIsWritten)
{
    abre();
    // A point is accepted as a thousands separator, as in 1.234,5 above, but 12.5 is refused. So
    // are letters, a second comma and an empty field.
    for (const QString typed : {"12.5", "abc", "1,2,3", ""}) {
        prompts.clear();
        edit("EdtDscTax")->setText("PROVA");
        edit("EdtVlrTax")->setText(typed);
        clica(*form, "BtnGravar");
        EXPECT_EQ(prompts.texts(), QStringList{"Valor de Taxa Inválido!"}) << typed.toStdString();
    }
    EXPECT_EQ(taxas(), "");
    // Not even the sequence row was created, so the value is checked before a number is drawn.
    EXPECT_EQ(um("SELECT count(*) FROM TbCtrSequencia WHERE Nom_Seq = 'COD_TAX'"), "0");
}

TEST_F(TFrmCadTaxTest, AFeeAlreadyChargedIsNotDeleted)
{
    sql("INSERT INTO TbTaxas VALUES (1, 'MATRÍCULA', 50), (2, 'PROVA', 25)");
    sql("INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt) VALUES (10, 1, now())");
    abre();
    // The screen opens on this fee, the charged one, so it can be deleted without being searched
    // for.
    EXPECT_EQ(edit("EdtDscTax")->text(), "MATRÍCULA");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "Taxa já cobrada de alunos; não pode ser excluída.");
    EXPECT_EQ(um("SELECT count(*) FROM TbTaxas"), "2");
}

TEST_F(TFrmCadTaxTest, ReportListsTheFeesInDescriptionOrder)
{
    EXPECT_TRUE(TFrmImCadTax::Gera().isEmpty());
    abre();
    clica(*form, "BtnImprimir");
    EXPECT_EQ(prompts.texts(), QStringList{"Não há Valores de Taxas para Imprimir !"});

    // Numbers and descriptions run in opposite orders, so the expected list can only come from
    // sorting by description.
    sql("INSERT INTO TbTaxas VALUES (1, 'PROVA', 25), (2, 'CARNÊ', 1234.5)");
    const report::PageModel m = TFrmImCadTax::Gera();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("VALORES DE TAXAS"));
    EXPECT_EQ(m.pages[0].texts(report::BandKind::ColumnHeader), (QStringList{"Descrição", "Valor"}));
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail), (QStringList{"CARNÊ", "1.234,50", "PROVA", "25,00"}));
    EXPECT_TRUE(ScreenRegistry::instance().find("MitVlrTax"));
}
