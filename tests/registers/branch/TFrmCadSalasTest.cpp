/*
 * Drives the classroom register window through its widgets and checks three results after each
 * step: the button bar string from barra(), the key edit and grid, and the rows in TbSalas. Tests
 * that need rooms mostly insert them before abre(), because the window shows the first stored room
 * on opening. The bar reads 001111 while a stored room is shown, 110100 for a typed key not yet
 * stored and 010100 without a usable key. Messages are collected by the fixture's prompts object,
 * which also supplies the answers.
 */
#include "core/session/ScreenRegistry.h"
#include "platform/db/TableDataSet.h"
#include "registers/branch/TFrmCadSalas.h"
#include "registers/branch/TFrmImpSalas.h"
#include "tests/registers/RegistersFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

class TFrmCadSalasTest : public RegistersTest {
protected:
    // The returned unique_ptr owns the window, so WA_DeleteOnClose must be off: with it on,
    // closing the window would delete it and the pointer would delete it a second time.
    std::unique_ptr<TFrmCadSalas> abre()
    {
        auto f = std::make_unique<TFrmCadSalas>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    QLineEdit* chave(QWidget& f) { return f.findChild<QLineEdit*>("EdtNumSal"); }
    // Sorts by the number before it is cast to text, so 7 comes before 12. string_agg gives NULL
    // when there are no rows, and coalesce turns that into an empty string.
    QString salas() { return um("SELECT coalesce(string_agg(Num_Sal::text, ',' ORDER BY Num_Sal), '') FROM TbSalas"); }
};

TEST_F(TFrmCadSalasTest, EmptyTableThenTypingAndSavingANewRoom)
{
    auto f = abre();
    EXPECT_EQ(f->windowTitle(), "CADASTRO DAS SALAS DE AULA");
    EXPECT_EQ(barra(*f), "000000");

    // keyClicks sends one key at a time, so the form sees "1" and then "12", while setText further
    // down changes the whole key in a single step.
    QTest::keyClicks(chave(*f), "12");
    EXPECT_EQ(barra(*f), "110100");
    clica(*f, "BtnGravar");
    EXPECT_EQ(salas(), "12");
    EXPECT_EQ(barra(*f), "001111");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    chave(*f)->setText("7");
    clica(*f, "BtnGravar");
    EXPECT_EQ(salas(), "7,12");
    // Room 7 was saved after 12 but sorts before it, so the grid's current row has to be 0.
    EXPECT_EQ(f->findChild<QTableView*>("DbgSalas")->currentIndex().row(), 0);
}

TEST_F(TFrmCadSalasTest, TheKeyEditSearchesAsItIsTyped)
{
    // The keys share prefixes on purpose: typing 101 passes through 1, which is not stored, and
    // 10, which is, before it reaches its own room.
    sql("INSERT INTO TbSalas VALUES (3), (10), (101)");
    auto f = abre();
    EXPECT_EQ(chave(*f)->text(), "3");
    EXPECT_EQ(barra(*f), "001111");

    struct Case {
        QString typed;
        QString bar;
        QStringList prompts;
    };
    const QList<Case> cases = {
        {"10", "001111", {}},                               // an existing room, shown at once
        {"1", "110100", {}},                                // not stored yet
        {"", "010100", {}},                                 // no key
        {"A", "010100", {"Número da Sala Inválido!"}},     // not a number
        {"101", "001111", {}},
    };
    for (const Case& c : cases) {
        // Emptied before the edit is touched, so a message raised by clearing the key would also
        // count against the case. With an empty typed text keyClicks sends nothing, and clear()
        // alone must give the expected bar.
        prompts.clear();
        chave(*f)->clear();
        QTest::keyClicks(chave(*f), c.typed);
        EXPECT_EQ(barra(*f), c.bar) << c.typed.toStdString();
        EXPECT_EQ(prompts.texts(), c.prompts) << c.typed.toStdString();
    }
    // The last case typed 101, so the table's cursor must have moved there too, not just the
    // edit's text.
    EXPECT_EQ(f->tabela().text(0), "101");
}

TEST_F(TFrmCadSalasTest, NavigatorAndGridFollowEachOtherWithoutAKeySearch)
{
    sql("INSERT INTO TbSalas VALUES (1), (2), (3)");
    auto f = abre();
    auto* grade = f->findChild<QTableView*>("DbgSalas");
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), "Sala");
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_EQ(grade->currentIndex().row(), 0);

    // One cursor move per click: a key search would read the record again.
    QSignalSpy moves(&f->tabela(), &db::DataSet::currentChanged);
    f->findChild<QToolButton*>("nbNext")->click();
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(chave(*f)->text(), "2");
    EXPECT_EQ(barra(*f), "001111");
    EXPECT_EQ(grade->currentIndex().row(), 1);

    // A row chosen in the grid comes into the controls.
    grade->setCurrentIndex(grade->model()->index(2, 0));
    EXPECT_EQ(chave(*f)->text(), "3");
    EXPECT_EQ(f->tabela().text(0), "3");
    f->findChild<QToolButton*>("nbPrior")->click();
    EXPECT_EQ(chave(*f)->text(), "2");
    EXPECT_EQ(grade->currentIndex().row(), 1);
}

TEST_F(TFrmCadSalasTest, DeleteAsksAndTheLastDeleteLeavesNoRecord)
{
    sql("INSERT INTO TbSalas VALUES (5), (6)");
    auto f = abre();
    chave(*f)->setText("6");
    // The No serves a single question. The later clicks on BtnExcluir have no answer prepared and
    // go through with the delete.
    prompts.answer(ui::Answer::No);
    clica(*f, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", "Exclusão Cancelada!"}));
    EXPECT_EQ(salas(), "5,6");
    EXPECT_EQ(barra(*f), "001111");

    clica(*f, "BtnExcluir");
    EXPECT_EQ(salas(), "5");
    // With 6 gone the window moves to the room that is left, and its bar stays that of a stored
    // record.
    EXPECT_EQ(chave(*f)->text(), "5");
    EXPECT_EQ(barra(*f), "001111");
    clica(*f, "BtnExcluir");
    EXPECT_EQ(salas(), "");
    EXPECT_EQ(chave(*f)->text(), "");
    EXPECT_EQ(barra(*f), "010100");
    EXPECT_EQ(f->findChild<QTableView*>("DbgSalas")->model()->rowCount(), 0);
}

TEST_F(TFrmCadSalasTest, NewAndCancelGoBackToTheFirstRoom)
{
    sql("INSERT INTO TbSalas VALUES (4), (8)");
    auto f = abre();
    // Moves off the first room, so that showing 4 after BtnCancelar proves a return to the first
    // room and not to the one seen last.
    chave(*f)->setText("8");
    clica(*f, "BtnLimpar");
    EXPECT_EQ(chave(*f)->text(), "");
    EXPECT_EQ(barra(*f), "010100");

    QTest::keyClicks(chave(*f), "9");
    EXPECT_EQ(barra(*f), "110100");
    clica(*f, "BtnCancelar");
    EXPECT_EQ(chave(*f)->text(), "4");
    EXPECT_EQ(barra(*f), "001111");
    EXPECT_EQ(salas(), "4,8");
}

TEST_F(TFrmCadSalasTest, TwoWindowsKeepTheirOwnRoom)
{
    sql("INSERT INTO TbSalas VALUES (1), (2), (3)");
    auto a = abre();
    auto b = abre();
    // Both windows open on room 1. Two steps take a to 3 and one step takes b to 2, which would
    // fail if they shared a cursor.
    a->findChild<QToolButton*>("nbNext")->click();
    a->findChild<QToolButton*>("nbNext")->click();
    b->findChild<QToolButton*>("nbNext")->click();
    EXPECT_EQ(chave(*a)->text(), "3");
    EXPECT_EQ(chave(*b)->text(), "2");
    EXPECT_NE(&a->tabela(), &b->tabela());
}

TEST_F(TFrmCadSalasTest, ReportPrintsEveryRoomUnderTheRegisterHeader)
{
    int dialogs = 0;
    // Counts each dialog and rejects it, so the test never waits for a user. The lambda holds a
    // reference to the local counter.
    prompts.onDialog([&](QDialog&) {
        ++dialogs;
        return QDialog::Rejected;
    });
    EXPECT_TRUE(TFrmImpSalas::Gera().isEmpty());
    auto f = abre();
    // The 1 is typed but not saved, so TbSalas is still empty and BtnImprimir must open no dialog.
    QTest::keyClicks(chave(*f), "1");
    clica(*f, "BtnImprimir");
    EXPECT_EQ(dialogs, 0);

    // Sixty rooms are enough to spill onto a second page, which lets the loop check that the
    // header repeats and the page number advances.
    sql("INSERT INTO TbSalas SELECT g FROM generate_series(1, 60) g");
    const report::PageModel m = TFrmImpSalas::Gera();
    EXPECT_EQ(m.documentName, "Relatório das Salas de Aula - FrmImpSalas");
    ASSERT_EQ(m.pages.size(), 2);
    QStringList linhas;
    for (int p = 0; p < m.pages.size(); ++p) {
        const QStringList cabecalho = m.pages[p].texts(report::BandKind::PageHeader);
        EXPECT_TRUE(cabecalho.contains("Página : " + QString::number(p + 1)));
        EXPECT_TRUE(cabecalho.contains("SALAS DE AULA"));
        EXPECT_TRUE(cabecalho.contains("CTR"));
        EXPECT_TRUE(cabecalho.contains("UNIDADE CENTRO"));
        EXPECT_EQ(m.pages[p].texts(report::BandKind::ColumnHeader), QStringList{"Salas"});
        // Detail texts of both pages are joined in page order. Each room gives one text, so 60
        // rows make 60 entries running from 1 to 60.
        linhas += m.pages[p].texts(report::BandKind::Detail);
    }
    ASSERT_EQ(linhas.size(), 60);
    EXPECT_EQ(linhas.first(), "1");
    EXPECT_EQ(linhas.last(), "60");

    // The same button now opens exactly one dialog, since there are rows to print.
    clica(*f, "BtnImprimir");
    EXPECT_EQ(dialogs, 1);
}

TEST_F(TFrmCadSalasTest, OpensAsANewWindowFromItsMenuItem)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find("MitSalAul");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mode, OpenMode::Create);
    // Created without a parent, so the unique_ptr is the owner. The cast confirms which window
    // class the menu entry builds.
    std::unique_ptr<QWidget> w(e->create(nullptr));
    EXPECT_TRUE(qobject_cast<TFrmCadSalas*>(w.get()));
}
