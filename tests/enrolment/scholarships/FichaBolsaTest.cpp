// The scholarship proof screen: from the enrolment step, where a full proof makes the step's full-scholarship
// rule apply, and on its own over a student's proofs.
#include "enrolment/scholarships/TFrmFCB.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSoCaixa = "Atenção! Este aluno possui 100% de bolsa e será matriculado pleno, no entanto, isto só pode ser feito "
                         "por operadores de caixa.";

class FichaBolsaTest : public MatriculaTest {
protected:
    void SetUp() override
    {
        MatriculaTest::SetUp();
        sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam, Nom_Org) VALUES ('2026/1', 1, 'BOLSA INTEGRAL', 'ESCOLA'), "
            "('2026/1', 2, 'CONVENIO', 'EMPRESA')");
        sql(QStringLiteral("INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) SELECT U.Cod_Grp, F.Cod_Fun FROM TbUsuarios U, TbFuncoes F "
                           "WHERE U.Cod_Usu = %1 AND F.Nom_Obj = 'MitOpeFCB' ON CONFLICT DO NOTHING").arg(codCaixa));
    }

    // The proof typed for the class the step preset: type, percentage and company.
    static void preenche(TFrmFCB& f, int tipo, const QString& percentual)
    {
        f.CbxTipBolsa->setCurrentIndex(f.CbxTipBolsa->findData(tipo));
        f.CbxTipBolsa->activated(f.CbxTipBolsa->currentIndex());
        f.EdtPerBolsa->setText(percentual);
        f.EdtPerBolsa->textEdited(percentual);
        f.EdtEmpEsc->setText("colegio");
    }

    QString provas() { return um("SELECT coalesce(string_agg(Cod_Alu || ':' || Cod_TipBol || ':' || Per_FCB::int, ','), '') FROM TbFCB"); }
};

}  // namespace

// A 100 % proof saved from the step closes the proof by itself and frees every instalment: a cashier enrols at
// once without a cash movement; anyone else gets the message and the pre-enrolment goes with its proof.
TEST_F(FichaBolsaTest, AFullProofFromTheStepEnrolsACashierWithoutMovement)
{
    abreBcx();
    for (int aluno : {1, 2}) {
        if (aluno == 2)
            sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = NULL WHERE Cod_Usu = %1").arg(codCaixa));
        prompts.clear();
        TFrmFM& b = barra(aluno);
        escolheTurma(b, "ABC1", 1, 0);
        escolhePlano(b, 5, 100);
        int resultadoFCB = -1;
        ao<TFrmFCB>([&](TFrmFCB& f) {
            f.show();
            // The step's proof starts empty, on the step's class.
            EXPECT_EQ(f.EdtCodAluno->text(), QString::number(aluno));
            EXPECT_EQ(f.DkcTurmas->currentText(), "ABC1.1");
            EXPECT_FALSE(f.BtnExcluir->isEnabled());
            // Untouched, CANCELAR has nothing to undo.
            EXPECT_FALSE(f.BtnCancelar->isEnabled());
            preenche(f, 1, "100");
            EXPECT_TRUE(f.BtnGravar->isEnabled());
            EXPECT_TRUE(f.BtnCancelar->isEnabled());
            f.BtnGravar->click();
            resultadoFCB = f.result();
            return f.result();
        });
        ao<TFrmMat>([&](TFrmMat& m) {
            m.PanFCB1->click();
            EXPECT_EQ(resultadoFCB, int(QDialog::Accepted));
            EXPECT_EQ(um(QStringLiteral("SELECT string_agg(DISTINCT Per_Des::int::text, ',') FROM TbFF WHERE Cod_Alu = %1").arg(aluno)),
                      "100");
            m.PanOCX1->click();
            return m.result();
        });
        botao(b, "BtnMat")->click();
    }
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:MP:-:-");
    EXPECT_TRUE(prompts.texts().contains(kSoCaixa));
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "0");
    EXPECT_EQ(provas(), "1:1:100");
}

// On its own: the student's first proof is shown; a second type saved compounds; the same key saved again
// updates; deleting asks first.
TEST_F(FichaBolsaTest, SavesUpdatesAndDeletesTheStudentsProofs)
{
    matricula(1, 1, 2, "PM", 2);
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_FCB, Cod_Usu, Dat_Cri) "
        "VALUES ('2026/1', 1, 1, 2, 1, 1, 10, '2026-02-01', 1, '2026-02-01 10:00')");
    TFrmFCB f;
    f.setProperty("CodAluno", 1);
    f.setProperty("Periodo", "2026/1");
    f.show();
    EXPECT_FALSE(f.EdtCodAluno->isEnabled());
    EXPECT_EQ(f.EdtNomAluno->text(), "ALUNO 1");
    EXPECT_EQ(f.DkcTurmas->currentText(), "ABC1.2");
    EXPECT_EQ(f.CbxTipBolsa->currentText(), "BOLSA INTEGRAL  ESCOLA");
    EXPECT_EQ(f.EdtPerBolsa->text(), "10,00");
    EXPECT_TRUE(f.BtnExcluir->isEnabled());
    EXPECT_FALSE(f.BtnGravar->isEnabled());

    f.BtnNovo->click();
    f.DkcTurmas->setCurrentIndex(0);
    preenche(f, 2, "10");
    f.BtnGravar->click();
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Per_Des::text, ',') FROM TbFF WHERE Cod_Alu = 1"), "19.0000");
    EXPECT_EQ(um("SELECT btrim(Nom_EmpEsc) || ' ' || Cod_Usu FROM TbFCB WHERE Cod_TipBol = 2"), "COLEGIO " + QString::number(codCaixa));
    preenche(f, 2, "20");
    f.BtnGravar->click();
    EXPECT_EQ(provas(), "1:1:10,1:2:20");

    prompts.answer(ui::Answer::No);
    f.BtnExcluir->click();
    EXPECT_EQ(prompts.texts().last(), "Exclusão Cancelada!");
    prompts.answer(ui::Answer::Yes);
    f.BtnExcluir->click();
    EXPECT_EQ(provas(), "1:1:10");
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Per_Des::text, ',') FROM TbFF WHERE Cod_Alu = 1"), "10.0000");
    // A percentage that is no number is refused.
    f.BtnNovo->click();
    f.DkcTurmas->setCurrentIndex(0);
    preenche(f, 2, "x");
    f.BtnGravar->click();
    EXPECT_EQ(prompts.texts().last(), "Percentual da Bolsa Inválido !");
    EXPECT_EQ(provas(), "1:1:10");
}
