// Closing a financial record (with the amount still due turned into debits), the fine and fee toggles, and
// locking an enrolment with what it does to the student's chain, each proven on an ordinary user's connection.
#include "tests/enrolment/BolsasServidorFixture.h"

namespace {

const QString kConvertido = QStringLiteral("2:120.00:D:PARCELA(S) NÃO PAGA(S). PER. 1/2026 NÍV. ABC2");

// Student 1: level ABC1 (plan 4, class 2) with a 100 % proof, and level ABC2 (plan 4) with instalments 1 to 3
// paid: 0,00 and 120,00 still due, nothing late.
class FechamentoServidorTest : public BolsasServidorTest {
protected:
    void SetUp() override
    {
        BolsasServidorTest::SetUp();
        matricula(1, 1, 2, "MP", 4);
        matriculaNivel2(1, "MP", 4);
        sql("UPDATE TbFF SET Dat_Ven = current_date + 30 WHERE Num_Par > 1");
        sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Pgt = 120 WHERE Num_Niv = 2 AND Num_Par < 4");
        sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_Cri) "
            "VALUES ('2026/1', 1, 1, 2, 1, 1, 100, LOCALTIMESTAMP(0))");
    }

    static QString fecha(bool converte, const QString& aluno = "1")
    {
        return QStringLiteral("SELECT * FROM SpFechaFF('2026/1', NULL, NULL, 'N', 'S', %1, %2)").arg(aluno, converte ? "true" : "false");
    }

    QString debitos()
    {
        return um("SELECT coalesce(string_agg(Num_Niv || ':' || to_char(Vlr_DebCre, 'FM9990.00') || ':' || Flg_DebCre || ':' || "
                  "Dsc_Jus, ' | ' ORDER BY Num_Niv, Dat_DebCre), '-') FROM TbDebCrePer");
    }

    QString estado() { return um("SELECT string_agg(Num_Niv || Flg_FF || (Dat_FecFF IS NOT NULL)::text, ' ' ORDER BY Num_Niv) FROM TbMatricula"); }
};

}  // namespace

// A level with 120,00 due becomes one debit naming its level; the 0,00 level none. Reopening keeps it, and
// closing again with conversion converts none of those instalments a second time.
TEST_F(FechamentoServidorTest, ClosingConvertsWhatIsDueIntoOneDebitPerLevelAboveZero)
{
    EXPECT_EQ(descontos(1), "1.1:100.00 1.2:100.00 1.3:100.00 1.4:100.00 2.1:0.00$ 2.2:0.00$ 2.3:0.00$ 2.4:0.00");
    db::Connection& c = usuario({"MitExcFF"});
    EXPECT_EQ(chama(c, fecha(true)), "");
    EXPECT_EQ(debitos(), kConvertido);
    EXPECT_EQ(um("SELECT Cod_Usu FROM TbDebCrePer"), codUsu);
    EXPECT_EQ(estado(), "1Ftrue 2Ftrue");
    EXPECT_EQ(chama(c, fecha(true)), "Não há FF aberta deste aluno para fechar.");

    EXPECT_EQ(chama(c, "UPDATE TbMatricula SET Flg_FF = 'A' WHERE Num_Per = '2026/1' AND Cod_Alu = 1"), "");
    EXPECT_EQ(debitos(), kConvertido);
    EXPECT_EQ(chama(c, fecha(true)), "");
    EXPECT_EQ(debitos(), kConvertido);
    EXPECT_EQ(estado(), "1Ftrue 2Ftrue");
    EXPECT_EQ(chama(c, "DELETE FROM TbFFConvertida"), "permission denied for table tbffconvertida");
}

// A carried debit balance stays where it is: the conversion adds only what the instalments owe. Without
// conversion no debit is written.
TEST_F(FechamentoServidorTest, ABalanceIsNotCountedTwiceAndNoConversionWritesNoDebit)
{
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/1', 1, 1, 2, 48, 'D', 'ANTERIOR', 1)");
    db::Connection& c = usuario({"MitExcFF"});
    EXPECT_EQ(chama(c, fecha(true)), "");
    EXPECT_EQ(debitos(), "2:48.00:D:ANTERIOR | " + kConvertido);
    EXPECT_EQ(um("SELECT Flg_DebCre || to_char(Per_DebCreAcu, 'FM990.00') FROM TbSaldoDebCre"), "D35.00");

    sql("DELETE FROM TbDebCrePer");
    sql("UPDATE TbMatricula SET Flg_FF = 'A'");
    EXPECT_EQ(chama(c, fecha(false)), "");
    EXPECT_EQ(debitos(), "-");
    EXPECT_EQ(estado(), "1Ftrue 2Ftrue");
}

// A level acronym as long as its register allows still closes: the justification keeps its start and fits its
// column, in a regular period and in the course line's.
TEST_F(FechamentoServidorTest, TheLongestLevelAcronymStillCloses)
{
    sql("UPDATE TbNiveis SET Sgl_Niv = 'NIVEL COM VINTE LETR' WHERE Num_Niv = 2");
    db::Connection& c = usuario({"MitExcFF"});
    for (const auto& [perLV, justificativa] :
         {std::pair{"9999/9", "PARCELA(S) NÃO PAGA(S). PER. 1/2026 NÍV. NIVEL COM"},
          {"2026/1", "PARCELA(S) NÃO PAGA(S) NO NÍVEL NIVEL COM VINTE LE"}}) {
        sql(QStringLiteral("DELETE FROM TbDebCrePer; DELETE FROM TbFFConvertida; UPDATE TbMatricula SET Flg_FF = 'A'; "
                           "UPDATE TbParametros SET sNumPerLV = '%1'").arg(perLV));
        EXPECT_EQ(chama(c, fecha(true)), "") << perLV;
        EXPECT_EQ(debitos(), QStringLiteral("2:120.00:D:") + justificativa) << perLV;
        EXPECT_EQ(estado(), "1Ftrue 2Ftrue") << perLV;
    }
}

TEST_F(FechamentoServidorTest, ClosingIsTheRecordScreensAndWithoutAStudentTheAudits)
{
    db::Connection& semDireito = usuario({"MitDebCrePer"}, "SEMEXC");
    EXPECT_EQ(chama(semDireito, fecha(true)), "Usuário sem direito de fechar a FF.");
    db::Connection& c = usuario({"MitExcFF"});
    EXPECT_EQ(chama(c, fecha(true, "NULL")), "Usuário sem direito de fechar as FFs do período.");
    EXPECT_EQ(estado(), "1Afalse 2Afalse");
    EXPECT_EQ(debitos(), "-");
    // The closer without the debit register's right still gets his conversion.
    EXPECT_TRUE(chama(c, "INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre) "
                         "VALUES ('2026/1', 1, 1, 2, 10, 'D')").contains("sem direito de lançar"));
}

// Two workstations closing one record: one closes, the other finds nothing open.
TEST_F(FechamentoServidorTest, TwoClosesOfOneRecordLeaveOneOutcome)
{
    db::Connection& c = usuario({"MitExcFF"});
    {
        db::Transaction t(c);
        ASSERT_EQ(chama(c, fecha(true)), "");
        std::future<QString> outro = emParalelo(fecha(true));
        EXPECT_TRUE(esperando(outro));
        t.commit();
        EXPECT_EQ(outro.get(), "Não há FF aberta deste aluno para fechar.");
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbDebCrePer"), "1");
}

// The toggles change open rows only; the fine's needs its right, the bank fee's the right of a screen holding the
// financial record.
TEST_F(FechamentoServidorTest, TogglesChangeOpenInstalmentsOnly)
{
    const auto alterna = [](int numNiv, int numPar, const char* flag) {
        return QStringLiteral("SELECT SpAlternaFlagFF('2026/1', 1, 1, %1, %2, 4, %3, '%4')")
            .arg(numNiv).arg(numNiv == 1 ? 2 : 1).arg(numPar).arg(flag);
    };
    const auto marcas = [this] {
        return um("SELECT string_agg(Num_Niv || '.' || Num_Par || coalesce(Flg_Mul, '-') || coalesce(Flg_TarCob, '-'), ' ' "
                  "ORDER BY Num_Niv, Num_Par) FROM TbFF WHERE Num_Par IN (1, 4)");
    };
    EXPECT_EQ(marcas(), "1.1S- 1.4S- 2.1S- 2.4S-");
    db::Connection& semMulta = usuario({}, "SEMMULTA");
    EXPECT_EQ(chama(semMulta, alterna(2, 4, "MUL")), "Usuário sem direito de cancelar ou aplicar multa.");
    EXPECT_EQ(chama(semMulta, alterna(2, 4, "TAR")), "Usuário sem direito de cancelar ou aplicar tarifa de cobrança.");
    EXPECT_EQ(marcas(), "1.1S- 1.4S- 2.1S- 2.4S-");
    EXPECT_EQ(chama(usuario({"MitOpeFCA"}, "SOFCA"), alterna(2, 4, "TAR")), "");
    EXPECT_EQ(chama(semMulta, alterna(2, 4, "TAR")), "Usuário sem direito de cancelar ou aplicar tarifa de cobrança.");
    db::Connection& c = usuario({"PanMulta1", "MitOpeFCA"});
    EXPECT_EQ(chama(c, alterna(2, 4, "MUL")), "");
    EXPECT_EQ(chama(c, alterna(2, 1, "MUL")), "");
    EXPECT_EQ(chama(c, alterna(2, 1, "TAR")), "");
    EXPECT_EQ(marcas(), "1.1S- 1.4S- 2.1S- 2.4NS");
    EXPECT_EQ(chama(c, alterna(2, 4, "MUL")), "");
    EXPECT_EQ(marcas(), "1.1S- 1.4S- 2.1S- 2.4SS");
}

namespace {

// Students 1 to 4 enrolled "MP" in class 2 (10 places); student 1 also in level ABC2.
class TrancamentoServidorTest : public BolsasServidorTest {
protected:
    void SetUp() override
    {
        BolsasServidorTest::SetUp();
        for (int a = 1; a <= 4; ++a)
            matricula(a, 1, 2, "MP", 2);
    }

    QString tranca(int codAlu, const QString& novoBase = "NULL", int numNiv = 1, int numTur = 2)
    {
        return QStringLiteral("SELECT * FROM SpTrancaMatricula('2026/1', 1, %1, %2, %3, NULL, 'O', '  ', 'S', %4, %5)")
            .arg(numNiv).arg(numTur).arg(codAlu).arg(codUsu, novoBase);
    }

    QString membro(int codAlu)
    {
        return um(QStringLiteral("SELECT Num_CPB FROM TbCPB WHERE Num_Per = '2026/1' AND Cod_Alu = %1").arg(codAlu));
    }

    QString situacao(int codAlu)
    {
        return um(QStringLiteral("SELECT string_agg(Num_Niv || btrim(Flg_Mat) || coalesce(btrim(Flg_Fec), '-'), ' ' ORDER BY Num_Niv) "
                                 "FROM TbMatricula WHERE Cod_Alu = %1").arg(codAlu)) + " " +
               um(QStringLiteral("SELECT count(*) FROM TbFTM WHERE Cod_Alu = %1").arg(codAlu));
    }

    // A chain of the students given, the first its base, each other member with his discount.
    void cadeiaDe(db::Connection& c, const QList<int>& alunos)
    {
        for (int i = 1; i < alunos.size(); ++i) {
            ASSERT_EQ(entraNaCadeia(c, alunos[i], alunos[0]), "");
            ASSERT_EQ(chama(c, QStringLiteral("SELECT * FROM SpInsDesFF('2026/1', NULL, NULL, NULL, %1, 10, 'S', false)")
                                   .arg(alunos[i])), "");
        }
    }
};

}  // namespace

// A second active enrolment keeps the chain; locking the last one of a chain of two takes both discounts.
TEST_F(TrancamentoServidorTest, TheChainIsTouchedOnlyByTheLastActiveEnrolment)
{
    matriculaNivel2(1, "MP", 2);
    db::Connection& c = usuario({"MitMT", "MitOpeCPB"});
    cadeiaDe(c, {2, 1});
    EXPECT_EQ(vagas(1, 2), "6");
    EXPECT_EQ(chama(c, tranca(1)), "");
    EXPECT_EQ(situacao(1), "1MTMT 2MP- 1");
    EXPECT_EQ(vagas(1, 2), "7");
    EXPECT_EQ(um("SELECT Flg_Jtf || coalesce(Dsc_Mot, '-') || Flg_Sld || (Cod_Usu = " + codUsu + ")::text FROM TbFTM"), "O-Strue");
    EXPECT_EQ(cadeia(1), "ALUNO 2:0B > ALUNO 1:10");

    EXPECT_EQ(chama(c, tranca(1, "NULL", 2, 1)), "");
    EXPECT_EQ(cadeia(1), "ALUNO 2:0B > ALUNO 1:0");
    EXPECT_EQ(descontos(1), "1.1:0.00 1.2:0.00 2.1:0.00 2.2:0.00");
    EXPECT_EQ(chama(c, tranca(1)), "Somente matrícula com status MP pode ser trancada.");
    EXPECT_EQ(vagas(1, 2), "7");
}

// The locked base of a chain of three under Flg_DesPar "N": the lock asks for a new base and is refused
// without one; with one, the new base and the locked student carry nothing, the others keep theirs.
TEST_F(TrancamentoServidorTest, LockingTheBaseOfALongChainMovesTheBase)
{
    db::Connection& c = usuario({"MitMT", "MitOpeCPB"});
    cadeiaDe(c, {1, 2, 3});
    db::Query pede(c, "SELECT FnTrancamentoPedeBase('2026/1', 1, 1, 2, 1)");
    pede.exec();
    ASSERT_TRUE(pede.first());
    EXPECT_EQ(pede.value(0).asString(), "true");
    EXPECT_EQ(chama(c, tranca(1)), "É necessário definir novo base.");
    EXPECT_EQ(situacao(1), "1MP- 0");
    EXPECT_EQ(cadeia(1), "ALUNO 1:0B > ALUNO 2:10 > ALUNO 3:10");

    EXPECT_EQ(chama(c, tranca(1, membro(3))), "");
    EXPECT_EQ(situacao(1), "1MTMT 1");
    EXPECT_EQ(cadeia(1), "ALUNO 1:0 > ALUNO 2:10 > ALUNO 3:0B");
    EXPECT_EQ(descontos(2) + " | " + descontos(3), "1.1:10.00* 1.2:10.00* | 1.1:0.00 1.2:0.00");
}

TEST_F(TrancamentoServidorTest, TheLockIsTheLockScreensAndOneOfTwoWorkstationsWins)
{
    db::Connection& semDireito = usuario({"MitOpeCPB"}, "SEMMT");
    EXPECT_EQ(chama(semDireito, tranca(1)), "Usuário sem direito de trancar matrículas.");
    EXPECT_EQ(situacao(1), "1MP- 0");
    db::Connection& c = usuario({"MitMT"});
    {
        db::Transaction t(c);
        ASSERT_EQ(chama(c, tranca(1)), "");
        std::future<QString> outro = emParalelo(tranca(1));
        EXPECT_TRUE(esperando(outro));
        t.commit();
        EXPECT_EQ(outro.get(), "Somente matrícula com status MP pode ser trancada.");
    }
    EXPECT_EQ(situacao(1), "1MTMT 1");
}
