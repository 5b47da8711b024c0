// The relatives' chain functions: entry, removal, base change and class discounts, all or nothing under the
// chain screen's right, and the chain listed from its first member along the links.
#include "tests/enrolment/BolsasServidorFixture.h"

namespace {

class CadeiaParentesServidorTest : public BolsasServidorTest {
protected:
    void SetUp() override
    {
        BolsasServidorTest::SetUp();
        for (int a = 1; a <= 5; ++a)
            matricula(a, 1, 2, a == 5 ? "MT" : "MP", 2);
    }

    // Member number of a student in 2026/1.
    QString membro(int codAlu)
    {
        return um(QStringLiteral("SELECT Num_CPB FROM TbCPB WHERE Num_Per = '2026/1' AND Cod_Alu = %1").arg(codAlu));
    }

    QString tudo()
    {
        return um("SELECT md5(concat_ws('|', (SELECT string_agg(t::text, ';' ORDER BY t::text) FROM TbCPB t), "
                  "(SELECT string_agg(t::text, ';' ORDER BY t::text) FROM TbCadeia t), "
                  "(SELECT string_agg(t::text, ';' ORDER BY t::text) FROM TbFF t)))");
    }

    QString desconto(db::Connection& c, int codAlu)
    {
        return chama(c, QStringLiteral("SELECT * FROM SpInsDesFF('2026/1', NULL, NULL, NULL, %1, 10, 'S', false)").arg(codAlu));
    }
};

}  // namespace

// A relative without a chain starts one as its base (no share under Flg_DesPar "N"), the student after him; a
// relative already a member takes the student to the end of his chain.
TEST_F(CadeiaParentesServidorTest, EntriesStartAChainOrJoinItsEnd)
{
    db::Connection& c = usuario({"MitOpeCPB"});
    EXPECT_EQ(entraNaCadeia(c, 1, 2), "");
    EXPECT_EQ(cadeia(1), "ALUNO 2:0B > ALUNO 1:10");
    EXPECT_EQ(entraNaCadeia(c, 3, 1), "");
    EXPECT_EQ(entraNaCadeia(c, 4, 2), "");
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 1:10 > ALUNO 3:10 > ALUNO 4:10");
    EXPECT_EQ(um("SELECT count(DISTINCT Num_CDA) || ' ' || (SELECT Num_CPBBas = Num_CPBPri FROM TbCadeia) FROM TbCPB"), "1 true");
    // A relative of another branch, typed by name: no code, no member number.
    EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpInsCPB('2026/1', NULL, NULL, 'PRIMO DE FORA', 'OUT', 5, 'ALUNO 5', 'CTR', "
                                      "'PRIMO', %1)").arg(codUsu)), "");
    EXPECT_EQ(cadeia(5), "PRIMO DE FORA:0B > ALUNO 5:10");
    // Under Flg_DesPar "S" a new base shares the discount.
    sql("UPDATE TbParametros SET Flg_DesPar = 'S'");
    sql("DELETE FROM TbCPB WHERE Cod_Alu = 5 OR Nom_Alu = 'PRIMO DE FORA'");
    EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpInsCPB('2026/1', NULL, NULL, 'PRIMO', 'OUT', 5, 'ALUNO 5', 'CTR', "
                                      "'PRIMO', %1)").arg(codUsu)), "");
    EXPECT_EQ(cadeia(5), "PRIMO:10B > ALUNO 5:10");
}

TEST_F(CadeiaParentesServidorTest, RefusedEntriesWriteNothing)
{
    db::Connection& semDireito = usuario({"MitOpeFCB"}, "SEMCPB");
    EXPECT_EQ(entraNaCadeia(semDireito, 1, 2), "Usuário sem direito de operar a CPB.");
    db::Connection& c = usuario({"MitOpeCPB"});
    ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
    sql("DELETE FROM TbMatricula WHERE Cod_Alu = 4");
    const QString antes = tudo();
    const struct {
        int aluno, parente;
        QString mensagem;
    } casos[] = {
        {1, 3, "Aluno já pertence a uma cadeia de parentes neste período."},
        {3, 3, "Aluno não pode ser parente dele mesmo !"},
        {3, 4, "Parente não tem nenhuma matrícula neste período !"},
        {3, 5, "Parente não tem nenhuma matrícula neste período !"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(entraNaCadeia(c, caso.aluno, caso.parente), caso.mensagem) << caso.aluno << "/" << caso.parente;
    EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpInsCPB('2026/1', NULL, NULL, 'X', 'OUT', 3, 'ALUNO 3', 'CTR', 'PRIMO', %1)")
                           .arg(codUsu.toInt() + 1000)),
              "O usuário informado não é o usuário conectado.");
    sql("UPDATE TbParametros SET Flg_BolPar = 'N'");
    EXPECT_EQ(entraNaCadeia(c, 3, 2), "Filial Não possui Bolsa de Parentes.");
    EXPECT_EQ(tudo(), antes);
    // Nor are the chain's rows written around the functions.
    EXPECT_TRUE(chama(c, "UPDATE TbCPB SET Per_Des = 100").contains("permission denied"));
    EXPECT_TRUE(chama(c, "DELETE FROM TbCadeia").contains("permission denied"));
    EXPECT_EQ(tudo(), antes);
}

// The member entry and its class discounts are one transaction: a discount refused leaves no member.
TEST_F(CadeiaParentesServidorTest, AFailedClassDiscountLeavesNoMember)
{
    db::Connection& c = usuario({"MitOpeCPB"});
    sql("UPDATE TbParametros SET Des_Par = 0");
    const QString antes = tudo();
    {
        db::Transaction t(c);
        EXPECT_EQ(entraNaCadeia(c, 1, 2), "");
        EXPECT_EQ(chama(c, "SELECT * FROM SpInsDesFF('2026/1', 1, 1, 2, 1, 0, 'S', true)"),
                  "Aluno sem desconto CPB na cadeia de parentes deste período.");
    }
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(cadeia(1), "-");
}

// A record closed between the choice of a class and OK refuses its discount, and the chain entry or the base
// change of the same transaction goes with it: nobody keeps a share without the discount.
TEST_F(CadeiaParentesServidorTest, AClosedRecordRefusesTheDiscountAndTheEntryOrBaseChangeWithIt)
{
    const QString fechada = "A FF do aluno foi fechada: o desconto CPB não pode ser concedido. Consulte a FF novamente.";
    db::Connection& c = usuario({"MitOpeCPB"});
    sql("UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu IN (1, 2)");
    const QString antes = tudo();
    {
        db::Transaction t(c);
        EXPECT_EQ(entraNaCadeia(c, 1, 2), "");
        EXPECT_EQ(chama(c, "SELECT * FROM SpInsDesFF('2026/1', 1, 1, 2, 1, 10, 'S', false)"), fechada);
    }
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(cadeia(1), "-");

    ASSERT_EQ(entraNaCadeia(c, 3, 2), "");
    const QString cadeiaAntes = tudo();
    {
        db::Transaction t(c);
        EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpTrocaBase(%1, %2, (SELECT Num_CDA FROM TbCadeia), true, false)")
                               .arg(membro(2), membro(3))), "");
        EXPECT_EQ(chama(c, "SELECT * FROM SpInsDesFF('2026/1', 1, 1, 2, 2, 10, 'S', false)"), fechada);
    }
    EXPECT_EQ(tudo(), cadeiaAntes);
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 3:10");
}

// Removing from a chain of two dissolves it and takes both discounts; from a longer one the links go round the
// member who leaves, and only his discount goes.
TEST_F(CadeiaParentesServidorTest, RemovalRelinksOrDissolves)
{
    db::Connection& c = usuario({"MitOpeCPB"});
    ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
    ASSERT_EQ(desconto(c, 1), "");
    EXPECT_EQ(descontos(1), "1.1:10.00* 1.2:10.00*");
    EXPECT_EQ(chama(c, "SELECT * FROM SpDelCPB(" + membro(1) + ", false)"), "");
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbCPB) || ' ' || (SELECT count(*) FROM TbCadeia)"), "0 0");
    EXPECT_EQ(descontos(1), "1.1:0.00 1.2:0.00");

    ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
    ASSERT_EQ(entraNaCadeia(c, 3, 2), "");
    ASSERT_EQ(entraNaCadeia(c, 4, 2), "");
    for (int a : {1, 3, 4})
        ASSERT_EQ(desconto(c, a), "");
    EXPECT_EQ(chama(c, "SELECT * FROM SpDelCPB(" + membro(3) + ", false)"), "");
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 1:10 > ALUNO 4:10");
    EXPECT_EQ(descontos(3) + " | " + descontos(4), "1.1:0.00 1.2:0.00 | 1.1:10.00* 1.2:10.00*");
    EXPECT_EQ(chama(c, "SELECT * FROM SpDelCPB(" + membro(4) + ", false)"), "");
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 1:10");
}

// Under Flg_DesPar "N" the base stays until another member becomes base; under "S" it passes to the first
// remaining member.
TEST_F(CadeiaParentesServidorTest, TheBaseRules)
{
    db::Connection& c = usuario({"MitOpeCPB"});
    ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
    ASSERT_EQ(entraNaCadeia(c, 3, 2), "");
    ASSERT_EQ(desconto(c, 1), "");
    const QString antes = tudo();
    EXPECT_EQ(chama(c, "SELECT * FROM SpDelCPB(" + membro(2) + ", false)"),
              "Antes de excluir o base atual, escolha um novo parente base.");
    EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpTrocaBase(%1, %1, (SELECT Num_CDA FROM TbCadeia), true, false)").arg(membro(2))),
              "Este aluno já é base.");
    EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpTrocaBase(%1, %2, (SELECT Num_CDA FROM TbCadeia), true, false)")
                           .arg(membro(1), membro(3))),
              "O base atual da cadeia mudou; consulte a cadeia novamente.");
    EXPECT_EQ(tudo(), antes);

    // The new base loses share and discounts; the old one gets the branch's share.
    EXPECT_EQ(chama(c, QStringLiteral("SELECT * FROM SpTrocaBase(%1, %2, (SELECT Num_CDA FROM TbCadeia), true, false)")
                           .arg(membro(2), membro(1))), "");
    EXPECT_EQ(cadeia(2), "ALUNO 2:10 > ALUNO 1:0B > ALUNO 3:10");
    EXPECT_EQ(descontos(1), "1.1:0.00 1.2:0.00");

    sql("UPDATE TbParametros SET Flg_DesPar = 'S'");
    EXPECT_EQ(chama(c, "SELECT * FROM SpDelCPB(" + membro(1) + ", false)"), "");
    EXPECT_EQ(cadeia(2), "ALUNO 2:10B > ALUNO 3:10");
}

// The listing stops at a missing member and at one already reached.
TEST_F(CadeiaParentesServidorTest, TheListingStopsAtABrokenOrCircularLink)
{
    db::Connection& c = usuario({"MitOpeCPB"});
    ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
    ASSERT_EQ(entraNaCadeia(c, 3, 2), "");
    sql("UPDATE TbCPB SET Num_CPBPro = " + membro(2) + " WHERE Cod_Alu = 3");
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 1:10 > ALUNO 3:10");
    sql("UPDATE TbCPB SET Num_CPBPro = 999999 WHERE Cod_Alu = 1");
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 1:10");
}

// One student entered at once from two workstations ends in one chain; two relatives appended to one chain at
// once are both reached, once each, along its links.
TEST_F(CadeiaParentesServidorTest, ConcurrentEntriesKeepOneRowAndWholeLinks)
{
    db::Connection& c = usuario({"MitOpeCPB"});
    {
        db::Transaction t(c);
        ASSERT_EQ(entraNaCadeia(c, 1, 2), "");
        std::future<QString> outro = emParalelo(QStringLiteral("SELECT * FROM SpInsCPB('2026/1', NULL, 3, 'ALUNO 3', 'CTR', 1, "
                                                               "'ALUNO 1', 'CTR', 'IRMAO', %1)").arg(codUsu));
        EXPECT_TRUE(esperando(outro));
        t.commit();
        EXPECT_EQ(outro.get(), "Aluno já pertence a uma cadeia de parentes neste período.");
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbCPB WHERE Cod_Alu = 1"), "1");
    {
        db::Transaction t(c);
        ASSERT_EQ(entraNaCadeia(c, 3, 2), "");
        std::future<QString> outro = emParalelo(QStringLiteral("SELECT * FROM SpInsCPB('2026/1', NULL, 1, 'ALUNO 1', 'CTR', 4, "
                                                               "'ALUNO 4', 'CTR', 'IRMAO', %1)").arg(codUsu));
        EXPECT_TRUE(esperando(outro));
        t.commit();
        EXPECT_EQ(outro.get(), "");
    }
    EXPECT_EQ(cadeia(2), "ALUNO 2:0B > ALUNO 1:10 > ALUNO 3:10 > ALUNO 4:10");
}
