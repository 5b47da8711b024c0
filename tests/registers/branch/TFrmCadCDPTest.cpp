#include "core/session/ScreenRegistry.h"
#include "registers/branch/TFrmCadCDP.h"
#include "registers/branch/TFrmImCadCDP.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Recusa.h"

#include <QComboBox>
#include <QTableView>

namespace {

// Levels ADU1 and ADU2 of a regular course; ADU1 letter A has the band 1 to 10.
class TFrmCadCDPTest : public RegisterScreenTest<TFrmCadCDP> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'EMPRESA', 'CENTRO', 'RJ')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ADU', 'ADULTOS', 'A', 'R')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES "
            "(1, 1, 'ADU1', 'L', 'A', 1), (1, 2, 'ADU2', 'L', 'A', 2)");
        sql("INSERT INTO TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer) VALUES (1, 1, 'A', 1, 10, 1500)");
    }
    QString faixas()
    {
        return um("SELECT string_agg(concat_ws(' ', Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer), ', ' "
                  "ORDER BY Num_Niv, Let, Fxa_Ini) FROM TbDespProfCurReg");
    }
    QWidget* regulares() { return form->findChild<QWidget*>("TbsCurReg"); }
    QLineEdit* campo(QWidget* pagina, const char* nome) { return pagina->findChild<QLineEdit*>(nome); }
    // Types a band on the regular page, as far as the key search.
    void digitaFaixa(const char* nivel, const char* letra, const char* inicio, const char* fim)
    {
        auto* niveis = regulares()->findChild<QComboBox*>("DkcNivel");
        niveis->setCurrentIndex(niveis->findText(nivel));
        campo(regulares(), "EdtLet")->setText(letra);
        campo(regulares(), "EdtFxaIni")->setText(inicio);
        campo(regulares(), "EdtFxaFim")->setText(fim);
        emit niveis->activated(niveis->currentIndex());
    }
};

// The server keeps the bands of one level and letter apart, whoever writes them.
TEST_F(TFrmCadCDPTest, BandsOfOneLevelAndLetterShareNoValue)
{
    const QString kFaixas = "23514 Intervalo de Faixas inválido !";
    const struct {
        const char* valores;
        bool aceita;
    } casos[] = {
        {"1, 1, 'A', 5, 15", false},   // overlaps
        {"1, 1, 'A', 10, 20", false},  // touches at 10
        {"1, 1, 'A', 0, 30", false},   // contains
        {"1, 1, 'A', 3, 4", false},    // inside
        {"1, 1, 'A', 12, 11", false},  // start after end
        {"1, 1, 'A', 11, 20", true},
        {"1, 1, 'B', 5, 15", true},
        {"1, 2, 'A', 1, 10", true},
    };
    for (const auto& c : casos) {
        const QString insere = QStringLiteral("INSERT INTO TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, "
                                              "Vlr_TotPer) VALUES (%1, 1)").arg(c.valores);
        EXPECT_EQ(testsupport::recusa([&] { sql(insere); }), c.aceita ? QString() : kFaixas) << c.valores;
    }
    // Widening a stored band over its neighbour is refused too; changing its own values is not.
    const QString alarga = "UPDATE TbDespProfCurReg SET Fxa_Fim = 11 WHERE Let = 'A' AND Num_Niv = 1 AND Fxa_Ini = 1";
    EXPECT_EQ(testsupport::recusa([&] { sql(alarga); }), kFaixas);
    EXPECT_NO_THROW(sql("UPDATE TbDespProfCurReg SET Fxa_Fim = 9 WHERE Let = 'A' AND Num_Niv = 1 AND Fxa_Ini = 1"));
}

TEST_F(TFrmCadCDPTest, TheRegularPageRefusesBadBandsAndStoresTheTotalToTheCent)
{
    abre();
    digitaFaixa("ADU1", "A", "10", "20");
    campo(regulares(), "EdtVlrTotPer")->setText("1.234,56");
    clica(*regulares(), "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Intervalo de Faixas inválido !"});

    prompts.clear();
    digitaFaixa("ADU1", "A", "x", "20");
    EXPECT_EQ(prompts.texts(), QStringList{"Faixa Inicial inválida !"});

    prompts.clear();
    digitaFaixa("ADU1", "A", "11", "20");
    campo(regulares(), "EdtVlrTotPer")->setText("1.234,56");
    clica(*regulares(), "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(faixas(), "1 A 1 10 1500.00, 1 A 11 20 1234.56");
    EXPECT_EQ(regulares()->findChild<QTableView*>("DbgCDPReg")->model()->rowCount(), 2);

    // A grid row shows its band, its amount as every amount is shown; the edit takes it to be typed over.
    auto* grade = regulares()->findChild<QTableView*>("DbgCDPReg");
    EXPECT_EQ(grade->model()->index(1, 4).data().toString(), "1.234,56");
    emit grade->clicked(grade->model()->index(0, 0));
    EXPECT_EQ(campo(regulares(), "EdtFxaFim")->text(), "10");
    EXPECT_EQ(campo(regulares(), "EdtVlrTotPer")->text(), "1500,00");
    EXPECT_EQ(barra(*regulares()), "001111");
}

TEST_F(TFrmCadCDPTest, TheRevisionPageAndTheReports)
{
    abre();
    form->findChild<QTabWidget*>("PgcCDP")->setCurrentIndex(1);
    QWidget* revisao = form->findChild<QWidget*>("TbsCurRev");
    campo(revisao, "EdtLetRev")->setText("B");
    campo(revisao, "EdtVlrHor")->setText("abc");
    clica(*revisao, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Valor Hora inválido !"});
    campo(revisao, "EdtVlrHor")->setText("32,1");
    clica(*revisao, "BtnGravar");
    EXPECT_EQ(um("SELECT Let || ' ' || Vlr_Hor FROM TbDespProfCurRev"), "B 32.10");

    sql("INSERT INTO TbDespProfCurReg (Cod_Cur, Num_Niv, Let, Fxa_Ini, Fxa_Fim, Vlr_TotPer) VALUES (1, 1, 'A', 11, 20, 1600.5)");
    const QStringList linhas = TFrmImCadCDP::Regulares().pages.at(0).texts(report::BandKind::Detail);
    // Level and letter only on the first line of their group.
    EXPECT_EQ(linhas, (QStringList{"ADU1", "A", "1", "10", "1.500,00", "", "", "11", "20", "1.600,50"}));
    EXPECT_TRUE(TFrmImCadCDP::Revisao().pages.at(0).texts(report::BandKind::Detail).contains("32,10"));
    EXPECT_TRUE(ScreenRegistry::instance().find("MitDespProf"));
}

}  // namespace
