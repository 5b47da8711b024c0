// The instalment discount derived on the server from the enrolment's scholarship proofs and the student's chain
// share, and the proof's save: one upsert under the proof screen's right.
#include "tests/enrolment/BolsasServidorFixture.h"

namespace {

QString gravaFCB(int codAlu, int numNiv, int numTur, int tipo, const QString& percentual)
{
    return QStringLiteral("SELECT * FROM SpGravaFCB('2026/1', 1, %1, %2, %3, %4, %5, 'empresa x')")
        .arg(numNiv).arg(numTur).arg(codAlu).arg(tipo).arg(percentual);
}

}  // namespace


// Two proofs of 10 % compound to 19,00 on the open instalments; a paid one keeps its discount; deleting a proof
// leaves the other's 10,00; the same class and type saved again updates the one proof.
TEST_F(BolsasServidorTest, ProofsCompoundOnOpenInstalmentsOnly)
{
    matricula(1, 1, 2, "PM", 4);
    sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Pgt = 250 WHERE Cod_Alu = 1 AND Num_Par = 1");
    db::Connection& c = usuario({"MitOpeFCB"});
    EXPECT_EQ(chama(c, gravaFCB(1, 1, 2, 1, "10")), "");
    EXPECT_EQ(chama(c, gravaFCB(1, 1, 2, 2, "10")), "");
    EXPECT_EQ(descontos(1), "1.1:0.00$ 1.2:19.00 1.3:19.00 1.4:19.00");
    EXPECT_EQ(um("SELECT Cod_Usu || ' ' || btrim(Nom_EmpEsc) || ' ' || (Dat_FCB = current_date) FROM TbFCB WHERE Cod_TipBol = 1"),
              codUsu + " EMPRESA X true");

    sql("UPDATE TbFCB SET Dat_Cri = '2026-01-01' WHERE Cod_TipBol = 1");
    EXPECT_EQ(chama(c, gravaFCB(1, 1, 2, 1, "50")), "");
    EXPECT_EQ(um("SELECT count(*) || ' ' || (max(Dat_Cri) > '2026-01-01') FROM TbFCB WHERE Cod_TipBol = 1"), "1 true");
    // 10 first (older), then 50: 1 - 0.9 x 0.5.
    EXPECT_EQ(descontos(1), "1.1:0.00$ 1.2:55.00 1.3:55.00 1.4:55.00");

    EXPECT_EQ(chama(c, "SELECT SpExcluiFCB('2026/1', 1, 1, 2, 1, 1)"), "");
    EXPECT_EQ(descontos(1), "1.1:0.00$ 1.2:10.00 1.3:10.00 1.4:10.00");
    EXPECT_EQ(chama(c, "SELECT SpExcluiFCB('2026/1', 1, 1, 2, 1, 2)"), "");
    EXPECT_EQ(descontos(1), "1.1:0.00$ 1.2:0.00 1.3:0.00 1.4:0.00");
}

// The proof is the screen's: without its right, with a bad percentage, for an unknown enrolment or type, nothing
// is written. A 100 % proof frees the whole plan, capped at 100 with another proof.
TEST_F(BolsasServidorTest, TheProofsGuardsAndAFullScholarship)
{
    matricula(1, 1, 2, "PM", 2);
    const QString antes = descontos(1);
    db::Connection& semDireito = usuario({"MitMatPreMat"}, "SEMFCB");
    EXPECT_EQ(chama(semDireito, gravaFCB(1, 1, 2, 1, "10")), "Usuário sem direito de operar a FCB.");
    EXPECT_TRUE(chama(semDireito, "INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) "
                                  "VALUES ('2026/1', 1, 1, 2, 1, 1, 100)").contains("permission denied"));
    db::Connection& c = usuario({"MitOpeFCB"});
    const struct {
        QString chamada, mensagem;
    } casos[] = {
        {gravaFCB(1, 1, 2, 1, "0"), "Valor deve ser maior que zero."},
        {gravaFCB(1, 1, 2, 1, "-5"), "Valor deve ser maior que zero."},
        {gravaFCB(1, 1, 2, 1, "100.5"), "Percentual da Bolsa Inválido !"},
        {gravaFCB(1, 1, 2, 1, "'NaN'"), "Percentual da Bolsa Inválido !"},
        {gravaFCB(1, 1, 1, 1, "10"), "Matrícula do aluno não encontrada nesta turma."},
        {gravaFCB(1, 1, 2, 9, "10"), "Tipo de bolsa não cadastrado no período."},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(chama(c, caso.chamada), caso.mensagem) << caso.chamada.toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbFCB"), "0");
    EXPECT_EQ(descontos(1), antes);

    EXPECT_EQ(chama(c, gravaFCB(1, 1, 2, 1, "100")), "");
    EXPECT_EQ(chama(c, gravaFCB(1, 1, 2, 2, "30")), "");
    EXPECT_EQ(descontos(1), "1.1:100.00 1.2:100.00");
    db::Query denovo(c, "SELECT Novo FROM SpGravaFCB('2026/1', 1, 1, 2, 1, 2, 40, NULL)");
    denovo.exec();
    ASSERT_TRUE(denovo.first());
    EXPECT_EQ(denovo.value(0).asString(), "false");
}

// The chain share applies only to instalments marked for it, after the proofs; a plan change keeps the mark and
// derives the discount again.
TEST_F(BolsasServidorTest, TheChainShareCompoundsAfterTheProofsAndSurvivesAPlanChange)
{
    matricula(1, 1, 2, "PM", 2);
    matricula(2, 1, 2, "MP", 2);
    db::Connection& c = usuario({"MitOpeCPB", "MitOpeFCB", "MitMatPreMat"});
    ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
    EXPECT_EQ(chama(c, gravaFCB(1, 1, 2, 1, "10")), "");
    EXPECT_EQ(descontos(1), "1.1:10.00 1.2:10.00");
    EXPECT_EQ(chama(c, "SELECT * FROM SpInsDesFF('2026/1', 1, 1, 2, 1, 10, 'S', true)"), "");
    EXPECT_EQ(descontos(1), "1.1:19.00* 1.2:19.00*");
    EXPECT_EQ(chama(c, "SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 2, 3, '3 X', 0, 0, 0, 0, 'PA', '')"), "");
    EXPECT_EQ(descontos(1), "1.1:19.00* 1.2:19.00* 1.3:19.00*");
    EXPECT_EQ(chama(c, "SELECT * FROM SpDelDesFF('2026/1', NULL, NULL, NULL, 1, 10, 'S', false)"), "");
    EXPECT_EQ(descontos(1), "1.1:10.00 1.2:10.00 1.3:10.00");
}
