// The cash audit's screens headless: the financial analysis by period with negatives in parentheses, the CCF
// picker's refusals, the PCX of a CCF with an open bulletin, the operators' history with and without the right
// to delete it, and the branch's returned cheques.
#include "cashdesk/audit/TFrmAudCaixa.h"
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "tests/cashdesk/AuditoriaFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Flattens a grid into one string so a test can compare it whole: cells are joined by one blank,
// rows by " | ", and headers are left out. An empty cell still keeps its separator, which is why
// the expected total line reads "Total  198,00" with two blanks. A grid without rows gives an
// empty string.
QString linhas(QTableWidget* g)
{
    QStringList r;
    for (int l = 0; l < g->rowCount(); ++l) {
        QStringList c;
        // item() returns null for a cell that was never given an item, so it has to be tested
        // before text() is read.
        for (int k = 0; k < g->columnCount(); ++k)
            c << (g->item(l, k) ? g->item(l, k)->text() : QString());
        r << c.join(' ');
    }
    return r.join(" | ");
}

}  // namespace

class TFrmAudCaixaTest : public AuditoriaServidorTest {};

TEST_F(TFrmAudCaixaTest, TheAnalysisByPeriodShowsNegativesInParentheses)
{
    EXPECT_NE(ScreenRegistry::instance().find("MitAudCxa"), nullptr);
    TFrmAnaFin t(nullptr);
    EXPECT_EQ(t.EdtAno->text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(t.EdtMes->text().size(), 2);
    t.BtnPesquisar->click();
    // The whole list is compared, so a second message, or a search that went on without a type,
    // would fail here.
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione o tipo de operação a ser analisada."});

    t.CbxTipo->setCurrentIndex(0);
    t.Rbs[TFrmAnaFin::Geral]->setChecked(true);
    t.BtnPesquisar->click();
    // The balance is the third amount less the second: 0,00 - 20,00 shows as (20,00), and the
    // total is 198,00 - 20,00 = 178,00.
    EXPECT_EQ(linhas(t.DbgAnaFin), "3.RM MENSALIDADES 198,00 0,00 198,00 | 4.RM DEVOLUCOES 0,00 20,00 (20,00) | "
                                   "Total  198,00 20,00 178,00");
    // The general search takes no dates from the user, and the label shows the wide limits that
    // stand in for them.
    EXPECT_EQ(t.LblIntervalo->text(), "Intervalo de datas da pesquisa: 01/01/1900 a 31/12/3000");

    t.Rbs[TFrmAnaFin::Mes]->setChecked(true);
    // February 2004 belongs to a leap year, so the end of the month has to be worked out as the
    // 29th.
    t.EdtMes->setText("02");
    t.EdtAnoMes->setText("2004");
    t.BtnPesquisar->click();
    EXPECT_EQ(t.LblIntervalo->text(), "Intervalo de datas da pesquisa: 01/02/2004 a 29/02/2004");
    EXPECT_EQ(linhas(t.DbgAnaFin), "3.RM MENSALIDADES 7,00 0,00 7,00 | Total  7,00 0,00 7,00");

    t.Rbs[TFrmAnaFin::Dia]->setChecked(true);
    // The day right after the February range: its 11,00 must be missing from the 7,00 above, which
    // checks the upper limit of the month.
    t.EdtDia->setText("01/03/2004");
    t.BtnPesquisar->click();
    EXPECT_EQ(linhas(t.DbgAnaFin), "3.RM MENSALIDADES 11,00 0,00 11,00 | Total  11,00 0,00 11,00");

    prompts.clear();
    t.EdtAno->setText("1900");
    // setText does not emit editingFinished, so the signal that triggers the validation is raised
    // by hand.
    emit t.EdtAno->editingFinished();
    t.EdtMes->setText("13");
    emit t.EdtMes->editingFinished();
    EXPECT_EQ(prompts.texts(), (QStringList{"Informe um ano válido.", "Informe um mês válido."}));
    // to_regclass gives NULL for a table that does not exist, so "true" means the searches left no
    // work table of that name behind.
    EXPECT_EQ(um("SELECT to_regclass('dbo.tbtmpanafinanc') IS NULL"), "true");
}

TEST_F(TFrmAudCaixaTest, TheCCFPickerAndThePCXOfACCFWithAnOpenBulletin)
{
    {
        TFrmSelCCF s(nullptr);
        s.show();
        // Focus is reported for the active window, so the picker must be shown and activated
        // before focusWidget() can be checked.
        QApplication::setActiveWindow(&s);
        EXPECT_EQ(QApplication::focusWidget(), s.EdtNumCCF);
        s.EdtNumCCF->setText("x");
        s.BtnOK->click();
        s.EdtNumCCF->setText("99");
        s.BtnOK->click();
        s.RbData->setChecked(true);
        s.EdtData->setText("02/02/2004");
        // Changing the text by code does not list the day, so the listing is called directly. It
        // gives one refusal for the empty day and BtnOK gives the same one again, hence four
        // messages from three clicks.
        s.ListaDoDia();
        s.BtnOK->click();
        EXPECT_EQ(prompts.texts(), (QStringList{"Número do CCF inválido!", "CCF não encontrado.", "Não há CCF para este dia.",
                                                "Não há CCF para este dia."}));
        s.EdtData->setText("29/02/2004");
        s.ListaDoDia();
        s.DkcCCF->setCurrentIndex(0);
        s.BtnOK->click();
        EXPECT_EQ(s.NumCCF, 2);
    }
    // Bulletin 900 stays open with a balance of 5. Its row shows a blank balance, yet the total
    // counts it: 5,00 + 1.234,50 = 1.239,50.
    sql("UPDATE TbBCX SET Vlr_SldTot = 5 WHERE Num_BCX = 900");
    sql("UPDATE TbBCX SET Flg_Sta = 'F', Vlr_SldTot = 1234.5 WHERE Num_BCX = 901");
    TfrmPCX p(nullptr, 1);
    EXPECT_EQ(linhas(p.wwDbgPCX), "900 ABERTO " + caixa + "  | 901 FECHADO " + caixa2 + " 1.234,50");
    EXPECT_EQ(p.EdtTotal->text(), "1.239,50");
}

TEST_F(TFrmAudCaixaTest, TheHistoryIsDeletedOnlyWithTheRight)
{
    sql("INSERT INTO TbHistDifCaixa (Sgl_Uni, Num_BCX, Vlr_Dif, Flg_DebCre, Dsc_His) VALUES "
        "('CTR', 900, 3.00, 'C', 'SOBRA'), ('CTR', 901, 2.00, 'D', 'FALTA')");
    const QString semDireito = criaUsuario("semapagar", "sa1", {"MitAudCxa"});
    // The right is looked up through the session's group, so switching Cod_Grp is enough to act as
    // the new user without a login.
    App::instance().session().Cod_Grp = um("SELECT Cod_Grp FROM TbUsuarios WHERE Nom_Usu = '" + semDireito + "'").toInt();
    {
        TFrmHistOpe h(nullptr);
        EXPECT_EQ(h.DkcOperador->count(), 2);
        // It opens on the first operator, with his history.
        EXPECT_EQ(h.DkcOperador->currentIndex(), 0);
        // Which of the two operators comes first is not assumed, so the expected line follows the
        // name shown. It also checks the wording: 'C' reads MAIOR and 'D' reads MENOR.
        EXPECT_EQ(linhas(h.DbgHist), h.DkcOperador->currentText() == caixa ? "900 3,00 MAIOR SOBRA" : "901 2,00 MENOR FALTA");
        h.DkcOperador->setCurrentIndex(h.DkcOperador->findText(caixa));
        EXPECT_EQ(linhas(h.DbgHist), "900 3,00 MAIOR SOBRA");
        EXPECT_FALSE(h.BtnApagar->isEnabled());
    }
    App::instance().session().Cod_Grp = 1;
    TFrmHistOpe h(nullptr);
    h.DkcOperador->setCurrentIndex(h.DkcOperador->findText(caixa));
    // click() does nothing on a disabled button, so the test stops here rather than fail later
    // with a misleading message.
    ASSERT_TRUE(h.BtnApagar->isEnabled());
    h.BtnApagar->click();
    EXPECT_EQ(prompts.texts().last(), "Confirma exclusão de todo o histórico deste operador ?");
    EXPECT_TRUE(linhas(h.DbgHist).isEmpty());
    // The deletion is bound to the chosen operator: the line of bulletin 901, which belongs to the
    // other one, must survive.
    EXPECT_EQ(um("SELECT string_agg(Num_BCX::text, ' ') FROM TbHistDifCaixa"), "901");
}

TEST_F(TFrmAudCaixaTest, TheReturnedChequesOfTheBranch)
{
    cheque(900, "D1", "40", "D", "A", "NULL", "NULL");
    cheque(901, "D2", "60.5", "D", "A");
    // N1 differs from the listed cheques in its kind, and X1 below in its branch. Were either let
    // in, the total would be 199,50 or 600,50 instead of 40,00 + 60,50 = 100,50.
    cheque(901, "N1", "99", "N", "A");
    sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip) VALUES "
        "('OUT', 900, '001', '0001', '77', 'X1', 500, 'A', 'D')");
    TFrmChqDev c(nullptr);
    EXPECT_EQ(c.DbgChqDev->rowCount(), 2);
    EXPECT_EQ(c.DbgChqDev->item(1, 4)->text(), "D2");
    EXPECT_EQ(c.EdtTotal->text(), "100,50");
}
