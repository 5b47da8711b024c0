#include "collection/GeracaoRemessa.h"
#include "collection/TFrmLoteRemessa.h"
#include "collection/Tolbrin.h"
#include "core/session/TFrmLoginSatelite.h"
#include "tests/collection/CobrancaFixture.h"

#include <QLineEdit>
#include <QPushButton>

// The demo branch as Tolbrin finds it: an account at the bank, empty folders (the first run), students with
// instalments due next month, two of them at an address the bank refuses.
class DemoCobrancaTest : public CobrancaTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
    }
};

TEST_F(DemoCobrancaTest, TheFirstStartAsksForTheFoldersAndNextMonthsRemittanceLeavesOutTheBadAddresses)
{
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT coalesce(PathArqCobRem, '') || '|' || TaxBcoCob FROM TbParametros"), "|2.50");

    QStringList dialogos;
    prompts.onDialog([&](QDialog& d) {
        dialogos << d.objectName();
        return int(QDialog::Rejected);
    });
    tolbrin::Tolbrin::instance().FrmLogin = nullptr;
    TFrmLoginSatelite login(tolbrin::RegrasLoginTolbrin());
    login.show();
    login.findChild<QLineEdit*>("EdtNom_Usu")->setText("SUPERVISOR");
    login.findChild<QLineEdit*>("EdtDsc_Snh")->setText(testsupport::TestServer::senhaSupervisor());
    login.findChild<QPushButton*>("BtnOk")->click();
    EXPECT_EQ(dialogos, QStringList{"TFrmIniSis"});
    EXPECT_FALSE(login.LoginOk);

    sql(QStringLiteral("UPDATE TbParametros SET PathArqCobRem = '%1/'").arg(pasta.path()));
    const auto [inicio, fim] = tolbrin::TFrmLoteRemessa::ProximoMes(QDate::fromString(um("SELECT current_date"), Qt::ISODate));
    db::Query relatorio(comoGerador(), "SELECT DISTINCT Cod_Alu FROM FnAlunosEnderecoIncorreto(:i, :f) ORDER BY 1");
    relatorio.bind("i", inicio).bind("f", fim).exec();
    QStringList incorretos;
    while (relatorio.next())
        incorretos << relatorio.value(0).asString();
    EXPECT_TRUE(incorretos.contains("8005") && incorretos.contains("8006")) << incorretos.join(' ').toStdString();

    const tolbrin::ResultadoRemessa r = tolbrin::GeraRemessa(comoGerador(), inicio, fim);
    EXPECT_GE(r.titulos, 4);
    EXPECT_EQ(arquivos(), QStringList{"CB" + hojeDDMM() + "01.REM"});
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu::text, ' ' ORDER BY Cod_Alu) FROM TbFF WHERE CodSeqRem IS NOT NULL "
                 "AND Cod_Alu BETWEEN 8001 AND 8006"),
              "8001 8002 8003 8004");
}
