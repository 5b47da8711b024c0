/*
 * Drives the cash desk hub as a user would, through AbreCaixa, the registry's menu entries and the
 * hub's own buttons, and checks the screen, the messages and the database afterwards. The hub is
 * reached through the ServicoCaixa singleton, which also holds the current basket and the student
 * being served. Dialogs and questions are answered by the fixture's prompts object, so a handler
 * or an answer has to be registered before the click that needs it. The tests that start from a
 * ready bulletin create its rows first and open the hub after.
 */
#include "cashdesk/TfrmACX.h"
#include "cashdesk/TfrmOCX.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmMain.h"
#include "tests/cashdesk/CaixaFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

class TfrmOCXTest : public CaixaTest {
protected:
    void TearDown() override
    {
        // The service's pointer is what the tests know the hub by, so it is deleted from there,
        // before the base teardown runs. Where a test closed the hub or never opened it the
        // pointer is null, and deleting null does nothing.
        delete ServicoCaixa::instance().Hub.data();
        // The main window is a local of the test that sets it and is already destroyed here; left
        // in place, the pointer would dangle into the next test.
        App::instance().FrmMain = nullptr;
        CaixaTest::TearDown();
    }
    // Null when no hub is open, since qobject_cast passes a null pointer through; the tests use
    // that to check that the hub is gone.
    TfrmOCX* hub() { return qobject_cast<TfrmOCX*>(ServicoCaixa::instance().Hub.data()); }
    // With bulletin 900 already open, AbreCaixa goes straight to the hub, so no handler for the
    // TfrmACX dialog is needed before it.
    void abreBcxProprio()
    {
        ccf(900, "current_date", "A");
        bcx(900, 900, "A", "N");
    }
    // Each fee carries the same student code, 7, so only the name tells the basket's students
    // apart.
    static TOpeRcbTaxa* taxa(const QString& nome, const char* valor)
    {
        return new TOpeRcbTaxa(7, nome, 0, 1, db::Money::parse(valor), {}, 3);
    }
};

TEST_F(TfrmOCXTest, RoadIntoTheHub)
{
    // Without an account: the information box and no screen (the enrolment screens' text has a blank more).
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = NULL WHERE Cod_Usu = %1").arg(codCaixa));
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    AbreCaixa(nullptr, ChamadorCaixa::Matricula, 5);
    EXPECT_EQ(prompts.texts(),
              QStringList({"ATENÇÃO! Para abrir um caixa, o usuário necessita ter uma conta de adiantamento de salário "
                           "associada a ele.",
                           "ATENÇÃO ! Para abrir um caixa, o usuário necessita ter uma conta de adiantamento de salário "
                           "associada a ele."}));
    EXPECT_EQ(hub(), nullptr);

    // With one: ACX opens the bulletin, then the hub opens on it; a second menu click shows the same hub.
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Cod_Usu = %1").arg(codCaixa));
    prompts.clear();
    // The Yes is queued before the click because the question comes up while click() is still
    // running. Any other dialog gets 0, which is Rejected.
    prompts.onDialog([this](QDialog& d) {
        auto* acx = qobject_cast<TfrmACX*>(&d);
        if (!acx)
            return 0;
        prompts.answer(ui::Answer::Yes);
        acx->BtnConfirma->click();
        return acx->result();
    });
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    ASSERT_NE(hub(), nullptr);
    const QString aberto = um("SELECT Num_BCX FROM TbBCX WHERE Flg_Sta = 'A'");
    EXPECT_EQ(hub()->EdtBCX->text(), aberto);
    EXPECT_EQ(hub()->EdtOperador->text(), caixa);
    TfrmOCX* primeiro = hub();
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    EXPECT_EQ(hub(), primeiro);
    // Still one bulletin: the second call neither opened another nor went through TfrmACX again.
    EXPECT_EQ(um("SELECT count(*) FROM TbBCX"), "1");

    // The cash difference's "-" and "+" stand under their title.
    auto* diferenca = hub()->findChild<QGroupBox*>("GrbDifCaixa");
    ASSERT_NE(diferenca, nullptr);
    EXPECT_EQ(diferenca->title(), "DIFERENÇA CAIXA");
    for (const char* botao : {"PanDifMenor", "PanDifMaior"})
        EXPECT_EQ(hub()->findChild<QPushButton*>(botao)->parentWidget(), diferenca) << botao;
}

// The menu's item opens the hub maximised in the main window's area, and shows that one again.
TEST_F(TfrmOCXTest, TheMenuOpensTheHubInTheMainWindowsArea)
{
    abreBcxProprio();
    TFrmMain principal;
    App::instance().FrmMain = &principal;
    const ScreenRegistry::Entry* item = ScreenRegistry::instance().find("MitOpeCxa");
    ASSERT_TRUE(item && item->run);
    item->run(&principal);
    ASSERT_NE(hub(), nullptr);
    // The second run must find the existing sub-window; a hub created anew would make the list
    // below hold two.
    item->run(&principal);
    const QList<QMdiSubWindow*> filhas = principal.mdiArea()->subWindowList();
    ASSERT_EQ(filhas.size(), 1);
    EXPECT_EQ(filhas.at(0)->widget(), hub());
    EXPECT_TRUE(filhas.at(0)->isMaximized());
}

TEST_F(TfrmOCXTest, BasketSummaryCancelAndClose)
{
    abreBcxProprio();
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    TfrmOCX* h = hub();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->findChild<QPushButton*>("PanRcbTaxas")->isEnabled());
    EXPECT_TRUE(h->findChild<QPushButton*>("PanIncSaldo")->isEnabled());
    // The service points at the hub's own basket while the hub is open, and at nothing once it has
    // closed, as the end of this test checks.
    EXPECT_EQ(ServicoCaixa::instance().Cesta, &h->Cesta());

    // Fees of 0.00 leave nothing to receive.
    h->Cesta().Adiciona(taxa("ANA", "0"));
    h->AtualizaResumo();
    EXPECT_FALSE(h->SpbReceber->isEnabled());

    // The blanks around the name must not make a second student: three items, but two names in the
    // list. The total is 0.00 + 12.50 + 7.25 = 19.75.
    h->Cesta().Adiciona(taxa(" ANA ", "12.50"));
    h->Cesta().Adiciona(taxa("JOSE", "7.25"));
    // Items added straight to the basket do not pass through a sale screen, so the test asks for
    // the refresh of the total and of the student list itself.
    h->AtualizaResumo();
    h->AtualizaAlunos();
    EXPECT_EQ(h->lblTotalReceber->text(), "19,75");
    EXPECT_EQ(h->LbxAlunos->count(), 2);
    EXPECT_TRUE(h->SpbReceber->isEnabled());

    // Closing with items asks; No keeps the hub.
    prompts.answer(ui::Answer::No);
    h->close();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(prompts.texts().last(), "Existem ítens selecionados e não recebidos. Deseja realmente sair ?");

    h->SpbCancelar->click();
    EXPECT_EQ(h->Cesta().Count(), 0);
    EXPECT_EQ(h->LbxAlunos->count(), 0);
    EXPECT_EQ(h->lblTotalReceber->text(), "0,00");
    EXPECT_FALSE(h->SpbCancelar->isEnabled());
    // Drops the question of the first close, so that the check below sees only what the second one
    // asks: nothing, as the basket is now empty.
    prompts.clear();
    h->close();
    EXPECT_FALSE(h->isVisible());
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(ServicoCaixa::instance().Cesta, nullptr);
}

TEST_F(TfrmOCXTest, BulletinClosedElsewhereClosesTheHubAtTheNextButton)
{
    abreBcxProprio();
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    TfrmOCX* h = hub();
    ASSERT_NE(h, nullptr);
    h->Cesta().Adiciona(taxa("ANA", "10"));
    h->AtualizaResumo();
    // The change is made behind the hub's back; the button has to look at the bulletin's state
    // again. The basket still holds a fee of 10, yet the closing asks nothing about it: the one
    // message is the bulletin's.
    sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 900");
    h->findChild<QPushButton*>("PanIncSaldo")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Atenção ! Este BCX já foi fechado."});
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(hub(), nullptr);
}

// The screens the hub opens show their grids' titles and contents from the start (the sale screens' chosen items'
// grid still empty).
TEST_F(TfrmOCXTest, TheHubsScreensShowTheirGridsTitles)
{
    abreBcxProprio();
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    ASSERT_NE(hub(), nullptr);
    // Counted over all the screens, so that the test cannot pass by finding no grid at all.
    int grades = 0;
    for (const char* tela : {"TfrmRcbTax", "TfrmRcbProd:0", "TfrmRcbProd:1", "TfrmPgtDiv:0", "TfrmPgtDiv:1", "TfrmDevVlrDiv",
                             "TfrmOpeChqDev", "TfrmChqDep", "TFrmDepDG", "TFrmDifCaixa:0", "TFrmDifCaixa:1", "TFrmTrfSaldo",
                             "TFrmLiqSaldo", "TfrmExbBcx"}) {
        QStringList estreitas;
        prompts.onDialog([&](QDialog& d) {
            // The dialog is shown and its events processed before measuring, because column widths
            // are settled only once the layout has run.
            d.show();
            QApplication::processEvents();
            for (QTableView* grade : d.findChildren<QTableView*>()) {
                ++grades;
                estreitas << testsupport::colunasEstreitas(*grade);
            }
            return int(QDialog::Rejected);
        });
        const ScreenRegistry::Entry* entrada = ScreenRegistry::instance().find(tela);
        ASSERT_TRUE(entrada && entrada->run) << tela;
        entrada->run(hub());
        EXPECT_TRUE(estreitas.isEmpty()) << tela << ": " << estreitas.join('\n').toStdString();
    }
    EXPECT_GE(grades, 13);  // every grid of the screens was looked at
}

// The hub serves one student at a time: the fee screen leaves its buyer to the financial record, and the record
// leaves its student to the fee screen.
TEST_F(TfrmOCXTest, TheSaleScreensAndTheRecordHandTheStudentOn)
{
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (10, 'ANA', 'F', 'CTR', 'A'), "
        "(12, 'BETO', 'M', 'CTR', 'A')");
    ServicoCaixa& servico = ServicoCaixa::instance();
    // The hook belongs to the singleton and outlives the test, and its replacement captures locals
    // by reference, so the former one is put back at the end.
    const auto anterior = servico.AbreFichaFinanceira;
    QList<int> abertas;
    // The record as the hub opens it: on the student given, leaving the one it showed.
    servico.AbreFichaFinanceira = [&](QWidget*, TListFF&, int codAlu, const QString&, const QString&) {
        abertas << codAlu;
        servico.AlunoAtendido = 12;
    };
    abreBcxProprio();
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    ASSERT_NE(hub(), nullptr);
    // -1 stands for no student: a freshly opened hub serves nobody yet.
    EXPECT_EQ(servico.AlunoAtendido, -1);
    QStringList mostrados;
    prompts.onDialog([&](QDialog& d) {
        d.show();
        auto* codigo = d.findChild<QLineEdit*>("EdtCodAlu");
        // Read before anything is typed, so it is the student the screen was opened on: empty the
        // first time, 12 after the record.
        mostrados << codigo->text();
        d.findChild<QRadioButton*>("rbDestaFilial")->click();
        codigo->setText("10");
        // setText does not emit editingFinished, which Qt sends only for a user's edit, so the
        // signal is emitted by hand.
        emit codigo->editingFinished();
        d.reject();
        return int(QDialog::Rejected);
    });
    const ScreenRegistry::Entry* taxas = ScreenRegistry::instance().find("TfrmRcbTax");
    ASSERT_TRUE(taxas && taxas->run);
    taxas->run(hub());
    // Opens the replaced record, which gets the 10 typed in the fee screen, although that screen
    // was rejected, and leaves 12 for the next one.
    hub()->findChild<QPushButton*>("PanRcbMens")->click();
    taxas->run(hub());
    EXPECT_EQ(abertas, QList<int>{10});
    EXPECT_EQ(mostrados, (QStringList{"", "12"}));
    servico.AbreFichaFinanceira = anterior;
}
