#include "enrolment/records/TFrmFF.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

#include <QLineEdit>
#include <QTableView>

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
    EXPECT_TRUE(coluna(ff, 8).split('|').at(5).endsWith(" CR"));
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
