// Payment plans and due dates: the regular and course-line pages, the due-date grid and the plans report.
#include "registers/money/TFrmImPlaPgt.h"
#include "registers/money/TFrmPlaPagto.h"
#include "tests/registers/PeriodosFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>

namespace {

class TFrmPlaPagtoTest : public PeriodosScreenTest<TFrmPlaPagto> {
protected:
    void SetUp() override
    {
        PeriodosScreenTest::SetUp();
        // Two plans for the same period: plan 1 without a surcharge, and plan 3 with 5 percent and
        // the course types RE, which the grid shows as "REG/ATV. EXTRA".
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/3', 1, 0, ''), "
            "('2026/3', 3, 5, 'RE')");
    }
    QTableWidget* grade(const char* nome) { return form->findChild<QTableWidget*>(nome); }
    QString coluna(QTableWidget* t, int c)
    {
        QStringList out;
        // A cell without an item adds an empty text, so the joined string has one place for each
        // row and a gap stays visible.
        for (int l = 0; l < t->rowCount(); ++l)
            out << (t->item(l, c) ? t->item(l, c)->text() : QString());
        return out.join('|');
    }
};

TEST_F(TFrmPlaPagtoTest, NewRegularPlanGetsItsDueDateRowsWhoseDatesAreWrittenFromTheGrid)
{
    abre();
    EXPECT_EQ(edit("EdtPlaPgto")->text(), "1");
    EXPECT_EQ(coluna(grade("DbgPlaPagto"), 2), "|REG/ATV. EXTRA");
    auto* abas = form->findChild<QTabBar*>("PgcPlanos");
    // With plan 1 on screen there are no further instalments to date, so the tab is closed; it
    // opens once plan 4 has been saved.
    EXPECT_FALSE(abas->isTabEnabled(TFrmPlaPagto::Vencimentos));

    clica(*form, "BtnLimpar");
    auto* periodos = form->findChild<QComboBox*>("CbxNumPer");
    // findText looks for the exact text, including the leading space of the padded month.
    // setCurrentIndex does not emit activated, so the signal a user's choice would send follows by
    // hand.
    periodos->setCurrentIndex(periodos->findText(" 3/2026"));
    emit periodos->activated(periodos->currentIndex());
    edit("EdtPlaPgto")->setText("4");
    emit edit("EdtPlaPgto")->editingFinished();
    edit("EdtPerAcr")->setText("2,5");
    form->findChild<QCheckBox*>("ChbRegular")->setChecked(true);
    form->findChild<QCheckBox*>("ChbRevisao")->setChecked(true);
    clica(*form, "BtnGravar");
    // The comma typed by the user becomes a decimal point with four places in the database, and
    // the two ticked boxes become the letters R and V in one column.
    EXPECT_EQ(um("SELECT Per_Acr || ' ' || Flg_TipCur FROM TbPlanoPgto WHERE Pla_Pgto = 4"), "2.5000 RV");
    EXPECT_EQ(coluna(grade("DbgPlaPagto"), 0), "1|3|4");
    // Surcharges as the program shows numbers.
    EXPECT_EQ(coluna(grade("DbgPlaPagto"), 1), "0|5|2,5");
    EXPECT_EQ(edit("EdtPerAcr")->text(), "2,5");
    ASSERT_TRUE(abas->isTabEnabled(TFrmPlaPagto::Vencimentos));

    abas->setCurrentIndex(TFrmPlaPagto::Vencimentos);
    QTableWidget* datas = grade("DbgDatVen");
    // The first instalment falls due at enrolment and has no row, so plan 4 lists only 2, 3 and 4.
    EXPECT_EQ(coluna(datas, 0), "2|3|4");
    // Pending layout events must run first, or the column widths would be measured before the grid
    // has its final size.
    QApplication::processEvents();
    EXPECT_EQ(testsupport::colunasEstreitas(*datas), QStringList());
    // A date typed as digits in one go is written and shown as the date it makes.
    datas->item(1, 1)->setText("101026");
    // Row 1 is instalment 3, because the rows start at instalment 2. Column 1 is stored in Dat_Ven
    // and column 5 in Dat_Alt4. Setting the cell is enough to write the date; no save button is
    // clicked.
    datas->item(1, 5)->setText("20/10/2026");
    EXPECT_EQ(um("SELECT Dat_Ven::text || ' ' || Dat_Alt4::text FROM TbDatVen WHERE Pla_Pgto = 4 AND Num_Par = 3"),
              "2026-10-10 2026-10-20");
    EXPECT_EQ(datas->item(1, 1)->text(), "10/10/2026");
    // An impossible date brings a message, and the cell goes back to the last valid date instead
    // of keeping the typed text.
    datas->item(1, 5)->setText("31/02/2026");
    EXPECT_EQ(prompts.texts().last(), "'31/02/2026' não é uma data válida.");
    EXPECT_EQ(datas->item(1, 5)->text(), "20/10/2026");
}

TEST_F(TFrmPlaPagtoTest, CourseLinePlansTakeADueDayExceptPlanOne)
{
    abre();
    // isVisible is true only if the label and all its parents are shown, so the result depends on
    // the current page. The first 30 characters are enough to recognise each text.
    const auto dicas = [this] {
        QStringList visiveis;
        for (const char* nome : {"LblDica", "LblObsLV", "LblDicaLV"})
            if (form->findChild<QLabel*>(nome)->isVisible())
                visiveis << form->findChild<QLabel*>(nome)->text().left(30);
        return visiveis.join('|');
    };
    EXPECT_EQ(dicas(), "Cadastre, pelo menos o plano d");
    form->findChild<QTabBar*>("PgcPlanos")->setCurrentIndex(TFrmPlaPagto::PlanosLV);
    EXPECT_EQ(dicas(), "Obs.: Para cada aluno que se m|Cadastre, pelo menos o plano d");
    EXPECT_FALSE(form->findChild<QComboBox*>("CbxNumPer")->isVisible());
    EXPECT_EQ(barra(*form), "010100");
    edit("EdtPlaPgto")->setText("6");
    emit edit("EdtPlaPgto")->editingFinished();
    // Values just outside the range 1 to 31, and one that is no number. The list is cleared in
    // each round because the comparison covers the whole list.
    for (const char* dia : {"0", "32", "X"}) {
        edit("EdtDiaVnt")->setText(dia);
        prompts.clear();
        clica(*form, "BtnGravar");
        EXPECT_EQ(prompts.texts(), QStringList{"Dia do Vencimento Padrão inválido !"}) << dia;
    }
    edit("EdtDiaVnt")->setText("10");
    clica(*form, "BtnGravar");
    clica(*form, "BtnLimpar");
    edit("EdtPlaPgto")->setText("1");
    emit edit("EdtPlaPgto")->editingFinished();
    EXPECT_FALSE(edit("EdtDiaVnt")->isEnabled());
    // setText works on a disabled field as well. The typed 5 therefore tests that saving ignores
    // the day for plan 1: the query below shows "-", meaning NULL.
    edit("EdtDiaVnt")->setText("5");
    clica(*form, "BtnGravar");
    // The course-line page has no period to choose, so its plans are stored under the fixed period
    // 9999/9.
    EXPECT_EQ(um("SELECT string_agg(Pla_Pgto || ':' || Flg_TipCur || ':' || coalesce(iDiaVntLV::text, '-'), ' ' "
                 "ORDER BY Pla_Pgto) FROM TbPlanoPgto WHERE Num_Per = '9999/9'"),
              "1:F:- 6:F:10");
    // Course-line plans have no due-date rows.
    EXPECT_EQ(um("SELECT count(*) FROM TbDatVen WHERE Num_Per = '9999/9'"), "0");
}

TEST_F(TFrmPlaPagtoTest, PlansReport)
{
    // November's example for instalment 4 falls in February of the next year.
    EXPECT_EQ(TFrmImPlaPgt::DataExemploLV(10, 4, QDate(2026, 11, 20)), "10/2/2027");
    // Instalment n falls n - 1 months after the given date, so the second one from January lands
    // in February, where day 31 is cut to 28. The text has no leading zeros.
    EXPECT_EQ(TFrmImPlaPgt::DataExemploLV(31, 2, QDate(2026, 1, 5)), "28/2/2026");
    EXPECT_EQ(TFrmImPlaPgt::DataExemploLV(5, 1, QDate(2026, 3, 5)), "5/3/2026");

    // The due-date rows already exist here although the test inserted only the plans. Instalment 2
    // gets 10/09/2026 and instalment 3 gets 30 days more, which is 10/10/2026.
    sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-09-10' + 30 * (Num_Par - 2) WHERE Pla_Pgto = 3");
    const report::PageModel pm = TFrmImPlaPgt::Gera("2026/3", false);
    const QStringList textos = pm.pages.at(0).texts(report::BandKind::Detail);
    // Plan 1 prints no surcharge because it is 0, and only the line for the enrolment. The
    // alternative dates of plan 3 are NULL and leave their labels with nothing behind them.
    EXPECT_EQ(textos, (QStringList{"Plano Pgto : 1", "1º Vencimento : Na Matrícula",
                                   "Plano Pgto : 3    Percentual Acréscimo : 5", "Datas de Vencimento",
                                   "1º Vencto.: Na Matrícula",
                                   "2º Vencto. Padrão : 10/09/2026   Alternat. 1 :    Alternat. 2 :    Alternat. 3 :    "
                                   "Alternat. 4 : ",
                                   "3º Vencto. Padrão : 10/10/2026   Alternat. 1 :    Alternat. 2 :    Alternat. 3 :    "
                                   "Alternat. 4 : "}));
    EXPECT_TRUE(pm.pages.at(0).texts().contains("PLANOS DE PAGAMENTO - CURSOS REGULARES"));
    EXPECT_TRUE(pm.pages.at(0).texts().contains("Período : 3/2026"));
}

}  // namespace
