#include "core/TDmOpePeriodo.h"
#include "platform/db/DataSet.h"
#include "tests/enrolment/EnrolmentFixture.h"

namespace {

// One column of every row of a grid as texts joined by "|" (an empty amount as "").
QString coluna(db::QueryDataSet& q, const char* campo)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.text(QLatin1String(campo));
    return out.join('|');
}

}  // namespace

class GradeParcelasTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        App::instance().session().Cod_BxaIse = 7;
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES ('2026/1', 1, 1, 1, '2026-01-01', 300)");
        sql("UPDATE TbPeriodos SET Per_Mul = 2, Flg_Fxo = 'F' WHERE Num_Per = '2026/1'");
        // Every due date is past: the machine's today is after the period.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2001-01-01' + Num_Par");
        matricula(1, 1, 2, "MP", 3);
        matricula(2, 1, 2, "PM", 3);
        sql("UPDATE TbFF SET Per_Des = 33.333 WHERE Cod_Alu = 1");
        sql("UPDATE TbFF SET Cod_Bxa = 7 WHERE Cod_Alu = 1 AND Num_Par = 3");
        sql("UPDATE TbFF SET Vlr_Mul = 5 WHERE Cod_Alu = 1 AND Num_Par = 2");
        sql("UPDATE TbFF SET Flg_Mul = 'N' WHERE Cod_Alu = 2 AND Num_Par = 2");
        sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) VALUES "
            "('2026/1', 1, 1, 1, 'D', 10), ('2026/1', 2, 1, 1, 'C', 5)");
    }
};

TEST_F(GradeParcelasTest, AmountsOfOpenExemptAndReleasedRows)
{
    QObject dono;
    auto* ff = TDmOpePeriodo::wwQryFF(&dono);
    ff->bind("NUM_PER", "2026/1").bind("COD_ALU", QVariant(QMetaType::fromType<int>())).bind("Cod_Cur", QVariant(QMetaType::fromType<int>()));
    ff->bind("Num_Niv", QVariant(QMetaType::fromType<int>())).bind("Num_Tur", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff->open();
    EXPECT_EQ(coluna(*ff, "Cod_Alu"), "1|1|1|2|2|2");
    EXPECT_EQ(coluna(*ff, "FFTurma"), "ABC1.2|ABC1.2|ABC1.2|ABC1.2|ABC1.2|ABC1.2");
    EXPECT_EQ(coluna(*ff, "Parcela"), "1/3|2/3|3/3|1/3|2/3|3/3");
    // A written-off row shows its stored value (none was stored for the exemption).
    EXPECT_EQ(coluna(*ff, "ValorParcela"), "100.00|100.00|0.00|100.00|100.00|100.00");
    EXPECT_EQ(coluna(*ff, "ValorDesconto"), "33.33|33.33|0.00|0.00|0.00|0.00");
    // Instalment 1 never gets a computed fine; a released fine adds nothing.
    EXPECT_EQ(coluna(*ff, "ValorMulta"), "0.00|1.33|0.00|0.00|LIBERADA|2.00");
    // Only each student's lowest open instalment carries the balance.
    EXPECT_EQ(coluna(*ff, "ValorDebCre"), "30.00 DB|0.00|0.00|15.00 CR|0.00|0.00");
    EXPECT_EQ(coluna(*ff, "ValorPagar"), "96.67|68.00|ISENTO|85.00|100.00|102.00");
    EXPECT_TRUE(TDmOpePeriodo::MensagensErro(*ff).isEmpty());

    ff->close();
    ff->bind("ABERTA", 1).bind("COD_ALU", 1);
    ff->open();
    EXPECT_EQ(coluna(*ff, "Parcela"), "1/3|2/3");
}

TEST_F(GradeParcelasTest, AFailingPriceIsNeverAnAmount)
{
    // A plan gone from under its instalments: the registers refuse it, so their guard is set aside here.
    sql("ALTER TABLE TbPlanoPgto DISABLE TRIGGER USER");
    sql("DELETE FROM TbPlanoPgto WHERE Pla_Pgto = 3");
    QObject dono;
    auto* ff = TDmOpePeriodo::wwQryFF(&dono);
    ff->bind("NUM_PER", "2026/1").bind("COD_ALU", 2).bind("Cod_Cur", QVariant(QMetaType::fromType<int>()));
    ff->bind("Num_Niv", QVariant(QMetaType::fromType<int>())).bind("Num_Tur", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff->open();
    EXPECT_EQ(coluna(*ff, "ValorParcela"), "||");
    EXPECT_EQ(coluna(*ff, "ValorPagar"), "||");
    EXPECT_EQ(coluna(*ff, "Selecionavel"), "N|N|N");
    EXPECT_EQ(TDmOpePeriodo::MensagensErro(*ff).size(), 1);
}

TEST_F(GradeParcelasTest, ReceiptTwinDoesNotAddTheStoredFineTwice)
{
    QObject dono;
    auto* ff2 = TDmOpePeriodo::wwQryFF2(&dono);
    ff2->bind("NUM_PER", "2026/1").bind("Sgl_Uni", "CTR").bind("COD_ALU", QVariant(QMetaType::fromType<int>())).bind("ABERTA", 0);
    ff2->open();
    EXPECT_EQ(coluna(*ff2, "Parcela"), "1/3|2/3|3/3");
    EXPECT_EQ(coluna(*ff2, "ValorPagar"), "96.67|68.00|ISENTO");
}
