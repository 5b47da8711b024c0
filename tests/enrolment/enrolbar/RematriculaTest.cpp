/*
 * Drives the re-enrolment screen with scripted prompts and checks both what the user is told and
 * what ends up in TbMatricula. Enrolments are first brought to a locked or transferred state by
 * SQL, then loaded through the search dialog or CarregaAluno, and BtnRemat brings them back to MP.
 * Loading a student decides whether the button is enabled, but the database checks the places
 * again on the click.
 */
#include "core/kit/TFrmConAlu.h"
#include "enrolment/enrolbar/TFrmRemat.h"
#include "platform/ui/Prompts.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The re-enrolment screen on EnrolmentTest's branch: class ABC1.1 has two places.
class RematriculaTest : public EnrolmentTest {
protected:
    // A locked enrolment of a plan with `abertas` open instalments left.
    void trancada(int codAlu, int plano, int pagas, const QString& flg = "MT", int numTur = 1)
    {
        // Enrolled as MP first, because a row inserted directly as MT gets no instalments. The
        // later change of status then gives the place back.
        matricula(codAlu, 1, numTur, "MP", plano);
        sql(QStringLiteral("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = %1 AND Num_Par <= %2").arg(codAlu).arg(pagas));
        sql(QStringLiteral("UPDATE TbMatricula SET Flg_Mat = '%1', Flg_Fec = '%2' WHERE Cod_Alu = %3")
                .arg(flg, flg == "TR" ? "TROU" : "MT")
                .arg(codAlu));
    }
    QString situacao(int codAlu) { return um(QStringLiteral("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = %1").arg(codAlu)); }
    QPushButton* remat(TFrmRemat& f) { return f.findChild<QPushButton*>("BtnRemat"); }
};

TEST_F(RematriculaTest, LockedEnrolmentComesBackAfterTheQuestions)
{
    // Student 1 keeps one open instalment (plan 2, one paid) and student 2 three (plan 3, none
    // paid), which covers the singular and plural wording.
    trancada(1, 2, 1);
    trancada(2, 3, 0);
    EXPECT_EQ(vagas(1, 1), "2");
    TFrmRemat f;
    f.show();
    ui::ScriptedPrompts prompts;
    // Stands in for the user's choice in the search dialog; the reference cast throws if some
    // other dialog opens.
    prompts.onDialog([](QDialog& d) {
        auto& pesquisa = dynamic_cast<TFrmConAlu&>(d);
        pesquisa.ObjTelaAlu.Valores = {"1", "aluno 1"};
        pesquisa.Selecionou = true;
        return int(QDialog::Accepted);
    });
    f.findChild<QPushButton*>("BtnPesquisar")->click();
    EXPECT_EQ(f.findChild<QLineEdit*>("EdtNomAlu")->text(), "ALUNO 1");
    EXPECT_EQ(f.findChild<QComboBox*>("CbxNumPer")->currentText().trimmed(), "1/2026");
    ASSERT_TRUE(remat(f)->isEnabled());
    remat(f)->click();
    // No answer was queued, yet both questions let the operation go on; a refusal has to be
    // scripted with answer().
    EXPECT_EQ(prompts.texts(), QStringList({"Atenção! Aluno possui 1 parcela em aberto. Prossegue?",
                                            "Confirma rematrícula do aluno ?", "Se havia desconto, refaça FCB/CPB.",
                                            "Operação de rematrícula finalizada."}));
    EXPECT_EQ(situacao(1), "MP");
    EXPECT_EQ(vagas(1, 1), "1");
    EXPECT_FALSE(remat(f)->isEnabled());
    EXPECT_EQ(f.findChild<QTableView*>("GrdMatric")->model()->index(0, 4).data().toString(), "MP");

    // Plural count; "Não" to either question changes nothing.
    for (auto resposta : {ui::Answer::No, ui::Answer::Yes}) {
        prompts.clear();
        f.CarregaAluno(2, "ALUNO 2");
        prompts.answer(resposta);
        // The first pass refuses the open-instalment question, so one prompt appears. The second
        // accepts it and refuses the confirmation, so two appear.
        if (resposta == ui::Answer::Yes)
            prompts.answer(ui::Answer::No);
        remat(f)->click();
        EXPECT_EQ(prompts.texts().value(0), "Atenção! Aluno possui 3 parcelas em aberto. Prossegue?");
        EXPECT_EQ(prompts.texts().size(), resposta == ui::Answer::No ? 1 : 2);
        EXPECT_EQ(situacao(2), "MT");
    }
}

TEST_F(RematriculaTest, RowRulesAndServerRefusal)
{
    // A transferred enrolment of a cancelled class; a locked one of a full class; a Lirvane one (no count).
    trancada(1, 1, 1, "TR");
    sql("UPDATE TbTurmas SET Dat_Can = '2026-04-01' WHERE Cod_Cur = 1 AND Num_Tur = 1");
    trancada(2, 1, 1, "MT", 2);
    sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Cod_Cur = 1 AND Num_Tur = 2");
    matricula(3, 7, 1, "MT", 1, "9999/9");
    struct Caso {
        int aluno;
        bool habilita;
        QString aviso;
    };
    TFrmRemat f;
    f.show();
    ui::ScriptedPrompts prompts;
    // Student 3 has to stay last: the click after the loop acts on the enrolment loaded at that
    // moment.
    for (const Caso& c : {Caso{1, false, "Atenção ! A turma foi cancelada."},
                          Caso{2, false, "Atenção ! A turma não possui mais vaga disponível."}, Caso{3, true, ""}}) {
        prompts.clear();
        f.CarregaAluno(c.aluno, "X");
        EXPECT_EQ(remat(f)->isEnabled(), c.habilita) << c.aluno;
        EXPECT_EQ(prompts.texts().join('|'), c.aviso) << c.aluno;
    }
    remat(f)->click();
    EXPECT_EQ(situacao(3), "MP");

    // The place goes meanwhile: the server refuses and the enrolment stays locked.
    sql("UPDATE TbTurmas SET Num_VagDsp = 5 WHERE Cod_Cur = 1 AND Num_Tur = 2");
    // Loaded while the class shows 5 places, so the button is enabled; the count drops to 0 only
    // afterwards, and the screen does not know.
    f.CarregaAluno(2, "X");
    ASSERT_TRUE(remat(f)->isEnabled());
    sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Cod_Cur = 1 AND Num_Tur = 2");
    // Drops whatever loading may have shown, so that the last prompt comes from the click.
    prompts.clear();
    remat(f)->click();
    EXPECT_EQ(prompts.texts().last(), "Turma não possui mais vaga disponível.");
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Error);
    EXPECT_EQ(situacao(2), "MT");
}
