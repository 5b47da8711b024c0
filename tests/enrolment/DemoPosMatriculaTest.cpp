#include "enrolment/ArquivoTransferencia.h"
#include "platform/server/DatabaseBuilder.h"
#include "tests/enrolment/DemoFixture.h"

#include <QDir>
#include <QFile>

// The demo branch's enrolments after their first write, on a clone of the template with the demo scripts applied.
class DemoPosMatriculaTest : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        aplicaDemo();
    }
    // The sample file names the periods of the day it was written (2026/2 and 2026/3); the demo's own take their
    // place.
    QByteArray arquivoNoCalendario(const QByteArray& bytes)
    {
        QStringList partes = QString::fromLatin1(bytes).split("\"2026/2\"");
        for (QString& parte : partes)
            parte.replace("\"2026/3\"", "\"" + um("SELECT FnPeriodoDemo(0)") + "\"");
        return partes.join("\"" + um("SELECT FnPeriodoDemo(-1)") + "\"").toLatin1();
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
    const transferencia::ArquivoLido a = transferencia::LeitorTransferencia::le(arquivoNoCalendario(arquivo.readAll()));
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
