/*
 * Drives the pre-dated cheque screen over cheques written straight into the database: the search,
 * the sending to the bank, the list offered for cancelling and the report. The single test is a
 * chain. The month searched first stays in t.Inicio and t.Fim, which then bound the cancelling
 * dialog and the report, and the cheque sent midway is the one both must find. Results are read
 * from the widgets and from TbCheques.
 */
#include "cashdesk/GradeCheques.h"
#include "cashdesk/TFrmCCP.h"
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/cashdesk/FimDoDiaFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

class TFrmCCPTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        abreDia();
        bcx(899, 1, "F", "N", "0", "1");
        // The dates sit on the edges of February 2024, a leap year: P2 falls on its last day, the
        // 29th, and P3 on the day after. P4 differs in bulletin and in status, and no search below
        // may list it.
        cheque(899, "P1", "80", "P", "D", "'2024-02-10'");
        cheque(899, "P2", "20.50", "P", "D", "'2024-02-29'");
        cheque(899, "P3", "7", "P", "D", "'2024-03-01'");
        cheque(900, "P4", "30", "P", "A", "'2024-02-10'");
    }
    static QStringList numeros(QTableView* g)
    {
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, 7).data().toString();
        return r;
    }
};

TEST_F(TFrmCCPTest, IntervalsSendingAndTheReport)
{
    ASSERT_NE(ScreenRegistry::instance().find("MitCtrChqPre"), nullptr);
    TFrmCCP t;
    EXPECT_TRUE(t.RbDia->isChecked());
    t.RbGeral->setChecked(true);
    t.BtnPesquisar->click();
    // RbGeral applies no month, so P3 of March is listed too.
    EXPECT_EQ(numeros(t.DbgCheques), QStringList({"P1", "P2", "P3"}));
    t.RbMes->setChecked(true);
    t.EdtMes->setText("02");
    t.EdtAnoMes->setText("2024");
    t.BtnPesquisar->click();
    EXPECT_EQ(t.LblIntervalo->text(), "Intervalo de datas da pesquisa: 01/02/2024-29/02/2024");
    EXPECT_EQ(numeros(t.DbgCheques), QStringList({"P1", "P2"}));
    // 80 + 20.50 = 100.50; the 7 of P3 lies outside the month.
    EXPECT_EQ(t.EdtNaoEnviados->text(), "100,50");
    EXPECT_EQ(t.EdtEnviados->text(), "0,00");

    // Every cheque unmarked: refused, nothing written; then one of the two sent.
    prompts.onDialog([this](QDialog& d) {
        auto* env = qobject_cast<TFrmCCPEnvChqPre*>(&d);
        if (!env)
            return 0;
        // Alterna flips a mark, so all marks are cleared first; otherwise the later Alterna(0)
        // would unmark P1 instead of choosing it.
        env->BtnDesmarcar->click();
        env->BtnConfirma->click();
        env->DbgCheques->Alterna(0);
        env->EdtDatEnv->setText("05/02/2024");
        env->BtnConfirma->click();
        return env->result();
    });
    t.BtnEnviar->click();
    // The question comes before the check of the selection, so the refused attempt asks it as
    // well.
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma envio dos cheques pré-datados ?", "Selecione pelo menos um cheque pré-datado.",
                                            "Confirma envio dos cheques pré-datados ?"}));
    // Without coalesce an unsent cheque's null date would make its whole text null, and string_agg
    // would leave the cheque out.
    EXPECT_EQ(um("SELECT string_agg(Num_Chq || coalesce('@' || Dat_ChqPreEnvBco, ''), ',' ORDER BY Num_Chq) FROM TbCheques"),
              "P1@2024-02-05,P2,P3,P4");
    EXPECT_EQ(t.EdtEnviados->text(), "80,00");
    EXPECT_EQ(t.EdtNaoEnviados->text(), "20,50");

    // Cancelling offers exactly the sent one.
    TFrmCCPEnvChqPre cancela(nullptr, false, t.Inicio, t.Fim);
    EXPECT_EQ(cancela.DbgCheques->rowCount(), 1);
    EXPECT_EQ(cancela.DbgCheques->item(0, 8)->text(), "P1");
    EXPECT_FALSE(cancela.EdtDatEnv->isEnabled());

    // Only the sent ones: those with a sending date and a zero total of those not sent.
    const report::PageModel r = TFrmCCP::Relatorio(t.Inicio, t.Fim, true, false);
    ASSERT_FALSE(r.isEmpty());
    const QStringList textos = r.pages[0].texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("CONTROLE DE CHEQUES PRÉ-DATADOS - ENVIADOS AO BANCO")));
    EXPECT_TRUE(textos.contains("P1"));
    EXPECT_FALSE(textos.contains("P2"));
    EXPECT_EQ(textos.mid(textos.indexOf(QStringLiteral("Valor total de cheques não enviados ao banco : ")) + 1, 1),
              QStringList{"0,00"});
    EXPECT_EQ(testsupport::textosIlegiveis(r), QStringList());
    EXPECT_TRUE(TFrmCCP::Relatorio(QDate(2030, 1, 1), QDate(2030, 1, 2), true, true).isEmpty());
}
