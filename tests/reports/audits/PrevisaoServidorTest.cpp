// The monthly-fee forecast on the server, against the financial record's grid of the same instalments.
#include "core/data/TDmOpePeriodo.h"
#include "platform/db/DataSet.h"
#include "reports/audits/AuditoriaFinanceira.h"
#include "tests/reports/audits/AuditsFixture.h"

#include <QDate>

// Every student "MP". Student 10: instalment 2 due today, 3 due yesterday with its fine released; 11: instalment 2
// written off with a fine, a bank fee and a debit; 12: instalment 2 exempt; 13 on a plan the period lacks (no
// price: four instalments without an amount). Instalment 1 has no due date: the period's first lesson.
class PrevisaoServidorTest : public AuditoriaFinanceiraTest {
protected:
    void SetUp() override
    {
        AuditoriaFinanceiraTest::SetUp();
        sql("UPDATE TbParametros SET Cod_BxaIse = 9");
        App::instance().session().Cod_BxaIse = 9;
        sql("UPDATE TbMatricula SET Flg_Mat = 'MP'");
        sql("UPDATE TbFF SET Dat_Ven = current_date WHERE Cod_Alu = 10 AND Num_Par = 2");
        sql("UPDATE TbFF SET Dat_Ven = current_date - 1, Flg_Mul = 'N' WHERE Cod_Alu = 10 AND Num_Par = 3");
        sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Par = 250, Vlr_Mul = 5, Flg_Mul = 'S', VlrTarCob = 2.50, Vlr_DebCre = 7, "
            "Flg_DebCre = 'D', Dat_Pgt = current_date, Vlr_Pgt = 264.50 WHERE Cod_Alu = 11 AND Num_Par = 2");
        sql("UPDATE TbFF SET Cod_Bxa = 9 WHERE Cod_Alu = 12 AND Num_Par = 2");
        sql("UPDATE TbFF SET Pla_Pgto = 5 WHERE Cod_Alu = 13");
        sql("UPDATE TbMatricula SET Pla_Pgto = 5 WHERE Cod_Alu = 13");
    }

    auditoria::PassePrevisao previsao(const QString& periodo) { return auditoria::Previsao(*adminConnection, periodo); }

    // The same sums from the grid's "Valor a Receber" of every row, as the forecast once read it.
    auditoria::PassePrevisao pelaGrade(const QString& periodo)
    {
        const QDate hoje = QDate::fromString(um("SELECT current_date"), Qt::ISODate);
        const QDate inicio = QDate::fromString(um("SELECT Dat_PriAul FROM TbPeriodos WHERE Num_Per = '" + periodo + "'"),
                                               Qt::ISODate);
        QObject dono;
        auto* ff2 = TDmOpePeriodo::wwQryFF2(&dono);
        ff2->bind("NUM_PER", periodo).bind("Sgl_Uni", "CTR").bind("COD_ALU", QVariant(QMetaType::fromType<int>()));
        ff2->bind("ABERTA", 0);
        ff2->open();
        auditoria::PassePrevisao m;
        for (ff2->first(); !ff2->eof(); ff2->next()) {
            const QVariant ven = ff2->value("Dat_Ven");
            const QDate venc = ven.isNull() ? inicio : ven.toDate();
            const QString texto = ff2->text("ValorPagar");
            if (texto.isEmpty()) {
                ++m.semValor;
                continue;
            }
            const db::Money valor = texto == "ISENTO" ? db::Money() : db::Money::parse(texto);
            auto& coluna = venc >= hoje ? m.aVencer : m.vencidas;
            coluna[venc.month() - 1] = coluna[venc.month() - 1] + valor;
        }
        return m;
    }

};

TEST_F(PrevisaoServidorTest, TheMonthSumsAreTheGridsAmounts)
{
    const auditoria::PassePrevisao servidor = previsao("2026/3");
    const auditoria::PassePrevisao grade = pelaGrade("2026/3");
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(servidor.vencidas[i], grade.vencidas[i]) << i + 1;
        EXPECT_EQ(servidor.aVencer[i], grade.aVencer[i]) << i + 1;
    }
    // Overdue: the three paid first instalments and 10's released one; to fall due: the rest, the exempt one 0.
    EXPECT_EQ(servidor.totalVencidas(), db::Money::parse("1000.00"));
    EXPECT_EQ(servidor.totalAVencer(), db::Money::parse("1764.50"));
    EXPECT_EQ(servidor.semValor, 4);
    EXPECT_EQ(grade.semValor, 4);
    // Due today is still to fall due, in this month's row.
    const int mes = QDate::fromString(um("SELECT current_date"), Qt::ISODate).month() - 1;
    EXPECT_GE(servidor.aVencer[mes], db::Money::parse("250.00"));
}

TEST_F(PrevisaoServidorTest, ThePeriodsWithoutRowsAndTheCourseLinesYear)
{
    const auditoria::PassePrevisao vazio = previsao("2031/1");
    EXPECT_EQ(vazio.totalVencidas() + vazio.totalAVencer(), db::Money());
    // A course-line row without due date takes the enrolment date's year; another year counts nowhere.
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (7, 1, 9, 'V1', 'A', 'LV1')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni) VALUES "
        "('9999/9', 7, 1, 1, '7', 9, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('9999/9', 1, 7, 1, DATE '2000-01-01', 300.00)");
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('9999/9', 1, 0, 'F')");
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 9, 'CTR')");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Flg_FF, Via_HE) VALUES "
        "('9999/9', 7, 1, 1, 10, 'CTR', 'MP', 'A', 'N')");
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Vlr_Par, Per_Des, "
        "Cod_Bxa, Dat_Pgt, Vlr_Pgt) VALUES ('9999/9', 10, 7, 1, 1, 1, 1, NULL, 300, 0, 1, DATE '2025-03-04', 300)");
    const auto ano = [this](int a) {
        return um(QStringLiteral("SELECT sum(Vencidas + AVencer) || '/' || sum(SemValor) FROM "
                                 "FnPrevisaoMensalidades('9999/9', %1)").arg(a));
    };
    EXPECT_EQ(ano(2025), "300.00/0");
    EXPECT_EQ(ano(2026), "0/0");
    EXPECT_EQ(um("SELECT Vencidas FROM FnPrevisaoMensalidades('9999/9', 2025) WHERE Mes = 3"), "300.00");
}
