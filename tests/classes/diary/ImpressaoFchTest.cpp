#include "classes/diary/ImpressaoFch.h"
#include "classes/diary/TFrmFch.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/diary/DiarioFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <gtest/gtest.h>

// ADU1.1 (Mondays and Wednesdays) gave one lesson on 2026-03-02 and two on 2026-03-04, ANA missing the second;
// 2026-03-16 has no class.
class ImpressaoFchTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        ASSERT_EQ(lanca(*adminConnection, "2026-03-02", 1), "1");
        ASSERT_EQ(lanca(*adminConnection, "2026-03-04", 2, "{1}", "{2}"), "2");
        sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2026/1', '2026-03-16')");
        entraComo(criaUsuario("FCHIMP", "SENHA12", {"MitOpeFCH"}));
    }

    QString colunas(const QDate& data, const QString& flgFch = "S")
    {
        QStringList c;
        for (const impfch::Coluna& x : impfch::Colunas(App::instance().DtbRADEZE(), {"2026/1", 1, 1, 1}, "24", data, flgFch))
            c << QString::number(x.dia) + (x.hora >= 0 ? ':' + QString::number(x.hora) : QString());
        return c.join(' ');
    }
    std::optional<report::PageModel> imprime(const QDate& data, const QString& flgFch = "S")
    {
        App::instance().session().Flg_Fch = flgFch;
        App::instance().session().Num_PerAtu = "2026/1";
        TFrmFch w;
        w.CarregaTurma({"2026/1", 1, 1, 1});
        return w.Impressao(data);
    }
    static QString texto(const std::optional<report::PageModel>& m) { return m ? m->pages.value(0).texts().join('|') : "-"; }
};

TEST_F(ImpressaoFchTest, TheDayColumns)
{
    // The lessons given (a day of two lessons gives two columns), then the class days to come but the holiday.
    EXPECT_EQ(colunas(QDate(2026, 3, 1)), "2:0 4:8 4:14 9 11 18 23 25 30");
    // A date after the month's last lesson: projected days only.
    EXPECT_EQ(colunas(QDate(2026, 3, 10)), "11 18 23 25 30");
    // Without the computerised sheet every class day from the date is blank.
    EXPECT_EQ(colunas(QDate(2026, 3, 3), "N"), "4 9 11 18 23 25 30");
    // More than 23 lessons: the first 23 and no projected day.
    for (int dia = 5; dia <= 13; ++dia)
        ASSERT_EQ(lanca(*adminConnection, QDate(2026, 3, dia).toString(Qt::ISODate), 3), "3");
    const QString muitas = colunas(QDate(2026, 3, 1));
    EXPECT_EQ(muitas.split(' ').size(), 23);
    EXPECT_TRUE(muitas.endsWith("11:14")) << muitas.toStdString();
}

TEST_F(ImpressaoFchTest, MarksAndStatusesByTheSheetKind)
{
    const auto s = imprime(QDate(2026, 3, 1));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->paper, QPageSize::A4);
    EXPECT_EQ(s->orientation, QPageLayout::Landscape);
    const QString t = texto(s);
    EXPECT_TRUE(t.contains("ANA|||1||*|*|F|")) << t.toStdString();  // the absence at 14:00 marks the second column of the 4th
    EXPECT_TRUE(t.contains("BETO|||||*|*|*|")) << t.toStdString();
    EXPECT_FALSE(t.contains("DORA"));
    EXPECT_TRUE(t.contains(QString::fromUtf8("|MARÇO|"))) << t.toStdString();
    EXPECT_EQ(testsupport::textosIlegiveis(*s), QStringList());

    const QString n = texto(imprime(QDate(2026, 3, 1), "N"));
    EXPECT_TRUE(n.contains("DORA||||MT")) << n.toStdString();
    EXPECT_FALSE(n.contains("*"));
    EXPECT_FALSE(n.contains("|F|"));

    sql("DELETE FROM TbMatricula");
    EXPECT_EQ(texto(imprime(QDate(2026, 3, 1))), "-");
    EXPECT_EQ(prompts.texts(), QStringList{"Não há ficha de chamada para imprimir."});
}
