// The enrolment road end to end: the bar's choice, the step's pre-enrolment and the real cash desk.
#include "core/kit/CampoData.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

// Shared by the scholarship test, which looks for this exact text among the prompts.
const QString kSoCaixa = "Atenção! Este aluno possui 100% de bolsa e será matriculado pleno, no entanto, isto só pode ser feito "
                         "por operadores de caixa.";

}  // namespace

TEST_F(MatriculaTest, EnrolsWithTheFirstInstalmentReceivedAtTheCashDesk)
{
    // With a cash book already open, no dialog to open one is expected; the next test covers the
    // other case.
    abreBcx();
    TFrmFM& b = barra(1);
    EXPECT_EQ(b.LbxOutCur->count(), 0);
    escolheTurma(b, "ABC1", 1, 0);
    // An ASSERT, because the next line reads item 0 and would use a null pointer if the list were
    // empty.
    ASSERT_EQ(b.LbxOutCur->count(), 1);
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC1.1");
    escolhePlano(b, 5);
    EXPECT_EQ(b.EdtTPM->text(), "5 x 230,00");
    // Prepares the answer of the cash desk, which opens from within the step; it must be in place
    // before the button is clicked.
    recebePrimeiraParcela(1);
    ao<TFrmMat>([this](TFrmMat& m) {
        // The pre-enrolment is written before the step shows: its instalments and its place.
        EXPECT_EQ(matriculas(), "1:2026/1:1.1:PM:-:0");
        // Class 1 starts with two places, and the pre-enrolment has already taken one before any
        // payment.
        EXPECT_EQ(vagas(1, 1), "1");
        EXPECT_TRUE(m.PanOCX1->isEnabled());
        m.PanOCX1->click();
        return m.result();
    });
    // Runs the whole road in one call: the step opens, its handler goes through the cash desk, and
    // control returns here when the step has closed.
    botao(b, "BtnMat")->click();

    // The status went from PM to MP and the validity, 0 days at first, is gone: a paid enrolment
    // no longer expires.
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:MP:-:-") << prompts.texts().join('|').toStdString();
    EXPECT_EQ(valorRecebido, "230.00");
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || coalesce(Vlr_Pgt::text, '-'), ',' ORDER BY Num_Par) FROM TbFF"),
              "1:230.00,2:-,3:-,4:-,5:-");
    // One movement of 230.00 in book 900: the receipt is booked once, for the first instalment
    // alone.
    EXPECT_EQ(um("SELECT count(*) || ' ' || sum(Vlr_Cre) FROM TbMovBcx WHERE Num_BCX = 900"), "1 230.00");
    // Still 1: turning the pre-enrolment into an enrolment takes no second place.
    EXPECT_EQ(vagas(1, 1), "1");
    // The viewer shows the enrolment as "MP" with its date; the bar has it as a written line.
    ASSERT_NE(b.FrmFM1, nullptr);
    EXPECT_TRUE(b.FrmFM1->isVisible());
    EXPECT_TRUE(b.FrmFM1->RbtMatPle->isChecked());
    EXPECT_EQ(b.FrmFM1->RbtMatPle->text(), "MP - MATRICULADO PLENO");
    EXPECT_EQ(b.FrmFM1->EdtDatMat->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    // "F" marks a choice that has been written; one whose step was closed without finishing goes
    // back to "A".
    EXPECT_EQ(b.Escolhas.at(0).Status, "F");
    EXPECT_TRUE(b.MatriculaMantida);
}

TEST_F(MatriculaTest, OpensACashBookThroughACXAndEnrolsDependentOnAnotherPeriodsRecord)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/3', '2025-08-01', '2025-12-10')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
        "('2025/3', 1, 1, 1, '24', 5, 'CTR', 'RJ')");
    // Gives student 2 an enrolment in an earlier period, with an unpaid instalment added below;
    // against this record the new one comes out as MD, not MP.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Flg_FF) "
        "VALUES ('2025/3', 1, 1, 1, 2, 'CTR', 'MP', 0, 'A')");
    sql("UPDATE TbMatricula SET Flg_Apr = 'S' WHERE Cod_Alu = 2");
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Vlr_Par, Per_Des) "
        "VALUES ('2025/3', 2, 1, 1, 1, 1, 1, '2025-08-01', 100, 0)");
    abreCCF(sessao(caixa), 1);
    // No cash book is open in this test, so the dialog that opens one has to appear on the way to
    // the cash desk.
    ao<TfrmACX>([this](TfrmACX& acx) {
        // Queued inside the handler, right before the confirmation that asks the question.
        prompts.answer(ui::Answer::Yes);
        acx.BtnConfirma->click();
        return acx.result();
    });
    TFrmFM& b = barra(2);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 3);
    recebePrimeiraParcela(2);
    ao<TFrmMat>([](TFrmMat& m) {
        m.PanOCX1->click();
        return m.result();
    });
    botao(b, "BtnMat")->click();
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX WHERE Flg_Sta = 'A'"), "1");
    // The earlier enrolment keeps its MP; the dependent status falls on the new one alone.
    EXPECT_EQ(matriculas(), "2:2025/3:1.1:MP:-:- 2:2026/1:1.1:MD:O:-");
    EXPECT_TRUE(b.FrmFM1->RbtMatPle->isChecked());
    EXPECT_EQ(b.FrmFM1->RbtMatPle->text(), "MD - MATRICULADO DEPENDENTE");
    EXPECT_FALSE(b.FrmFM1->EdtDatMat->text().isEmpty());
}

TEST_F(MatriculaTest, LirvaneDueDatesAreWrittenWithTheInsertOrNothingIs)
{
    abreBcx();
    TFrmFM& b = barra(3);
    // Switches the bar to the other course line before a class is chosen; its enrolments are kept
    // under period 9999/9.
    b.RdbCurLV->click();
    escolheTurma(b, "LV1", 7, 0);
    ASSERT_EQ(b.LbxOutCur->count(), 1);
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "LV1");
    escolhePlano(b, 3);
    // Plan 3 has two due dates to give, for instalments 2 and 3, as the first is paid on
    // enrolment.
    ASSERT_EQ(b.Escolhas.at(0).Vencimentos.size(), 2);

    // A due date that is no date refuses the insert: nothing written, the step not shown.
    b.Escolhas[0].Vencimentos = {"10/05/2026", "31/02/2026"};
    bool passoMostrado = false;
    // Registered although the step should not open: the flag is what proves that it did not.
    ao<TFrmMat>([&](TFrmMat& m) {
        passoMostrado = true;
        return m.result();
    });
    botao(b, "BtnMat")->click();
    EXPECT_FALSE(passoMostrado);
    // 31/02 is the second date of the list, and the list starts at instalment 2, hence instalment
    // 3 in the message.
    EXPECT_EQ(prompts.texts().last(), "Data de vencimento da parcela 3 inválida.");
    // The valid first date does not save a partial enrolment: nothing at all is written.
    EXPECT_EQ(matriculas(), "");

    // Selects the refused choice again and corrects its dates, showing that a refusal can be
    // followed by a good attempt.
    b.SelecionaLinha(0);
    b.Escolhas[0].Vencimentos = {"10/05/2026", "10/07/2026"};
    recebePrimeiraParcela(3, "9999/9");
    ao<TFrmMat>([](TFrmMat& m) {
        m.PanOCX1->click();
        return m.result();
    });
    botao(b, "BtnMat")->click();
    EXPECT_EQ(matriculas(), "3:9999/9:7.1:MP:-:-");
    // The first instalment has no due date; the other two carry the dates typed in the bar.
    EXPECT_EQ(parcelas(3), "1:-,2:10/05,3:10/07");
}

TEST_F(MatriculaTest, PreEnrolsWithAValidityDateAndPrintsItsReceipt)
{
    TFrmFM& b = barra(1);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 5);
    // Reckoned from today, since the dialog compares the date with the current day and a fixed one
    // would expire.
    const QDate validade = QDate::currentDate().addDays(7);
    report::PageModel recibo;
    ao<TFrmPreMat>([&](TFrmPreMat& d) {
        // A past date is refused; the dialog stays.
        d.wwDclDatVal->setText(QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"));
        d.BtnGravar->click();
        EXPECT_EQ(prompts.texts().last(), "Data Inferior à data atual!");
        // A result of 0 means the dialog was neither accepted nor rejected, so the user can
        // correct the date.
        EXPECT_EQ(d.result(), 0);
        d.wwDclDatVal->setText(validade.toString("dd/MM/yyyy"));
        prompts.answer(ui::Answer::No);  // "Imprimir comprovante ?"
        d.BtnGravar->click();
        return d.result();
    });
    ao<TFrmMat>([](TFrmMat& m) {
        // isVisibleTo asks whether the panel would show along with the step, so the answer does
        // not depend on the step being on screen.
        EXPECT_FALSE(m.findChild<QWidget*>("PanOCX2")->isVisibleTo(&m));
        m.BtnPreMat->click();
        return m.result();
    });
    // The step opens from this click and the validity dialog from within the step, so both
    // handlers are registered beforehand.
    botao(b, "BtnPreMat")->click();
    // The status stays PM and the last field now counts the seven days until the validity date.
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:PM:-:7");
    EXPECT_TRUE(b.FrmFM1->RbtPreMat->isChecked());
    EXPECT_EQ(b.FrmFM1->EdtDatValPreMat->text(), " " + validade.toString("dd/MM/yyyy"));
    EXPECT_TRUE(painel(b, "PanAltValPM") != nullptr);

    TFrmImCmpPre fm(TFrmImCmpPre::Modo::FM);
    // The receipt is loaded from the database by period and student, so it proves what was written
    // and not what the bar shows.
    ASSERT_TRUE(fm.CarregaFM("2026/1", 1));
    // Reads the texts of the rendered page model, so no printer is involved.
    const QStringList textos = fm.Renderiza().pages.at(0).texts();
    EXPECT_TRUE(textos.contains(" PELX - FICHA DE PRÉ-MATRÍCULA"));
    EXPECT_TRUE(textos.contains("1º-Na Matrícula"));
    EXPECT_TRUE(textos.contains("2º-12/03/2026"));
    EXPECT_TRUE(textos.contains("Dia reservado para matrícula : " + validade.toString("dd/MM/yyyy")));
    EXPECT_TRUE(textos.contains("Após o vencimento, há incidência de multa de 2,00%."));
}

TEST_F(MatriculaTest, FullScholarshipEnrolsOnlyForACashOperator)
{
    // Scholarship proofs of 100 % justify the discount.
    sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) VALUES ('2026/1', 1, 'BOLSA INTEGRAL')");
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_Cri) VALUES "
        "('2026/1', 1, 1, 1, 1, 1, 100, now()), ('2026/1', 1, 1, 1, 2, 1, 100, now())");
    // Two rounds with the same steps: student 1 while the user is a cash operator, student 2 after
    // that is taken away.
    for (int aluno : {1, 2}) {
        // Clearing Num_Cnt is what makes the user stop counting as a cash operator.
        if (aluno == 2)
            sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = NULL WHERE Cod_Usu = %1").arg(codCaixa));
        prompts.clear();
        TFrmFM& b = barra(aluno);
        escolheTurma(b, "ABC1", 1, 0);
        escolhePlano(b, 5);
        // No discount is passed when the plan is chosen: the 100 comes from the recorded proof.
        EXPECT_EQ(b.Escolhas.at(0).PerDes, 100.0);
        ao<TFrmMat>([this, aluno](TFrmMat& m) {
            // The scholarship proof discounts the open instalments.
            sql(QStringLiteral("UPDATE TbFF SET Per_Des = 100 WHERE Cod_Alu = %1").arg(aluno));
            m.PanOCX1->click();
            return m.result();
        });
        botao(b, "BtnMat")->click();
    }
    // Student 2 is absent: the refused step leaves no pre-enrolment behind.
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:MP:-:-");
    EXPECT_TRUE(prompts.texts().contains(kSoCaixa));
    // With nothing to charge, the full enrolment goes through without a cash movement.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "0");
    // One of two places is taken, by student 1; the one held for student 2 was given back.
    EXPECT_EQ(vagas(1, 1), "1");
}

TEST_F(MatriculaTest, RefusalsWriteNothing)
{
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Via_HE) "
        "VALUES ('2026/1', 1, 1, 2, 4, 'CTR', 'MP', 0, 'S')");
    // Each case names a change made after the bar is open, the row to choose in the class list,
    // and the refusal expected.
    struct Caso {
        const char* nome;
        std::function<void(TFrmFM&)> antes;
        int linha;
        const char* mensagem;
    };
    const std::vector<Caso> casos = {
        {"no place", [this](TFrmFM&) { sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Num_Tur = 1 AND Cod_Cur = 1"); }, 0,
         "Turma não possui vaga disponível."},
        {"in the history", [](TFrmFM&) {}, 1, "Aluno já possui HE no nível/turma escolhido. Selecione outro nível/turma."},
    };
    for (const Caso& c : casos) {
        prompts.clear();
        TFrmFM& b = barra(4);
        // Runs with the bar already open and before the class is chosen, so the choice has to meet
        // the changed data.
        c.antes(b);
        escolheTurma(b, "ABC1", 1, c.linha);
        EXPECT_TRUE(prompts.texts().contains(c.mensagem)) << c.nome;
        EXPECT_EQ(b.LbxOutCur->count(), 0) << c.nome;
    }
    // Gives back the places the first case took away, since the steps below need class 1 to be
    // open.
    sql("UPDATE TbTurmas SET Num_VagDsp = 2 WHERE Num_Tur = 1 AND Cod_Cur = 1");

    // A level already chosen, also in another class.
    TFrmFM& b = barra(5);
    escolheTurma(b, "ABC1", 1, 0);
    prompts.clear();
    // Row 1 is another class of the same level: the refusal goes by level, not by class.
    escolheTurma(b, "ABC1", 1, 1);
    EXPECT_EQ(prompts.texts().last(), "Nível já escolhido ou matriculado.");
    EXPECT_EQ(b.LbxOutCur->count(), 1);

    // No plan; a plan without all its dates; no place left when enrolling (another workstation took it).
    b.SelecionaLinha(0);
    botao(b, "BtnMat")->click();
    EXPECT_EQ(prompts.texts().last(), "Plano de Pagamento não escolhido.");
    escolhePlano(b, 5);
    // Plan 5 loses the date of one instalment after it was chosen, so the plan is checked again
    // when the button is clicked.
    sql("UPDATE TbDatVen SET Dat_Ven = NULL WHERE Pla_Pgto = 5 AND Num_Par = 3");
    botao(b, "BtnPreMat")->click();
    EXPECT_TRUE(prompts.texts().last().startsWith("Não é possível completar a operação, pois o plano de pagamento"));
    sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-04-11' WHERE Pla_Pgto = 5 AND Num_Par = 3");
    // The place disappears after the choice was accepted; the bar must look again before it
    // enrols.
    sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Num_Tur = 1 AND Cod_Cur = 1");
    botao(b, "BtnMat")->click();
    EXPECT_EQ(prompts.texts().last(), "Turma não possui mais vaga disponível.");
    // None of the refusals left a row behind, not even a pre-enrolment.
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 5"), "0");
}

TEST_F(MatriculaTest, ClosingTheStepWithoutFinishingDeletesThePreEnrolment)
{
    TFrmFM& b = barra(1);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 5);
    ao<TFrmMat>([this](TFrmMat& m) {
        EXPECT_EQ(vagas(1, 1), "1");
        // Closes the step with no payment made, which must undo what was written before it opened.
        m.reject();
        return m.result();
    });
    botao(b, "BtnMat")->click();
    EXPECT_EQ(matriculas(), "");
    EXPECT_EQ(parcelas(1), "");
    // Back to 2: deleting the pre-enrolment returns its place to the class.
    EXPECT_EQ(vagas(1, 1), "2");
    EXPECT_EQ(b.Escolhas.at(0).Status, "A");
    EXPECT_FALSE(b.MatriculaMantida);
}

TEST_F(MatriculaTest, UnjustifiedDiscountsRefuseUntilAProofIsRecorded)
{
    abreBcx();
    sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) VALUES ('2026/1', 1, 'CONVENIO')");
    TFrmFM& b = barra(1);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 5, 10);
    // The discount of 10 per cent comes off the instalment: 230,00 x 0,90 = 207,00.
    EXPECT_EQ(b.EdtTPM->text(), "5 x 207,00 c/ Desc.");
    recebePrimeiraParcela(1);
    ao<TFrmMat>([this](TFrmMat& m) {
        m.PanOCX1->click();
        // The three actions run in one opening of the step, so a refusal must leave it open and
        // usable.
        EXPECT_EQ(prompts.texts().last(), "Atenção ! É necessário justificar todos os descontos indicados na TPM.");
        m.BtnPreMat->click();
        // Neither button got as far as the cash desk.
        EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "0");
        // A proof recorded while the step is open (by the scholarship form) counts at the next action.
        sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_Cri) VALUES "
            "('2026/1', 1, 1, 1, 1, 1, 10, now())");
        m.PanOCX1->click();
        return m.result();
    });
    botao(b, "BtnMat")->click();
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:MP:-:-");

    // Closed unjustified: the pre-enrolment goes.
    TFrmFM& c = barra(2);
    // Another student in the other class, so that the first half of the test does not affect this
    // one.
    escolheTurma(c, "ABC1", 1, 1);
    escolhePlano(c, 5, 10);
    ao<TFrmMat>([](TFrmMat& m) {
        m.reject();
        return m.result();
    });
    botao(c, "BtnMat")->click();
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 2"), "0");
}

TEST_F(MatriculaTest, AStepClosedAfterAPaymentNeverDeletes)
{
    abreBcx();
    TFrmFM& b = barra(1);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 5);
    // The hub books the payment but the step is closed before it re-reads the status.
    recebePrimeiraParcela(1);
    ao<TFrmMat>([](TFrmMat& m) {
        // Calls the cash desk directly instead of through the step's own button, so the step does
        // not learn that the payment went through.
        AbreCaixa(&m, ChamadorCaixa::Matricula, 1);
        m.reject();
        return m.result();
    });
    botao(b, "BtnMat")->click();
    // The decision to delete rests on the status in the database, not on what the step last saw.
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:MP:-:-");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 1"), "5");
    // The bar too must count this enrolment as kept, though the step ended in a rejection.
    EXPECT_TRUE(b.MatriculaMantida);
}

TEST_F(MatriculaTest, TheLastPlaceTakenElsewhereRefusesTheInsert)
{
    TFrmFM& b = barra(1);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 5);
    // Another workstation took the last place after the bar looked.
    sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Num_Tur = 1 AND Cod_Cur = 1");
    // The step is built by hand, which passes over the check made by the bar's button and leaves
    // the refusal to the writing itself.
    TFrmMat passo(&b, 0, "PM");
    EXPECT_FALSE(passo.GravaPreMatricula());
    EXPECT_EQ(prompts.texts().last(), "Turma não possui mais vaga disponível.");
    EXPECT_EQ(matriculas(), "");
    EXPECT_EQ(parcelas(1), "");
    // The choice stays as not written, and the instalments are absent along with the enrolment.
    EXPECT_EQ(b.Escolhas.at(0).Status, "A");
}
