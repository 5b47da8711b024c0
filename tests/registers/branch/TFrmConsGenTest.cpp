#include "platform/db/DataSet.h"
#include "registers/branch/TFrmConsGen.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QDialog>
#include <QTableView>

class TFrmConsGenTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sql("CREATE TABLE dbo.TbLista (Cod_Cur integer, Num_Niv integer, Sgl_Niv char(5), Cod_Pro integer)");
        sql("INSERT INTO TbLista VALUES (1, 1, 'A1', 5), (1, 2, 'A2', 5), (2, 1, 'B1', 6)");
        query = std::make_unique<db::QueryDataSet>(
            App::instance().DtbRADEZE(),
            "SELECT Cod_Cur, Num_Niv, Sgl_Niv FROM TbLista WHERE Cod_Pro = :Cod_Pro ORDER BY Cod_Cur, Num_Niv");
    }

    // Answers the window: picks the row (none when negative), then closes it with the result given, or by a
    // double-click on the row when the result is -1.
    void responde(int linha, int resultado)
    {
        prompts.onDialog([linha, resultado](QDialog& d) {
            auto* grade = d.findChild<QTableView*>("wwDbgGen");
            EXPECT_EQ(testsupport::colunasEstreitas(*grade), QStringList());
            if (linha >= 0)
                grade->setCurrentIndex(grade->model()->index(linha, 0));
            if (resultado >= 0)
                return resultado;
            emit grade->doubleClicked(grade->model()->index(linha, 0));
            return d.result();
        });
    }

    std::unique_ptr<db::QueryDataSet> query;
};

TEST_F(TFrmConsGenTest, ReturnsThePickedRowOrNothing)
{
    TFrmConsGen f;
    TReg reg;
    reg.Valores = {"ANTES"};

    responde(1, -1);
    f.Consulta(*query, 5, reg, "Níveis");
    EXPECT_EQ(f.windowTitle(), "Níveis");
    EXPECT_EQ(reg.Nada, 0);
    EXPECT_EQ(reg.Valores, (QVariantList{"1", "2", "A2"}));
    EXPECT_FALSE(query->isOpen());

    // Cancel after moving to a row: nothing chosen, the caller's values stay.
    responde(0, QDialog::Rejected);
    f.Consulta(*query, 6, reg, "Níveis");
    EXPECT_EQ(reg.Nada, 1);
    EXPECT_EQ(reg.Valores, (QVariantList{"1", "2", "A2"}));

    // OK on the teacher's list, and OK on an empty list.
    responde(-1, QDialog::Accepted);
    f.Consulta(*query, 6, reg, "Níveis");
    EXPECT_EQ(reg.Nada, 0);
    EXPECT_EQ(reg.Valores, (QVariantList{"2", "1", "B1"}));
    f.Consulta(*query, 9, reg, "Níveis");
    EXPECT_EQ(reg.Nada, 1);
}
