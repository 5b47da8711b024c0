/*
 * Checks the CPV control of pre-enrolments: which rows each kind and validity selects, a student's
 * earlier enrolments, and the undo and the change of validity made from the screen. The data is
 * built around the server's current date, so the split between expired and valid rows holds on
 * whatever day the tests run. Query tests use the connection from cpv(); screen tests call tela(),
 * which prepares periods, login and session before it builds the form. The grid's row order
 * matters throughout, since the screen acts on the current or the clicked row.
 */
#include "core/kit/TMyCalendar.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/PreMatriculasCPV.h"
#include "reports/controls/TFrmCPV.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// Pre-enrolments of 2026/2, validity against the server's date: ANA (returning: 2026/1 in ADU) expired in ADU1.1
// on plan 4, in a package of two with her valid ESP1.1 (new in Spanish); BETO (new: only the course line
// before) expired; CAIO (new) valid; DORA (returning) valid. In the course line ANA's LV2 (returning: she has
// LV1) expired and CAIO's LV1 valid.
class CPVTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/2'");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(2, 1, 10, 'E1', 'A', 'ESP1')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "VALUES ('2026/2', 1, 1, 1, '24', 'CTR', 30, 30), ('2026/2', 2, 1, 1, '35', 'CTR', 20, 20)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/2', 4, 0, 'R')");
        // Due dates start today and follow every 30 days, so they move along with the validities
        // below.
        sql("UPDATE TbDatVen SET Dat_Ven = current_date + (Num_Par - 1) * 30 WHERE Num_Per = '2026/2'");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, Nom_Pai) VALUES "
            "(3, 'CAIO', 'M', 'CTR', 'A', NULL), (4, 'DORA', 'F', 'CTR', 'P', 'DARIO')");
        // The validities are offsets from today: -3, -1 and -5 are expired, +10, +2 and +5 valid.
        // CAIO's is exactly today, the boundary, and must still count as valid.
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE, Pla_Pgto, "
            "Dat_ValPreMat, Flg_Fec, Flg_Apr) VALUES "
            "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 'N', NULL, NULL, 'APR', 'A'), "
            "('2026/1', 1, 1, 1, 4, 'CTR', 'MP', 'N', NULL, NULL, 'REPR', 'R'), "
            "('9999/9', 50, 1, 1, 1, 'CTR', 'MP', 'N', NULL, NULL, NULL, 'A'), "
            "('9999/9', 50, 1, 1, 2, 'CTR', 'MP', 'N', NULL, NULL, NULL, NULL), "
            "('2026/2', 1, 1, 1, 1, 'CTR', 'PM', 'N', 4, current_date - 3, NULL, NULL), "
            "('2026/2', 2, 1, 1, 1, 'CTR', 'PM', 'N', NULL, current_date + 10, NULL, NULL), "
            "('2026/2', 1, 1, 1, 2, 'CTR', 'PM', 'N', NULL, current_date - 1, NULL, NULL), "
            "('2026/2', 1, 1, 1, 3, 'CTR', 'PM', 'N', NULL, current_date, NULL, NULL), "
            "('2026/2', 1, 1, 1, 4, 'CTR', 'PM', 'N', NULL, current_date + 2, NULL, NULL), "
            "('9999/9', 50, 2, 1, 1, 'CTR', 'PM', 'N', NULL, current_date - 5, NULL, NULL), "
            "('9999/9', 50, 1, 1, 3, 'CTR', 'PM', 'N', NULL, current_date + 5, NULL, NULL)");
        sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
            "VALUES (1, '2026/2', 1, 1, 1, 1, 1, '2026-07-01', 4), (1, '2026/2', 2, 1, 1, 1, 1, '2026-07-01', 4)");
        // Two results sit on the same ADU1.1 row under different controls: the list may show the
        // CPV one alone, while the undo must delete both. The Spanish one must survive that undo.
        sql("INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Rst_Con, Dat_Con) VALUES "
            "('CPV', '2026/2', 1, 1, 1, 1, 'VEM NA SEGUNDA', '2026-07-01'), "
            "('CGR', '2026/2', 1, 1, 1, 1, 'OUTRO CONTROLE', '2026-07-02'), "
            "('CPV', '2026/2', 2, 1, 1, 1, 'ESPANHOL OK', '2026-07-03')");
    }

    db::Connection& cpv()
    {
        // Opened on first use and kept, so the many queries of a test run in one session.
        if (!cpv_)
            cpv_ = &usuario("CPVUSR", {"MitCPV"});
        return *cpv_;
    }

    // "class student" of each line.
    static QString lista(const QList<controles::LinhaCPV>& linhas)
    {
        QStringList l;
        for (const controles::LinhaCPV& x : linhas)
            l << x.SGL_TUR + ' ' + QString::number(x.chave.Cod_Alu);
        return l.join(", ");
    }

    std::unique_ptr<TFrmCPV> tela()
    {
        // The periods, the login and the session values all come before the form is built.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-02-01', '2026-06-30'), "
            "('2026/2', '2026-08-01', '2026-12-10')");
        entraComo(criaUsuario("CPVTELA", "SENHA12", {"MitCPV"}));
        App::instance().session().Num_PerAtu = "2026/2";
        App::instance().session().sNumPerLV = "9999/9";
        return std::make_unique<TFrmCPV>();
    }

private:
    db::Connection* cpv_ = nullptr;
};

TEST_F(CPVTest, KindsAndValidityBits)
{
    using controles::TipoCPV;
    struct Caso {
        QString periodo;
        TipoCPV tipo;
        int validade;
        QString esperado;
    };
    // Validity is a pair of bits: 1 for expired, 2 for valid, 3 for both and 0 for none. The new
    // and the returning rows split the general list between them: for 2026/2 with 3, three plus
    // two make the five. The kind is judged per course, so ANA is returning in ADU1.1 and new in
    // ESP1.1.
    const QList<Caso> casos{
        {"2026/2", TipoCPV::Geral, 1, "ADU1.1 1, ADU1.1 2"},
        {"2026/2", TipoCPV::Geral, 2, "ESP1.1 1, ADU1.1 3, ADU1.1 4"},
        {"2026/2", TipoCPV::Geral, 3, "ADU1.1 1, ESP1.1 1, ADU1.1 2, ADU1.1 3, ADU1.1 4"},
        {"2026/2", TipoCPV::Geral, 0, ""},
        {"2026/2", TipoCPV::Novas, 3, "ESP1.1 1, ADU1.1 2, ADU1.1 3"},
        {"2026/2", TipoCPV::Rematriculas, 3, "ADU1.1 1, ADU1.1 4"},
        {"2026/2", TipoCPV::Novas, 1, "ADU1.1 2"},
        {"2026/2", TipoCPV::Rematriculas, 2, "ADU1.1 4"},
        {"9999/9", TipoCPV::Geral, 3, "LV2.1 1, LV1.1 3"},
        {"9999/9", TipoCPV::Novas, 3, "LV1.1 3"},
        {"9999/9", TipoCPV::Rematriculas, 1, "LV2.1 1"},
        {"9999/9", TipoCPV::Rematriculas, 2, ""},
    };
    // The parameters go into the failure message, as all cases share this one check.
    for (const Caso& c : casos)
        EXPECT_EQ(lista(controles::wwQryMatCPV(cpv(), c.periodo, c.tipo, c.validade)), c.esperado)
            << c.periodo.toStdString() << " " << int(c.tipo) << " " << c.validade;

    const QList<controles::LinhaCPV> ana = controles::wwQryMatCPV(cpv(), "2026/2", TipoCPV::Rematriculas, 1);
    ASSERT_EQ(ana.size(), 1);
    EXPECT_EQ(ana.at(0).Rst_Con, "VEM NA SEGUNDA");  // the CPV result only
    // Four pre-enrolments take four of the 30 places, leaving 26. The course line shows "-" in
    // place of a number.
    EXPECT_EQ(ana.at(0).Num_VagDsp, "26");
    EXPECT_EQ(controles::wwQryMatCPV(cpv(), "9999/9", TipoCPV::Novas, 3).at(0).Num_VagDsp, "-");
}

TEST_F(CPVTest, TheStudentsEarlierEnrolments)
{
    // The instalment is due on 2 March and paid on 4 March; the expected enrolment date below is
    // 04/03/2026, the day of payment.
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Cod_Bxa, Dat_Pgt) "
        "VALUES ('9999/9', 1, 50, 1, 1, 1, 1, '2026-03-02', 5, '2026-03-04')");
    sql("UPDATE TbMatricula SET Flg_Apr = 'A' WHERE Num_Per = '9999/9' AND Num_Niv = 1 AND Cod_Alu = 1");
    auto texto = [](const QList<controles::MatriculaAnterior>& l) {
        QStringList t;
        // A missing date turns into an empty text, so rows without one end in "|".
        for (const controles::MatriculaAnterior& m : l)
            t << QStringList{m.Num_Per, m.SGL_TUR, m.Flg_Fec, m.Status, m.Dat_Mat.toString("dd/MM/yyyy")}.join('|');
        return t.join(", ");
    };
    // Seen from 2026/2, the list leaves out that period's own enrolments and includes both course
    // line levels, even LV2, which is still a pre-enrolment.
    EXPECT_EQ(texto(controles::wwQryFMAnt(cpv(), 1, "2026/2")),
              u"2026/1|ADU1.1|APR|Matriculado Pleno|, 9999/9|LV1|APROVADO|Matriculado Pleno|04/03/2026, "
              u"9999/9|LV2||Pré-Matriculado|");
    // From the course line: the regular periods, and the line's levels that are none of her pre-enrolments.
    EXPECT_EQ(texto(controles::wwQryFMAnt(cpv(), 1, "9999/9")),
              u"2026/1|ADU1.1|APR|Matriculado Pleno|, 2026/2|ADU1.1||Pré-Matriculado|, "
              u"2026/2|ESP1.1||Pré-Matriculado|, 9999/9|LV1|APROVADO|Matriculado Pleno|04/03/2026");
}

// Undoing a member of a two-member package from the screen: the questions first; No changes nothing; Yes takes
// the row, its instalments, the package and every control's results, and gives the place back.
TEST_F(CPVTest, UndoingAPackageMember)
{
    std::unique_ptr<TFrmCPV> f = tela();
    // The screen opens with expired rows only, ANA's and BETO's; the second box adds the three
    // valid ones.
    ASSERT_EQ(f->GrdPreMatriculas->rowCount(), 2);  // expired ones, new and returning
    f->ChkAVencer->setChecked(true);
    ASSERT_EQ(f->GrdPreMatriculas->rowCount(), 5);
    f->GrdPreMatriculas->setCurrentCell(0, 0);
    // Row 0 is ANA in ADU1.1, whose earlier enrolments are 2026/1 and the two course line levels.
    EXPECT_EQ(f->Anteriores().size(), 3);
    const QString antes = linhas("SELECT count(*) FROM TbMatricula") + " " + linhas("SELECT count(*) FROM TbFF");

    ui::ScriptedPrompts prompts;
    // Two questions come in turn: the undo itself, then the warning that the package has just two
    // members. Refusing the second must cancel everything, the first Yes included.
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    f->CancelaPreMatricula();
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts().at(1).contains("possui apenas duas matrículas"));
    EXPECT_EQ(linhas("SELECT count(*) FROM TbMatricula") + " " + linhas("SELECT count(*) FROM TbFF"), antes);

    prompts.clear();
    f->CancelaPreMatricula();
    EXPECT_EQ(prompts.texts().last(), u"Pré-matrícula cancelada.");
    // Reads in order: her ADU1.1 row, the instalments, the package rows, the results left and the
    // free places. Both results of the undone row are gone, the Spanish one remains, and the
    // places rise from 26 to 27.
    EXPECT_EQ(linhas("SELECT count(*) FROM TbMatricula WHERE Num_Per = '2026/2' AND Cod_Cur = 1 AND Cod_Alu = 1") +
                  " # " + linhas("SELECT count(*) FROM TbFF") + " # " + linhas("SELECT count(*) FROM TbPacMat") +
                  " # " + linhas("SELECT Cod_Cur || ':' || Tip_Ctr FROM TbRstControles ORDER BY 1") + " # " +
                  linhas("SELECT Num_VagDsp FROM TbTurmas WHERE Num_Per = '2026/2' AND Cod_Cur = 1"),
              "0 # 0 # 0 # 2:CPV # 27");
    ASSERT_EQ(f->GrdPreMatriculas->rowCount(), 4);
    EXPECT_EQ(f->GrdPreMatriculas->currentRow(), 0);  // the first row undone: the list stays on the first

    // Another row: the list returns to the row before it.
    f->GrdPreMatriculas->setCurrentCell(2, 0);
    prompts.clear();
    f->CancelaPreMatricula();
    // Row 2 was CAIO's, so the selection lands on row 1 and not back at the top.
    ASSERT_EQ(f->GrdPreMatriculas->rowCount(), 3);
    EXPECT_EQ(f->GrdPreMatriculas->currentRow(), 1);
}

// A new validity date through the picker: the row leaves a list of expired ones; a past date is refused.
TEST_F(CPVTest, ChangingTheValidity)
{
    std::unique_ptr<TFrmCPV> f = tela();
    ASSERT_EQ(f->GrdPreMatriculas->rowCount(), 2);
    ui::ScriptedPrompts prompts;
    // Captured by reference in the handler, so assigning a new date later changes what the same
    // picker returns.
    QDate escolhida = QDate::currentDate().addDays(-2);
    prompts.onDialog([&](QDialog& d) {
        dynamic_cast<TMyCalendar&>(d).setDataSelecionada(escolhida);
        return int(QDialog::Accepted);
    });
    // Row 1 is BETO's expired pre-enrolment. The refusal message is the only prompt shown, and the
    // row stays listed.
    f->CelulaClicada(1, TFrmCPV::kColunaValidade);
    EXPECT_EQ(prompts.texts().join('#'), u"Data Inferior à data atual!");
    EXPECT_EQ(f->GrdPreMatriculas->rowCount(), 2);
    escolhida = QDate::currentDate().addDays(5);
    f->CelulaClicada(1, TFrmCPV::kColunaValidade);
    // Five days ahead makes the row valid, so the list of expired ones drops it at once.
    EXPECT_EQ(f->GrdPreMatriculas->rowCount(), 1);
    f->ChkAVencer->setChecked(true);
    f->ChkVencidas->setChecked(false);
    // The valid rows now include BETO's, which was expired before the change.
    EXPECT_EQ(lista(f->Linhas()), "ESP1.1 1, ADU1.1 2, ADU1.1 3, ADU1.1 4");
    f->RbtLirvane->setChecked(true);
    // The validity boxes also apply to the course line: ANA's LV2 is expired, which leaves CAIO's
    // LV1. The period box is off in this mode, and the first column is headed by level.
    EXPECT_EQ(lista(f->Linhas()), "LV1.1 3");
    EXPECT_FALSE(f->CbxPeriodo->isEnabled());
    EXPECT_EQ(f->GrdPreMatriculas->horizontalHeaderItem(0)->text(), u"Nível");
}
