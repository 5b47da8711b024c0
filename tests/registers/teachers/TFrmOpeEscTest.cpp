/*
 * Drives the screen that assigns teachers to exam duties, along with the server functions behind
 * it, on tables filled by SQL. The first test asks FnChoqueEscala directly, with no form open; the
 * second works the screen through its buttons and reads TbEscalaProf back; the third hands the
 * grid's data set to the printed report and looks for texts on the page. Clashes hang on the exam
 * date a class gets from its class days, so the fixture's day strings and dates must stay in step.
 */
#include "platform/db/DataSet.h"
#include "registers/teachers/TFrmImOpeEsc.h"
#include "registers/teachers/TFrmOpeEsc.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Recusa.h"

#include <QComboBox>
#include <QTableView>

// Period 2004/1 with classes 1 (Mon/Wed, written final on 21/06) and 2 (its days and hours set by each test)
// of level ADU1, and two active teachers.
class TFrmOpeEscTest : public RegisterScreenTest<TFrmOpeEsc> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        App::instance().session().Num_PerAtu = "2004/1";
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/1', '2004-02-01', '2004-06-30')");
        sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES (1, 'ADU', 'ADULTOS', 'R', 'I', 'A')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit) VALUES (1, 1, 1, 'ADU1', 'L', 'A')");
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(1, 'ANA', 'ANA', 'A', 'F', 'R', 'C', 'RJ', '1'), (2, 'BETO', 'BETO', 'A', 'M', 'R', 'C', 'RJ', '1'), "
            "(3, 'CARLA', 'CARLA', 'D', 'F', 'R', 'C', 'RJ', '1')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Hor_Ini, Hor_Fim, Flg_DiaAul) VALUES "
            "('2004/1', 1, 1, 1, 2, '08:00', '10:00', '24'), ('2004/1', 1, 1, 2, 2, '09:00', '11:00', '24')");
        // Exam dates hang on the whole day string: '24' gives 21/06 and '35' gives 22/06. A string
        // with no row here, such as '246', leaves a class without an exam date.
        sql("INSERT INTO TbDatPrv1C (Num_Per, Tip_Prv, Flg_DiaAul, Dat_Prv) VALUES "
            "('2004/1', 'FE', '24', '2004-06-21'), ('2004/1', 'FE', '35', '2004-06-22')");
    }

    // Asks whether teacher 1 would clash if given class 2 in the scale kind passed. The ::smallint
    // casts are needed because PostgreSQL doesn't narrow an integer literal by itself when it
    // looks up a function. The boolean comes back as text, hence the comparison with "true".
    bool choque(const QString& escala = "F")
    {
        return um(QStringLiteral("SELECT FnChoqueEscala('2004/1', 'FE', '%1', 1, 1::smallint, 1::smallint, 2::smallint)")
                      .arg(escala)) == "true";
    }

    void escolheInvigilacaoFinal()
    {
        controle("rbEclFisPrvEcr")->click();
        controle("rbPrvFin")->click();
    }
    void seleciona(const char* grade, int linha)
    {
        auto* g = controle<QTableView>(grade);
        g->setCurrentIndex(g->model()->index(linha, 0));
    }
};

// Teacher 1 invigilates class 1 (08:00-10:00 on 21/06); would class 2 clash?
TEST_F(TFrmOpeEscTest, AClashIsAnOverlapOnTheSameExamDateAndScale)
{
    sql("INSERT INTO TbEscalaProf (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Tip_Prv, Tip_Ecl, Cod_Pro) "
        "VALUES ('2004/1', 1, 1, 1, 'FE', 'F', 1)");
    // Class 1 holds the duty, class 2 is the candidate. Both ends of the interval count:
    // 08:00-09:00 against 09:00-10:00 clashes, while 08:00-08:59 doesn't. The last two cases
    // overlap in time, yet class 2 has another exam date or none, so no clash is expected.
    const struct {
        const char* caso;
        const char* turma1;
        const char* turma2;
        const char* dias2;
        bool choca;
    } casos[] = {
        {"overlap", "08:00-10:00", "09:00-11:00", "24", true},
        {"assigned class inside the new one", "09:30-10:00", "09:00-11:00", "24", true},
        {"new class inside the assigned one", "09:00-11:00", "09:30-10:00", "24", true},
        {"touching", "08:00-09:00", "09:00-10:00", "24", true},
        {"apart", "08:00-08:59", "09:00-10:00", "24", false},
        {"other exam date", "08:00-10:00", "09:00-11:00", "35", false},
        {"no exam date", "08:00-10:00", "09:00-11:00", "246", false},
    };
    for (const auto& c : casos) {
        const QStringList h1 = QString(c.turma1).split('-'), h2 = QString(c.turma2).split('-');
        sql(QStringLiteral("UPDATE TbTurmas SET Hor_Ini = '%1', Hor_Fim = '%2' WHERE Num_Tur = 1").arg(h1[0], h1[1]));
        sql(QStringLiteral("UPDATE TbTurmas SET Hor_Ini = '%1', Hor_Fim = '%2', Flg_DiaAul = '%3' WHERE Num_Tur = 2")
                .arg(h2[0], h2[1], c.dias2));
        EXPECT_EQ(choque(), c.choca) << c.caso;
        // The stored duty is of kind 'F', so asking for 'C' finds nothing even where the hours
        // overlap.
        EXPECT_FALSE(choque("C")) << c.caso << ": another scale kind";
    }

    // A class's own date moves it onto the other's day.
    sql("INSERT INTO TbExcDatPrv (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur, Nov_DatPrv) "
        "VALUES ('2004/1', 'FE', '246', 1, 1, 2, '2004-06-21')");
    // Builds on the last case, which leaves class 2 on days '246' from 09:00 to 11:00 and class 1
    // from 08:00 to 10:00. The exception gives class 2 the date 21/06, and the answer turns from
    // false to true.
    EXPECT_TRUE(choque());
    EXPECT_EQ(um("SELECT FnDatPrvTurma('2004/1', 1::smallint, 1::smallint, 2::smallint, 'FE')"), "2004-06-21");
    // An exception only for a class meeting on its exam date's days.
    EXPECT_EQ(testsupport::recusa([this] {
                  // Class 1 meets on '24', so an exception for '35' is refused; 23514 is
                  // PostgreSQL's code for a check violation.
                  sql("INSERT INTO TbExcDatPrv (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur, Nov_DatPrv) "
                      "VALUES ('2004/1', 'FE', '35', 1, 1, 1, '2004-06-25')");
              }),
              "23514 A turma não tem aulas nos dias desta data de prova.");
}

TEST_F(TFrmOpeEscTest, AssociatingWarnsOfAClashAndKeepsOneTeacherPerClass)
{
    abre();
    EXPECT_FALSE(controle<QPushButton>("SpeedButton2")->isEnabled());
    // A scale without an exam time shows nothing yet.
    controle("rbEclFisPrvEcr")->click();
    EXPECT_EQ(controle<QTableView>("wwDbgTurEcl")->model()->rowCount(), 0);
    controle("rbPrvFin")->click();
    ASSERT_EQ(controle<QTableView>("wwDbgTurEcl")->model()->rowCount(), 2);
    // CARLA is left out, as her Flg_Sta is 'D'.
    EXPECT_EQ(controle<QTableView>("wwDbgProEcl")->model()->rowCount(), 2);

    // Teacher ANA (first) to class ADU1.1 (first by date and time), then to ADU1.2, which clashes.
    seleciona("wwDbgProEcl", 0);
    // Both exams fall on 21/06, so the start time decides: 08:00 puts class 1 in row 0 and 09:00
    // puts class 2 in row 1.
    seleciona("wwDbgTurEcl", 0);
    clica(*form, "SpeedButton2");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    seleciona("wwDbgProEcl", 0);
    seleciona("wwDbgTurEcl", 1);
    prompts.clear();
    prompts.answer(ui::Answer::No);
    clica(*form, "SpeedButton2");
    EXPECT_EQ(prompts.texts(), QStringList{"Atenção ! Professor já está alocado neste dia e horário. Deseja prosseguir com a escala ?"});
    EXPECT_EQ(um("SELECT count(*) FROM TbEscalaProf"), "1");
    seleciona("wwDbgProEcl", 0);
    seleciona("wwDbgTurEcl", 1);
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    clica(*form, "SpeedButton2");
    // Each item joins class, exam, scale and teacher: 1FEF1 is class 1, FE, F, teacher 1. Yes
    // stores the clashing duty as well.
    EXPECT_EQ(um("SELECT string_agg(Num_Tur || Tip_Prv || Tip_Ecl || Cod_Pro, ',' ORDER BY Num_Tur) FROM TbEscalaProf"),
              "1FEF1,2FEF1");

    // A class with a teacher in the scale takes no second one.
    seleciona("wwDbgProEcl", 1);
    seleciona("wwDbgTurEcl", 1);
    prompts.clear();
    clica(*form, "SpeedButton2");
    EXPECT_EQ(prompts.texts(), QStringList{"Esta turma já tem professor nesta escala. Retire-o antes de associar outro."});

    // Removing takes exactly the chosen row.
    auto* escala = controle<QTableView>("wwDbgEclPrv");
    ASSERT_EQ(escala->model()->rowCount(), 2);
    seleciona("wwDbgEclPrv", 1);
    // Read before the click, as the removal changes the rows. The class expected to remain is
    // worked out from it, so the order of the scale grid doesn't matter: if ADU1.2 goes, ADU1.1
    // must stay.
    const QString turma = escala->model()->index(1, 1).data().toString();
    clica(*form, "SpeedButton1");
    EXPECT_EQ(um("SELECT count(*) FROM TbEscalaProf"), "1");
    EXPECT_EQ(um("SELECT 'ADU1.' || Num_Tur FROM TbEscalaProf"), turma == "ADU1.1" ? "ADU1.2" : "ADU1.1");
}

TEST_F(TFrmOpeEscTest, ThePrintedScaleHasTheColumnsOfItsKind)
{
    // One duty of each kind, so each view must show one row and leave out the other; Dat_Lev is
    // set on the correction alone.
    sql("INSERT INTO TbEscalaProf (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Tip_Prv, Tip_Ecl, Cod_Pro, Dat_Lev) VALUES "
        "('2004/1', 1, 1, 1, 'FE', 'F', 1, NULL), ('2004/1', 1, 1, 2, 'FE', 'C', 1, '2004-06-23')");
    abre();
    escolheInvigilacaoFinal();
    auto* escala = controle<QTableView>("wwDbgEclPrv");
    ASSERT_EQ(escala->model()->rowCount(), 1);
    EXPECT_EQ(escala->model()->headerData(8, Qt::Horizontal).toString(), "Professor Fiscal");
    EXPECT_FALSE(escala->isColumnHidden(3));
    EXPECT_TRUE(escala->isColumnHidden(5));

    auto* dados = qobject_cast<db::DataSetModel*>(escala->model());
    ASSERT_TRUE(dados);
    const report::PageModel fiscal = TFrmImOpeEsc::Gera({"2004/1", "F", "CTR", "Escala para Fiscalização de Prova Escrita", "Prova Final"},
                                                        dados->dataSet());
    ASSERT_EQ(fiscal.pages.size(), 1);
    const QStringList t = fiscal.pages.at(0).texts();
    // contains compares whole texts, so each value must stand on the page as an item of its own;
    // ANA is the invigilator, BETO the class's teacher.
    for (const char* esperado : {"ESCALA DE PROFESSORES", "1/2004", "Escala para Fiscalização de Prova Escrita", "Prova Final",
                                 "Professor Fiscal", "Inicial", "ADU1.1", "21/06/2004", "08:00", "ANA", "BETO"})
        EXPECT_TRUE(t.contains(esperado)) << esperado;

    controle("rbEclCorPrv")->click();
    escala = controle<QTableView>("wwDbgEclPrv");
    EXPECT_EQ(escala->model()->headerData(8, Qt::Horizontal).toString(), "Professor que Corrige");
    EXPECT_TRUE(escala->isColumnHidden(3));
    const report::PageModel correcao = TFrmImOpeEsc::Gera({"2004/1", "C", "CTR", "Escala para Correção de Provas", "Prova Final"},
                                                          qobject_cast<db::DataSetModel*>(escala->model())->dataSet());
    ASSERT_EQ(correcao.pages.size(), 1);
    EXPECT_TRUE(correcao.pages.at(0).texts().contains("Levadas em ") && correcao.pages.at(0).texts().contains("23/06/2004"));
}
