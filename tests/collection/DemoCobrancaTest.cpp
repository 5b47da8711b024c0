#include "collection/ConsultasCobranca.h"
#include "collection/GeracaoRemessa.h"
#include "collection/RelatoriosRetorno.h"
#include "collection/TFrmConsultaCobranca.h"
#include "collection/TFrmLoteRemessa.h"
#include "collection/Tolbrin.h"
#include "core/session/App.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/PageModel.h"
#include "tests/collection/CobrancaFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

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
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Cod_Alu::text, ' ' ORDER BY Cod_Alu) FROM TbFF WHERE CodSeqRem = %1 "
                                "AND Cod_Alu BETWEEN 8001 AND 8006")
                     .arg(r.lote)),
              "8001 8002 8003 8004");
}

// The demo's sent batch and its processed return, with an amount difference and a liquidation without instalment:
// the queries show them and the bulletin's balance is as it was closed.
TEST_F(DemoCobrancaTest, TheProcessedReturnShowsBothKindsOfErrorAndLeavesTheBulletinBalanced)
{
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ':' || coalesce(Cod_Bxa::text, '-'), ' ' ORDER BY Cod_Alu) "
                 "FROM TbFF WHERE CodSeqRem = 900"),
              "8001/3:3 8002/3:- 8003/3:-");
    EXPECT_EQ(um("SELECT string_agg(CodErroRet || ':' || NNumDoc || ':' || Vlr_Dif, ' ' ORDER BY CodErroRet) "
                 "FROM TbRetBcoErro WHERE CodSeqRet = 45"),
              "1:0000099999:0.00 2:0000090001:2.50");
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) - sum(Vlr_Deb) FROM TbMovBcx WHERE Num_BCX = 1 AND Num_Aut > 6"), "0.00");
    EXPECT_EQ(um("SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 1"), "9");
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco R JOIN TbBcx B ON B.Sgl_Uni = R.Sgl_Uni AND B.Num_BCX = R.Num_BCX"), "1");

    // The query screens and the return's reports show them.
    abreSessaoFilial();
    tolbrin::TFrmConsRet retornos;
    EXPECT_EQ(retornos.grade()->rowCount(), 1);
    tolbrin::TFrmConsRem remessas;
    EXPECT_EQ(remessas.grade()->rowCount(), 1);
    db::Connection& c = App::instance().DtbRADEZE();
    EXPECT_EQ(tolbrin::TQRPCobRec::Relatorio(c, 45).pages.size(), 1);
    EXPECT_EQ(tolbrin::TQRPLiqNaoEnc::Relatorio(c, 45).pages.size(), 1);
    EXPECT_EQ(tolbrin::TQRPPgtoDifBco::Relatorio(c, 45).pages.size(), 1);
    EXPECT_EQ(tolbrin::TQRPRemGerBnc::Relatorio(c, 900, QDate::currentDate()).pages.size(), 1);
    EXPECT_EQ(tolbrin::PesquisaDocumento(c, "0000090001").last().left(37), "Está localizado na retorno de número ");
}
