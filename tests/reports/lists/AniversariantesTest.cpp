/*
 * Checks the birthday lists of a month for students, course-line students, teachers and clerks,
 * first through the query and then through the screen. The data puts near misses beside the
 * expected names: a pre-enrolled student, an inactive teacher and a clerk born on the first day of
 * the next month. The screen test then switches kind and month and follows the visible panel, its
 * rows and the print button.
 */
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/Aniversariantes.h"
#include "reports/lists/TFrmPIAniver.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

using listas::TipoAniversariante;

// February: ANA born on the 29th (ADU1.1 and, in the course line, LV1 and LV2), BETO on the 10th (ADU1.1 and
// ADU1.2), CAIO pre-enrolled; teachers ZECA (active) and LIA (inactive); the clerk RUTE.
class AniversariantesTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/1', 1, 1, 2, '35', 'CTR', 30, 30)");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, Dat_Nas) VALUES "
            "(3, 'CAIO', 'M', 'CTR', 'A', '2009-02-01')");
        // The 29th checks that a birthday existing only in leap years is still listed under
        // February. The WHERE keeps the ELSE date for BETO alone, leaving CAIO's as inserted.
        sql("UPDATE TbAlunos SET Dat_Nas = CASE Cod_Alu WHEN 1 THEN DATE '2008-02-29' ELSE DATE '2010-02-10' END "
            "WHERE Cod_Alu IN (1, 2)");
        // BETO's two classes must give two lines. CAIO's birthday is in February too, so only his
        // PM status keeps him off the list.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
            "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N'), ('2026/1', 1, 1, 1, 2, 'CTR', 'MD', 'N'), "
            "('2026/1', 1, 1, 2, 2, 'CTR', 'MP', 'N'), ('2026/1', 1, 1, 1, 3, 'CTR', 'PM', 'N')");
        // Two levels for the same student, of which the list must show only LV2.
        matriculaLV(1, 1);
        matriculaLV(1, 2);
        // The short name Nom_Hor is the one listed: JOSE appears as ZECA.
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP, "
            "Dat_Nas) VALUES (7, 'JOSE', 'ZECA', 'A', 'M', 'RUA A', 'RIO', 'RJ', '20000-000', '1980-02-03'), "
            "(8, 'LIA', 'LIA', 'I', 'F', 'RUA A', 'RIO', 'RJ', '20000-000', '1981-02-04')");
        sql("INSERT INTO TbFuncionarios (Num_REM, Nom_Func, Dat_Nas) VALUES ('1', 'RUTE', '1990-02-28'), "
            "('2', 'SARA', '1990-03-01')");
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }

    // Gives "class day name" for each person in the query's own order, so the comparison covers
    // sorting too. Teachers and clerks have no class, and trimming removes the blank that leaves
    // in front: "3 ZECA".
    QString lista(TipoAniversariante tipo, int mes, const QString& numPer = "2026/1")
    {
        QStringList n;
        for (const listas::Aniversariante& a : listas::QryAniversariantes(*adminConnection, tipo, mes, numPer))
            n << QStringLiteral("%1 %2 %3").arg(a.Turma).arg(a.Dia).arg(a.Nome).trimmed();
        return n.join(", ");
    }
};

// A class reads as everywhere else ("ADU1.1"), its classes in the order of their numbers.
TEST_F(AniversariantesTest, TheListsOfAMonth)
{
    // Class 10 tells number order from text order, which would put ADU1.10 before ADU1.2. Within a
    // class the day decides: BETO on the 10th comes before ANA on the 29th.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
        "VALUES ('2026/1', 1, 1, 10, '35', 'CTR', 30, 30)");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/1', 1, 1, 10, 1, 'CTR', 'MP', 'N')");
    EXPECT_EQ(lista(TipoAniversariante::Alunos, 2),
              "ADU1.1 10 BETO LIMA, ADU1.1 29 ANA SOUZA, ADU1.2 10 BETO LIMA, ADU1.10 29 ANA SOUZA");
    EXPECT_EQ(lista(TipoAniversariante::AlunosLV, 2, "9999/9"), "LV2 29 ANA SOUZA");
    EXPECT_EQ(lista(TipoAniversariante::Professor, 2), "3 ZECA");
    EXPECT_EQ(lista(TipoAniversariante::Administracao, 2), "28 RUTE");
    EXPECT_EQ(lista(TipoAniversariante::Alunos, 3), "");
}

TEST_F(AniversariantesTest, TheScreenShowsTheKindsPanel)
{
    entraComo(criaUsuario("ANIVER", "SENHA12", {"MitEmiLisAniv"}));
    TFrmPIAniver f;
    // The combo counts from 0, so index 1 is February and index 3, used at the end, is April.
    f.CbxSelMeses->setCurrentIndex(1);
    EXPECT_EQ(f.Paineis->currentWidget(), f.PanAlunos);
    // One row per enrolment: ANA in ADU1.1 and BETO in ADU1.1 and ADU1.2.
    EXPECT_EQ(f.PanAlunos->rowCount(), 3);
    EXPECT_TRUE(f.BtnImprimir->isEnabled());
    f.RbtLirvane->setChecked(true);
    EXPECT_EQ(f.Paineis->currentWidget(), f.PanAlunosLV);
    ASSERT_EQ(f.PanAlunosLV->rowCount(), 1);
    EXPECT_EQ(f.PanAlunosLV->item(0, 3)->text(), "LV2");
    const QStringList t = f.ModeloImpressao()->pages.at(0).texts();
    EXPECT_TRUE(t.contains("LISTA DE ANIVERSARIANTES - ALUNOS - CURSO LIRVANE"));
    EXPECT_TRUE(t.contains(u"Mês : Fevereiro")) << t.join('#').toStdString();
    f.RbtAdministracao->setChecked(true);
    // The form is not shown in this test, so isVisible would be false whatever the screen did;
    // isHidden tells that the combo itself was hidden.
    EXPECT_TRUE(f.CbxPeriodo->isHidden());
    EXPECT_EQ(f.PanAdministracao->item(0, 1)->text(), "RUTE");
    f.CbxSelMeses->setCurrentIndex(3);
    EXPECT_EQ(f.PanAdministracao->rowCount(), 0);
    // Printing depends on the list having rows: nobody among the clerks was born in April.
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
}
