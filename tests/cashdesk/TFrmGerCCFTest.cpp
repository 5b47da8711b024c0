/*
 * Tests the consolidated cash screen together with its initial balance dialog, its list of
 * bulletins and its printed reports. The fixture puts bulletins 900 and 901 under CCF 1, and
 * choosing a CCF in the combo loads its figures and enables its actions. Dialogs opened by a click
 * are played by handlers registered beforehand with prompts.onDialog, which also collects the
 * messages. Session flags choose between invoices, coupons and receipts, so they are set before
 * the screen or report that depends on them.
 */
#include "cashdesk/TFrmGerCCF.h"
#include "cashdesk/TFrmImpBCX.h"
#include "cashdesk/TFrmImpCCF.h"
#include "core/session/ScreenRegistry.h"
#include "tests/cashdesk/FimDoDiaFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class TFrmGerCCFTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        SessionState& s = App::instance().session();
        s.Flg_ImpNF = "S";
        s.Flg_ECF = "N";
        abreDia();
        // Credits of 300 and 20 make 320, and the single debit is 40, so CCF 1 ends at 320 - 40 =
        // 280 over both bulletins.
        movimento(900, "0", "300");
        movimento(900, "40", "0", "4.PD");
        movimento(901, "0", "20");
    }
    // Chooses a CCF as a user would. Setting the index from code does not raise the combo's
    // activated signal, so it is emitted by hand. The space after the number keeps 1 from matching
    // 10 or 12.
    static void escolhe(TFrmGerCCF& t, int ccf)
    {
        for (int i = 0; i < t.DkcCCF->count(); ++i)
            if (t.DkcCCF->itemText(i).startsWith(QString::number(ccf) + " "))
                t.DkcCCF->setCurrentIndex(i);
        emit t.DkcCCF->activated(t.DkcCCF->currentIndex());
    }
    static QStringList textos(const report::PageModel& m)
    {
        QStringList t;
        for (const report::Page& p : m.pages)
            t += p.texts();
        return t;
    }
};

// Follows one CCF from open to closed. The order matters: closing is refused while a bulletin is
// open, the balance can be changed only before the close, and the closed total includes that
// change.
TEST_F(TFrmGerCCFTest, FiguresCloseAndInitialBalance)
{
    ASSERT_NE(ScreenRegistry::instance().find("MitGerCCF"), nullptr);
    TFrmGerCCF t;
    EXPECT_FALSE(t.LblGerCCF->isEnabled());
    EXPECT_EQ(t.GrbDocumentos->title(), "NOTAS FISCAIS EMITIDAS");
    EXPECT_TRUE(t.LblDatFec->isHidden());
    escolhe(t, 1);
    EXPECT_EQ(t.LblSituacao->text(), "ABERTO");
    // The screen is never shown, so isVisible would be false for every widget; isHidden tells
    // whether the label itself was hidden.
    EXPECT_TRUE(t.LblDatFec->isHidden() && t.EdtDatFec->isHidden());
    EXPECT_EQ(t.LblSldIni->text(), "Saldo Inicial");
    EXPECT_EQ(t.Figuras["TotDeb"]->text(), "40,00");
    EXPECT_EQ(t.Figuras["TotCre"]->text(), "320,00");
    EXPECT_EQ(t.Figuras["SldFim"]->text(), "280,00");
    EXPECT_EQ(t.Figuras["PriNFMens"]->text(), "");
    EXPECT_TRUE(t.LblGerCCF->isEnabled());
    EXPECT_TRUE(t.LblIniCCF->isEnabled());

    t.LblGerCCF->click();
    EXPECT_EQ(prompts.texts(), QStringList{"CCF não pode ser fechado pois há BCX aberto."});
    // Both bulletins must be closed before the CCF can be. 901 is closed through the second
    // cashier's own session.
    valor("SELECT SpFechaBCX('CTR', 900)");
    noCaixa(sessao(caixa2), "SELECT SpFechaBCX('CTR', 901)");

    // The initial balance as the edit shows it, grouped or not.
    prompts.onDialog([this](QDialog& d) {
        auto* ini = qobject_cast<TFrmGerCCFIniSld*>(&d);
        if (!ini)
            return 0;
        // The amount is typed with a point for thousands and a comma for decimals, and must reach
        // the table as 1234.56.
        ini->EdtSldIni->setText("1.234,56");
        ini->BtnOK->click();
        return ini->result();
    });
    prompts.clear();
    t.LblIniCCF->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma alteração do saldo inicial do CCF ?", "Saldo inicial atualizado com sucesso."}));
    EXPECT_EQ(um("SELECT Vlr_SldAnt FROM TbCCF WHERE Num_CCF = 1"), "1234.56");
    EXPECT_EQ(t.LblSldIni->text(), "Saldo Inicial (alterado)");
    EXPECT_EQ(t.Figuras["SldAnt"]->text(), "1.234,56");
    // 1,234.56 + 320 - 40 = 1,514.56; the screen recalculates without the CCF being chosen again.
    EXPECT_EQ(t.Figuras["SldFim"]->text(), "1.514,56");

    prompts.clear();
    t.LblGerCCF->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma fechamento do CCF ?", "O CCF foi fechado."}));
    EXPECT_EQ(t.LblSituacao->text(), "FECHADO");
    EXPECT_FALSE(t.LblGerCCF->isEnabled());
    EXPECT_FALSE(t.EdtDatFec->isHidden());
    EXPECT_FALSE(t.LblDatFec->isHidden());
    EXPECT_EQ(um("SELECT Flg_Sta || Vlr_Sld FROM TbCCF WHERE Num_CCF = 1"), "F1514.56");

    // A closed CCF's balance is not changed.
    TFrmGerCCFIniSld fechado(nullptr, 1, "F");
    EXPECT_FALSE(fechado.EdtSldIni->isEnabled());
    EXPECT_EQ(fechado.EdtSldIni->text(), "1.234,56");
    prompts.clear();
    fechado.BtnOK->click();
    EXPECT_EQ(prompts.texts(), QStringList{"CCF fechado, saldo não pode ser inicializado."});
}

// CONSULTAR OS BCX DESTE CCF lists the bulletins of the CCF chosen in the list, open or closed.
TEST_F(TFrmGerCCFTest, TheBulletinsOfTheChosenCCF)
{
    // CCF 1 is moved to yesterday and closed, CCF 2 takes today, and 901 moves over to it. Each
    // CCF then has exactly one bulletin, so a list that ignored the choice would show the wrong
    // number.
    sql("UPDATE TbCCF SET Dat_CCF = current_date - 1, Flg_Sta = 'F' WHERE Num_CCF = 1");
    ccf(2, "current_date", "A");
    sql("UPDATE TbBCX SET Num_CCF = 2 WHERE Num_BCX = 901");
    TFrmGerCCF t;
    QString visto;
    prompts.onDialog([&visto](QDialog& d) {
        auto* bcxs = qobject_cast<TFrmMostraBCX*>(&d);
        if (!bcxs)
            return 0;
        // Records the CCF number in the dialog's header, then the number and status of each row,
        // giving for example "1: 900 ABERTO". The text is started afresh at each opening.
        visto = bcxs->findChild<QLineEdit*>("EdtNumCCF")->text() + ":";
        const QAbstractItemModel* m = bcxs->DbgBCX->model();
        for (int r = 0; r < m->rowCount(); ++r)
            visto += " " + m->index(r, 0).data().toString() + " " + m->index(r, 2).data().toString();
        return 0;
    });
    for (const auto& [numCCF, esperado] : {std::pair{1, "1: 900 ABERTO"}, {2, "2: 901 ABERTO"}}) {
        escolhe(t, numCCF);
        t.LblConBCX->click();
        EXPECT_EQ(visto, esperado) << numCCF;
    }
}

// In audit mode the CCF comes with the constructor, so its figures are there without a choice in
// the combo, and closing stays disabled although the CCF is open. The second half logs in a user
// holding just the right to this screen: the bulletins can be consulted but the initial balance
// cannot be changed.
TEST_F(TFrmGerCCFTest, AuditModeAndRights)
{
    TFrmGerCCF audit(nullptr, "AUDCAIXA", 1);
    EXPECT_EQ(audit.windowTitle(), "CCF - CAIXA CONSOLIDADO DA FILIAL");
    EXPECT_EQ(audit.LblSituacao->text(), "ABERTO");
    EXPECT_FALSE(audit.LblGerCCF->isEnabled());
    EXPECT_EQ(audit.Figuras["TotCre"]->text(), "320,00");

    App::instance().session().Flg_ECF = "S";
    entraComo(criaUsuario("semsaldo", "ss1", {"MitGerCCF"}));
    TFrmGerCCF t;
    EXPECT_EQ(t.GrbDocumentos->title(), "CUPONS FISCAIS EMITIDOS");
    escolhe(t, 1);
    EXPECT_FALSE(t.LblIniCCF->isEnabled());
    EXPECT_TRUE(t.LblConBCX->isEnabled());
}

// The report takes its CCF number, figures and interval text from the caller, so these are filled
// in before Monta.
TEST_F(TFrmGerCCFTest, ReportOfTheCCF)
{
    sql("UPDATE TbOpeCaixa SET Num_CntDeb = '4.PD' WHERE Tip_Ope = 'PD'");
    TFrmImpCCF rel;
    rel.NumCCF = 1;
    rel.Figuras = {{"SldAnt", "0,00"}, {"TotDeb", "40,00"}, {"TotCre", "320,00"}, {"SldFim", "280,00"}};
    rel.Intervalo = "Intervalo: 01/03/2026 a 10/03/2026";
    const QStringList nota = textos(rel.Monta());
    EXPECT_TRUE(nota.contains(QStringLiteral("Emissão de Notas Fiscais  Intervalo: 01/03/2026 a 10/03/2026")));
    EXPECT_TRUE(nota.contains("900  901"));
    EXPECT_TRUE(nota.contains(QStringLiteral("Conta Contábil")));
    EXPECT_TRUE(nota.contains("4.PD"));
    EXPECT_TRUE(nota.contains("3.RM"));
    EXPECT_TRUE(nota.contains("280,00"));

    App::instance().session().Flg_ImpNF = "N";
    // The same report object is used again: Monta looks at the session flag at each call, so the
    // invoice section disappears without a new object.
    const QStringList recibos = textos(rel.Monta());
    EXPECT_FALSE(recibos.contains(QStringLiteral("Emissão de Notas Fiscais  Intervalo: 01/03/2026 a 10/03/2026")));
    EXPECT_TRUE(recibos.contains(QStringLiteral("COMPOSIÇÃO DO SALDO DA UNIDADE")));

    // An empty CCF: its header and the composition.
    sql("UPDATE TbCCF SET Dat_CCF = current_date - 1 WHERE Num_CCF = 1");
    // CCF 2 has no bulletin, so the accounts table with its heading is left out while the
    // composition still prints.
    ccf(2, "current_date", "A");
    rel.NumCCF = 2;
    const QStringList vazio = textos(rel.Monta());
    EXPECT_TRUE(vazio.contains(QStringLiteral("COMPOSIÇÃO DO SALDO DA UNIDADE")));
    EXPECT_FALSE(vazio.contains(QStringLiteral("Conta Contábil")));

    // Twenty bulletins: the first sixteen listed, all twenty printed.
    for (int n = 902; n < 920; ++n)
        bcx(n, 1, "F", "N", "0", "1");
    // 902 to 919 are eighteen bulletins, which with 900 and 901 make twenty.
    rel.NumCCF = 1;
    // The whole text item must match, so a list running on to 916 would fail here.
    EXPECT_TRUE(textos(rel.Monta()).contains("900  901  902  903  904  905  906  907  908  909  910  911  912  913  914  915"));
    QList<int> todos;
    for (int n = 900; n < 920; ++n)
        todos << n;
    EXPECT_EQ(TFrmImpBCX{QStringLiteral("CCF")}.MontaVarios(todos).pages.size(), 20);
}
