/*
 * These tests drive the window of a class's lesson programme as a user would, clicking its buttons
 * and then reading both the grid and TbFPATurma. Opening the window copies the level's activities
 * from TbFPA into the class's own table, and new activities join them there as extras with a
 * Num_SubAul above 0. The dialogs run inside the click that opens them, so a test hands its
 * handler to `prompts` first and checks the outcome once the click returns. The last test reads
 * the printout model instead of the screen.
 */
#include "classes/diary/TFrmOpeFpa.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/diary/DiarioFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// The level's programme of ADU1: lesson 1 (code 1001) and lesson 12 (codes 3 and 1003).
class TFrmOpeFpaTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        // Within lesson 12, code 3 sorts before 1003, so the copied rows stand in the grid as
        // 1001, 3, 1003; the row numbers used in the tests rest on that order.
        sql("INSERT INTO TbFPA (Cod_Cur, Num_Niv, Num_Aul, Cod_FPA, Num_Lic, Tip_Atv, Dur_Atv) VALUES "
            "(1, 1, 1, 1001, 1, 'LEITURA', 30), (1, 1, 12, 3, 12, 'CONVERSA', 40), (1, 1, 12, 1003, 12, 'DITADO', 10)");
        entraComo(criaUsuario("FPATELA", "SENHA12", {"MitOpeFPA"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    std::unique_ptr<TFrmOpeFpa> abre()
    {
        std::unique_ptr<TFrmOpeFpa> w(TFrmOpeFpa::CreateTurma(nullptr, {"2026/1", 1, 1, 1}));
        // The unique_ptr owns the window, so Qt must not delete it on closing too, or it would be
        // freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    // The dialog filled as given and OK pressed (again with the second duration when the first was refused);
    // the prompts shown meanwhile are in `prompts`.
    void preenche(const QString& tipo, const QStringList& duracoes, const QString& data = {})
    {
        // Captures by copy, since the handler runs only at a later click, when the arguments of
        // this call are gone.
        prompts.onDialog([=](QDialog& d) {
            auto& cad = dynamic_cast<TFrmCadOpeFpa&>(d);
            cad.EdtTipAtv->setText(tipo);
            cad.EdtDatAul->setText(data);
            for (const QString& duracao : duracoes) {
                cad.EdtDurAtv->setText(duracao);
                // The click is handled before mouseClick returns, so result() already tells
                // whether this duration was accepted.
                QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
                if (cad.result() == QDialog::Accepted)
                    break;
            }
            return cad.result();
        });
    }
    // One grid row as text, where an empty cell shows as nothing between two bars. Each cell must
    // hold an item, as item() gives null for one that was never set.
    static QString linha(const TFrmOpeFpa& w, int r)
    {
        QStringList c;
        for (int i = 0; i < w.GrdFPA->columnCount(); ++i)
            c << w.GrdFPA->item(r, i)->text();
        return c.join('|');
    }
    QString programa()
    {
        return linhas("SELECT Num_Aul, Cod_FPA, Num_SubAul, Tip_Atv, Dur_Atv, Dat_Aul FROM TbFPATurma ORDER BY 1, 2, 3");
    }
};

TEST_F(TFrmOpeFpaTest, TheProgrammeIsCopiedOnOpeningAndExtrasFollowTheLastDated)
{
    auto w = abre();
    ASSERT_EQ(w->GrdFPA->rowCount(), 3);
    EXPECT_EQ(linha(*w, 0), "|1|1|LEITURA|30||");
    EXPECT_FALSE(w->BtnExcluir->isEnabled());  // a copied activity
    // A second opening, thrown away at once: the count stays at 3 because the programme is copied
    // only the first time.
    abre();
    EXPECT_EQ(um("SELECT count(*) FROM TbFPATurma"), "3");

    // The empty duration brings the message and leaves the dialog open, then 15 is accepted in the
    // same dialog; the type typed in small letters is stored in capitals.
    preenche("revisão", {"", "15"});
    QTest::mouseClick(w->BtnNovo, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList{"Duração da Atividade Inválida!"});
    EXPECT_EQ(linha(*w, 0), "|EXTRA|----|REVISÃO|15||");

    // The extra now holds row 0, which pushes lesson 12, code 3 down from row 1 to row 2.
    w->GrdFPA->setCurrentCell(2, 0);  // lesson 12, code 3
    preenche("CONVERSA", {"40"}, "02/03/2026");
    QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
    preenche("JOGO", {"10"});
    QTest::mouseClick(w->BtnNovo, Qt::LeftButton);
    // With nothing dated, the first extra went to lesson 0 as 0 1 1; once lesson 12, code 3 had
    // its date, the next extra took that lesson and code with Num_SubAul 1.
    EXPECT_EQ(programa(), QString::fromUtf8("0 1 1 REVISÃO 15 - | 1 1001 0 LEITURA 30 - | 12 3 0 CONVERSA 40 2026-03-02 | "
                                            "12 3 1 JOGO 10 - | 12 1003 0 DITADO 10 -"));
}

TEST_F(TFrmOpeFpaTest, AFailedSaveKeepsTheDialogAndOnlyExtrasAreDeleted)
{
    auto w = abre();
    prompts.onDialog([](QDialog& d) {
        auto& cad = dynamic_cast<TFrmCadOpeFpa&>(d);
        cad.EdtTipAtv->setText("DEBATE");
        cad.EdtDurAtv->setText("99999");  // beyond the column
        QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
        EXPECT_NE(cad.result(), QDialog::Accepted);
        EXPECT_EQ(cad.EdtTipAtv->text(), "DEBATE");
        cad.EdtDurAtv->setText("20");
        QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
        return cad.result();
    });
    // The handler saves twice in one dialog: 99999 is refused with a single prompt and the typed
    // text is kept, then 20 goes through.
    QTest::mouseClick(w->BtnNovo, Qt::LeftButton);
    EXPECT_EQ(prompts.texts().size(), 1);
    ASSERT_EQ(linha(*w, 0), "|EXTRA|----|DEBATE|20||");

    w->GrdFPA->setCurrentCell(0, 0);
    ASSERT_TRUE(w->BtnExcluir->isEnabled());
    prompts.clear();
    // This answer serves the first click only. The second has no prepared answer and the deletion
    // goes ahead, leaving the three copied rows.
    prompts.answer(ui::Answer::No);
    QTest::mouseClick(w->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", "Exclusão Cancelada!"}));
    QTest::mouseClick(w->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(um("SELECT count(*) FROM TbFPATurma WHERE Num_SubAul > 0"), "0");
    EXPECT_EQ(w->GrdFPA->rowCount(), 3);
}

TEST_F(TFrmOpeFpaTest, ThePrintoutListsTheRowsShown)
{
    auto w = abre();
    const report::PageModel m = w->Impressao();
    ASSERT_EQ(m.pages.size(), 1);
    const QString t = m.pages.at(0).texts().join('|');
    EXPECT_TRUE(t.contains(QString::fromUtf8("OPERAR FPA - FICHA DE PROGRAMAÇÃO DE AULAS"))) << t.toStdString();
    EXPECT_TRUE(t.contains("Turma : ADU1.1"));
    EXPECT_TRUE(t.contains("|1|1|LEITURA|30|")) << t.toStdString();
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    EXPECT_EQ(m.paper, QPageSize::Letter);
}
