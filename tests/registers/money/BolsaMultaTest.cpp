// The relatives' scholarship and late-payment fine screens, driven through their named controls.
#include "registers/money/TFrmBolsPar.h"
#include "registers/money/TFrmCadMulAt.h"
#include "tests/registers/RegistersFixture.h"

#include "core/kit/Utilit.h"

#include <QComboBox>
#include <QGroupBox>

namespace {

class TFrmBolsParTest : public RegisterScreenTest<TFrmBolsPar> {
protected:
    QString linha() { return um("SELECT coalesce(Flg_BolPar, '-') || coalesce(Flg_DesPar, '-') || ' ' || "
                                "coalesce(Des_Par::text, 'null') FROM TbParametros"); }
};

// Each case starts again from the same stored answers and a freshly opened screen, so the outcome
// of one case cannot carry into the next.
TEST_F(TFrmBolsParTest, AnswersAndPercentageAreStoredAndReachTheSession)
{
    struct Caso {
        const char* bolsa;     // radio clicked for the branch, or "" for none
        const char* desconto;  // radio clicked for the base student, or ""
        const char* percentual;
        const char* mensagem;  // the refusal, or "" when saved
        const char* gravado;
        double sessao;
    };
    // In the second row "7,5" is typed with a decimal comma, is stored as 7.5000 and reaches the
    // session as 7.5. The last three rows are refusals; their gravado and sessao are not read,
    // because a refusal is checked against the starting row instead.
    const Caso casos[] = {
        {"RbtNao1", "", "", "", "NN null", 0},
        {"RbtSim1", "RbtSim2", "7,5", "", "SS 7.5000", 7.5},
        {"RbtSim1", "RbtNao2", "", "", "SN null", 0},
        {"RbtSim1", "", "5", "Campo obrigatório não preenchido: Aluno base tem desconto de parente?", "", 0},
        {"RbtSim1", "RbtSim2", "", "Valor do percentual único de desconto inválido.", "", 0},
        {"RbtSim1", "RbtSim2", "X", "Valor do percentual único de desconto inválido.", "", 0},
    };
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_BolPar, Flg_DesPar, Des_Par) VALUES ('CTR', 'S', 'S', 3)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.bolsa) + " " + c.desconto + " " + c.percentual);
        // Restores S, S and 3 before each case. A refused save must then leave exactly "SS
        // 3.0000", which differs from what each accepted case stores.
        sql("UPDATE TbParametros SET Flg_BolPar = 'S', Flg_DesPar = 'S', Des_Par = 3");
        // No case expects -1, so a save that failed to refresh the session would show up even
        // where the expected value is 0.
        App::instance().session().Des_Par = -1;
        abre();
        ASSERT_TRUE(controle("RbtSim1")->isChecked());
        ASSERT_TRUE(controle("RbtSim2")->isChecked());
        ASSERT_EQ(edit("EdtDes")->text(), "3");
        controle(c.bolsa)->click();
        // The screen opens with RbtSim2 checked from the stored row. A case without an answer
        // therefore has to clear the group through tag -1, or the mandatory-answer refusal would
        // never be reached.
        if (*c.desconto)
            controle(c.desconto)->click();
        else
            MarcaRadioPorTag(form->findChild<QGroupBox*>("GrbDesconto"), -1);
        // setText also works on a disabled field, which a user could not type into. The guard
        // keeps the test to what the screen allows.
        if (edit("EdtDes")->isEnabled())
            edit("EdtDes")->setText(c.percentual);
        // Drops whatever was recorded while opening and filling the screen, so the comparison
        // below sees this save's prompts alone.
        prompts.clear();
        clica(*form, "BtnGravar");
        if (*c.mensagem) {
            EXPECT_EQ(prompts.texts(), QStringList{c.mensagem});
            EXPECT_EQ(linha(), "SS 3.0000");
            // After a refusal the button stays enabled so the user can correct the entry and try
            // again; after a successful save it is disabled.
            EXPECT_TRUE(form->findChild<QPushButton*>("BtnGravar")->isEnabled());
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
            EXPECT_EQ(linha(), c.gravado);
            EXPECT_DOUBLE_EQ(App::instance().session().Des_Par, c.sessao);
            // mid(1, 1) takes the second letter of the expected row, the Flg_DesPar one: "SN null"
            // gives "N".
            EXPECT_EQ(App::instance().session().Flg_DesPar, QString(c.gravado).mid(1, 1));
            EXPECT_FALSE(form->findChild<QPushButton*>("BtnGravar")->isEnabled());
        }
    }
}

TEST_F(TFrmBolsParTest, BranchWithoutScholarshipGreysTheDiscountAndAnEmptyTableGetsItsRow)
{
    // No row is inserted into TbParametros beforehand, so neither answer is checked on opening and
    // the save has to create the row.
    abre();
    EXPECT_FALSE(controle("RbtSim1")->isChecked());
    EXPECT_FALSE(controle("RbtNao1")->isChecked());
    EXPECT_EQ(barra(*form).left(2), "00");
    controle("RbtNao1")->click();
    EXPECT_FALSE(form->findChild<QWidget*>("GrbDesconto")->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("PanDesconto")->isEnabled());
    // The greyed field displays "0,00", yet the row saved below holds a null percentage: the
    // display is not what gets stored.
    EXPECT_EQ(edit("EdtDes")->text(), "0,00");
    clica(*form, "BtnGravar");
    EXPECT_EQ(linha(), "NN null");
}

class TFrmCadMulAtTest : public RegisterScreenTest<TFrmCadMulAt> {
protected:
    void SetUp() override
    {
        // The base setup runs first because the lines after it already use the session and the
        // database.
        RegisterScreenTest::SetUp();
        // These two session values decide which row the screen shows: 2026/2 on opening, and
        // 9999/9 once RdbCurLV is clicked.
        App::instance().session().Num_PerAtu = "2026/2";
        App::instance().session().sNumPerLV = "9999/9";
        // The three periods have different terms, so reading or writing the wrong row changes the
        // compared text. 2026/1 is neither the current period nor the course line's.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Per_JurMor, Tip_JurMor, Num_DiaAtr) VALUES "
            "('2026/1', '2026-01-05', '2026-02-13', 1, 0, 'C', 10), "
            "('2026/2', '2026-02-23', '2026-07-03', 2, 1, 'S', 30), "
            "('9999/9', '2026-01-05', '2026-12-18', 3, 0.5, 'C', 15)");
    }
    QString termos(const char* periodo)
    {
        return um(QStringLiteral("SELECT Per_Mul || ' ' || Per_JurMor || ' ' || Tip_JurMor || ' ' || "
                                 "coalesce(Num_DiaAtr::text, 'null') || ' ' || coalesce(Flg_Fxo, 'null') "
                                 "FROM TbPeriodos WHERE Num_Per = '%1'").arg(periodo));
    }
    // Joins the displayed fine, interest, days and interest type. Blank days leave two spaces in a
    // row, as in "0,00 0,00  C", and "-" means that neither type is checked.
    QString mostrado()
    {
        return edit("EdtPerMul")->text() + ' ' + edit("EdtPerJurMor")->text() + ' ' + edit("EdtDiasAtr")->text() +
               ' ' + (controle("RdbAcuComp")->isChecked() ? 'C' : controle("RdbAcuSimp")->isChecked() ? 'S' : '-');
    }
};

TEST_F(TFrmCadMulAtTest, ShowsAndSavesTheTermsOfTheChosenPeriod)
{
    abre();
    EXPECT_EQ(mostrado(), "2 1 30 S");
    EXPECT_EQ(barra(*form).left(2), "00");
    // The course line: the combo is disabled and the pseudo-period's terms are shown.
    controle("RdbCurLV")->click();
    EXPECT_FALSE(form->findChild<QComboBox*>("CbxNumPer")->isEnabled());
    EXPECT_EQ(mostrado(), "3 0,5 15 C");
    // Changes the fine and the interest type but not the interest or the days. The row must then
    // read 2.5000 and S, with 0.5000 and 15 kept.
    edit("EdtPerMul")->setText("2,5");
    controle("RdbAcuSimp")->click();
    clica(*form, "BtnGravar");
    EXPECT_EQ(termos("9999/9"), "2.5000 0.5000 S 15 F");
    EXPECT_EQ(barra(*form).left(2), "00");

    // Interest 0 with the days blank is stored without days.
    controle("RdbCurReg")->click();
    // Going back to the regular courses must show 2026/2 with its own terms, untouched by the save
    // made for 9999/9.
    EXPECT_EQ(mostrado(), "2 1 30 S");
    edit("EdtPerJurMor")->setText("0");
    edit("EdtDiasAtr")->clear();
    clica(*form, "BtnGravar");
    EXPECT_EQ(termos("2026/2"), "2.0000 0.0000 S null F");
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(TFrmCadMulAtTest, InvalidTermsAndAMissingPeriodAreRefused)
{
    struct Caso {
        const char* multa;
        const char* juros;
        const char* dias;
        const char* mensagem;
    };
    // Each row breaks one field and keeps the other two valid, so the expected message can only
    // come from that field. "1.5" is refused because of its point, whereas "2,5" was accepted as a
    // fine above; as a number of days "2,5" is refused too. Blank days are an error here because
    // the interest is 1.
    const Caso casos[] = {
        {"X", "1", "30", "Percentual de multa fixa inválido."},
        {"2", "1.5", "30", "Percentual de juros de mora inválido."},
        {"-5", "1", "30", "Percentual de multa fixa inválido."},
        {"2", "-1", "30", "Percentual de juros de mora inválido."},
        {"2", "1", "", "Campo obrigatório não preenchido:\rNúmero de dias de atraso."},
        {"2", "1", "0", "Número de dias de atraso inválido."},
        {"2", "1", "2,5", "Número de dias de atraso inválido."},
    };
    abre();
    for (const Caso& c : casos) {
        // The fields are all rewritten for each case, since a refused save leaves the previous
        // case's bad value on the screen.
        edit("EdtPerMul")->setText(c.multa);
        edit("EdtPerJurMor")->setText(c.juros);
        edit("EdtDiasAtr")->setText(c.dias);
        prompts.clear();
        clica(*form, "BtnGravar");
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.mensagem;
    }
    // The row still has the terms from SetUp, so none of the seven refused saves wrote anything.
    EXPECT_EQ(termos("2026/2"), "2.0000 1.0000 S 30 F");

    // No interest type, even with interest 0.
    edit("EdtPerJurMor")->setText("0");
    edit("EdtDiasAtr")->clear();
    // Interest 0 with blank days was accepted in the previous test, so the cleared interest type
    // is the one thing left to refuse.
    MarcaRadioPorTag(form->findChild<QGroupBox*>("GrbAcuCompSimp"), -1);
    prompts.clear();
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione um tipo de juros para juros de mora."});

    // A course line without its period row.
    sql("DELETE FROM TbPeriodos WHERE Num_Per = '9999/9'");
    controle("RdbCurLV")->click();
    // With no row to read, the screen falls back to zeros, blank days and compound interest.
    EXPECT_EQ(mostrado(), "0,00 0,00  C");
    // A fine of 1 with interest 0, blank days and a checked type passes the field checks, so the
    // save gets as far as finding that the period does not exist.
    edit("EdtPerMul")->setText("1");
    prompts.clear();
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Período não cadastrado no Cadastro Inicial."});
    // A new period charges its fine once.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2027/1', '2027-01-04', '2027-02-12')");
    EXPECT_EQ(um("SELECT Flg_Fxo FROM TbPeriodos WHERE Num_Per = '2027/1'"), "F");
}

}  // namespace
