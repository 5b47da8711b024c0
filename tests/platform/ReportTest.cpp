#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/TestDatabase.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <stdexcept>

using report::BandKind;
using report::Context;
using report::PageModel;

namespace {

QString pageText(const Context& c) { return "Página : " + QString::number(c.pageNumber()); }

// Rows of two groups: "A" with twenty amounts of 0.10, "B" with fifteen of 1.05, as numeric text.
report::RowsSource twoGroups()
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 35; ++i)
        rows << QVariantList{i <= 20 ? "A" : "B", i, i <= 20 ? "0.10" : "1.05"};
    return report::RowsSource({"Grupo", "Codigo", "Valor"}, rows);
}

// A list with every kind of band: header with the page number, column titles, a group with its count and
// exact sum, a detail line per row, the grand total, and a footer on each page.
void listing(report::Report& rpt)
{
    rpt.pageHeader(22).text({0, 0, 100, 6}, "RELATÓRIO DE TESTE").bold();
    rpt.pageHeader(22).expr({145, 0, 50, 6}, pageText).alignRight();
    rpt.columnHeader(6).text({0, 0, 30, 6}, "Código");
    rpt.columnHeader(6).text({40, 0, 30, 6}, "Valor");
    report::Group& g = rpt.group("Grupo");
    g.header(6).expr({0, 0, 60, 6}, [](const Context& c) { return "Grupo : " + c.text("Grupo"); });
    g.footer(6).expr({0, 0, 120, 6}, [](const Context& c) {
        return QStringLiteral("%1: %2 registros, %3")
            .arg(c.text("Grupo"))
            .arg(c.integer("Qtd"))
            .arg(c.format(c.money("Total"), "#,##0.00"));
    });
    rpt.detail(8).field({0, 0, 30, 8}, "Codigo");
    rpt.detail(8).field({40, 0, 30, 8}, "Valor", "#,##0.00").alignRight();
    rpt.summary(6).expr({0, 0, 120, 6}, [](const Context& c) {
        return QStringLiteral("Total geral: %1 (%2)").arg(c.format(c.money("Total"), "#,##0.00")).arg(c.integer("Qtd"));
    });
    rpt.pageFooter(6).expr({0, 0, 50, 6}, [](const Context& c) {
        return "Rodapé " + QString::number(c.pageNumber());
    });
    rpt.sumMoney("Total", "Valor");
    rpt.count("Qtd");
}

QStringList detailCodes(const PageModel& m)
{
    QStringList codes;
    for (const report::Page& p : m.pages)
        for (const report::Item& i : p.items)
            if (i.band == BandKind::Detail && i.rect.left() < 20)
                codes << i.text;
    return codes;
}

}  // namespace

TEST(Report, TwoPagesWithHeadersGroupTotalsAndFooters)
{
    report::Report rpt;
    listing(rpt);
    auto source = twoGroups();
    const PageModel m = rpt.render(source);

    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_NEAR(m.size.width(), 215.9, 0.1);
    EXPECT_NEAR(m.size.height(), 279.4, 0.1);
    for (int p = 0; p < 2; ++p) {
        const report::Page& page = m.pages[p];
        EXPECT_EQ(page.texts(BandKind::PageHeader),
                  QStringList({"RELATÓRIO DE TESTE", "Página : " + QString::number(p + 1)}));
        EXPECT_EQ(page.texts(BandKind::ColumnHeader), QStringList({"Código", "Valor"}));
        const report::Item* footer = page.find("Rodapé " + QString::number(p + 1));
        ASSERT_NE(footer, nullptr);
        EXPECT_NEAR(footer->rect.top(), 279.4 - 10 - 6, 0.01);
        EXPECT_EQ(page.items.first().rect.top(), 10);
        for (const report::Item& i : page.items) {
            if (i.band != BandKind::PageFooter) {
                EXPECT_LE(i.rect.bottom(), footer->rect.top() + 1e-9) << i.text.toStdString();
            }
        }
    }

    QStringList expected;
    for (int i = 1; i <= 35; ++i)
        expected << QString::number(i);
    EXPECT_EQ(detailCodes(m), expected);

    // Group A and the first rows of B on the first page; the footer of a group reads the group's own last row.
    EXPECT_EQ(m.pages[0].texts(BandKind::GroupHeader), QStringList({"Grupo : A", "Grupo : B"}));
    EXPECT_EQ(m.pages[0].texts(BandKind::GroupFooter), QStringList({"A: 20 registros, 2,00"}));
    EXPECT_EQ(m.pages[1].texts(BandKind::GroupHeader), QStringList());
    EXPECT_EQ(m.pages[1].texts(BandKind::GroupFooter), QStringList({"B: 15 registros, 15,75"}));
    EXPECT_EQ(m.pages[1].texts(BandKind::Summary), QStringList({"Total geral: 17,75 (35)"}));
    EXPECT_TRUE(m.pages[0].texts(BandKind::Summary).isEmpty());

    // Detail lines follow one another down the page, each its own height below the last.
    const report::Item* first = m.pages[0].find("1");
    const report::Item* second = m.pages[0].find("2");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(second->rect.top() - first->rect.top(), 8, 1e-9);
    EXPECT_EQ(m.pages[0].find("1,05")->alignment, Qt::AlignRight);
}

TEST(Report, EmptySourcePrintsNothingOnlyWhenAsked)
{
    for (const bool skip : {true, false}) {
        report::Report rpt;
        listing(rpt);
        rpt.skipWhenEmpty = skip;
        report::RowsSource empty({"Grupo", "Codigo", "Valor"}, {});
        const PageModel m = rpt.render(empty);
        if (skip) {
            EXPECT_TRUE(m.isEmpty());
            continue;
        }
        ASSERT_EQ(m.pages.size(), 1);
        EXPECT_TRUE(m.pages[0].texts(BandKind::Detail).isEmpty());
        EXPECT_TRUE(m.pages[0].texts(BandKind::GroupHeader).isEmpty());
        EXPECT_EQ(m.pages[0].texts(BandKind::Summary), QStringList({"Total geral: 0,00 (0)"}));
        EXPECT_NE(m.pages[0].find("Página : 1"), nullptr);
    }
}

TEST(Report, ConditionalBandsChildBandsAndElements)
{
    report::Report rpt;
    report::Band& detail = rpt.detail(5);
    detail.printIf([](const Context& c) { return c.text("Tipo") != "X"; });
    detail.field({0, 0, 40, 5}, "Nome");
    detail.text({50, 0, 40, 5}, "(desconto)").showIf([](const Context& c) { return c.field("Desc").toInt() != 0; });
    report::Band& obs = detail.child(5).printIf([](const Context& c) { return !c.text("Obs").isEmpty(); });
    obs.expr({5, 0, 100, 5}, [](const Context& c) { return "Obs.: " + c.text("Obs"); });
    report::RowsSource rows({"Nome", "Tipo", "Desc", "Obs"}, {
                                                                  {"ANA", "N", 0, ""},
                                                                  {"BIA", "X", 10, "oculta"},
                                                                  {"CAIO", "N", 5, "pagou"},
                                                              });
    const PageModel m = rpt.render(rows);
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.pages[0].texts(), QStringList({"ANA", "CAIO", "(desconto)", "Obs.: pagou"}));
    const report::Item* child = m.pages[0].find("Obs.: pagou");
    EXPECT_EQ(child->band, BandKind::Child);
    EXPECT_NEAR(child->rect.top(), m.pages[0].find("CAIO")->rect.top() + 5, 1e-9);
}

TEST(Report, StretchingBandGrowsWithItsWrappedText)
{
    report::Report rpt;
    rpt.detail(5).stretch().field({0, 0, 40, 5}, "Texto").wrap();
    const QString longText = QString("palavra ").repeated(40).trimmed();
    report::RowsSource rows({"Texto"}, {{"curto"}, {longText}, {"fim"}});
    const PageModel m = rpt.render(rows);
    const report::Item* shortItem = m.pages[0].find("curto");
    const report::Item* longItem = m.pages[0].find(longText);
    const report::Item* last = m.pages[0].find("fim");
    ASSERT_TRUE(shortItem && longItem && last);
    EXPECT_EQ(shortItem->rect.height(), 5);
    EXPECT_GT(longItem->rect.height(), 20);
    EXPECT_NEAR(last->rect.top(), longItem->rect.bottom(), 1e-9);
    EXPECT_TRUE(longItem->wrap);
}

// A source that reads its fields by name only: a report reads it as it reads the built-in ones.
class ByNameSource : public report::DataSource {
public:
    bool first() override { return rows_.first(); }
    bool next() override { return rows_.next(); }
    QStringList fieldNames() const override { return rows_.fieldNames(); }
    QVariant field(const QString& name) const override { return rows_.field(name); }

private:
    report::RowsSource rows_{{"Nome", "Valor"}, {{"ANA", "1.50"}, {"BIA", "2.25"}}};
};

// Each spelling of a field's name finds its column, whatever its case; a name the source lacks stops the report.
TEST(Report, FieldsAreFoundWithoutRegardToCase)
{
    report::Report rpt;
    rpt.detail(5).expr({0, 0, 80, 5}, [](const Context& c) {
        return c.text("Nome") + "/" + c.text("NOME") + "/" + c.text("nome") + "/" + c.text("vALOR", "0.00");
    });
    rpt.summary(5).expr({0, 0, 50, 5}, [](const Context& c) { return c.format(c.money("Total"), "#,##0.00"); });
    rpt.sumMoney("Total", "VALOR");
    report::RowsSource rows({"Nome", "Valor"}, {{"ANA", "1.50"}, {"BIA", "2.25"}});
    ByNameSource byName;
    for (report::DataSource* source : {static_cast<report::DataSource*>(&rows), static_cast<report::DataSource*>(&byName)})
        EXPECT_EQ(rpt.render(*source).pages[0].texts(), QStringList({"ANA/ANA/ANA/1,50", "BIA/BIA/BIA/2,25", "3,75"}));

    rpt.detail(5).field({0, 5, 20, 5}, "Codigo");
    EXPECT_THROW(rpt.render(rows), std::invalid_argument);
}

// A one-line text may run past its element into the band but is cut at the band's edge (the right margin),
// on the side its alignment leaves open; elements are cut at the edge too; a wrapped text wraps in its element.
TEST(Report, NothingPrintsPastTheBandsEdge)
{
    report::Report rpt;  // Letter, 10 mm margins: the band is 195.9 mm wide
    const QString longText = QString("PALAVRA ").repeated(60).trimmed();
    report::Band& band = rpt.detail(30);
    band.field({150, 0, 30, 5}, "Texto");
    band.field({0, 5, 20, 5}, "Curto");                 // fits the band though not its element: kept whole
    band.field({100, 10, 60, 5}, "Texto").alignRight();  // runs left, to the band's left edge
    band.field({0, 15, 40, 5}, "Texto").wrap();
    band.line({180, 25, 30, 0});
    report::RowsSource rows({"Texto", "Curto"}, {{longText, "UM TEXTO MAIS LONGO QUE VINTE"}});
    const PageModel m = rpt.render(rows);
    const QList<report::Item>& items = m.pages[0].items;
    ASSERT_EQ(items.size(), 5);
    const double edge = 10 + 195.9;
    EXPECT_TRUE(longText.startsWith(items[0].text) && items[0].text.size() < longText.size());
    EXPECT_GT(items[0].text.size(), 10);
    EXPECT_EQ(items[1].text, "UM TEXTO MAIS LONGO QUE VINTE");
    EXPECT_TRUE(longText.startsWith(items[2].text) && items[2].text.size() < longText.size());
    EXPECT_EQ(items[3].text, longText);
    EXPECT_NEAR(items[4].rect.right(), edge, 1e-9);
    for (const report::Item& item : items)
        EXPECT_LE(item.rect.right(), edge + 1e-9) << item.text.toStdString();
}

// The measured width of a text is the room it takes in the layout: a text runs whole up to it and is cut short
// of it, kerned and accented texts and one with a tab too.
TEST(Report, TextWidthIsTheRoomATextTakes)
{
    report::Report rpt;
    QFont negrito = rpt.font;
    negrito.setBold(true);
    EXPECT_GT(report::textWidthMm(negrito, "OPERA COM ESTOQUE"), report::textWidthMm(rpt.font, "OPERA COM ESTOQUE"));
    const QStringList textos = {QStringLiteral("OPERA COM ESTOQUE ÚNICO ( SECRETARIA )"), "AVATAR TÁVOLA WAVY",
                                "COLUNA\tVALOR", "Tyrone fiel, Vovô"};
    report::Band& band = rpt.detail(6 * 2 * 4);
    double y = 0;
    for (const QString& texto : textos) {
        for (const bool bold : {false, true}) {
            const double largura = report::textWidthMm(bold ? negrito : rpt.font, texto);
            report::Element& inteiro = band.text({0, y, largura + 0.01, 3}, texto).alignRight();
            report::Element& cortado = band.text({0, y + 3, largura - 0.05, 3}, texto).alignRight();
            if (bold) {
                inteiro.bold();
                cortado.bold();
            }
            y += 6;
        }
    }
    report::RowsSource rows({"X"}, {{1}});
    const PageModel m = rpt.render(rows);
    ASSERT_EQ(m.pages[0].items.size(), 4 * textos.size());
    for (qsizetype i = 0; i < m.pages[0].items.size(); i += 2) {
        const QString& texto = textos[i / 4];
        EXPECT_EQ(m.pages[0].items[i].text, texto);
        EXPECT_TRUE(texto.startsWith(m.pages[0].items[i + 1].text) && m.pages[0].items[i + 1].text != texto)
            << m.pages[0].items[i + 1].text.toStdString();
    }
}

TEST(Report, GroupOnNewPageAndItsHeaderReprintedOnContinuationPages)
{
    report::Report rpt;
    report::Group& g = rpt.group("Grupo").reprintHeader();
    g.header(10).newPage().field({0, 0, 40, 10}, "Grupo");
    rpt.detail(10).field({0, 0, 40, 10}, "Codigo");
    QList<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)  // 24 lines of 10 mm fit under the header: A takes two pages
        rows << QVariantList{"A", i};
    rows << QVariantList{"B", 31};
    report::RowsSource source({"Grupo", "Codigo"}, rows);
    const PageModel m = rpt.render(source);
    ASSERT_EQ(m.pages.size(), 3);
    EXPECT_EQ(m.pages[0].texts(BandKind::GroupHeader), QStringList({"A"}));
    EXPECT_EQ(m.pages[1].texts(BandKind::GroupHeader), QStringList({"A"}));
    EXPECT_EQ(m.pages[1].texts(BandKind::Detail).first(), "25");
    EXPECT_EQ(m.pages[2].texts(), QStringList({"B", "31"}));
}

TEST(Report, FirstPageHeaderTitleAndLastPageFooter)
{
    report::Report rpt;
    rpt.pageHeader(10).onPages(report::OnPages::First).expr({0, 0, 50, 10}, pageText);
    rpt.title(10).text({0, 0, 50, 10}, "TÍTULO");
    rpt.detail(50).field({0, 0, 50, 10}, "N");
    rpt.pageFooter(10).onPages(report::OnPages::Last).text({0, 0, 50, 10}, "FIM");
    report::RowsSource rows({"N"}, {{1}, {2}, {3}, {4}, {5}, {6}});
    const PageModel m = rpt.render(rows);
    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_EQ(m.pages[0].texts(), QStringList({"Página : 1", "TÍTULO", "1", "2", "3", "4"}));
    EXPECT_EQ(m.pages[1].texts(), QStringList({"5", "6", "FIM"}));
    EXPECT_NEAR(m.pages[1].find("5")->rect.top(), 10, 1e-9);
}

TEST(Report, PaperOrientationMarginsAndLabelColumns)
{
    report::Report landscape;
    landscape.page.paper = QPageSize::A4;
    landscape.page.orientation = QPageLayout::Landscape;
    landscape.detail(5).field({0, 0, 10, 5}, "N");
    report::RowsSource one({"N"}, {{1}});
    const PageModel wide = landscape.render(one);
    EXPECT_NEAR(wide.size.width(), 297, 0.1);
    EXPECT_NEAR(wide.size.height(), 210, 0.1);
    EXPECT_EQ(wide.orientation, QPageLayout::Landscape);

    // An address-label sheet: two labels across, seven rows on an A4 page.
    report::Report labels;
    labels.page.paper = QPageSize::A4;
    labels.page.margins = {4, 22, 4, 16};
    labels.page.columns = 2;
    labels.page.columnSpacing = 5;
    labels.detail(34.13).field({3.18, 2.38, 90, 5}, "N");
    QList<QVariantList> rows;
    for (int i = 1; i <= 15; ++i)
        rows << QVariantList{i};
    report::RowsSource source({"N"}, rows);
    const PageModel m = labels.render(source);
    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_EQ(m.pages[0].texts().size(), 14);
    const double column = (210 - 8 - 5) / 2.0;
    const struct {
        int page;
        const char* text;
        double left;
        double top;
    } cells[] = {
        {0, "1", 4, 22},
        {0, "2", 4 + column + 5, 22},
        {0, "3", 4, 22 + 34.13},
        {0, "14", 4 + column + 5, 22 + 6 * 34.13},
        {1, "15", 4, 22},
    };
    for (const auto& c : cells) {
        const report::Item* item = m.pages[c.page].find(c.text);
        ASSERT_NE(item, nullptr) << c.text;
        EXPECT_NEAR(item->rect.left(), c.left + 3.18, 0.01) << c.text;
        EXPECT_NEAR(item->rect.top(), c.top + 2.38, 0.01) << c.text;
    }
}

TEST(ReportFormat, FieldsPrintByTheirTypeAndTheProgramsSeparators)
{
    EXPECT_EQ(report::formatValue("1234.5", "#,##0.00"), "1.234,50");
    db::programSeparators() = {'.', ','};
    EXPECT_EQ(report::formatValue("1234.5", "#,##0.00"), "1,234.50");
    db::programSeparators() = {};
    EXPECT_EQ(report::formatValue(QDate(2024, 3, 9), {}), "09/03/2024");
    EXPECT_EQ(report::formatValue(QDateTime(QDate(2024, 3, 9), QTime(8, 5, 1)), {}), "09/03/2024 08:05:01");
    EXPECT_EQ(report::formatValue("texto", {}), "texto");
}

TEST(ReportFormatTest, DateMasksOfTheLayoutsReadAsTheirLettersMean)
{
    // Layout letters ignore case: m is the month, n (or m straight after an hour) the minutes. Qt's own formats
    // read the same.
    const QDateTime t(QDate(2026, 3, 7), QTime(14, 5, 9));
    const struct {
        QString mask, expected;
    } cases[] = {
        {"dd/mm/yyyy", "07/03/2026"},
        {"DD/MM/YY", "07/03/26"},
        {"d/m/yyyy hh:nn", "7/3/2026 14:05"},
        {"dd/mm/yyyy hh:mm:ss", "07/03/2026 14:05:09"},
        {"dd/MM/yyyy HH:mm", "07/03/2026 14:05"},
        {"mmmm", QLocale().monthName(3)},
        {"\"Dia\" dd 'de' mm", "Dia 07 de 03"},
        {"dd.mm.yyyy (It's)", "07.03.2026 (It's)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::formatValue(t, c.mask), c.expected) << c.mask.toStdString();
    EXPECT_EQ(report::formatValue(QDate(2026, 3, 7), "dd/mm/yyyy"), "07/03/2026");
    EXPECT_EQ(report::formatValue(QTime(9, 30), "hh:nn"), "09:30");
}

class ReportQueryTest : public testsupport::DatabaseTest {};

TEST_F(ReportQueryTest, PrintsTheRowsOfAQueryWithExactSums)
{
    sql("CREATE TABLE dbo.TbProva (Cod integer, Vlr numeric(12,2), Dat date)");
    sql("INSERT INTO TbProva SELECT g, 0.10, DATE '2024-01-31' + g FROM generate_series(1, 1000) g");
    db::Query q(*adminConnection, "SELECT Cod, Vlr, Dat FROM TbProva WHERE Cod <= :Max ORDER BY Cod");
    q.bind("Max", 1000).exec();
    report::QuerySource source(q);

    report::Report rpt;
    rpt.detail(5).field({0, 0, 20, 5}, "COD");
    rpt.detail(5).field({20, 0, 30, 5}, "Dat");
    rpt.summary(5).expr({0, 0, 50, 5}, [](const Context& c) { return c.format(c.money("Total"), "#,##0.00"); });
    rpt.sumMoney("Total", "vlr");
    const PageModel m = rpt.render(source);
    EXPECT_EQ(m.pages.first().texts(BandKind::Detail).mid(0, 2), QStringList({"1", "01/02/2024"}));
    EXPECT_EQ(m.pages.last().texts(BandKind::Summary), QStringList({"100,00"}));
}

// Headings over column ranges nest above the columns' titles; a title broken with "~" or too long for its column
// takes its lines, and the band holds them all, so the first row prints under every heading.
TEST(ReportTable, GroupedHeadingsAndWrappedTitlesStayAboveTheRows)
{
    report::Report rpt;
    report::Table t;
    const int nivel = t.column(20, "Nível", Qt::AlignLeft);
    const int fez = t.column(22, "Total que fez~todas provas");
    const int apr = t.column(18, "Aprovados");
    const int total = t.column(18, "Total");
    const int no = t.column(14, "No.");
    const int pct = t.column(14, "Percentual sobre os aprovados do período anterior");
    t.heading(fez, apr, "NÍVEL ANTERIOR");
    t.heading(total, pct, "REMATRÍCULAS PARA ESTE NÍVEL");
    t.heading(no, pct, "Oriundo dos Aprovados");
    QFont font = rpt.font;
    font.setPointSizeF(8);
    t.layHeadings(rpt.columnHeader(0), 0, font);
    report::Band& d = rpt.detail(4);
    d.field(t.cell(nivel, 4), "Nivel");
    d.field(t.cell(pct, 4), "Pct").alignRight();
    report::RowsSource rows({"Nivel", "Pct"}, {{"ADU1", "50,00"}, {"ADU2", "12,50"}});
    const PageModel m = rpt.render(rows);
    ASSERT_EQ(m.pages.size(), 1);
    const report::Page& p = m.pages[0];

    double headerBottom = 0;
    for (const report::Item& i : p.items)
        if (i.band == BandKind::ColumnHeader)
            headerBottom = std::max(headerBottom, i.rect.bottom());
    EXPECT_LE(headerBottom, p.find("ADU1")->rect.top() + 1e-9);

    const report::Item* outer = p.find("REMATRÍCULAS PARA ESTE NÍVEL");
    const report::Item* inner = p.find("Oriundo dos Aprovados");
    const report::Item* broken = p.find("Total que fez\ntodas provas");
    const report::Item* longTitle = p.find("Percentual sobre os aprovados do período anterior");
    ASSERT_TRUE(outer && inner && broken && longTitle && p.find("NÍVEL ANTERIOR"));
    // Each heading spans its columns, the inner under the outer, the titles under both.
    EXPECT_NEAR(outer->rect.left(), 10 + 60 + 0.5, 1e-9);
    EXPECT_NEAR(outer->rect.right(), 10 + 106 - 0.5, 1e-9);
    EXPECT_NEAR(inner->rect.left(), 10 + 78 + 0.5, 1e-9);
    EXPECT_LE(outer->rect.bottom(), inner->rect.top() + 1e-9);
    EXPECT_LE(inner->rect.bottom(), longTitle->rect.top() + 1e-9);
    EXPECT_GT(longTitle->rect.height(), 3 * broken->rect.height() / 2);
    // Titles end on one line: the broken one sits on the same bottom as the long one.
    EXPECT_NEAR(broken->rect.bottom(), longTitle->rect.bottom(), 1e-9);
    EXPECT_TRUE(broken->wrap && longTitle->wrap);
}

// A heading or caption of several words wider than its box wraps in it, and what stands under it moves down (what
// reaches under it is stretched), so it neither loses its end nor runs into its neighbour; a record's value and a
// detail keep their own choice, and a single word too long for its box is left for its column to be widened.
TEST(Report, AWideHeadingWrapsInItsBoxAndPushesDownWhatIsUnderIt)
{
    report::Report rpt;
    report::Band& titles = rpt.columnHeader(8);
    titles.text({0, 0, 25, 4}, "Operador - Recebimento").bold();  // columns side by side, as most reports lay them
    titles.text({25, 0, 30, 4}, "Vencimento").bold();
    titles.text({55, 0, 8, 4}, "Cód.Alu.").bold();
    titles.line({0, 0, 0, 7});   // a frame's side, from above the titles to under them
    titles.line({0, 6, 63, 0});  // the rule under the titles
    report::Group& g = rpt.group("Curso");
    g.footer(5).text({0, 0, 20, 5}, "TOTAL DO CURSO - CURSOLONGODEVINTELET").bold();
    g.footer(5).field({40, 0, 25, 5}, "Nome").bold();  // a record's value keeps its own choice
    rpt.detail(5).field({0, 0, 14, 5}, "Nome");
    report::RowsSource rows({"Curso", "Nome"}, {{"CURSOLONGODEVINTELET", "ANA PAULA FERREIRA"}});
    const PageModel m = rpt.render(rows);
    const report::Page& p = m.pages[0];

    const report::Item* wide = p.find("Operador - Recebimento");
    const report::Item* fits = p.find("Vencimento");
    ASSERT_TRUE(wide && fits);
    EXPECT_TRUE(wide->wrap);
    EXPECT_FALSE(fits->wrap);
    const double growth = wide->rect.height() - 4;
    EXPECT_GT(growth, 2);
    QList<const report::Item*> lines;
    for (const report::Item& i : p.items)
        if (i.kind == report::ItemKind::Line)
            lines << &i;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NEAR(lines[0]->rect.top(), 10, 1e-9);
    EXPECT_NEAR(lines[0]->rect.bottom(), 17 + growth, 1e-9);
    EXPECT_NEAR(lines[1]->rect.top(), 16 + growth, 1e-9);
    const report::Item* name = p.find("ANA PAULA FERREIRA");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->rect.top(), 18 + growth, 1e-9);
    EXPECT_FALSE(name->wrap);

    const report::Item* total = p.find("TOTAL DO CURSO - CURSOLONGODEVINTELET");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->wrap);
    EXPECT_GE(total->rect.height(), report::textHeightMm(total->font, total->rect.width(), total->text) - 1e-9);
    for (const report::Item& i : p.items)
        if (i.band == BandKind::GroupFooter && i.text == "ANA PAULA FERREIRA")
            EXPECT_FALSE(i.wrap);

    EXPECT_EQ(testsupport::textosIlegiveis(m),
              QStringList({"página 1: \"Cód.Alu.\" mais largo que sua caixa",
                           "página 1: \"ANA PAULA FERREIRA\" mais largo que sua caixa",
                           "página 1: \"CURSOLONGODEVINTELET\" mais largo que sua caixa",
                           "página 1: \"ANA PAULA FERREIRA\" mais largo que sua caixa"}))
        << testsupport::textosIlegiveis(m).join('\n').toStdString();
}

// A page total counts the records printed on its page: a footer can print only on the pages that had one.
TEST(Report, PageTotalsCountTheRecordsPrintedOnThePage)
{
    report::Report rpt;
    rpt.detail(10).field({0, 0, 30, 10}, "Codigo");
    rpt.sumInteger("Marcas", "Marca");
    rpt.pageFooter(6)
        .printIf([](const Context& c) { return c.pageInteger("Marcas") > 0; })
        .expr({0, 0, 60, 6}, [](const Context& c) { return QString::number(c.pageInteger("Marcas")) + " marcado(s)"; });
    QList<QVariantList> rows;
    // 25 rows of 10 mm fit a Letter page above its footer: row 26 starts page two.
    for (int i = 1; i <= 40; ++i)
        rows << QVariantList{i, int(i == 3 || i == 40)};
    report::RowsSource source({"Codigo", "Marca"}, rows);
    const PageModel m = rpt.render(source);
    ASSERT_EQ(m.pages.size(), 2);
    EXPECT_EQ(m.pages[0].texts(BandKind::PageFooter), QStringList{"1 marcado(s)"});
    EXPECT_EQ(m.pages[1].texts(BandKind::PageFooter), QStringList{"1 marcado(s)"});

    // The record that breaks the page counts on the page it printed on, not the one it did not fit.
    QList<QVariantList> breaking;
    for (int i = 1; i <= 40; ++i)
        breaking << QVariantList{i, int(i == 26)};
    report::RowsSource second({"Codigo", "Marca"}, breaking);
    const PageModel n = rpt.render(second);
    ASSERT_EQ(n.pages.size(), 2);
    EXPECT_TRUE(n.pages[0].texts(BandKind::PageFooter).isEmpty());
    EXPECT_EQ(n.pages[1].texts(BandKind::PageFooter), QStringList{"1 marcado(s)"});
}
