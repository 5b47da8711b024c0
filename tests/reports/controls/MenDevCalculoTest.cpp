#include "platform/db/DbError.h"
#include "reports/controls/DevedoresCAD.h"
#include "tests/reports/controls/CADFixture.h"

#include <gtest/gtest.h>

namespace {

// "number:sum:count" per instalment number.
QString somas(const controles::MensalidadesDevidas& m)
{
    QStringList out;
    for (const controles::SomaParcela& s : m.somas)
        out << QStringLiteral("%1:%2:%3").arg(s.Num_Par).arg(s.Vlr_Dev.toString()).arg(s.Qtd_Par);
    return out.join(' ');
}

}  // namespace

class MenDevCalculoTest : public CADTest {};

// Up to T+10: ANA 1 150.00 (late, no fine), 2 75.00 + 2.25, 3 150.00 (fine released), 4 150.00 (not yet due);
// BETO 2 and 21 150.00 + 3.00 + 1.50 each. CAIO is a dependant, EDU's record is closed, DORA has no price.
TEST_F(MenDevCalculoTest, ExactSumsByInstalmentNumber)
{
    const controles::MensalidadesDevidas m = controles::CalculaMensalidadesDevidas(cad(), "2026/1", hoje().addDays(10), "CTR");
    EXPECT_EQ(somas(m), "1:150.00:1 2:231.75:2 3:150.00:1 4:150.00:1 21:154.50:1");
    EXPECT_EQ(m.total.toString(), "836.25");
    EXPECT_EQ(m.quantidade, 6);
    ASSERT_EQ(m.falhas.size(), 1);  // reported, counted nowhere
    EXPECT_EQ(m.falhas.at(0).Num_Par, 2);
    EXPECT_EQ(m.falhas.at(0).Texto(), u"1 - 3 - 1 - 4 - 4 - Preço do nível não encontrado para o período.");

    const controles::MensalidadesDevidas hoje_ = controles::CalculaMensalidadesDevidas(cad(), "2026/1", hoje(), "CTR");
    EXPECT_EQ(somas(hoje_), "1:150.00:1 2:231.75:2 3:150.00:1 21:154.50:1");
    sql("DELETE FROM TbPrecos");  // every price fails: nothing is counted as 0
    const controles::MensalidadesDevidas semPlano = controles::CalculaMensalidadesDevidas(cad(), "2026/1", hoje(), "CTR");
    EXPECT_TRUE(semPlano.somas.isEmpty());
    EXPECT_EQ(semPlano.quantidade, 0);
    EXPECT_EQ(semPlano.falhas.size(), 6);  // DORA's among them
    EXPECT_EQ(semPlano.falhas.at(2).Texto(), u"1 - 1 - 1 - 2 - 4 - Preço do nível não encontrado para o período.");
}

// The sums are the financial record's own amounts (price less discount plus fine) of the same instalments.
TEST_F(MenDevCalculoTest, TotalsAreTheFinancialRecordsAmounts)
{
    const QString grade = um(
        "SELECT sum(V.VlrPar - V.VlrDsc + V.VlrMul) FROM (VALUES (1), (2)) A(Cod_Alu) "
        "CROSS JOIN LATERAL FnValorParcelaAberta('2026/1', A.Cod_Alu, true, false) V "
        "JOIN TbFF F ON F.Num_Per = V.Num_Per AND F.Cod_Alu = V.Cod_Alu AND F.Cod_Cur = V.Cod_Cur "
        "AND F.Num_Niv = V.Num_Niv AND F.Num_Tur = V.Num_Tur AND F.Pla_Pgto = V.Pla_Pgto AND F.Num_Par = V.Num_Par "
        "WHERE FnParcelaEmAtraso(F.Num_Par, F.Dat_Ven, F.Cod_Bxa, F.Per_Des, current_date + 10)");
    EXPECT_EQ(controles::CalculaMensalidadesDevidas(cad(), "2026/1", hoje().addDays(10), "CTR").total.toString(), grade);
}

// Only a user with the control's right, and only for the own branch.
TEST_F(MenDevCalculoTest, TheServerGuardsTheComputation)
{
    db::Connection& outro = usuario("SEMCAD", {"MitCAV"});
    const std::tuple<db::Connection*, QString, QString> casos[] = {
        {&outro, "CTR", QStringLiteral("Usuário sem permissão para este controle.")},
        {&cad(), "OUT", QStringLiteral("Só a filial do sistema pode ser consultada.")}};
    for (const auto& [conexao, filial, mensagem] : casos) {
        try {
            controles::CalculaMensalidadesDevidas(*conexao, "2026/1", hoje(), filial);
            ADD_FAILURE() << filial.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(mensagem)) << e.what();
        }
    }
}
