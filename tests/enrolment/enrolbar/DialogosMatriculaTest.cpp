/*
 * Drives two enrolment dialogs, the class picker and the due-date editor, without a user: each
 * test fills the dialog's public fields or calls its setup method, shows it, acts on child widgets
 * found by object name, then reads back the result fields. The picker tests run on classes seeded
 * relative to the database's current date, so what counts as running does not age. Messages are
 * checked through the fixture's recorded prompts, compared as whole lists, so an extra message
 * fails a test as surely as a missing one.
 */
#include "core/kit/TFrmPesquisa.h"
#include "enrolment/enrolbar/TFrmDigDatVen.h"
#include "enrolment/frontdesk/TFrmHorTur.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

class HorTurTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        // Runs before the inserts below: it has no WHERE clause, so running it later would
        // overwrite the end dates that make classes 3 and 4 differ.
        sql("UPDATE TbTurmas SET Dat_UltAul = CURRENT_DATE + 30, Dat_PriAul = DATE '2026-02-02'");
        // The two sides of the end-date boundary: class 3 ended yesterday, class 4 ends today.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Dat_UltAul) VALUES "
            "('2026/1', 1, 1, 3, '7', 5, CURRENT_DATE - 1), ('2026/1', 1, 1, 4, '7', 5, CURRENT_DATE)");
        sql("UPDATE TbTurmas SET Dat_Can = DATE '2026-03-01' WHERE Num_Tur = 2 AND Cod_Cur = 1");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Dat_UltAul) VALUES "
            "('2026/1', 1, 1, 5, '26', 8, CURRENT_DATE + 10)");
    }

    // Flattens the grid in row order to "class:free places" pairs from columns 0 and 6, such as
    // "ABC1.4:5", so one comparison covers filtering, order and places.
    QString turmas(TFrmHorTur& d)
    {
        auto* g = d.findChild<QTableView*>("DbgHorTur");
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->model()->index(r, 0).data().toString() + ":" + g->model()->index(r, 6).data().toString();
        return out.join(',');
    }
};

TEST_F(HorTurTest, ListsRunningClassesAndHandsTheChoiceBack)
{
    TFrmHorTur d;
    d.Periodo = "1/2026";
    d.SiglaNivel = "ABC1";
    d.CodCurso = 1;
    d.NumNivel = 1;
    d.show();
    // Ended yesterday and cancelled classes are not listed; one ending today is.
    EXPECT_EQ(turmas(d), "ABC1.1:2,ABC1.4:5,ABC1.5:8");
    // Rows count from 0, so row 2 is the third listed class, ABC1.5.
    d.findChild<QTableView*>("DbgHorTur")->selectRow(2);
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(std::tuple(d.CodCursoEsc, d.NumNivelEsc, d.NumTurmaEsc, d.VagasDisp), std::tuple(1, 1, 5, 8));
    EXPECT_EQ(d.DescTurma, "ABC1.5");
}

TEST_F(HorTurTest, ExtraActivityRowIsRefused)
{
    sql("UPDATE TbCursos SET Tip_Cur = 'V' WHERE Cod_Cur = 1");
    TFrmHorTur d;
    d.Periodo = "1/2026";
    d.show();
    auto* niveis = d.findChild<TDkcNiveis*>("DkcNiveis");
    EXPECT_EQ(niveis->count(), 0);
    // The list is empty here, so the entry is added by hand, carrying course 1 and level 1, to
    // reach the refusal made on OK.
    niveis->addItem("ABC1", QVariantList{1, 1});
    niveis->setCurrentIndex(0);
    d.CarregaTurmas();
    d.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_FALSE(d.Selecionou);
    EXPECT_EQ(prompts.texts(), QStringList{"Não é possível fazer matrícula para cursos de revisão ou atividade extra."});
}

TEST_F(HorTurTest, ChangeModeRefusesTheSameClassBeforeAskingAndConfirmsAnother)
{
    matricula(1, 1, 1, "PM", 1);
    auto abre = [](TFrmHorTur& d) {
        d.Periodo = "1/2026";
        d.Modo = "CR";
        d.SiglaNivel = "ABC1";
        d.CodCurso = 1;
        d.NumNivel = 1;
        d.NumTurma = 1;
        d.CodAluno = 1;
        d.EstadoEscolha = "F";
        d.TurmaAtual = "ABC1.1";
        d.show();
    };
    {
        TFrmHorTur d;
        abre(d);
        d.findChild<QTableView*>("DbgHorTur")->selectRow(0);
        d.Seleciona();
        EXPECT_FALSE(d.Selecionou);
        // A single recorded text proves the refusal came without the transfer question being asked
        // first.
        EXPECT_EQ(prompts.texts(), QStringList{"ATENÇÃO ! Não é possível transferir o aluno para a mesma turma"});
    }
    prompts.clear();
    // The answer is set before Seleciona() runs, because the question is raised inside that call.
    prompts.answer(ui::Answer::Yes);
    {
        TFrmHorTur d;
        abre(d);
        d.findChild<QTableView*>("DbgHorTur")->selectRow(2);
        d.Seleciona();
        EXPECT_TRUE(d.Selecionou);
        EXPECT_TRUE(d.MesmoNivel);
        EXPECT_EQ(prompts.texts(), QStringList{"ATENÇÃO ! Deseja Transferir o aluno da Turma ABC1.1 para a Turma ABC1.5 ?"});
    }
}

TEST_F(HorTurTest, LirvaneLevelIsReturnedBare)
{
    TFrmHorTur d;
    d.Periodo = "9/9999";
    d.SiglaNivel = "LV1";
    d.CodCurso = 7;
    d.NumNivel = 1;
    d.show();
    EXPECT_FALSE(d.findChild<QTableView*>("DbgHorTur")->isVisible());
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    EXPECT_EQ(d.DescTurma, "LV1");
}

class DigDatVenTest : public EnrolmentTest {
protected:
    void abre(TFrmDigDatVen& d, const QStringList& datas)
    {
        d.Prepara("lv1", datas.size() + 1, datas);
        d.show();
    }
    // Row 2 holds the dates, and column n shows datas[n - 1], so column 2 is the second date.
    void digita(TFrmDigDatVen& d, int coluna, const QString& texto) { d.StgDatVen->item(2, coluna)->setText(texto); }
    QString futura(int dias) { return QDate::currentDate().addDays(dias).toString("dd/MM/yyyy"); }
};

TEST_F(DigDatVenTest, ChecksOnlyChangedDatesAgainstTodayAndNeighbours)
{
    // The first date is long past, yet OK accepts it because it was not edited.
    const QStringList datas{"05/01/2001", futura(40), futura(70)};
    {
        TFrmDigDatVen d;
        abre(d, datas);
        EXPECT_EQ(d.EdtNumNiv->text(), "LV1");
        d.findChild<QPushButton*>("BtnOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.Alterou);
    }
    // With dates at +40 and +70 days, +70 in column 2 equals its successor and is refused, so
    // order is strict. The 2001 date also equals its predecessor, but the message expected is the
    // one about today.
    const struct {
        int coluna;
        QString texto;
        const char* mensagem;
    } recusas[] = {
        {2, futura(70), "Data deve ser menor que a próxima data."},
        {3, futura(30), "Data deve ser maior que a data anterior."},
        {2, "05/01/2001", "Data não pode ser menor que a data atual."},
        {2, "31/02/2030", "Data inválida"},
    };
    for (const auto& r : recusas) {
        prompts.clear();
        // A fresh dialog for each case keeps one refused edit from affecting the next.
        TFrmDigDatVen d;
        abre(d, datas);
        digita(d, r.coluna, r.texto);
        d.findChild<QPushButton*>("BtnOK")->click();
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(r.mensagem)}) << r.texto.toStdString();
        // A refused date is replaced by the one the cell held before.
        EXPECT_EQ(d.StgDatVen->item(2, r.coluna)->text(), datas.at(r.coluna - 1));
        EXPECT_FALSE(d.Alterou);
    }
    TFrmDigDatVen d;
    abre(d, datas);
    // The last column has no later neighbour, so +90 need only follow +40.
    digita(d, 3, futura(90));
    d.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_TRUE(d.Alterou);
    EXPECT_EQ(d.Datas.last(), futura(90));
}
