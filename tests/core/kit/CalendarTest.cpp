#include "core/kit/CampoData.h"
#include "core/kit/TMyCalendar.h"
#include "platform/db/TableDataSet.h"
#include "tests/core/CoreFixture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>

inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString("dd/MM/yyyy").toStdString(); }

namespace {

TMyCalendar& calendario(QDialog& d)
{
    auto* c = qobject_cast<TMyCalendar*>(&d);
    EXPECT_TRUE(c);
    return *c;
}

}  // namespace

// Screen 1024 x 768 at the origin, calendar 190 x 133.
TEST(TMyCalendarTest, OpensUnderTheControlOrAboveItAndInsideTheScreen)
{
    const QRect tela(0, 0, 1024, 768);
    const QSize tamanho(190, 133);
    struct Caso {
        const char* nome;
        QRect controle;
        QPoint esperado;
    } casos[] = {
        {"under, one pixel in", {100, 200, 120, 21}, {101, 222}},
        {"fits exactly at the right", {832, 200, 120, 21}, {833, 222}},
        {"right edge: pulled left", {900, 200, 120, 21}, {833, 222}},
        {"fits exactly at the bottom", {100, 614, 120, 20}, {101, 635}},
        {"bottom: above the control", {100, 700, 120, 21}, {101, 567}},
        {"corner: both", {1000, 750, 20, 18}, {833, 617}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TMyCalendar::Posicao(c.controle, tamanho, tela), c.esperado) << c.nome;
    // A second screen to the right of the first.
    EXPECT_EQ(TMyCalendar::Posicao({1900, 10, 80, 20}, tamanho, {1024, 0, 1024, 768}), QPoint(1857, 31));
}

TEST(TMyCalendarTest, MonthAndYearChangesStepTheDayBackToAnExistingDate)
{
    TMyCalendar c;
    c.setDataSelecionada(QDate(2024, 1, 31));
    auto* meses = c.findChild<QComboBox*>("MonthCombo");
    auto* ano = c.findChild<QLineEdit*>("EdtAno");
    EXPECT_EQ(meses->currentText(), "Janeiro");
    EXPECT_EQ(ano->text(), "2024");

    meses->setCurrentIndex(1);  // Fevereiro
    EXPECT_EQ(c.DataSelecionada(), QDate(2024, 2, 29));
    c.findChild<QToolButton*>("SpinButton1Up")->click();
    EXPECT_EQ(c.DataSelecionada(), QDate(2025, 2, 28));
    EXPECT_EQ(ano->text(), "2025");
    c.findChild<QToolButton*>("SpinButton1Down")->click();
    EXPECT_EQ(c.DataSelecionada(), QDate(2024, 2, 28));

    meses->setCurrentIndex(3);  // Abril
    ano->selectAll();
    QTest::keyClicks(ano, "1999");
    EXPECT_EQ(c.DataSelecionada(), QDate(1999, 4, 28));
    EXPECT_EQ(ano->text(), "1999");
}

TEST(TMyCalendarTest, ErasedOrNonNumericYearIsInvalidAndBecomesYearOne)
{
    for (const char* digitado : {"", "2O", "0"}) {
        ui::ScriptedPrompts prompts;
        TMyCalendar c;
        c.setDataSelecionada(QDate(2024, 2, 29));
        auto* ano = c.findChild<QLineEdit*>("EdtAno");
        ano->selectAll();
        if (QString(digitado).isEmpty())
            QTest::keyClick(ano, Qt::Key_Backspace);
        else
            QTest::keyClicks(ano, digitado);
        ASSERT_FALSE(prompts.shown().isEmpty()) << digitado;
        EXPECT_EQ(prompts.shown().last().text, "Ano Inválido") << digitado;
        EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
        EXPECT_EQ(ano->text(), "0001") << digitado;
        EXPECT_EQ(c.DataSelecionada(), QDate(1, 2, 28)) << digitado;
    }
}

class CampoDataTest : public CoreTest {
protected:
    CampoData campo;
};

// The calendar opens on the field's date, just under the field, and writes the confirmed date back.
TEST_F(CampoDataTest, OpensOnTheFieldsDateUnderItAndWritesTheChosenDate)
{
    campo.setGeometry(40, 50, 120, 22);
    campo.show();
    campo.setText("31/01/2024");
    int escolhas = 0;
    QObject::connect(&campo, &CampoData::dataEscolhida, [&] { ++escolhas; });
    prompts.onDialog([&](QDialog& d) {
        TMyCalendar& c = calendario(d);
        EXPECT_EQ(c.DataSelecionada(), QDate(2024, 1, 31));
        const QRect controle(campo.mapToGlobal(QPoint(0, 0)), campo.size());
        EXPECT_EQ(c.pos(), TMyCalendar::Posicao(controle, c.size(), campo.screen()->geometry()));
        EXPECT_EQ(c.pos(), controle.bottomLeft() + QPoint(1, 2));
        c.findChild<QComboBox*>("MonthCombo")->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    campo.findChild<QAction*>("ActCalendario")->trigger();
    EXPECT_EQ(campo.text(), "29/02/2024");
    EXPECT_EQ(escolhas, 1);
}

TEST_F(CampoDataTest, WithoutADateItOpensOnTheDefaultOrToday)
{
    QDate aberta;
    prompts.onDialog([&](QDialog& d) {
        aberta = calendario(d).DataSelecionada();
        return int(QDialog::Rejected);
    });
    campo.setText("31/02/2024");  // not a date
    EXPECT_FALSE(campo.MostraCalendario());
    EXPECT_EQ(aberta, QDate::currentDate());
    campo.setDataPadrao([] { return QDate(2023, 7, 15); });
    campo.clear();
    EXPECT_FALSE(campo.MostraCalendario());
    EXPECT_EQ(aberta, QDate(2023, 7, 15));
}

// Cancel leaves the field as it was.
TEST_F(CampoDataTest, CancelLeavesTheFieldUnchanged)
{
    campo.setText("10/10/2020");
    prompts.onDialog([&](QDialog& d) {
        calendario(d).setDataSelecionada(QDate(2021, 1, 1));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(campo.MostraCalendario());
    EXPECT_EQ(campo.text(), "10/10/2020");
}

// A field bound to a column: the date goes into the column only while the data set is being edited or
// inserted; a browsing data set is not put into edit.
TEST_F(CampoDataTest, BoundFieldWritesTheColumnOnlyWhileEditing)
{
    abreSessaoFilial();
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2024/1', '2024-04-21')");
    db::TableDataSet dias(App::instance().DtbRADEZE(), "TbDatSemAula");
    dias.open();
    campo.vincula(&dias, "Dat_SemAul");
    prompts.onDialog([&](QDialog& d) {
        calendario(d).setDataSelecionada(QDate(2024, 5, 1));
        return int(QDialog::Accepted);
    });

    ASSERT_TRUE(campo.MostraCalendario());
    EXPECT_EQ(campo.text(), "01/05/2024");
    EXPECT_EQ(dias.state(), db::DataSet::State::Browse);
    EXPECT_EQ(dias.value("Dat_SemAul").toDate(), QDate(2024, 4, 21));

    dias.edit();
    ASSERT_TRUE(campo.MostraCalendario());
    EXPECT_EQ(dias.value("Dat_SemAul").toDate(), QDate(2024, 5, 1));
}

// A month that spans six weeks (August 2026 starts on a Saturday) is shown whole in a borderless window.
TEST(TMyCalendarTest, IsBorderlessAndShowsTheSixthWeek)
{
    TMyCalendar c;
    c.setDataSelecionada(QDate(2026, 8, 31));
    c.show();
    EXPECT_TRUE(c.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* grade = c.findChild<QCalendarWidget*>("Calendar1");
    ASSERT_TRUE(grade);
    EXPECT_GE(grade->height(), grade->sizeHint().height());
    EXPECT_GE(grade->width(), grade->sizeHint().width());
    EXPECT_TRUE(c.rect().contains(grade->geometry()));
}

// A typed date is accepted as the picked one: rewritten as dd/MM/yyyy and written into the column being edited;
// text that is no date is refused; a read-only field looks it.
TEST_F(CampoDataTest, TypedDateIsWrittenLikeAPickedOneAndReadOnlyLooksIt)
{
    abreSessaoFilial();
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2024/1', '2024-04-21')");
    db::TableDataSet dias(App::instance().DtbRADEZE(), "TbDatSemAula");
    dias.open();
    dias.edit();
    campo.vincula(&dias, "Dat_SemAul");
    campo.show();
    campo.setFocus();
    int escolhas = 0;
    QObject::connect(&campo, &CampoData::dataEscolhida, [&] { ++escolhas; });

    campo.clear();
    QTest::keyClicks(&campo, "1/5/2024");
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_EQ(campo.text(), "01/05/2024");
    EXPECT_EQ(dias.value("Dat_SemAul").toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(escolhas, 1);
    EXPECT_TRUE(prompts.shown().isEmpty());

    campo.clear();
    QTest::keyClicks(&campo, "31/02/2024");
    QTest::keyClick(&campo, Qt::Key_Return);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
    EXPECT_EQ(dias.value("Dat_SemAul").toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(escolhas, 1);

    // A masked field emptied shows only its separators: that is a blank date, not an invalid one.
    campo.setInputMask(QStringLiteral("00/00/0000;_"));
    campo.clear();
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_EQ(prompts.shown().size(), 1);
    campo.setInputMask(QString());

    const QColor editavel = campo.palette().color(QPalette::Base);
    campo.setReadOnly(true);
    EXPECT_EQ(campo.palette().color(QPalette::Base), campo.palette().color(QPalette::Window));
    EXPECT_NE(campo.palette().color(QPalette::Base), editavel);
}

// The month list is as wide as its longest month.
TEST(TMyCalendarTest, EveryMonthFitsTheMonthList)
{
    TMyCalendar c;
    c.setDataSelecionada(QDate(2026, 12, 1));
    c.show();
    auto* meses = c.findChild<QComboBox*>("MonthCombo");
    ASSERT_TRUE(meses);
    EXPECT_EQ(meses->currentText(), "Dezembro");
    EXPECT_GE(meses->width(), meses->sizeHint().width());
    for (int i = 0; i < meses->count(); ++i)
        EXPECT_GT(meses->width(), meses->fontMetrics().horizontalAdvance(meses->itemText(i))) << meses->itemText(i).toStdString();
}

// Digits typed in one go, as in a masked date field: eight take their separators at once, six (a two-digit year)
// when the field is left; either is then a chosen date, as a picked one is.
TEST_F(CampoDataTest, DigitsTypedInOneGoAreADate)
{
    campo.show();
    campo.setFocus();
    int escolhas = 0;
    QObject::connect(&campo, &CampoData::dataEscolhida, [&] { ++escolhas; });
    QTest::keyClicks(&campo, "31122010");
    EXPECT_EQ(campo.text(), "31/12/2010");
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_EQ(escolhas, 1);
    campo.clear();
    QTest::keyClicks(&campo, "150310");
    QTest::keyClick(&campo, Qt::Key_Return);
    EXPECT_EQ(campo.text(), "15/03/2010");
    EXPECT_EQ(escolhas, 2);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// One wrong date, one message: a window that comes over the field (the screen's own message about that date) is
// no leaving of the field; leaving it is.
TEST_F(CampoDataTest, AWrongDateGivesOneMessage)
{
    campo.show();
    campo.setFocus();
    QTest::keyClicks(&campo, "31022010");
    EXPECT_EQ(campo.text(), "31022010");
    QFocusEvent coberta(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&campo, &coberta);
    EXPECT_TRUE(prompts.shown().isEmpty());
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&campo, &saida);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().text, "'31022010' não é uma data válida. Digite a data no formato dd/mm/aaaa.");
}
