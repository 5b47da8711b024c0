#include "platform/db/DbError.h"
#include "tests/classes/StaffFixture.h"
#include "tests/classes/staff/MesIFOP.h"
#include "tests/support/Bloqueio.h"
#include "tests/support/Recusa.h"

#include <future>

// The fixture month of MesIFOP.h, generated as the screen calls the two parts.
class IFOPServidorTest : public StaffTest {
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        sql(kMesIFOP);
    }

    db::Connection& operador()
    {
        if (operador_.isEmpty())
            operador_ = criaUsuario("IFOP", "SENHA12", {"BvlIFOPOper"});
        return sessao(operador_);
    }

    // The teacher part as the screen calls it: the classes left out.
    static QString geraProfessores(db::Connection& c, int ano = 2005, int mes = 3)
    {
        return linhas(c, QStringLiteral("SELECT * FROM SpGeraIFOPProf(%1, %2)").arg(ano).arg(mes));
    }
    static void geraAdministracao(db::Connection& c, int ano = 2005, int mes = 3)
    {
        c.execute(QStringLiteral("SELECT SpGeraIFOPFunc(%1, %2)").arg(ano).arg(mes));
    }

    QString pagamentos()
    {
        return linhas("SELECT Num_REM, Num_Tur, Tip_Rmn, Dur_Tot, Qde_Alu, Num_REMSbs, Tip_Cur FROM TbIFOPProfPag "
                      "WHERE Cod_Cnt = '123' AND Ano = 2005 AND Mes = 3 ORDER BY Num_REM, Num_Tur, Tip_Rmn");
    }
    QString descontos()
    {
        return linhas("SELECT Num_REM, Num_Tur, Ano, Mes, Tot_Atr, Tot_Afs, Tot_Des, Tot_Abo, Tot_Can, Tip_Cur "
                      "FROM TbIFOPProfDes ORDER BY Num_REM, Num_Tur");
    }
    QString administracao()
    {
        return linhas("SELECT Cod_Cnt, Ano, Mes, Num_REM, Tot_Atr, Tot_Abo, Tot_Des, Tot_Afs FROM TbIFOPFunc "
                      "ORDER BY Num_REM")
               + " / " + linhas("SELECT Cod_Cnt, Num_REM, Dat_Afs, Ano, Mes FROM TbIFOPFuncDat ORDER BY Dat_Afs");
    }
    QString tudo() { return pagamentos() + " / " + descontos() + " / " + administracao(); }

    QString operador_;
};

TEST_F(IFOPServidorTest, GeneratesTheMonthRowByRowAndARegenerationGivesTheSameRows)
{
    db::Connection& c = operador();
    EXPECT_EQ(geraProfessores(c), "1/2005-B1.4");
    // Class 1: Mon/Wed of March but 07/03, 8 × 90; class 2: 10 × 50 in March and 5 × 50 from 10/02 (PA);
    // class 3 from 05/03, 4 Saturdays × 120 (PC); extra lessons 01/03 and 02/03 paid to 11 (15/02 is before the
    // base period, 03/03 is not paid); substitutions to the substitute, naming the class's teacher: the whole
    // lesson of 09/03 (21/03 is after the base period) and the 30 minutes of 23/02 to 12, who has no REM.
    EXPECT_EQ(pagamentos(), "R10 1 I 720 3 - 1 | R10 3 PC 480 1 - 1 | R11 1 CB 90 - R10 1 | R11 1 E 180 - - 1 | "
                            "R11 2 I 500 2 - 1 | R11 2 PA 250 2 - 1 | - 1 SB 30 - R10 1");
    // Class 1's teacher: 15 minutes late, 90 to discount (09/03), 30 + 90 excused (23/02, 21/02). Class 5,
    // cancelled on 15/02 and paid in full in February: its lessons from 15/02 on (16, 21, 23, 28) × 60.
    EXPECT_EQ(descontos(), "R10 1 2005 2 15 - 90 120 0 1 | R10 5 2005 2 0 - 0 0 240 1");
    // Employee 1: 25 minutes late; Monday 22/02 excused (540); Saturday 05/03 (240) to discount; leave on 07/03
    // (540). Days outside 21/02–20/03 count nothing; employee 2 has all zeros.
    EXPECT_EQ(administracao(), " / ");
    geraAdministracao(c);
    const QString esperado = "123 2005 2 F1 25 540 240 540 | 123 2005 2 F2 0 0 0 0 / 123 F1 2005-03-07 2005 2";
    EXPECT_EQ(administracao(), esperado);

    const QString primeira = tudo();
    EXPECT_EQ(geraProfessores(c), "1/2005-B1.4");
    geraAdministracao(c);
    EXPECT_EQ(tudo(), primeira);
    // February's own rows stay as they were.
    EXPECT_EQ(um("SELECT count(*) FROM TbIFOPProfPag WHERE Mes = 2"), "2");
}

TEST_F(IFOPServidorTest, TheTeachersRegistrationNumberFollowsTheEmployerCode)
{
    const struct {
        const char* codEmp;
        const char* linhas;
    } casos[] = {
        {"002", "R10 1 I - | R11 1 CB R10 | - 1 SB R10"},
        {"003", "Q10 1 I - | Q11 1 CB Q10 | - 1 SB Q10"},
        {"", "R10 1 I - | R11 1 CB R10 | - 1 SB R10"},
    };
    db::Connection& c = operador();
    for (const auto& caso : casos) {
        sql(QStringLiteral("UPDATE TbUnidades SET Cod_Emp = '%1'").arg(caso.codEmp));
        geraProfessores(c);
        EXPECT_EQ(linhas("SELECT Num_REM, Num_Tur, Tip_Rmn, Num_REMSbs FROM TbIFOPProfPag WHERE Mes = 3 "
                         "AND Num_Tur = 1 AND Tip_Rmn IN ('I', 'CB', 'SB') ORDER BY Num_REM, Tip_Rmn"),
                  caso.linhas)
            << caso.codEmp;
    }
}

TEST_F(IFOPServidorTest, BasePeriodsFollowOneAnotherForEveryBaseDay)
{
    const struct {
        const char* dia;
        int ano, mes;
        const char* periodo;
    } casos[] = {
        {"20", 2005, 3, "2005-02-21 2005-03-20"}, {"1", 2005, 1, "2004-12-02 2005-01-01"},
        {"30", 2005, 2, "2005-01-31 2005-02-28"}, {"30", 2005, 3, "2005-03-01 2005-03-30"},
        {"31", 2005, 3, "2005-03-01 2005-03-31"}, {"31", 2004, 2, "2004-02-01 2004-02-29"},
        {"NULL", 2005, 3, "2005-02-02 2005-03-01"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM FnPeriodoBaseIFOP(%1, %2, %3)")
                             .arg(caso.ano).arg(caso.mes).arg(caso.dia)),
                  caso.periodo)
            << caso.dia << " " << caso.mes;
    // Three years of every base day: each period starts the day after the previous one ends.
    EXPECT_EQ(um("SELECT count(*) FROM generate_series(1, 31) b, generate_series(0, 36) k, "
                 "LATERAL FnPeriodoBaseIFOP(2003 + k / 12, k % 12 + 1, b) a, "
                 "LATERAL FnPeriodoBaseIFOP(2003 + (k + 1) / 12, (k + 1) % 12 + 1, b) n "
                 "WHERE n.Dat_IniBas <> a.Dat_FimBas + 1 OR a.Dat_IniBas > a.Dat_FimBas"),
              "0");
    // The screen's dates come from the branch's base day.
    EXPECT_EQ(linhas("SELECT * FROM FnDatasIFOP(2005, 1)"),
              "2005 1 2004 12 2005-01-01 2005-01-31 2004-12-01 2004-12-31 2004-12-21 2005-01-20");
}

TEST_F(IFOPServidorTest, ABaseDayOutsideTheMonthIsRefusedBeforeAnythingRuns)
{
    db::Connection& c = operador();
    geraProfessores(c);
    geraAdministracao(c);
    const QString antes = tudo();
    for (const char* dia : {"0", "32"}) {
        sql(QStringLiteral("UPDATE TbParametros SET Dia_BasIFOP = %1").arg(dia));
        for (const auto& parte : {"SpGeraIFOPProf", "SpGeraIFOPFunc"}) {
            const QString recusa = testsupport::recusa(
                [&] { c.execute(QStringLiteral("SELECT * FROM %1(2005, 3)").arg(parte)); });
            EXPECT_TRUE(recusa.startsWith(QStringLiteral("22023 Dia base do IFOP (Dia_BasIFOP) inválido: %1.").arg(dia)))
                << recusa.toStdString();
        }
    }
    EXPECT_EQ(tudo(), antes);
}

TEST_F(IFOPServidorTest, LessonMinutesAreTheScheduledOnes)
{
    const struct {
        const char* turma;
        const char* inicio;
        const char* fim;
        const char* minutos;
    } casos[] = {
        {"1", "'2005-03-01'", "'2005-03-31'", "720"},  // 07/03 has no class
        {"1", "NULL", "'2005-02-28'", "720"},          // from the first lesson, 01/02
        {"1", "'2005-06-27'", "NULL", "180"},          // to the last lesson, 30/06: 27 and 29
        {"3", "'2005-03-01'", "'2005-03-04'", "0"},    // before the first lesson
        {"5", "'2005-02-15'", "'2005-02-28'", "240"},  // a cancelled class counts its scheduled lessons
        {"9", "NULL", "NULL", "0"},                    // no such class
    };
    for (const auto& caso : casos)
        EXPECT_EQ(um(QStringLiteral("SELECT SpTotMinTurma('2005/1', 1, 1, %1, %2, %3)")
                         .arg(caso.turma, caso.inicio, caso.fim)),
                  caso.minutos)
            << caso.turma << caso.inicio;
    // An interval longer than the lesson never gives negative minutes.
    sql("UPDATE TbTurmas SET Num_Itv = 200 WHERE Num_Tur = 1");
    EXPECT_EQ(um("SELECT SpTotMinTurma('2005/1', 1, 1, 1, NULL, NULL)"), "0");
}

TEST_F(IFOPServidorTest, OnlyHoldersOfTheRightGenerateAndNobodyWritesTheRowsDirectly)
{
    db::Connection& semDireito = usuario("SEMIFOP", {"MitOpeIFOP"});
    for (const auto& parte : {"SpGeraIFOPProf", "SpGeraIFOPFunc"})
        EXPECT_EQ(testsupport::recusa([&] { semDireito.execute(QStringLiteral("SELECT * FROM %1(2005, 3)").arg(parte)); }),
                  "42501 Usuário sem acesso à geração do IFOP.");
    EXPECT_EQ(um("SELECT count(*) FROM TbIFOPProfPag WHERE Mes = 3"), "0");
    db::Connection& c = operador();
    for (const auto& comando : {"DELETE FROM TbIFOPProfPag", "UPDATE TbIFOPFunc SET Tot_Atr = 0",
                                "INSERT INTO TbIFOPProfDes (Cod_Cnt, Ano, Mes) VALUES ('123', 2005, 2)"})
        EXPECT_TRUE(testsupport::recusa([&] { c.execute(comando); }).startsWith("42501")) << comando;
    EXPECT_EQ(um("SELECT count(*) FROM TbIFOPProfPag"), "2");
}

// Two workstations generating the same month at once: the second waits for the first and replaces its rows.
TEST_F(IFOPServidorTest, TwoWorkstationsGeneratingAtOnceGiveOneSetOfRows)
{
    db::Connection& c = operador();
    geraProfessores(c);
    const QString umaVez = pagamentos() + descontos();
    sql("DELETE FROM TbIFOPProfPag WHERE Mes = 3; DELETE FROM TbIFOPProfDes");

    db::Transaction primeira(c);
    geraProfessores(c);
    const db::ConnectParams params = database->as(operador_, CodificaSenha("SENHA12"));
    auto segunda = std::async(std::launch::async, [params] {
        db::Connection outra("IFOP_SEGUNDA");
        outra.open(params);
        return geraProfessores(outra);
    });
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    primeira.commit();
    EXPECT_EQ(segunda.get(), "1/2005-B1.4");
    EXPECT_EQ(pagamentos() + descontos(), umaVez);
}
