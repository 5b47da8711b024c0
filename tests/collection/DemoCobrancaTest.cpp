/*
 * Checks the demo data against the real collection code, from the first login to a booked return.
 * Each test starts from a freshly applied demo, in which batch 900 is already sent and return 45
 * already processed. The first test logs in and generates next month's remittance, the second
 * reads the processed return through tables, screens and reports, and the third takes the stored
 * answer file and books it. The tests share no results, but all rely on the demo's fixed students
 * and document numbers.
 */
#include "collection/ConsultasCobranca.h"
#include "collection/GeracaoRemessa.h"
#include "collection/ProcessamentoRetorno.h"
#include "collection/RelatoriosRetorno.h"
#include "collection/TFrmConsultaCobranca.h"
#include "collection/TFrmLoteRemessa.h"
#include "collection/Tolbrin.h"
#include "core/session/App.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/PageModel.h"
#include "tests/collection/CobrancaFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// The demo branch as Tolbrin finds it: an account at the bank, empty folders (the first run), students with
// instalments due next month, two of them at an address the bank refuses.
class DemoCobrancaTest : public CobrancaTest {
protected:
    void SetUp() override
    {
        // Calls CoreTest directly, passing over CobrancaTest::SetUp: that one inserts a branch,
        // prices and a class of its own, which would mix with the demo's. The helpers and the
        // temporary folder of CobrancaTest remain available.
        CoreTest::SetUp();
        aplicaDemo();
    }
};

TEST_F(DemoCobrancaTest, TheFirstStartAsksForTheFoldersAndNextMonthsRemittanceLeavesOutTheBadAddresses)
{
    if (HasFatalFailure())
        return;
    // A null and an empty folder both read as "" here; either one counts as not configured.
    EXPECT_EQ(um("SELECT coalesce(PathArqCobRem, '') || '|' || TaxBcoCob FROM TbParametros"), "|2.50");

    QStringList dialogos;
    // Each dialog is noted by name and declined, so the login goes on as if the user had closed
    // the settings without filling them in.
    prompts.onDialog([&](QDialog& d) {
        dialogos << d.objectName();
        return int(QDialog::Rejected);
    });
    // The instance is shared by the whole process, so the form is cleared before this login
    // starts.
    tolbrin::Tolbrin::instance().FrmLogin = nullptr;
    TFrmLoginSatelite login(tolbrin::RegrasLoginTolbrin());
    login.show();
    login.findChild<QLineEdit*>("EdtNom_Usu")->setText("SUPERVISOR");
    login.findChild<QLineEdit*>("EdtDsc_Snh")->setText(testsupport::TestServer::senhaSupervisor());
    login.findChild<QPushButton*>("BtnOk")->click();
    // The right password is not enough: with the folder still missing and its dialog declined, the
    // login does not succeed.
    EXPECT_EQ(dialogos, QStringList{"TFrmIniSis"});
    EXPECT_FALSE(login.LoginOk);

    // Stored directly, since the dialog that would have set it was declined. GeraRemessa reads the
    // folder from this table.
    sql(QStringLiteral("UPDATE TbParametros SET PathArqCobRem = '%1/'").arg(pasta.path()));
    // Today is taken from the database, whose current_date the demo's data and the file name
    // follow; the local clock could be on another day around midnight.
    const auto [inicio, fim] = tolbrin::TFrmLoteRemessa::ProximoMes(QDate::fromString(um("SELECT current_date"), Qt::ISODate));
    db::Query relatorio(comoGerador(), "SELECT DISTINCT Cod_Alu FROM FnAlunosEnderecoIncorreto(:i, :f) ORDER BY 1");
    relatorio.bind("i", inicio).bind("f", fim).exec();
    QStringList incorretos;
    while (relatorio.next())
        incorretos << relatorio.value(0).asString();
    // Only these two are required, so other students in the report do not break the test.
    EXPECT_TRUE(incorretos.contains("8005") && incorretos.contains("8006")) << incorretos.join(' ').toStdString();

    const tolbrin::ResultadoRemessa r = tolbrin::GeraRemessa(comoGerador(), inicio, fim);
    EXPECT_GE(r.titulos, 4);
    // Day, month and the number of the day's batch: on 14 December the first is CB141201.REM.
    EXPECT_EQ(arquivos(), QStringList{"CB" + hojeDDMM() + "01.REM"});
    // The same two students that the report names, 8005 and 8006, are missing from the batch. The
    // range keeps other demo students out of the comparison.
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
    // Of the three titles sent, only that of 8001 is settled; the "-" marks the two still open,
    // which the answer file of the last test settles.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ':' || coalesce(Cod_Bxa::text, '-'), ' ' ORDER BY Cod_Alu) "
                 "FROM TbFF WHERE CodSeqRem = 900"),
              "8001/3:3 8002/3:- 8003/3:-");
    // Kind 1 is the liquidation that found no instalment, with no difference to show; kind 2 is
    // the title found but paid with 2.50 of difference.
    EXPECT_EQ(um("SELECT string_agg(CodErroRet || ':' || NNumDoc || ':' || Vlr_Dif, ' ' ORDER BY CodErroRet) "
                 "FROM TbRetBcoErro WHERE CodSeqRet = 45"),
              "1:0000099999:0.00 2:0000090001:2.50");
    // Leaves out the bulletin's first six entries. With the last number at 9, as checked next, the
    // sum covers numbers 7 to 9.
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) - sum(Vlr_Deb) FROM TbMovBcx WHERE Num_BCX = 1 AND Num_Aut > 6"), "0.00");
    EXPECT_EQ(um("SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 1"), "9");
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco R JOIN TbBcx B ON B.Sgl_Uni = R.Sgl_Uni AND B.Num_BCX = R.Num_BCX"), "1");

    // The query screens and the return's reports show them.
    abreSessaoFilial();
    // The screens need the branch's session opened just above, as does the connection taken from
    // App for the reports.
    tolbrin::TFrmConsRet retornos;
    EXPECT_EQ(retornos.grade()->rowCount(), 1);
    tolbrin::TFrmConsRem remessas;
    EXPECT_EQ(remessas.grade()->rowCount(), 1);
    db::Connection& c = App::instance().DtbRADEZE();
    // Every report must fit on one page and have no text that the legibility check objects to.
    for (const report::PageModel& m : {tolbrin::TQRPCobRec::Relatorio(c, 45), tolbrin::TQRPLiqNaoEnc::Relatorio(c, 45),
                                       tolbrin::TQRPPgtoDifBco::Relatorio(c, 45),
                                       tolbrin::TQRPRemGerBnc::Relatorio(c, 900, QDate::currentDate())}) {
        EXPECT_EQ(m.pages.size(), 1) << m.documentName.toStdString();
        EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList()) << m.documentName.toStdString();
    }
    // The 37 characters are the length of the expected text, so the return's number after it is
    // not compared.
    EXPECT_EQ(tolbrin::PesquisaDocumento(c, "0000090001").last().left(37), "Está localizado na retorno de número ");
}

// The bank's answer to the demo's sent batch, as the demo's first start writes it for the user: a file of the
// day the demo was built that the parser takes as the branch's, and that Tolbrin books in full on a bulletin of
// its own.
TEST_F(DemoCobrancaTest, TheReturnFileOfTheSentBatchIsReadAsTheBranchsAndSettlesItsOpenTitles)
{
    if (HasFatalFailure())
        return;
    // Base64 lets the file's bytes pass through a text column unchanged; they are decoded below.
    db::Query q(*adminConnection, "SELECT Nom_Arq, encode(Conteudo, 'base64') FROM TbArquivoDemo");
    q.exec();
    ASSERT_TRUE(q.first());
    const QString nome = q.value(0).asString();
    const QByteArray bytes = QByteArray::fromBase64(q.value(1).asString().toLatin1());
    EXPECT_EQ(nome, "CB" + hojeDDMM() + "01.RET");
    EXPECT_EQ(bytes.count("\r\n"), 4);
    // Four lines of 400 characters and CR LF: the header, two details and the trailer.
    EXPECT_EQ(bytes.size(), 4 * 402);
    QFile arquivo(pasta.filePath(nome));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    // Closed before PreparaRetorno opens it by path, so that all the bytes are on disk.
    arquivo.close();

    const QString usuario = criaUsuario("RETORNO", "RET123", {"MnuRetorno"});
    const int codUsu = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + usuario + "'").toInt();
    // An open bulletin belonging to this user, starting at zero. Being new, it holds no entries
    // from the demo, so the sum at the end sees only this return.
    sql(QStringLiteral("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Cod_Usu, Flg_Sta, Vlr_SldIni, Dat_BCX) "
                       "VALUES ('CEN', 70, %1, 'A', 0, current_date)")
            .arg(codUsu));
    db::Connection& c = sessao(usuario);
    const tolbrin::RetornoPreparado p = tolbrin::PreparaRetorno(c, arquivo.fileName());
    EXPECT_EQ(p.retorno.aviso, 46);
    EXPECT_FALSE(p.avisoInferior);
    EXPECT_EQ(p.retorno.credito, QDate::fromString(um("SELECT current_date"), Qt::ISODate));
    // Title 8001 is already settled, so the answer brings only 8002 and 8003.
    ASSERT_EQ(p.retorno.liquidacoes.size(), 2);
    EXPECT_EQ(p.retorno.liquidacoes[0].NNumDoc, "0000090002");
    EXPECT_EQ(p.retorno.liquidacoes[0].chave.Cod_Alu, 8002);
    EXPECT_EQ(p.retorno.liquidacoes[1].NNumDoc, "0000090003");

    // The prerequisites are checked first, for this user and branch, and their result is handed to
    // the processing.
    const tolbrin::RetornoProcessado r =
        tolbrin::ProcessaRetorno(c, p, codUsu, tolbrin::ConferePreRequisitos(c, codUsu, "CEN"));
    for (const tolbrin::LiquidacaoProcessada& l : r.liquidacoes)
        EXPECT_FALSE(l.erroLiquidacao || l.erroValor) << l.linha.NNumDoc.toStdString();
    // The title is the instalment less its discount, rounded to cents, plus the bank fee: 250.00
    // without discount and a fee of 2.50 make 252.50. The two new payments match it exactly; 8001
    // stays false because its earlier payment differed.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || Cod_Bxa || ':' || (Vlr_Pgt = l.Titulo), ' ' ORDER BY Cod_Alu) "
                 "FROM TbFF f CROSS JOIN LATERAL (SELECT coalesce(f.Vlr_Par, 0) - round(coalesce(f.Vlr_Par, 0) * "
                 "coalesce(f.Per_Des, 0) * 0.01, 2) + coalesce(f.VlrTarCob, 0) AS Titulo) l WHERE CodSeqRem = 900"),
              "8001:3:false 8002:3:true 8003:3:true");
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbRetBcoErro WHERE CodSeqRet = %1").arg(r.CodSeqRet)), "0");
    // Credits and debits of the new bulletin cancel out, so booking the return leaves it balanced.
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) - sum(Vlr_Deb) FROM TbMovBcx WHERE Num_BCX = 70"), "0.00");
}
