#include "enrolment/changes/ArquivoTransferencia.h"
#include "platform/server/CalendarShift.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/Settings.h"
#include "tests/enrolment/DemoFixture.h"
#include "tests/support/ServerClock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// The demo branch's enrolments after their first write, on a clone of the template with the demo scripts applied.
class DemoPosMatriculaTest : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        aplicaDemo();
    }
};

TEST_F(DemoPosMatriculaTest, ChangedEnrolmentsAndTheReceivedFile)
{
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || btrim(Flg_Mat), ',' ORDER BY Cod_Alu, Cod_Cur) FROM TbMatricula "
                 "WHERE Cod_Alu BETWEEN 240 AND 245"),
              "240MP,241MP,242MP,243PM,243PM,244MT,245TR");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat WHERE Cod_Alu = 243 AND Cod_Pac = 1"), "2");
    EXPECT_EQ(um("SELECT count(*) FROM TbTROU WHERE Cod_Alu = 245 AND Sgl_UniDst = 'NOR'"), "1");

    // The previous period's class moves on to the current one together, and the locked enrolment comes back.
    const QString anterior = um("SELECT FnPeriodoDemo(-1)");
    const QString atual = um("SELECT FnPeriodoDemo(0)");
    adminConnection->execute(QStringLiteral("SELECT SpUpdPMC('%1', 1, 1, 24, ARRAY[240, 241, 242], 'CEN', current_date + 10, "
                                            "'%2', 1, 2, 24)").arg(anterior, atual));
    EXPECT_EQ(um("SELECT Num_MaxVag - Num_VagDsp FROM TbTurmas WHERE Num_Per = FnPeriodoDemo(0) AND Num_Niv = 2 "
                 "AND Num_Tur = 24"),
              "3");
    adminConnection->execute(QStringLiteral("SELECT SpRematricula('%1', 1, 1, 1, 244)").arg(atual));
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 244"), "MP");

    // The file NOR sent: its history line of the previous period, its enrolment of the current one continued.
    QFile arquivo(QDir(server::DatabaseBuilder::defaultScriptsRoot()).filePath("enrolment/demo/TROU-LUCAS MARTINS.TXT"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray enviado = arquivo.readAll();
    const transferencia::ArquivoLido a =
        transferencia::LeitorTransferencia::le(server::CalendarShift::toDemo(*adminConnection, enviado).apply(enviado));
    EXPECT_EQ(a.origem, "NOR");
    const transferencia::Recebimento r =
        transferencia::grava(*adminConnection, a, {"LUCAS MARTINS", atual, "9999/9", "CEN"});
    EXPECT_EQ(r.linhaHE.value("Num_Niv").toLongLong(), 2);
    EXPECT_EQ(um(QStringLiteral("SELECT a.Sgl_Uni || a.iCodEsc || a.sCodSer || '|' || string_agg(m.Num_Per || m.Via_HE, ',') "
                                "FROM TbAlunos a JOIN TbMatricula m ON m.Cod_Alu = a.Cod_Alu WHERE a.Cod_Alu = %1 "
                                "GROUP BY a.Sgl_Uni, a.iCodEsc, a.sCodSer").arg(r.codAlu)),
              "CEN21M|" + anterior + "S");
}

TEST_F(DemoPosMatriculaTest, APackageAcrossTheRegularAndTheCourseLine)
{
    // (1782.00 + 2520.00) / (5 + 6) instalments, whatever the day the demo is opened.
    EXPECT_EQ(um("SELECT string_agg(Cod_Pac || ' ' || Num_Per || ' ' || p.VlrPar, ',' ORDER BY Num_Per) FROM TbPacMat k "
                 "CROSS JOIN LATERAL SpCalculaParcela(k.Num_Per, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Cod_Alu, k.Pla_Pgto, NULL) p "
                 "WHERE k.Cod_Alu = 310"),
              "1 " + um("SELECT FnPeriodoDemo(0)") + " 391.09,1 9999/9 391.09");
}

// The demo a workstation's first start builds, today and on a day of the year after next: the transfer file it
// leaves in the user's documents reads, its instalments fall around the day, and its student is received into the
// demo's current period, with his history line of the period before.
class DemoArquivoDocumentosTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(testsupport::fakeClockLibrary().isEmpty()) << "libfaketime is missing: scripts/deps.sh installs it";
        QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        std::unique_ptr<QSettings> s(settings::machineSettings());
        s->setValue("Embedded/folder", pasta.path());
        s->setValue("Embedded/port", testsupport::freePort());
    }
    void TearDown() override
    {
        banco.reset();
        try {
            server::LocalCluster({server::EmbeddedServer::clusterDir(), server::EmbeddedServer::port(), "sa", true}).stop();
        } catch (const server::ServerError&) {
        }
    }

    // The first start, with the server's clock on the day.
    void primeiraPartida(const QDate& dia)
    {
        std::optional<testsupport::ClockOnDay> relogio;
        if (dia != QDate::currentDate())
            relogio.emplace(dia);
        db::ConnectParams admin = server::EmbeddedServer::ensure();
        relogio.reset();
        const auto login = server::EmbeddedServer::adminLogin();
        ASSERT_TRUE(login);
        admin.user = login->user;
        admin.password = login->password;
        banco = std::make_unique<db::Connection>("demo-documentos");
        banco->open(admin);
    }
    QString um(const QString& sqlText) { return testsupport::um(*banco, sqlText); }

    QTemporaryDir pasta;
    std::unique_ptr<db::Connection> banco;
};

INSTANTIATE_TEST_SUITE_P(HojeEOutroAno, DemoArquivoDocumentosTest, ::testing::Values(false, true));

TEST_P(DemoArquivoDocumentosTest, TheFirstStartLeavesATransferFileOnTheDemosCalendar)
{
    const QString caminho =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/TROU-LUCAS MARTINS.TXT");
    QFile::remove(caminho);
    const QDate hoje = QDate::currentDate();
    const QDate dia = GetParam() ? QDate(hoje.year() + 2, 2, 15) : hoje;
    primeiraPartida(dia);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(um("SELECT current_date"), dia.toString(Qt::ISODate));
    const QString atual = um("SELECT FnPeriodoDemo(0)");

    const transferencia::ArquivoLido a = transferencia::LeitorTransferencia::leArquivo(caminho);
    EXPECT_EQ(a.origem, "NOR");
    ASSERT_EQ(a.ff.size(), 3);
    EXPECT_LT(a.ff[0].value("Dat_Pgt").toDate(), dia);
    EXPECT_GT(a.ff[2].value("Dat_Ven").toDate(), dia);
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbPeriodos WHERE Num_Per = '%1' AND Dat_PriAul <= '%2' "
                                "AND Dat_UltAul >= '%3'")
                     .arg(atual, a.ff[0].value("Dat_Pgt").toDate().toString(Qt::ISODate),
                          a.ff[2].value("Dat_Ven").toDate().toString(Qt::ISODate))),
              "1");

    const transferencia::Recebimento r = transferencia::grava(*banco, a, {"LUCAS MARTINS", atual, "9999/9", "CEN"});
    EXPECT_EQ(r.linhaHE.value("Num_Per").toString(), atual);
    EXPECT_EQ(r.linhaHE.value("Num_Niv").toLongLong(), 2);
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Num_Per || Via_HE, ',') FROM TbMatricula WHERE Cod_Alu = %1").arg(r.codAlu)),
              um("SELECT FnPeriodoDemo(-1)") + "S");
}
