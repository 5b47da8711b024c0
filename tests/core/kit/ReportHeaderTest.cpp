/*
 * Renders two small reports into an in-memory page model and checks what the shared header puts on
 * their pages. In each test the header is added to the report first, the test's own bands follow,
 * and rendering a row source gives pages whose texts and positions are compared. The branch texts
 * rely on the session opened in the set-up, and the expected date is read from the database
 * server.
 */
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

using report::BandKind;

class ReportHeaderTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
    }

    QString serverDate()
    {
        db::Query q(*adminConnection, "SELECT to_char(LOCALTIMESTAMP, 'DD/MM/YYYY')");
        q.exec();
        q.first();
        return q.value(0).asString();
    }
};

TEST_F(ReportHeaderTest, EveryPageCarriesBrandPageDateTitleAndBranch)
{
    report::Report rpt;
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{"SALAS DE AULA"}.adiciona(rpt);
    rpt.columnHeader(6).text({0, 0, 30, 6}, "Salas");
    rpt.detail(5).field({0, 0, 20, 5}, "Num_Sal");
    QList<QVariantList> rows;
    // Sixty rows of height 5 need 300, more than the 279.4 length of the paper, so a second page
    // is forced.
    for (int i = 1; i <= 60; ++i)
        rows << QVariantList{i};
    report::RowsSource source({"Num_Sal"}, rows);
    const report::PageModel m = rpt.render(source);

    ASSERT_EQ(m.pages.size(), 2);
    const QString date = serverDate();
    for (int p = 0; p < 2; ++p) {
        const QStringList header = m.pages[p].texts(BandKind::PageHeader);
        ASSERT_EQ(header.size(), 8) << header.join('|').toStdString();
        EXPECT_EQ(header.mid(0, 4), QStringList({" PELX ", "-", "Marvesta", "Página : " + QString::number(p + 1)}));
        // Only the date and the space after it are compared, because the rest of this text is not
        // predictable.
        EXPECT_TRUE(header[4].startsWith(date + ' ')) << header[4].toStdString();
        EXPECT_EQ(header.mid(5), QStringList({"SALAS DE AULA", "CTR", "UNIDADE CENTRO"}));
        EXPECT_EQ(m.pages[p].texts(BandKind::ColumnHeader), QStringList({"Salas"}));
        // The page number stands at the right margin of the paper.
        EXPECT_NEAR(m.pages[p].find("Página : " + QString::number(p + 1))->rect.right(), 215.9 - 10, 0.01);
    }
    EXPECT_EQ(m.pages[0].texts(BandKind::Detail).size() + m.pages[1].texts(BandKind::Detail).size(), 60);

    // With skipWhenEmpty set, a source without rows gives no page at all, not even one with the
    // header alone.
    report::RowsSource empty({"Num_Sal"}, {});
    EXPECT_TRUE(rpt.render(empty).isEmpty());
}

TEST_F(ReportHeaderTest, OwnBrandRuleAndLandscapePaper)
{
    report::Report rpt;
    rpt.page.orientation = QPageLayout::Landscape;
    // Set before rendering: '.' becomes the decimal and ',' the thousands separator, so "1234.5"
    // under "#,##0.00" prints as 1,234.50.
    App::instance().numberFormat = {'.', ','};
    TImCabecalhoCadastro{"FILIAIS DO GRUPO", " P.E.L.X ", true}.adiciona(rpt);
    rpt.detail(5).field({0, 0, 30, 5}, "Vlr", "#,##0.00");
    report::RowsSource rows({"Vlr"}, {{"1234.5"}});
    const report::PageModel m = rpt.render(rows);

    ASSERT_EQ(m.pages.size(), 1);
    const report::Page& page = m.pages[0];
    EXPECT_EQ(page.texts(BandKind::PageHeader).first(), " P.E.L.X ");
    EXPECT_NEAR(page.find("Página : 1")->rect.right(), 279.4 - 10, 0.01);
    int rules = 0;
    // Each matching item adds 1. The rule must span the paper between two margins of 10: 279.4 -
    // 20 = 259.4.
    for (const report::Item& i : page.items)
        rules += i.kind == report::ItemKind::Line && i.band == BandKind::PageHeader
                 && qFuzzyCompare(i.rect.width(), 279.4 - 20);
    EXPECT_EQ(rules, 1);
    // The program's separators reach the report's numbers.
    EXPECT_EQ(page.texts(BandKind::Detail), QStringList({"1,234.50"}));
}
