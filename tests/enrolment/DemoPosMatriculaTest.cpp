#include "enrolment/ArquivoTransferencia.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

// The demo branch's enrolments after their first write, on a clone of the template with the demo scripts applied.
class DemoPosMatriculaTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        testsupport::DatabaseTest::SetUp();
        const server::DatabaseBuilder builder;
        const QStringList esquema = builder.scripts(false);
        for (const QString& script : builder.scripts(true)) {
            if (esquema.contains(script))
                continue;
            QFile f(script);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script.toStdString();
            adminConnection->execute(QString::fromUtf8(f.readAll()));
        }
    }
    QString um(const QString& sqlText)
    {
        db::Query q(*adminConnection, sqlText);
        q.exec();
        return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
    }
};

TEST_F(DemoPosMatriculaTest, ChangedEnrolmentsAndTheReceivedFile)
{
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || btrim(Flg_Mat), ',' ORDER BY Cod_Alu, Cod_Cur) FROM TbMatricula "
                 "WHERE Cod_Alu BETWEEN 240 AND 245"),
              "240MP,241MP,242MP,243PM,243PM,244MT,245TR");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat WHERE Cod_Alu = 243 AND Cod_Pac = 1"), "2");
    EXPECT_EQ(um("SELECT count(*) FROM TbTROU WHERE Cod_Alu = 245 AND Sgl_UniDst = 'NOR'"), "1");

    // The 2026/2 class moves on to 2026/3 together, and the locked enrolment comes back.
    adminConnection->execute("SELECT SpUpdPMC('2026/2', 1, 1, 24, ARRAY[240, 241, 242], 'CEN', current_date + 10, "
                             "'2026/3', 1, 2, 24)");
    EXPECT_EQ(um("SELECT Num_MaxVag - Num_VagDsp FROM TbTurmas WHERE Num_Per = '2026/3' AND Num_Niv = 2 AND Num_Tur = 24"),
              "3");
    adminConnection->execute("SELECT SpRematricula('2026/3', 1, 1, 1, 244)");
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 244"), "MP");

    const QString caminho =
        QDir(server::DatabaseBuilder::defaultScriptsRoot()).filePath("enrolment/demo/TROU-LUCAS MARTINS.TXT");
    const transferencia::ArquivoLido a = transferencia::LeitorTransferencia::leArquivo(caminho);
    EXPECT_EQ(a.origem, "NOR");
    const transferencia::Recebimento r =
        transferencia::grava(*adminConnection, a, {"LUCAS MARTINS", "2026/3", "9999/9", "CEN"});
    EXPECT_EQ(r.linhaHE.value("Num_Niv").toLongLong(), 2);
    EXPECT_EQ(um(QStringLiteral("SELECT a.Sgl_Uni || a.iCodEsc || a.sCodSer || '|' || string_agg(m.Num_Per || m.Via_HE, ',') "
                                "FROM TbAlunos a JOIN TbMatricula m ON m.Cod_Alu = a.Cod_Alu WHERE a.Cod_Alu = %1 "
                                "GROUP BY a.Sgl_Uni, a.iCodEsc, a.sCodSer").arg(r.codAlu)),
              "CEN21M|2026/2S");
}

TEST_F(DemoPosMatriculaTest, APackageAcrossTheRegularAndTheCourseLine)
{
    // (1782.00 + 2520.00) / (5 + 6) instalments, whatever the day the demo is opened.
    EXPECT_EQ(um("SELECT string_agg(Cod_Pac || ' ' || Num_Per || ' ' || p.VlrPar, ',' ORDER BY Num_Per) FROM TbPacMat k "
                 "CROSS JOIN LATERAL SpCalculaParcela(k.Num_Per, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Cod_Alu, k.Pla_Pgto, NULL) p "
                 "WHERE k.Cod_Alu = 310"),
              "1 2026/3 391.09,1 9999/9 391.09");
}
