/*
 * These tests cover the irregularities that a teacher reports on the students of a class, kept in
 * TbRit. The window lists them by class, its dialog adds new ones, and a row can be deleted only
 * while no providence has been suggested or taken. Several tests change the table with direct SQL
 * while a window is open, so the grid is out of date until something reloads it, such as a refused
 * deletion or a click on ChbMtTrou. As elsewhere, the dialog handlers are set before the click
 * that needs them.
 */
#include "classes/diary/TFrmRitPro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/diary/DiarioFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Teacher 7 ("PROF SETE") gives ADU1.1; ANA and BETO have an irregularity each, BETO's with the director's
// suggestion; DORA (locked) has one.
class TFrmRitProTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) "
            "VALUES (7, 'PROFESSOR SETE', 'PROF SETE', 'A', 'M', 'RUA', 'CIDADE', 'SP', '01000000')");
        sql("UPDATE TbTurmas SET Cod_Pro = 7 WHERE Cod_Cur = 1 AND Num_Niv = 1");
        // The codes are fixed at 10 to 12 so that a test can name a row, and find an entry made
        // later by Cod_RIT > 12. Student 3, CAIO, has none and is free for the new entry.
        sql("INSERT INTO TbRit (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Cod_RIT, Dsc_Irg, Dsc_PrvSug) VALUES "
            "('2026/1', 1, 1, 1, 1, '2026-03-02', 10, 'CHEGA ATRASADO', NULL), "
            "('2026/1', 1, 1, 1, 2, '2026-03-02', 11, 'ESTÁ MAL ENQUADRADO', 'Telefonar'), "
            "('2026/1', 1, 1, 1, 4, '2026-03-02', 12, 'CHEGA ATRASADO', NULL)");
        entraComo(criaUsuario("RITPRO", "SENHA12", {"MitOpeRITPro"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    std::unique_ptr<TFrmRitPro> abre()
    {
        std::unique_ptr<TFrmRitPro> w(TFrmRitPro::CreateTurma(nullptr, {"2026/1", 1, 1, 1}, 7, "PROF SETE"));
        // Closing must not delete the window, which the unique_ptr already owns.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    // The student names in row order, taken from column 1, so one comparison checks both which
    // rows are listed and their order.
    static QString alunos(const TFrmRitPro& w)
    {
        QStringList a;
        for (int r = 0; r < w.DbGridRitPro->rowCount(); ++r)
            a << w.DbGridRitPro->item(r, 1)->text();
        return a.join(',');
    }
};

TEST_F(TFrmRitProTest, TheClassListAndTheLockedStudents)
{
    auto w = abre();
    EXPECT_EQ(w->wwDkcTur->currentText(), "ADU1.1");
    EXPECT_EQ(alunos(*w), "ANA,BETO");
    // Ticking the box reloads the list at once and adds DORA, the locked student.
    w->ChbMtTrou->setChecked(true);
    EXPECT_EQ(alunos(*w), "ANA,BETO,DORA");

    // Built without CreateTurma, the window has no teacher, hence no class to choose and nothing
    // to add an entry to.
    std::unique_ptr<TFrmRitPro> semProfessor(new TFrmRitPro);
    semProfessor->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(semProfessor->wwDkcTur->count(), 0);
    EXPECT_FALSE(semProfessor->BtnNovo->isEnabled());
}

TEST_F(TFrmRitProTest, ANewEntryKeepsTheDialogWhenRefusedAndBecomesCurrent)
{
    auto w = abre();
    prompts.onDialog([](QDialog& d) {
        auto& cad = dynamic_cast<TFrmCadRitPro&>(d);
        cad.CbxAluno->setCurrentIndex(cad.CbxAluno->findText("CAIO"));
        cad.CbxIrregularidade->setCurrentIndex(1);
        // QLineEdit cuts text to its maximum length, so the limit is raised first; otherwise the
        // 31 digits would be shortened and the refusal by the server never reached.
        cad.EdtNumLicAtr->setMaxLength(40);
        cad.EdtNumLicAtr->setText(QString(31, '9'));  // longer than the column: the server refuses
        QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
        EXPECT_NE(cad.result(), QDialog::Accepted);
        // The same dialog goes on after the refusal, with the student and the irregularity still
        // chosen, so only the lessons are typed again.
        cad.EdtNumLicAtr->setText("3, 4");
        QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
        return cad.result();
    });
    QTest::mouseClick(w->BtnNovo, Qt::LeftButton);
    EXPECT_EQ(prompts.texts().size(), 1);
    // Exactly one row may come back: the refused attempt must leave nothing behind. The entry
    // takes the current date by itself, as the handler never sets one.
    EXPECT_EQ(linhas("SELECT Cod_Alu, Dsc_Irg, Num_LicAtr, Dat_Irg = current_date FROM TbRit WHERE Cod_RIT > 12"),
              QString::fromUtf8("3 ESTÁ ATRASADO COM EXERCÍCIOS DA(S) LIÇÃO(ÕES) : 3, 4 true"));
    EXPECT_EQ(alunos(*w), "ANA,BETO,CAIO");
    // CAIO sorts after ANA and BETO, so the new entry is row 2, and the window has moved to it.
    EXPECT_EQ(w->DbGridRitPro->currentRow(), 2);
}

TEST_F(TFrmRitProTest, OnlyIrregularitiesWithoutProvidenceAreDeleted)
{
    auto w = abre();
    w->DbGridRitPro->setCurrentCell(1, 0);
    EXPECT_FALSE(w->BtnExcluir->isEnabled());  // BETO's has a suggestion
    w->DbGridRitPro->setCurrentCell(0, 0);
    ASSERT_TRUE(w->BtnExcluir->isEnabled());

    // The director writes a providence on ANA's meanwhile, on another workstation.
    sql("UPDATE TbRit SET Dsc_PrvSug = 'Mandar Carta' WHERE Cod_RIT = 10");
    // The button is still enabled from the old data, so the question is asked and accepted; the
    // providence is then found in the table, the deletion is refused and all three rows remain.
    QTest::mouseClick(w->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?",
                                            "Já foi sugerida ou tomada alguma providência para\nessa irregularidade."}));
    EXPECT_EQ(um("SELECT count(*) FROM TbRit"), "3");
    EXPECT_FALSE(w->BtnExcluir->isEnabled());  // reloaded

    sql("UPDATE TbRit SET Dsc_PrvSug = NULL WHERE Cod_RIT IN (10, 11)");
    // Reloads the list after the SQL above and brings in DORA as row 2. When that last row is
    // deleted the current row has to move back to 1, as row 2 no longer exists.
    w->ChbMtTrou->setChecked(true);
    w->DbGridRitPro->setCurrentCell(2, 0);  // the last row
    QTest::mouseClick(w->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(alunos(*w), "ANA,BETO");
    EXPECT_EQ(w->DbGridRitPro->currentRow(), 1);
}

TEST_F(TFrmRitProTest, ThePrintoutListsTheClassIrregularities)
{
    // Done before opening, so that the printout also has lessons to show for each row.
    sql("UPDATE TbRit SET Num_LicAtr = '3, 4'");
    auto w = abre();
    // value(0) gives an empty page when there is none, so a missing printout fails the checks
    // below instead of reading out of range.
    const QString t = w->Impressao().pages.value(0).texts().join('|');
    EXPECT_TRUE(t.contains(QString::fromUtf8("RIT - RELATÓRIO DAS IRREGULARIDADES NA TURMA - PROFESSOR")));
    EXPECT_TRUE(t.contains("Professor : PROF SETE|Turma : ADU1.1")) << t.toStdString();
    EXPECT_TRUE(t.contains("1 - ANA")) << t.toStdString();
    EXPECT_TRUE(t.contains("Telefonar"));
    EXPECT_EQ(testsupport::textosIlegiveis(w->Impressao()), QStringList());
}

// FI and HE open the current row's student through the registry: FI once a row is current, HE with rows.
TEST_F(TFrmRitProTest, TheStudentsRecordAndHistoryOfTheCurrentRow)
{
    auto semTelas = abre();
    EXPECT_FALSE(semTelas->BtnFI->isEnabled());  // not built into the program
    EXPECT_FALSE(semTelas->BtnHE->isEnabled());

    // The screens are registered before the second window opens, and that window then finds both
    // buttons enabled.
    registraTelasDoAluno();
    auto w = abre();
    w->DbGridRitPro->setCurrentCell(1, 0);
    ASSERT_TRUE(w->BtnFI->isEnabled());
    ASSERT_TRUE(w->BtnHE->isEnabled());
    QTest::mouseClick(w->BtnFI, Qt::LeftButton);
    QTest::mouseClick(w->BtnHE, Qt::LeftButton);
    // Both records open for student 2, BETO, the row made current above. FI also receives the
    // origin of the call, while HE receives the student's name.
    EXPECT_EQ(abertas, QStringList({"TFrmFI CodAluno=2 Origem=RIT PROFESSOR", "TFrmHE CodAluno=2 NomAluno=BETO"}));

    sql("DELETE FROM TbRit");
    // The rows were deleted behind the window's back; the tick reloads an empty list, and without
    // a current row both buttons go off.
    w->ChbMtTrou->setChecked(true);
    EXPECT_FALSE(w->BtnFI->isEnabled());
    EXPECT_FALSE(w->BtnHE->isEnabled());
}
