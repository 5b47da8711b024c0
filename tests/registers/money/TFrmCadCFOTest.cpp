/*
 * Drives the fiscal code register through its widgets and checks the outcome in TbCFO, in the
 * captured prompts and in the printed page model. A test opens the screen with abre(), enters the
 * key through digitaChave() and only then fills the other fields, because leaving the key field
 * sets the radios for that code. Stored rows are compared as one string built by cfos().
 */
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmCadCFO.h"
#include "registers/money/TFrmImCadCFO.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QPlainTextEdit>

class TFrmCadCFOTest : public RegisterScreenTest<TFrmCadCFO> {
protected:
    void digitaChave(const QString& codigo)
    {
        edit("EdtCodCFO")->setFocus();
        edit("EdtCodCFO")->setText(codigo);
        edit("EdtDscCFO")->setFocus();
    }
    // concat_ws skips NULLs, so a NULL flag shortens its row instead of leaving an empty slot. The
    // coalesce turns an empty table into an empty string.
    QString cfos() { return um("SELECT coalesce(string_agg(concat_ws('|', Cod_CFO, Dsc_CFO, Flg_EntSai, Flg_ICMS, Flg_IPI, Flg_ISS, Flg_IR), ',' ORDER BY Cod_CFO), '') FROM TbCFO"); }
};

TEST_F(TFrmCadCFOTest, ACodeIsSavedWithItsRadioFlagsAndTheIncomeTaxFlag)
{
    abre();
    digitaChave("5.102");
    EXPECT_EQ(barra(*form), "110100");
    edit("EdtDscCFO")->setText("venda");
    controle("RdbSaida")->setChecked(true);
    controle("RdbICMSCom")->setChecked(true);
    controle("RdbIPIIse")->setChecked(true);
    controle("RdbISSIse")->setChecked(true);
    clica(*form, "BtnGravar");
    // The first S comes from RdbSaida, the second from RdbICMSCom, and the two N from the IPI and
    // ISS radios. The last S is Flg_IR, stored without the test touching a control for it.
    EXPECT_EQ(cfos(), "5.102|VENDA|S|S|N|N|S");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    // A new code clears every radio; a stored one shows its own.
    digitaChave("1.102");
    EXPECT_FALSE(controle("RdbSaida")->isChecked());
    EXPECT_FALSE(controle("RdbICMSCom")->isChecked());
    digitaChave("5.102");
    EXPECT_TRUE(controle("RdbSaida")->isChecked());
    EXPECT_TRUE(controle("RdbIPIIse")->isChecked());
}

TEST_F(TFrmCadCFOTest, EachRadioGroupLeftEmptyIsARequiredField)
{
    abre();
    struct Case {
        const char* marcar;
        QString falta;
    };
    digitaChave("5.933");
    edit("EdtDscCFO")->setText("SERVIÇO");
    // The order matters: each case adds one radio to those already checked, so the refusal moves
    // on to the next empty group.
    const QList<Case> casos = {{nullptr, "Tipo"}, {"RdbEntrada", "Tipo ICMS"}, {"RdbICMSIse", "Tipo IPI"},
                               {"RdbIPIIse", "Tipo ISS"}};
    for (const Case& c : casos) {
        if (c.marcar)
            controle(c.marcar)->setChecked(true);
        prompts.clear();
        clica(*form, "BtnGravar");
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts().first().endsWith(c.falta)) << prompts.texts().first().toStdString();
    }
    EXPECT_EQ(cfos(), "");
}

TEST_F(TFrmCadCFOTest, ACodeInUseIsNotDeletedAndTheRegisterPrints)
{
    sql("INSERT INTO TbCFO VALUES ('5.102', 'VENDA', 'S', 'N', 'N', 'S', NULL, 'S', NULL), "
        "('1.102', 'COMPRA', 'S', 'S', 'N', 'S', NULL, 'E', NULL)");
    // This makes the code referenced; without it the deletion would have nothing to refuse.
    sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.102' WHERE Cod_Ope = 2");
    abre();
    digitaChave("5.102");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "CFOP 5.102 usado por operações de caixa ou notas fiscais; não pode ser excluído.");
    EXPECT_EQ(um("SELECT count(*) FROM TbCFO"), "2");

    const report::PageModel m = TFrmImCadCFO::Gera();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("CÓDIGOS FISCAIS DE OPERAÇÃO"));
    // Six texts per row, in code order. For 5.102 the flags S, N, N print as COM CÁLCULO, ISENTO,
    // ISENTO.
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail),
              (QStringList{"1.102", "COMPRA", "ENTRADA", "COM CÁLCULO", "COM CÁLCULO", "ISENTO", "5.102", "VENDA",
                           "SAÍDA", "COM CÁLCULO", "ISENTO", "ISENTO"}));
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    EXPECT_TRUE(ScreenRegistry::instance().find("MitCFO"));
}
