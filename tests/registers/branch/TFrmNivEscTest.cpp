/*
 * Tests a window with two register pages: school grades, and the course levels recommended for
 * each grade. Both pages are TFrmCadastro objects with buttons of the same names, so clicks and
 * lookups go through pagina() and not through the whole form. SetUp seeds the courses and levels,
 * and each test brings or creates its own grades. The grade chosen ties the pages together: it
 * limits what the levels page shows and is kept on returning to the first page.
 */
#include "registers/branch/TFrmNivEsc.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>

class TFrmNivEscTest : public RegisterScreenTest<TFrmNivEsc> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        // Course 1 is regular (R) with two levels and course 2 is not (F) with one, so a lookup
        // that ignored the course type would offer LV1.
        sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES "
            "(1, 'ADU', 'ADULTOS', 'R', 'I', 'A'), (2, 'LV', 'LIRVANE', 'F', 'I', 'A')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit) VALUES "
            "(1, 1, 1, 'ADU1', 'L', 'A'), (1, 2, 2, 'ADU2', 'L', 'A'), (2, 1, 3, 'LV1', 'L', 'A')");
    }
    TFrmCadastro* pagina(const char* nome) { return form->findChild<TFrmCadastro*>(nome); }
    void escolhe(QWidget* p, const char* combo, const QString& texto)
    {
        auto* c = p->findChild<QComboBox*>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // helper sends it for the form to react.
        emit c->activated(i);
    }
};

TEST_F(TFrmNivEscTest, AGradeWithItsRecommendedLevelsAndTheTermsNote)
{
    abre();
    TFrmCadastro* graus = pagina("TbsEscolaridade");
    // A save refused by the required check gives no code away.
    prompts.clear();
    // Clearing an edit that is already empty signals no change. Putting a blank in first makes
    // sure that the form sees an edit that ends up empty.
    graus->findChild<QLineEdit*>("EdtDscEsc")->setText(" ");
    graus->findChild<QLineEdit*>("EdtDscEsc")->clear();
    clica(*graus, "BtnGravar");
    EXPECT_EQ(prompts.texts().size(), 1);
    // The subquery gives NULL when the sequence has no row for COD_ESC, and that becomes 'nenhum':
    // the refused save must not have touched the counter.
    EXPECT_EQ(um("SELECT COALESCE((SELECT Num_Seq FROM TbCtrSequencia WHERE Nom_Seq = 'COD_ESC')::text, 'nenhum')"), "nenhum");
    graus->findChild<QLineEdit*>("EdtDscEsc")->setText("ENSINO MÉDIO");
    prompts.clear();
    clica(*graus, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // The grade gets code 1, the first of the sequence, which the query joins directly to its
    // name.
    EXPECT_EQ(um("SELECT Cod_Esc || Dsc_Esc FROM TbEscolaridade"), "1ENSINO MÉDIO");

    form->findChild<QTabWidget*>("PgcNivEsc")->setCurrentIndex(1);
    TFrmCadastro* niveis = pagina("TbsEscNiv");
    auto* lista = niveis->findChild<QComboBox*>("DkcNiveis");
    // Only levels of regular courses.
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->findText("LV1"), -1);
    EXPECT_EQ(niveis->findChild<QComboBox*>("DkcEscolaridade")->currentText(), "ENSINO MÉDIO");
    escolhe(niveis, "DkcNiveis", "ADU2");
    escolhe(niveis, "CbxPer", "2");
    EXPECT_EQ(niveis->findChild<QLineEdit*>("EdtObs")->text(), "Março/Julho");
    // Term 2 filled in the note, while term 5 leaves it as it is. The saved row therefore has term
    // 5 next to Março/Julho.
    escolhe(niveis, "CbxPer", "5");
    EXPECT_EQ(niveis->findChild<QLineEdit*>("EdtObs")->text(), "Março/Julho");
    niveis->findChild<QLineEdit*>("EdtCurApi")->setText("INGLÊS ADULTOS");
    prompts.clear();
    clica(*niveis, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // The list shows ADU2, but the row stores course 1 and level 2 as separate codes, after grade
    // 1.
    EXPECT_EQ(um("SELECT Cod_Esc || '|' || Cod_Cur || '|' || Num_Niv || '|' || Per || '|' || Obs || '|' || Cur_Api FROM TbEscNiv"),
              "1|1|2|5|Março/Julho|INGLÊS ADULTOS");
}

// The levels page keeps to one grade: its lookups, its grid (the level's acronym, not its codes) and its
// navigator; EXCLUIR deletes the row shown; the grades page comes back on the grade last chosen there.
TEST_F(TFrmNivEscTest, TheLevelsPageKeepsToItsGrade)
{
    // Long enough to be cut off in a narrow column, which the width check below would catch.
    const QString longo = QStringLiteral("ENSINO FUNDAMENTAL - 9º ANO (ANTIGA 8ª SÉRIE)");
    sql("INSERT INTO TbEscolaridade (Cod_Esc, Dsc_Esc) VALUES (1, '" + longo + "'), (2, 'ENSINO MÉDIO')");
    sql("INSERT INTO TbEscNiv (Cod_Esc, Cod_Cur, Num_Niv, Per, Obs, Cur_Api) VALUES "
        "(1, 1, 1, 1, 'Janeiro/Fevereiro', 'INGLÊS'), (1, 1, 2, 2, 'Março/Julho', 'INGLÊS'), (2, 1, 1, 3, 'Agosto/Dezembro', 'ADULTOS')");
    abre();
    TFrmCadastro* graus = pagina("TbsEscolaridade");
    // The grade's name shows whole in its grid.
    auto* gradeGraus = graus->findChild<QTableView*>("DbgEscolaridade");
    EXPECT_GE(gradeGraus->columnWidth(0), gradeGraus->fontMetrics().horizontalAdvance(longo));

    form->findChild<QTabWidget*>("PgcNivEsc")->setCurrentIndex(1);
    TFrmCadastro* niveis = pagina("TbsEscNiv");
    auto* grade = niveis->findChild<QTableView*>("DbgEscNiv");
    // Reads the three lists each time it is called, so one string such as grade|ADU1|1 tells which
    // record is on screen.
    const auto mostrado = [niveis] {
        return niveis->findChild<QComboBox*>("DkcEscolaridade")->currentText() + '|' +
               niveis->findChild<QComboBox*>("DkcNiveis")->currentText() + '|' + niveis->findChild<QComboBox*>("CbxPer")->currentText();
    };
    // Joins the first two grid columns, acronym and term, for every row the grid holds at that
    // moment.
    const auto linhas = [grade] {
        QStringList l;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            l << grade->model()->index(i, 0).data().toString() + ' ' + grade->model()->index(i, 1).data().toString();
        return l.join(", ");
    };
    EXPECT_EQ(mostrado(), longo + "|ADU1|1");
    EXPECT_EQ(linhas(), "ADU1 1, ADU2 2");
    // The navigator stops at the grade's last row.
    clica(*niveis, "nbNext");
    EXPECT_EQ(mostrado(), longo + "|ADU2|2");
    // The table still has a row for grade 2 after this one, so a navigator that ran over the whole
    // table would leave the grade here.
    clica(*niveis, "nbNext");
    EXPECT_EQ(mostrado(), longo + "|ADU2|2");
    EXPECT_EQ(grade->currentIndex().row(), 1);
    // A row chosen in the grid is shown.
    grade->selectRow(0);
    EXPECT_EQ(mostrado(), longo + "|ADU1|1");

    prompts.clear();
    clica(*niveis, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    // Level 1 is gone from grade 1 only. Grade 2 has the same course and level, and its row must
    // survive.
    EXPECT_EQ(um("SELECT string_agg(Cod_Esc || '-' || Num_Niv, ',' ORDER BY Cod_Esc, Num_Niv) FROM TbEscNiv"), "1-2,2-1");
    EXPECT_EQ(mostrado(), longo + "|ADU2|2");
    EXPECT_EQ(linhas(), "ADU2 2");

    auto* lookup = niveis->findChild<QComboBox*>("DkcEscolaridade");
    lookup->setCurrentIndex(lookup->findText("ENSINO MÉDIO"));
    emit lookup->activated(lookup->currentIndex());
    EXPECT_EQ(mostrado(), "ENSINO MÉDIO|ADU1|3");
    EXPECT_EQ(linhas(), "ADU1 3");
    // Grade 1 still has ADU2, but stepping back from the only row of grade 2 must stay where it
    // is.
    clica(*niveis, "nbPrior");
    EXPECT_EQ(mostrado(), "ENSINO MÉDIO|ADU1|3");

    form->findChild<QTabWidget*>("PgcNivEsc")->setCurrentIndex(0);
    // The grade was changed on the levels page, and the first page follows it instead of showing
    // the grade it had before.
    EXPECT_EQ(graus->findChild<QLineEdit*>("EdtDscEsc")->text(), "ENSINO MÉDIO");
}
