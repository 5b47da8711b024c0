/*
 * Checks the list of students by school at two levels: the queries behind it, then the screen with
 * its school search and its printout. The shared data gives one student two classes and leaves
 * another without enrolment, so that counting rows and counting students give different results.
 * The screen test replaces the search screen with a stub and answers each dialog through a
 * handler, which has to be in place before the call that opens the dialog.
 */
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "reports/lists/AlunosEscola.h"
#include "reports/lists/TFrmAluEsc.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Schools 1 "COLEGIO A" (district CENTRO) and 2 "COLEGIO B"; in 2026/1 ANA (school 1, 5th year) in ADU1.1 and
// ADU1.2, BETO (school 1, 6th year), CAIO (school 2); DORA of school 1 is not enrolled.
class AlunosEscolaTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        // Runs first because students 1 and 2 and class ADU1.1, used by the rows below, come from
        // the base fixture.
        LirvaneTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30')");
        sql("INSERT INTO TbBairros (iCodBai, sDscBai) VALUES (1, 'CENTRO')");
        sql("INSERT INTO TbSeries (sCodSer, sDscSer) VALUES ('5', '5º ANO'), ('6', '6º ANO')");
        // School 2 has no district, so the screen's district field must go empty when that school
        // is chosen.
        sql("INSERT INTO TbEscolas (iCodEsc, iCodBai, sNomEsc) VALUES (1, 1, 'COLEGIO A'), (2, NULL, 'COLEGIO B')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 1, 2, '35', 'CTR', 30, 30)");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (3, 'CAIO', 'M', 'CTR', 'A'), "
            "(4, 'DORA', 'F', 'CTR', 'A')");
        // There is no WHERE, so this reaches every student present and has to follow the insert of
        // CAIO and DORA. The CASEs send only CAIO to school 2 and only BETO to the 6th year.
        sql("UPDATE TbAlunos SET iCodEsc = CASE WHEN Cod_Alu = 3 THEN 2 ELSE 1 END, "
            "sCodSer = CASE WHEN Cod_Alu = 2 THEN '6' ELSE '5' END, Dat_AtuEsc = '2026-01-15'");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
            "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N'), ('2026/1', 1, 1, 2, 1, 'CTR', 'MT', 'N'), "
            "('2026/1', 1, 1, 1, 2, 'CTR', 'PM', 'N'), ('2026/1', 1, 1, 1, 3, 'CTR', 'MP', 'N')");
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }
};

TEST_F(AlunosEscolaTest, AStudentInTwoClassesCountsOnce)
{
    db::Connection& c = *adminConnection;
    // School 0 selects nothing here, while in QryAluEscSer below it stands for all schools.
    EXPECT_TRUE(listas::QryAluEsc(c, "2026/1", 0).isEmpty());
    const QList<listas::AlunoEscola> escola1 = listas::QryAluEsc(c, "2026/1", 1);
    ASSERT_EQ(escola1.size(), 2);
    EXPECT_EQ(escola1.at(0).Nom_Alu, "ANA SOUZA");
    EXPECT_EQ(listas::QryTurmasAluEsc(c, "2026/1", 1).size(), 2);

    QStringList linhas;
    for (const listas::LinhaAluEscSer& l : listas::QryAluEscSer(c, "2026/1", "CTR", 0))
        linhas << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(l.sNomEsc, l.sDscSer, l.SGL_TUR).arg(l.TotEsc).arg(l.TotSer).arg(l.Situacao);
    // Totals count students, not rows: COLEGIO A has three rows but a school total of 2, and ANA's
    // two classes give a total of 1 for the 5th year.
    EXPECT_EQ(linhas.join(" | "), u"COLEGIO A 5º ANO ADU1.1 2 1 MATRICULADO PLENO | COLEGIO A 5º ANO ADU1.2 2 1 MATRÍCULA "
                                  "TRANCADA | COLEGIO A 6º ANO ADU1.1 2 1 PRE-MATRICULADO | COLEGIO B 5º ANO ADU1.1 1 1 "
                                  "MATRICULADO PLENO");
    EXPECT_EQ(listas::QryAluEscSer(c, "2026/1", "CTR", 2).size(), 1);
    EXPECT_TRUE(listas::QryAluEscSer(c, "2026/1", "OUT", 0).isEmpty());
}

TEST_F(AlunosEscolaTest, TheScreenFollowsTheChosenSchool)
{
    // Stands in for the school search: the screen reads the choice from the CodEsc and NomEsc
    // properties of the accepted dialog, so the stub needs nothing else.
    ScreenRegistry::instance().add("TFrmConEsc", OpenMode::Modal, [](QWidget* pai) {
        auto* d = new QDialog(pai);
        d->setProperty("CodEsc", 2);
        d->setProperty("NomEsc", "COLEGIO B");
        return d;
    });
    entraComo(criaUsuario("ALUESC", "SENHA12", {"MitAluEsc"}));
    // It opens on the period's first school with students.
    TFrmAluEsc f;
    EXPECT_EQ(f.wwDlcEscola->text(), "COLEGIO A");
    EXPECT_EQ(f.EdtBaiEsc->text(), "CENTRO");
    ASSERT_EQ(f.GrdAlunos->rowCount(), 2);
    EXPECT_EQ(f.GrdTurmas->rowCount(), 2);
    prompts.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    f.PesquisaEscola();
    EXPECT_EQ(f.wwDlcEscola->text(), "COLEGIO B");
    EXPECT_TRUE(f.EdtBaiEsc->text().isEmpty());
    ASSERT_EQ(f.GrdAlunos->rowCount(), 1);

    // With all schools printed, "Total : 2" is COLEGIO A's count of students; its three enrolment
    // rows would have given 3.
    prompts.onDialog([](QDialog& d) {
        dynamic_cast<TFrmEscolhaImpressao&>(d).RbtTodos->setChecked(true);
        return int(QDialog::Accepted);
    });
    const QStringList t = f.ModeloImpressao()->pages.at(0).texts();
    EXPECT_TRUE(t.contains(u"Escola : COLEGIO B - ")) << t.join('#').toStdString();
    EXPECT_EQ(t.count("Total : 2"), 1);

    // Delete empties the school and its district without reading the list again, so the grid still
    // shows CAIO although no school is selected.
    QTest::keyClick(f.wwDlcEscola, Qt::Key_Delete);
    EXPECT_TRUE(f.wwDlcEscola->text().isEmpty());
    EXPECT_TRUE(f.EdtBaiEsc->text().isEmpty());
    EXPECT_EQ(f.GrdAlunos->rowCount(), 1);  // the list stays
    // Here the dialog's own OK button is clicked and its own result returned, so its handling of
    // OK really runs. With no school selected the outcome is a message and no model.
    prompts.onDialog([](QDialog& d) {
        dynamic_cast<TFrmEscolhaImpressao&>(d).BtnOK->click();
        return d.result();
    });
    EXPECT_FALSE(f.ModeloImpressao().has_value());
    EXPECT_EQ(prompts.texts(), QStringList{u"Não há escola selecionada."_qs});
}
