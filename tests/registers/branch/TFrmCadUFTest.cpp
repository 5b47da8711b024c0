/*
 * Exercises the register of states: formatted tax rates, saving, deleting, the report and the
 * effect on the session. The form is built in SetUp but shown later by mostra(), so a test can
 * first change TbUF or the session. Typed codes go through digitaCodigo(), which needs the active
 * window because the form looks a code up when the focus leaves its edit. The states themselves
 * are already in TbUF when a test starts.
 */
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmLogin.h"
#include "registers/branch/TFrmCadUF.h"
#include "registers/branch/TFrmImpUF.h"
#include "tests/registers/RegistersFixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

class TFrmCadUFTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        form = std::make_unique<TFrmCadUF>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // The form is destroyed before the base class cleans up, so it never outlives what the fixture
    // prepared for it.
    void TearDown() override
    {
        form.reset();
        RegistersTest::TearDown();
    }
    QLineEdit* edit(const char* name) { return form->findChild<QLineEdit*>(name); }
    // Types a code and leaves the key edit for the name, as the user does.
    void digitaCodigo(const QString& codigo)
    {
        // The focus goes to the code first so that moving to EdtDscUF is a real departure from it.
        // If the code did not have the focus, no focus-out would happen and the form would not
        // look the state up.
        edit("EdtCodUF")->setFocus();
        edit("EdtCodUF")->setText(codigo);
        edit("EdtDscUF")->setFocus();
    }
    void mostra()
    {
        form->show();
        form->activateWindow();
        // Focus events need an active window, so this waits for it. A failed ASSERT here leaves
        // just this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    std::unique_ptr<TFrmCadUF> form;
};

TEST_F(TFrmCadUFTest, ShowsTheFirstStateWithFormattedRates)
{
    // One whole and one fractional rate: both must appear with a decimal comma and two places, 17
    // as 17,00 and 7.5 as 7,50.
    sql("UPDATE TbUF SET Alq_ICMSCtb = 17, Alq_ICMSNCtb = 7.5 WHERE Cod_UF = 'AC'");
    mostra();
    EXPECT_EQ(form->windowTitle(), "CADASTRO DE UNIDADES DA FEDERAÇÃO");
    EXPECT_EQ(edit("EdtCodUF")->text(), "AC");
    EXPECT_EQ(edit("EdtDscUF")->text(), "ACRE");
    EXPECT_EQ(edit("EdtAlq_ICMSCtb")->text(), "17,00");
    EXPECT_EQ(edit("EdtAlq_ICMSNCtb")->text(), "7,50");
    // The second rate is loaded and formatted even though its edit is not visible.
    EXPECT_FALSE(edit("EdtAlq_ICMSNCtb")->isVisible());
    EXPECT_EQ(barra(*form), "001111");

    // The navigator formats every record it shows.
    form->findChild<QToolButton*>("nbNext")->click();
    EXPECT_EQ(edit("EdtCodUF")->text(), "AL");
    EXPECT_EQ(edit("EdtAlq_ICMSCtb")->text(), "0,00");
    EXPECT_EQ(form->findChild<QTableView*>("DbgUF")->currentIndex().row(), 1);
}

TEST_F(TFrmCadUFTest, NewStateEmptyRateAndRefusedRate)
{
    mostra();
    // ZZ is not in the table, so leaving the code empties the name and puts the bar in the state
    // for a new record.
    digitaCodigo("ZZ");
    EXPECT_EQ(barra(*form), "110100");
    EXPECT_EQ(edit("EdtDscUF")->text(), "");
    edit("EdtDscUF")->setText("ESTADO NOVO");
    // Text that is no number stops the save with a single message, and the count below confirms
    // that nothing was inserted.
    edit("EdtAlq_ICMSCtb")->setText("abc");
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Alíquota de ICMS Contribuinte inválida !"});
    EXPECT_EQ(um("SELECT count(*) FROM TbUF WHERE Cod_UF = 'ZZ'"), "0");

    edit("EdtAlq_ICMSCtb")->setText("");
    clica(*form, "BtnGravar");
    // In SQL a NULL operand makes the whole || expression NULL, so this text also proves that both
    // rates were stored as zero. The column gives four decimals, the edit two.
    EXPECT_EQ(um("SELECT Dsc_UF || ' ' || Alq_ICMSCtb || ' ' || Alq_ICMSNCtb FROM TbUF WHERE Cod_UF = 'ZZ'"),
              "ESTADO NOVO 0.0000 0.0000");
    EXPECT_EQ(edit("EdtAlq_ICMSCtb")->text(), "0,00");
    EXPECT_EQ(barra(*form), "001111");
}

TEST_F(TFrmCadUFTest, ChangingTheOwnStatesRateReachesTheSession)
{
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('CTR', 'G')");
    // Makes RJ the state of branch CTR, so saving RJ below changes the rate the session holds.
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF) VALUES ('CTR', 'UNIDADE CENTRO', 'RJ')");
    TFrmLogin login;  // reads the parameter row for the session
    ASSERT_TRUE(App::instance().recarregaParametros());
    // The session starts at 0, so the 19.5 found after the save must come from that save.
    EXPECT_EQ(App::instance().session().Alq_ICMSCtb, 0);

    mostra();
    digitaCodigo("RJ");
    EXPECT_EQ(edit("EdtDscUF")->text(), "RIO DE JANEIRO");
    // One keystroke in the rate is enough to switch the bar to 110100, before anything is saved.
    QTest::keyClicks(edit("EdtAlq_ICMSCtb"), "9");
    EXPECT_EQ(barra(*form), "110100");
    edit("EdtAlq_ICMSCtb")->setText("19,5");
    clica(*form, "BtnGravar");
    EXPECT_EQ(edit("EdtAlq_ICMSCtb")->text(), "19,50");
    EXPECT_DOUBLE_EQ(App::instance().session().Alq_ICMSCtb, 19.5);

    // CANCELAR shows the state under the table's cursor again, not the first one.
    clica(*form, "BtnLimpar");
    EXPECT_EQ(edit("EdtCodUF")->text(), "");
    clica(*form, "BtnCancelar");
    EXPECT_EQ(edit("EdtCodUF")->text(), "RJ");
}

TEST_F(TFrmCadUFTest, ReportListsEveryStateWithItsRates)
{
    sql("UPDATE TbUF SET Alq_ICMSCtb = 18, Alq_ICMSNCtb = 12 WHERE Cod_UF = 'RJ'");
    const report::PageModel m = TFrmImpUF::Gera();
    ASSERT_EQ(m.pages.size(), 1);
    const report::Page& p = m.pages.first();
    EXPECT_TRUE(p.texts(report::BandKind::PageHeader).contains("UF"));
    EXPECT_EQ(p.texts(report::BandKind::ColumnHeader),
              (QStringList{"Código", "Descrição", "Aliq. ICMS Contribuinte", "Aliq. ICMS não Contribuinte"}));
    const QStringList linhas = p.texts(report::BandKind::Detail);
    // The detail texts form one flat list, four per state: 27 states give 108 entries.
    ASSERT_EQ(linhas.size(), 27 * 4);
    const int rj = static_cast<int>(linhas.indexOf("RJ"));
    // The row starts where the code is found, and the four texts from there are code, name and the
    // two rates.
    EXPECT_EQ(linhas.mid(rj, 4), (QStringList{"RJ", "RIO DE JANEIRO", "18,00", "12,00"}));
    EXPECT_EQ(linhas.first(), "AC");

    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find("MitUF");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mode, OpenMode::Create);
}

TEST_F(TFrmCadUFTest, ATypedCodeShowsItsOwnStateAndAStateInUseIsNotDeleted)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, UF) VALUES ('CTR', 'RJ')");
    mostra();
    ASSERT_EQ(edit("EdtCodUF")->text(), "AC");

    // The code typed and EXCLUIR pressed without leaving the code (its shortcut): the screen shows that
    // state's own data instead of deleting anything.
    edit("EdtCodUF")->setFocus();
    edit("EdtCodUF")->setText("SP");
    clica(*form, "BtnExcluir");
    // Checks the premise of this step: clica() left the focus where it was, so SP was loaded by
    // the button and not by leaving the edit.
    ASSERT_TRUE(edit("EdtCodUF")->hasFocus());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit("EdtDscUF")->text(), "SÃO PAULO");
    // AC was the record on screen when SP was typed, so both are counted: neither the old record
    // nor the typed one may be gone.
    EXPECT_EQ(um("SELECT count(*) FROM TbUF WHERE Cod_UF IN ('AC', 'SP')"), "2");

    // The branch's state stays, named by the screen that uses it.
    digitaCodigo("RJ");
    clica(*form, "BtnExcluir");
    // The refusal is the sole message, so the form finds the use before it asks for confirmation.
    EXPECT_EQ(prompts.texts(), QStringList{"Exclusão não permitida: este registro está em uso em FILIAIS DO GRUPO.\n"
                                           "Exclua ou altere antes o que o utiliza."});
    EXPECT_EQ(um("SELECT count(*) FROM TbUF WHERE Cod_UF = 'RJ'"), "1");

    // A free state goes after the question.
    prompts.clear();
    digitaCodigo("SP");
    clica(*form, "BtnExcluir");
    // No answer was prepared, and the delete goes through after the one question.
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(um("SELECT count(*) FROM TbUF WHERE Cod_UF = 'SP'"), "0");
}
