#include "enrolment/records/TFrmFF.h"
#include "platform/db/Query.h"
#include "enrolment/records/TFrmImpFF.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/PdfLegivel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

// The demo branch's financial records, on a clone of the template with the demo scripts applied.
class FichaFinanceiraDemoTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        aplicaDemo();
        abreSessaoFilial();
        SessionState& s = App::instance().session();
        s.Sgl_Uni = "CEN";
        db::Query atual(*adminConnection, "SELECT Num_PerAtu FROM TbParametros");
        atual.exec();
        s.Num_PerAtu = atual.first() ? atual.value(0).asString() : QString();
        s.sNumPerLV = "9999/9";
        s.Cod_BxaIse = 2;
        App::instance().criaModulos();
    }
    void TearDown() override
    {
        App::instance().liberaModulos();
        CoreTest::TearDown();
    }

    // A column of every grid row joined by "|".
    static QString coluna(TFrmFF& ff, int c)
    {
        QStringList out;
        QAbstractItemModel* m = ff.wwDbgFF->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out.join('|');
    }
};

TEST_F(FichaFinanceiraDemoTest, RecordsShowOverdueDiscountedExemptAndBalanceRowsThatSurviveTheRepairs)
{
    TListFF lista;
    TFrmFF ff(nullptr, lista);
    ff.EdtCodAluno->setText("10");
    ff.show();
    EXPECT_EQ(ff.EdtNomAluno->text(), "IARA MONTEIRO");
    EXPECT_EQ(coluna(ff, 3), "1/5|2/5|3/5|4/5|5/5|1/3|2/3|3/3");
    // The chain keeps the first level's discount; the paid instalment has no fine, the overdue open ones do.
    EXPECT_EQ(coluna(ff, 5), "15,00|15,00|15,00|15,00|15,00|0,00|0,00|0,00");
    const QStringList multas = coluna(ff, 7).split('|');
    EXPECT_EQ(multas.at(0), "0,00");
    EXPECT_NE(multas.at(2), "0,00");
    // The credit shows as every amount, with its side.
    const QString credito = coluna(ff, 8).split('|').at(5);
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,3}(\.\d{3})*,\d\d CR$)").match(credito).hasMatch()) << credito.toStdString();
    EXPECT_EQ(coluna(ff, 9).split('|').at(7), "ISENTO");
    db::Query q(*adminConnection, "SELECT string_agg(DISTINCT Flg_Mat, ',') FROM TbMatricula WHERE Cod_Alu = 10");
    q.exec();
    ASSERT_TRUE(q.first());
    // Written off by payment or by exemption, both pre-enrolments become enrolments.
    EXPECT_EQ(q.value(0).asString(), "MP");

    TFrmFF quatro(nullptr, lista);
    quatro.EdtCodAluno->setText("4");
    quatro.show();
    EXPECT_TRUE(coluna(quatro, 5).endsWith("10,00")) << coluna(quatro, 5).toStdString();
}

// Every student of the demo's level I ADOW S 1 closes his record with conversion: the debit's justification,
// which names the period and the level, fits its column.
TEST_F(FichaFinanceiraDemoTest, EveryRecordOfLevelOneTwoClosesWithConversion)
{
    const QString nome = criaUsuario("FECHAFF", "abc123", {"MitExcFF"});
    db::Connection& c = sessao(nome);
    db::Query alunos(*adminConnection, "SELECT DISTINCT Cod_Alu FROM TbMatricula WHERE Num_Per = :P AND Cod_Cur = 1 "
                                       "AND Num_Niv = 2 AND Flg_FF = 'A' ORDER BY 1");
    alunos.bind("P", App::instance().session().Num_PerAtu).exec();
    int fechados = 0;
    while (alunos.next()) {
        const int codAlu = alunos.value(0).asInt();
        EXPECT_NO_THROW(c.execParams("SELECT * FROM SpFechaFF($1, 1, 2, 'N', 'S', $2, true)",
                                     {App::instance().session().Num_PerAtu, QString::number(codAlu)}))
            << codAlu;
        ++fechados;
    }
    EXPECT_GT(fechados, 0);
    EXPECT_EQ(valor("SELECT count(*) FROM TbMatricula WHERE Num_Per = (SELECT Num_PerAtu FROM TbParametros) "
                    "AND Cod_Cur = 1 AND Num_Niv = 2 AND Flg_FF = 'A'"),
              "0");
    EXPECT_EQ(valor("SELECT bool_and(Dsc_Jus LIKE 'PARCELA(S) NÃO PAGA(S). PER. _/____ NÍV. I ADOW S ' AND length(Dsc_Jus) = 50) "
                    "FROM TbDebCrePer WHERE Cod_Cur = 1 AND Num_Niv = 2 AND Dat_DebCre::date = current_date "
                    "AND Dsc_Jus LIKE 'PARCELA(S)%'"),
              "true");
}

// A record with a credit, a chain discount and an exemption printed to a PDF from its screen reads as it was laid
// out: every title whole, no figure run into its neighbour.
TEST_F(FichaFinanceiraDemoTest, TheRecordPrintedToPdfReadsWhole)
{
    TListFF lista;
    TFrmFF ff(nullptr, lista);
    ff.EdtCodAluno->setText("10");
    ff.show();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("FF.pdf");
    const report::PageModel m = testsupport::imprimeEmPdf(
        prompts, arquivo, [&] { ff.findChild<QPushButton*>("BtnImprimir")->click(); },
        [&] { return TFrmImpFF::Renderiza("FF", App::instance().session().Num_PerAtu, 10); });
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    EXPECT_EQ(testsupport::textosIlegiveisNoPdf(m, arquivo), QStringList());
}
