/*
 * Drives the lesson-programme screen as a user would and checks what reaches the database. The
 * fixture seeds three courses with their levels and one programme line. The helpers then choose a
 * combo item and enter a line through the dialog that BtnNovo opens. The test reads the grid, the
 * messages and, by SQL, the stored rows, so a value shown but not saved is caught.
 */
#include "registers/period/TFrmFPA.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QTableView>

class TFrmFPATest : public RegisterScreenTest<TFrmFPA> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES "
            "(1, 'ADU', 'ADULTOS', 'R', 'I', 'A'), (2, 'KID', 'INFANTIL', 'R', 'I', 'A'), (3, 'LV', 'LIRVANE', 'F', 'I', 'A')");
        // Two levels of one acronym in two courses: the programme follows course and number.
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit, Dur_Aul) VALUES "
            "(1, 1, 1, 'BAS1', 'L', 'A', 50), (2, 1, 2, 'BAS1', 'L', 'A', 45), (3, 1, 3, 'LV1', 'L', 'A', NULL)");
        // Course 2 already has a line for its own BAS1. The grid of course 1 must still start with
        // 0 rows, which shows that lines are not matched by acronym.
        sql("INSERT INTO TbFPA (Cod_Cur, Num_Niv, Num_Aul, Cod_FPA, Num_Lic, Tip_Atv, Dur_Atv) VALUES (2, 1, 1, 90, 1, 'INFANTIL', 45)");
    }
    void escolhe(const char* combo, const QString& texto)
    {
        auto* c = controle<QComboBox>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so it
        // is emitted by hand.
        emit c->activated(i);
    }
    void linha(const QString& aula, const QString& licao, const QString& atividade, const QString& duracao)
    {
        prompts.onDialog([=](QDialog& d) {
            d.findChild<QLineEdit*>("EdtNumAul")->setText(aula);
            d.findChild<QLineEdit*>("EdtNumLic")->setText(licao);
            d.findChild<QLineEdit*>("EdtTipAtv")->setText(atividade);
            d.findChild<QLineEdit*>("EdtDurAtv")->setText(duracao);
            d.findChild<QPushButton*>("BtnOk")->click();
            // A refused line leaves the result other than Accepted, so the entry is abandoned as a
            // user would do with Cancel.
            if (d.result() != QDialog::Accepted)
                d.reject();
            return d.result();
        });
        clica(*form, "BtnNovo");
    }
};

TEST_F(TFrmFPATest, LinesOfALevelAndItsLessonLength)
{
    abre();
    // A course-line course offers no level.
    escolhe("DkcDscCur", "LIRVANE");
    EXPECT_EQ(controle<QComboBox>("DkcNivel")->count(), 1);
    EXPECT_FALSE(controle<QPushButton>("BtnNovo")->isEnabled());

    escolhe("DkcDscCur", "ADULTOS");
    EXPECT_EQ(edit("EdtDurAul")->text(), "50");
    EXPECT_EQ(controle<QTableView>("GrdFPA")->model()->rowCount(), 0);
    linha("1", "", "WARM UP", "10");
    linha("1", "2", "READING", "40");
    // Drops earlier messages so that the list compared below holds only the refusal of lesson
    // "2A".
    prompts.clear();
    linha("2", "2A", "LISTENING", "50");
    EXPECT_EQ(prompts.texts(), QStringList{"Número da Lição Inválido!"});
    EXPECT_EQ(um("SELECT string_agg(Num_Aul || ':' || COALESCE(Num_Lic::text, '-') || ':' || Tip_Atv, ',' ORDER BY Cod_FPA) "
                 "FROM TbFPA WHERE Cod_Cur = 1"),
              "1:-:WARM UP,1:2:READING");
    EXPECT_EQ(um("SELECT count(DISTINCT Cod_FPA) FROM TbFPA WHERE Cod_Cur = 1"), "2");
    EXPECT_EQ(controle<QTableView>("GrdFPA")->model()->rowCount(), 2);

    // The lesson length is stored at once.
    edit("EdtDurAul")->setText("55");
    // setText() alone never emits editingFinished(), the signal that leaving the field would give.
    emit edit("EdtDurAul")->editingFinished();
    EXPECT_EQ(um("SELECT Dur_Aul FROM TbNiveis WHERE Cod_Cur = 1"), "55");
    EXPECT_EQ(um("SELECT Dur_Aul FROM TbNiveis WHERE Cod_Cur = 2"), "45");
}
