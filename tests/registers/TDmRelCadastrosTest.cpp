/*
 * Runs the report queries of TDmRelCadastros over two branches and checks their rows, a composed
 * column and their sizes.
 */
#include "core/data/TDmRelCadastros.h"
#include "tests/registers/RegistersFixture.h"

class TDmRelCadastrosTest : public RegistersTest {};

TEST_F(TDmRelCadastrosTest, SharedQueriesOfTheReports)
{
    // SEM has a null Bai, the gap that the second address check relies on.
    sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Tel, Bai, Cid, UF) VALUES "
        "('CTR', 'EMPRESA', '2222-3333', 'CENTRO', 'RIO', 'RJ'), ('SEM', 'SEM BAIRRO', NULL, NULL, 'RIO', 'RJ')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_ParVndPrz, Msg_PrmPMC) VALUES ('CTR', 3, 'MENSAGEM')");

    auto unid = TDmRelCadastros::QryInfUnid("CTR");
    ASSERT_TRUE(unid->first());
    EXPECT_EQ(unid->value("Raz_Soc").asString(), "EMPRESA");
    EXPECT_EQ(unid->value("Resto_End").asString(), "CENTRO - RIO - RJ");
    // A missing part leaves the whole line empty.
    auto sem = TDmRelCadastros::QryInfUnid("SEM");
    ASSERT_TRUE(sem->first());
    EXPECT_TRUE(sem->value("Resto_End").isNull());

    auto param = TDmRelCadastros::QryParametros("CTR");
    ASSERT_TRUE(param->first());
    EXPECT_EQ(param->value("Num_ParVndPrz").asInt(), 3);
    EXPECT_EQ(param->value("Msg_PrmPMC").asString(), "MENSAGEM");

    auto aluno = TDmRelCadastros::QryDadosAluno(1);
    EXPECT_FALSE(aluno->first());
    // No student was inserted, so there is no row, yet the record still describes the 21 columns
    // of the result.
    EXPECT_EQ(aluno->record().count(), 21);

    EXPECT_EQ(TDmRelCadastros::QryUnidades()->size(), 2);
    // No room was inserted, so the list opens but is empty.
    EXPECT_EQ(TDmRelCadastros::TbSalas()->size(), 0);
}
