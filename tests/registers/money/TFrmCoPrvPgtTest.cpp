/*
 * Exercises the grid that links exam types and due-date kinds to the instalment required under
 * each payment plan. Rows are plans and columns are due dates, and each cell is written to
 * TbCoPrvPgt as soon as its text is set; there is no save button in these tests. SetUp() prepares
 * one period with plans and one without, and condicoes() turns the table into a string for
 * comparison. A refused value or a failed statement must put the previous text back in the cell.
 */
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmCoPrvPgt.h"
#include "registers/money/TFrmImPrvPgt.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QTableWidget>

class TFrmCoPrvPgtTest : public RegisterScreenTest<TFrmCoPrvPgt> {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the current period is set before any test calls abre(),
        // so the screen opens on 2026/3.
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/2', '2026-02-23', '2026-07-03'), "
            "('2026/3', '2026-08-03', '2026-12-11')");
        // Plan 3 gets three instalments and plan 1 only one, which makes two grid rows: plan 1 in
        // row 0 and plan 3 in row 1. Period 2026/2 gets none.
        sql("INSERT INTO TbDatVen (Num_Per, Pla_Pgto, Num_Par) VALUES ('2026/3', 3, 1), ('2026/3', 3, 2), "
            "('2026/3', 3, 3), ('2026/3', 1, 1)");
        App::instance().session().Num_PerAtu = "2026/3";
    }
    QTableWidget* grade() { return form->findChild<QTableWidget*>("GrdPrvPgt"); }
    // Types into the cell of a plan's row and due-date column, as leaving the cell commits it.
    void digita(int linha, int coluna, const QString& texto) { grade()->item(linha, coluna)->setText(texto); }
    // Each entry reads exam type, due date, plan and instalment: "MPE PA 3=2" asks for instalment
    // 2 of plan 3.
    QString condicoes()
    {
        return um("SELECT coalesce(string_agg(Tip_Prv || ' ' || Flg_DatVen || ' ' || Pla_Pgto || '=' || Num_Par, ',' "
                  "ORDER BY Tip_Prv, Flg_DatVen, Pla_Pgto), '') FROM TbCoPrvPgt");
    }
};

TEST_F(TFrmCoPrvPgtTest, EachCellIsWrittenCheckedOrDeletedWhenLeft)
{
    abre();
    ASSERT_EQ(grade()->rowCount(), 2);  // plans 1 and 3
    EXPECT_EQ(grade()->horizontalHeaderItem(1)->text(), "Padrão");
    struct Case {
        QString texto, guardado, mensagem;
    };
    // The order matters, as each case starts from the table the previous one left. The refused
    // values come while the cell is still empty, then 3 inserts the condition, 2 updates it and
    // the empty text deletes it.
    const QList<Case> casos = {
        {"4", "", "Parcela inválida."},  // plan 3 has three instalments
        {"0", "", "Parcela inválida."},
        {"-1", "", "Parcela inválida."},
        {"a", "", "Parcela inválida."},
        {"3", "MPE PA 3=3", ""},
        {"2", "MPE PA 3=2", ""},
        {"", "", ""},  // emptied: deleted
    };
    for (const Case& c : casos) {
        prompts.clear();
        digita(1, 1, c.texto);
        EXPECT_EQ(condicoes(), c.guardado) << c.texto.toStdString();
        EXPECT_EQ(prompts.texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem}) << c.texto.toStdString();
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(grade()->item(1, 1)->text(), "");  // the remembered value is back
        }
    }
    // Row 0 is plan 1 and column 5 is A4; the single instalment of that plan makes 1 its only
    // valid number.
    digita(0, 5, "1");
    EXPECT_EQ(condicoes(), "MPE A4 1=1");

    // Another exam type shows its own conditions for the same plans.
    auto* tipo = form->findChild<QComboBox*>("CbxTipPrv");
    tipo->setCurrentIndex(3);
    // Changing the index does not emit activated(), so the user's choice is signalled by hand.
    emit tipo->activated(3);
    EXPECT_EQ(grade()->item(0, 5)->text(), "");
    digita(1, 2, "3");
    EXPECT_EQ(condicoes(), "FO A1 3=3,MPE A4 1=1");
}

TEST_F(TFrmCoPrvPgtTest, AFailedStatementRestoresTheCellAndAPeriodWithoutPlansSaysSo)
{
    // The row has to exist beforehand: the trigger below refuses only UPDATE, and typing in an
    // empty cell would insert instead.
    sql("INSERT INTO TbCoPrvPgt VALUES ('2026/3', 'MPE', 'PA', 3, 2)");
    sql("CREATE FUNCTION dbo.recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'Recusado.'; END $$");
    sql("CREATE TRIGGER recusa BEFORE UPDATE ON TbCoPrvPgt FOR EACH ROW EXECUTE FUNCTION dbo.recusa()");
    abre();
    EXPECT_EQ(grade()->item(1, 1)->text(), "2");
    digita(1, 1, "3");
    EXPECT_EQ(prompts.texts(), QStringList{"Recusado."});
    // The cell returns to the stored 2, so the grid does not show a value the database refused.
    EXPECT_EQ(grade()->item(1, 1)->text(), "2");
    EXPECT_EQ(condicoes(), "MPE PA 3=2");

    prompts.clear();
    auto* periodo = form->findChild<QComboBox*>("CbxPeriodo");
    // findText() matches exactly by default, so the leading blank of the padded period is
    // required.
    periodo->setCurrentIndex(periodo->findText(" 2/2026"));
    emit periodo->activated(periodo->currentIndex());
    EXPECT_EQ(prompts.texts(), QStringList{"Não há plano de pagamento para o período informado."});
    EXPECT_EQ(grade()->rowCount(), 1);
}

TEST_F(TFrmCoPrvPgtTest, TheReportListsEveryExamType)
{
    // One condition for each of the four exam types, so that each heading has something to print
    // under it.
    sql("INSERT INTO TbCoPrvPgt VALUES ('2026/3', 'MPE', 'PA', 3, 2), ('2026/3', 'FO', 'A1', 3, 3), "
        "('2026/3', 'FE', 'PA', 1, 1), ('2026/3', 'MPO', 'A4', 1, 1)");
    const report::PageModel m = TFrmImPrvPgt::Gera("2026/3");
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains(QString("CONDIÇÃO PROVA-PAGAMENTOS")));
    const QStringList grupos = m.pages[0].texts(report::BandKind::GroupHeader);
    for (const QString tipo : {"FINAL ESCRITA", "FINAL ORAL", "MEIO PERÍODO ESCRITA", "MEIO PERÍODO ORAL"})
        EXPECT_TRUE(grupos.contains("Tipo de Prova : " + tipo)) << tipo.toStdString();
    EXPECT_TRUE(grupos.contains(QString("Vencimento    : ALTERNATIVO 4")));
    // Plan 3, instalment 2, both padded with blanks to a fixed width.
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::Detail).contains(" 3 /  2"));
    EXPECT_TRUE(TFrmImPrvPgt::Gera("2026/2").isEmpty());
    EXPECT_TRUE(ScreenRegistry::instance().find("MitCndPrvPag"));
}
