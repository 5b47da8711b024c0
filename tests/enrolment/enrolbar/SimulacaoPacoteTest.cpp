/*
 * Opens the monthly-fee table from the front desk, presses its package buttons and compares the
 * prompts, the consultation and the priced fee with what the database session holds. naTabela is
 * the single way in: it sets the level, installs the dialog handler and then clicks, because the
 * handler has to be in place before a dialog opens. The package rows live in a PostgreSQL
 * temporary table, so naSessao asks through the application's own connection while um looks from a
 * different session. Order matters inside a test, since the rows stored by one visit to the table
 * are the starting point of the next.
 */
#include "core/session/App.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/enrolbar/TFrmConTPM.h"
#include "enrolment/enrolbar/TFrmOpePacMen.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// The package simulation of the front desk: levels priced together on the session's own work table.
class SimulacaoPacoteTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        // ABC2 gets two prices so that the choice by date shows: with 900 the package fee is (1150
        // + 900) / 8 = 256.25, with the older 800 it would be 243.75.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 1150), ('2026/1', 1, 1, 2, '2025-01-01', 800), "
            "('2026/1', 1, 1, 2, '2026-01-01', 900)");
    }

    // Opens the monthly-fee table of the level on screen, selects a plan and presses a button of the
    // simulation group; the package consultation, when it opens, is read into `consulta`.
    void naTabela(TFrmAtdInf& atd, const QString& nivel, int plano, const QStringList& botoes)
    {
        atd.DefineNivel(nivel);
        // One handler answers both dialogs. The consultation opens while a button of the fee table
        // is being clicked, so the lambda is entered a second time and tells the two apart by
        // type.
        prompts.onDialog([&](QDialog& d) {
            d.show();
            if (auto* pacote = qobject_cast<TFrmOpePacMen*>(&d)) {
                auto* grade = pacote->findChild<QTableWidget*>("DbgPacMatVrt");
                consulta.clear();
                for (int r = 0; r < grade->rowCount(); ++r) {
                    QStringList celulas;
                    for (int c = 0; c < grade->columnCount(); ++c)
                        celulas << grade->item(r, c)->text();
                    consulta << celulas.join('|');
                }
                // The fee box goes in last, so two levels give three entries.
                consulta << pacote->findChild<QLineEdit*>("EdtVlrPacMen")->text();
                return int(QDialog::Accepted);
            }
            // Plan n stands on row n + 1 of the grid: plan 5 is row 6.
            d.findChild<QTableWidget*>("StgTPM")->selectRow(plano + 1);
            for (const QString& b : botoes)
                d.findChild<QPushButton*>(b)->click();
            // Leaves without choosing a plan; what the buttons did to the package stays behind.
            d.reject();
            return d.result();
        });
        atd.findChild<QPushButton*>("LblTPM")->click();
    }

    QString naSessao(const QString& sqlText)
    {
        // A temporary table is visible just to the session that made it, so the query must run on
        // the application's connection.
        db::Query q(App::instance().DtbRADEZE(), sqlText);
        q.exec();
        return q.first() ? q.value(0).asString() : QStringLiteral("<none>");
    }

    // Emptied when a consultation opens, so a visit that opens none leaves the former content
    // here.
    QStringList consulta;
};

TEST_F(SimulacaoPacoteTest, TwoLevelsPricedTogether)
{
    TFrmAtdInf atd;
    atd.show();
    // The second press meets the level already stored and has to be refused with the second text.
    naTabela(atd, "ABC1", 5, {"BtnGravarPac", "BtnGravarPac"});
    EXPECT_EQ(prompts.texts(),
              (QStringList{"Nível inserido no pacote. Retorne à tela anterior e selecione outro período e nível para "
                           "continuar a simulação do pacote.",
                           "Nível já está inserido no pacote. Consulte o pacote."}));
    // Without this, first() below would still return a prompt of the first visit.
    prompts.clear();
    // The order is the test: removing ABC2 before it was added is refused, then it is added with
    // plan 3, then the package is read.
    naTabela(atd, "ABC2", 3, {"BtnExcluirPac", "BtnGravarPac", "BtnPesqPac"});
    EXPECT_EQ(prompts.texts().first(), "Nível não está inserido no pacote. Consulte o pacote.");
    // (1150 + 900) / (5 + 3) = 256.25, the price in force today of each level.
    const QString mensalidade = naSessao("SELECT VlrPar FROM dbo.SpCalculaParcela('2026/1', 1, 2, 0, 0, 3, 'S')");
    EXPECT_EQ(mensalidade, "256.25");
    ASSERT_EQ(consulta.size(), 3);
    // "Na matrícula" and four dates make the five payments of plan 5.
    EXPECT_TRUE(consulta.at(0).startsWith("1|1/2026|ABC1|256,25|Na matrícula ; 12/03/2026 ; 11/04/2026 ; 11/05/2026 ; "
                                          "10/06/2026|01/01/2026"))
        << consulta.at(0).toStdString();
    // Both rows carry the shared fee; alone, ABC1 in five payments would cost 1150 / 5 = 230,00.
    EXPECT_TRUE(consulta.at(1).startsWith("1|1/2026|ABC2|256,25|")) << consulta.at(1).toStdString();
    EXPECT_EQ(consulta.at(2), QString(mensalidade).replace('.', ','));

    // No other session sees the table; LIMPAR empties it and closing drops it.
    EXPECT_EQ(um("SELECT coalesce(to_regclass('pg_temp.tbpacmattmp')::text, 'none')"), "none");
    // The answer is queued before the click, because the question comes up while the click is
    // running.
    prompts.answer(ui::Answer::Yes);
    atd.findChild<QPushButton*>("BtnLimpar")->click();
    EXPECT_EQ(naSessao("SELECT count(*) FROM pg_temp.TbPacMatTmp"), "0");
}

TEST_F(SimulacaoPacoteTest, EachWorkstationHasItsOwnTable)
{
    // Made on the heap so that the test decides when the destructor runs and can look at the
    // session afterwards.
    auto* atd = new TFrmAtdInf;
    atd->show();
    naTabela(*atd, "ABC1", 5, {"BtnGravarPac"});
    // Another workstation opening the screen in the same second makes its own table, empty.
    adminConnection->execute("CREATE TEMP TABLE TbPacMatTmp (Cod_Pac integer)");
    EXPECT_EQ(um("SELECT count(*) FROM pg_temp.TbPacMatTmp"), "0");
    // The table of the same name in the other session has not touched the row stored here.
    EXPECT_EQ(naSessao("SELECT count(*) FROM pg_temp.TbPacMatTmp"), "1");
    delete atd;
    // The connection is still open, so it is the end of the screen that drops the table.
    // to_regclass returns null for a missing name where a plain SELECT would raise an error.
    EXPECT_EQ(naSessao("SELECT coalesce(to_regclass('pg_temp.tbpacmattmp')::text, 'none')"), "none");
}
