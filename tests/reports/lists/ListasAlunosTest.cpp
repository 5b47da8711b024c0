/*
 * Checks the student lists: enrolled students with their discounts, new students, former students
 * and the letter for the parents' meeting. Nearly all cases turn on which earlier periods a
 * student has, so the fixture lays out four consecutive periods and gives each student a different
 * history. The queries are compared directly, and the screens are then opened under a user with
 * the matching right to check their counters, period boxes and page texts. Current period and
 * course line come from the session.
 */
#include "core/data/ServicoCartas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/lists/ListasAlunos.h"
#include "reports/lists/TFrmListasAlunos.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// 2026/1: ANA (ADU1.1, 50% scholarship "EMPRESA X" and the relatives' 10%, instalment 2 paid; the course line
// before), BETO (dependent, enrolled in 2025/2 too). DORA studied in 2025/1 only; EDU's last period, 2025/1, was a
// transfer. In the course line CAIO is pre-enrolled and already assessed.
class ListasAlunosTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        // The period 2025/3 has no enrolments. It is there so that the period just before 2026/1
        // differs from 2025/2, the last one in which BETO studied before.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/1', '2025-02-01', '2025-06-30'), "
            "('2025/2', '2025-08-01', '2025-11-30'), ('2025/3', '2025-12-01', '2026-01-30'), "
            "('2026/1', '2026-02-01', '2026-06-30')");
        // The enrolments of the earlier periods below refer to class 1 of level 1, so that class
        // is created in both.
        for (const char* p : {"2025/1", "2025/2"})
            sql(QStringLiteral("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, "
                               "Num_VagDsp) VALUES ('%1', 1, 1, 1, '24', 'CTR', 30, 30)").arg(p));
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, End_Res, Cid_Res, UF_Res) VALUES "
            "(3, 'CAIO', 'M', 'CTR', 'A', NULL, NULL, NULL), (4, 'DORA', 'F', 'CTR', 'M', 'RUA B', 'RIO', 'RJ'), "
            "(5, 'EDU', 'M', 'CTR', 'A', NULL, NULL, NULL)");
        sql("UPDATE TbAlunos SET Nom_Mae = 'MARIA' WHERE Cod_Alu = 4");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Flg_MatDep, "
            "Flg_Apr) VALUES ('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', NULL, NULL), "
            "('2026/1', 1, 1, 1, 2, 'CTR', 'MD', 'N', 'A', NULL), ('2025/2', 1, 1, 1, 2, 'CTR', 'MP', 'N', NULL, NULL), "
            "('2025/1', 1, 1, 1, 4, 'CTR', 'MP', 'N', NULL, NULL), ('2025/1', 1, 1, 1, 5, 'CTR', 'TR', 'N', NULL, NULL), "
            "('9999/9', 50, 1, 1, 3, 'CTR', 'PM', 'N', NULL, 'A')");
        matriculaLV(1, 1);
        sql("UPDATE TbMatricula SET Flg_Apr = 'A' WHERE Cod_Alu = 3");
        sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) VALUES ('2026/1', 1, 'EMPRESA X')");
        sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Dat_FCB, Per_FCB) VALUES "
            "('2026/1', 1, 1, 1, 1, 1, '2026-02-01', 50)");
        sql("INSERT INTO TbCPB (Num_Per, Num_CPB, Cod_Alu, Per_Des) VALUES ('2026/1', 1, 1, 10)");
        // The plan has four instalments, of which 1 and 2 are settled and 3 is still open with no
        // Cod_Bxa. The list shows the last settled one over the plan, hence "2/4", even though
        // only three rows exist.
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, Flg_DesCPB) "
            "VALUES ('2026/1', 1, 1, 1, 1, 4, 1, 1, 'S'), ('2026/1', 1, 1, 1, 1, 4, 2, 1, 'S'), "
            "('2026/1', 1, 1, 1, 1, 4, 3, NULL, 'S')");
        App::instance().session().Num_PerAtu = "2026/1";
        App::instance().session().sNumPerLV = "9999/9";
    }

    static QString nomes(const QList<listas::AlunoLista>& alunos)
    {
        QStringList n;
        for (const listas::AlunoLista& a : alunos)
            n << a.Nom_Alu + " " + a.Num_Per;
        return n.join(", ");
    }
};

TEST_F(ListasAlunosTest, TheEnrolmentListWithItsDiscounts)
{
    const QList<listas::AlunoMatriculado> regular = listas::QryAluMat(*adminConnection, "2026/1");
    ASSERT_EQ(regular.size(), 2);
    EXPECT_EQ(regular.at(0).Parcela, "2/4");
    ASSERT_EQ(regular.at(0).descontos.size(), 2);
    // The scholarship comes before the relatives' discount, and each is a pair of percentage and
    // description.
    EXPECT_EQ(regular.at(0).descontos.at(0).second, "EMPRESA X");
    EXPECT_EQ(regular.at(0).descontos.at(1), qMakePair(10.0, QStringLiteral("DESCONTO PARENTES")));
    EXPECT_EQ(regular.at(1).Matricula, u"Matric. Dep. de Aprovação");
    EXPECT_TRUE(regular.at(1).descontos.isEmpty());
    const QList<listas::AlunoMatriculado> lirvane = listas::QryAluMat(*adminConnection, "9999/9");
    ASSERT_EQ(lirvane.size(), 1);  // the assessed pre-enrolment is not listed
    EXPECT_EQ(lirvane.at(0).Sgl_Tur, "LV1");

    entraComo(criaUsuario("ALUMAT", "SENHA12", {"MitEmiAluPer"}));
    TFrmPIAluMat f;
    const QStringList t = f.ModeloImpressao()->pages.at(0).texts();
    // The heading appears once on the page because BETO, the other student listed, has no discount
    // and must get no empty block.
    EXPECT_EQ(t.count("Desconto Promocional:"), 1) << t.join('#').toStdString();
    EXPECT_TRUE(t.contains(u"  50,00% - EMPRESA X\n  10,00% - DESCONTO PARENTES") ||
                t.contains(u"  50,00% - EMPRESA X"));
    EXPECT_TRUE(t.contains("LISTA DE ALUNOS - CURSOS REGULARES"));
}

TEST_F(ListasAlunosTest, NewAndFormerStudents)
{
    // ANA's only earlier enrolment of the language was in the course line: new.
    EXPECT_EQ(nomes(listas::QryNovosAlunos(*adminConnection, "2026/1")), "ANA SOUZA 2026/1");
    // Her regular enrolment in 2026/1 does not stop ANA from being new in the course line, and
    // CAIO's assessed pre-enrolment is not listed here either.
    EXPECT_EQ(nomes(listas::QryNovosAlunos(*adminConnection, "9999/9")), "ANA SOUZA 9999/9");
    // Base 2026/1, previous 2025/2: BETO studied in the previous one, EDU's last period was a transfer.
    const QList<listas::AlunoLista> ex = listas::QryExAlunos(*adminConnection, "2026/1", "2025/2");
    EXPECT_EQ(nomes(ex), "DORA 2025/1");
    // DORA's Flg_Res is 'M', so the name shown as responsible is her mother's.
    EXPECT_EQ(ex.at(0).Responsavel, "MARIA");
    EXPECT_EQ(listas::QryTurmasAlu(*adminConnection, "2025/1", 4).at(0), qMakePair(QStringLiteral("ADU1.1"), QStringLiteral("MP")));
}

// The lists follow the dictionary by the name, then the code: no code run into a name puts ÇAIO before CAIO or
// ANA PAULA before ANA.
TEST_F(ListasAlunosTest, ListsOrderByTheNameThenTheCode)
{
    // Codes run against the names on purpose: ÇAIO 10 comes after CAIO 21, and ANA PAULA 30 after
    // ANA 31. The two students called ANA settle the tie by number, 9 before 31, where a
    // comparison as text would reverse them. ÁLVARO and ÍCARO would fall after ZECA if letters
    // were compared by their byte values.
    const QList<QPair<int, const char*>> alunos = {{10, "ÇAIO"}, {21, "CAIO"}, {30, "ANA PAULA"}, {31, "ANA"},
                                                   {12, "ZECA"}, {13, "ÍCARO"}, {14, "ÁLVARO"}, {9, "ANA"}};
    for (const auto& [codigo, nome] : alunos) {
        sql(QStringLiteral("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (%1, '%2', 'M', 'CTR', 'A')")
                .arg(codigo).arg(QString::fromUtf8(nome)));
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) "
                           "VALUES ('2025/1', 1, 1, 1, %1, 'CTR', 'MP', 'N')").arg(codigo));
    }
    QStringList ordem;
    // The students added here are enrolled in 2025/1 alone, so with 2025/2 as the previous period
    // they all count as former. DORA from the fixture joins them.
    for (const listas::AlunoLista& a : listas::QryExAlunos(*adminConnection, "2026/1", "2025/2"))
        ordem << a.Nom_Alu + " " + QString::number(a.Cod_Alu);
    EXPECT_EQ(ordem.join(", "), QString::fromUtf8("ÁLVARO 14, ANA 9, ANA 31, ANA PAULA 30, CAIO 21, ÇAIO 10, DORA 4, ÍCARO 13, ZECA 12"));
}

TEST_F(ListasAlunosTest, TheFormerStudentsPreviousPeriods)
{
    entraComo(criaUsuario("EXALU", "SENHA12", {"MitEmiExAlu"}));
    TFrmPIExAlu f;
    // The box offers the periods before the base one, newest first: 3/2025, 2/2025 and 1/2025. The
    // newest is chosen on opening, and choosing another one must not rebuild the box.
    EXPECT_EQ(f.CbxNumPerAnt->count(), 3);
    EXPECT_EQ(f.EdtNumPerAnt->text(), "3/2025");
    EXPECT_EQ(f.LbQtdReg->text(), "1");  // DORA; BETO studied in 2025/2, before the previous period
    f.CbxNumPerAnt->setCurrentIndex(1);  // 2/2025
    EXPECT_EQ(f.EdtNumPerAnt->text(), "2/2025");
    EXPECT_EQ(f.CbxNumPerAnt->count(), 3);
    EXPECT_EQ(f.GrdAlunos->item(0, 0)->text(), "DORA");
    EXPECT_EQ(f.GrdTurmas->item(0, 0)->text(), "ADU1.1");
    // Matching by the end finds the period whatever text stands before it in the entry. With
    // 2025/2 as the base, only 2025/1 lies earlier and becomes the previous period. DORA studied
    // in it, so she no longer counts as former, and an empty list must turn printing off.
    f.CbxPeriodo->setCurrentIndex(f.CbxPeriodo->findText("2/2025", Qt::MatchEndsWith));
    EXPECT_EQ(f.CbxNumPerAnt->count(), 1);  // rebuilt: only 1/2025
    EXPECT_EQ(f.LbQtdReg->text(), "0");
    EXPECT_FALSE(f.BtnImprimir->isEnabled());

    TFrmPINovAlu n;
    EXPECT_EQ(n.LbQtdReg->text(), "1");
    const QStringList t = n.ModeloImpressao()->pages.at(0).texts();
    EXPECT_TRUE(t.contains("LISTA DOS NOVOS ALUNOS - CURSOS REGULARES"));
    EXPECT_TRUE(t.contains("Matriculado nas Turmas : ADU1.1 (MP)")) << t.join('#').toStdString();
}

// The parents' meeting letter goes only to a student someone else answers for and with no earlier enrolment.
TEST_F(ListasAlunosTest, TheParentsMeetingLetter)
{
    // Flg_Res 'P' makes the father, JOSE, answer for FABIO, whereas ANA answers for herself. That
    // difference decides who may get the letter.
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, Nom_Pai) VALUES (6, 'FABIO', 'M', 'CTR', 'P', 'JOSE')");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/1', 1, 1, 1, 6, 'CTR', 'MP', 'N')");
    entraComo(criaUsuario("NOVALU", "SENHA12", {"MitEmiAluNovPer"}));
    QList<int> impressas;
    // Instead of printing, the service notes each student code it is asked for. It keeps a
    // reference to the local list, so it is set back to null before the test ends.
    ServicoCartas::instance().ImprimeCartaReuniaoPais = [&](QWidget*, int codAlu) { impressas << codAlu; };
    TFrmPINovAlu f;
    ASSERT_EQ(f.GrdAlunos->rowCount(), 2);  // ANA (her own responsible) and FABIO
    EXPECT_TRUE(f.BtnCarta->isEnabled());
    // The rows follow the names, so 0 is ANA and 1 is FABIO. BETO is missing because his enrolment
    // in 2025/2 means he is not new.
    f.GrdAlunos->setCurrentCell(0, 0);
    f.ImprimeCarta();
    EXPECT_EQ(prompts.texts(), QStringList{"Carta não pode ser emitida para este aluno !"});
    f.GrdAlunos->setCurrentCell(1, 0);
    f.ImprimeCarta();
    EXPECT_EQ(impressas, QList<int>{6});
    // Moving his only enrolment to 2025/2 and adding a fresh one in 2026/1 gives FABIO a past. The
    // open screen still has him selected from its first reading, so the refusal has to come from a
    // check made when the letter is asked for.
    sql("UPDATE TbMatricula SET Num_Per = '2025/2' WHERE Cod_Alu = 6");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/1', 1, 1, 1, 6, 'CTR', 'MP', 'N')");
    f.ImprimeCarta();  // an earlier enrolment
    EXPECT_EQ(impressas.size(), 1);
    ServicoCartas::instance().ImprimeCartaReuniaoPais = nullptr;
}
