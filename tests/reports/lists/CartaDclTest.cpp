/*
 * Checks the screen that picks one kind of letter and then opens the screen behind that kind. The
 * first test signs in with a chosen set of rights and follows a kind from enabled button to prompt
 * to child window in the main form. The second drives the cash desk kind through the shared
 * ServicoCaixa, where Hub and Cesta decide whether the open window is kept or closed. The fixture
 * fills the registry and that service before each test and clears the shared pointers after it.
 */
#include "core/data/ServicoCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmMain.h"
#include "reports/lists/TFrmCartaDcl.h"
#include "tests/core/CoreFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

// The letters' targets this program does not link are registered here as plain screens, the cash desk as a
// hub factory that counts its calls.
class CartaDclTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The factory copies the item pointer because it runs after the loop has ended; the
        // pointer stays good since it points to a string literal. The object name, such as
        // AlvoMitCGR, tells a test which target was opened.
        for (const char* item : {"MitCGR", "MitOpeLIEV", "MitOpeFCA", "MitCADAluDev", "MitMT"})
            ScreenRegistry::instance().add(item, OpenMode::Child, [item](QWidget*) {
                auto* w = new QWidget;
                w->setObjectName(QStringLiteral("Alvo") + item);
                return w;
            });
        ScreenRegistry::instance().addHandler("MitOpeCxa", [](QWidget*) {});
        ServicoCaixa::instance().CriaOCX = [this](QWidget*, int, int, int) -> QWidget* {
            ++hubsCriados;
            return nullptr;
        };
    }

    // Hub, Cesta and FrmMain point to locals of a test body, which are gone by now, and CriaOCX
    // holds the fixture's this. They sit in singletons, so a pointer left behind would reach the
    // next test.
    void TearDown() override
    {
        ServicoCaixa::instance().CriaOCX = nullptr;
        ServicoCaixa::instance().Hub = nullptr;
        ServicoCaixa::instance().Cesta = nullptr;
        App::instance().FrmMain = nullptr;
        CoreTest::TearDown();
    }

    int hubsCriados = 0;
};

TEST_F(CartaDclTest, AKindNeedsItsScreensRightAndTheScreen)
{
    entraComo(criaUsuario("CARTAS", "SENHA12", {"MitEmiDeclPadr", "MitCGR", "MitOpeFCA", "MitOpeCDM"}));
    TFrmCartaDcl f;
    EXPECT_FALSE(f.BtnConf->isEnabled());
    EXPECT_TRUE(f.Tipo(0)->isEnabled());    // CGR
    EXPECT_FALSE(f.Tipo(1)->isEnabled());   // LIEV: no right
    EXPECT_TRUE(f.Tipo(6)->isEnabled());    // FCA
    EXPECT_TRUE(f.Tipo(14)->isEnabled());
    EXPECT_FALSE(f.Tipo(7)->isEnabled());   // CAD: no right
    EXPECT_FALSE(f.Tipo(8)->isEnabled());   // cash desk: no right
    EXPECT_FALSE(f.Tipo(13)->isEnabled());  // lock screen: no right
    EXPECT_FALSE(f.Tipo(3)->isEnabled());   // RIT: no right
    const bool cdm = ScreenRegistry::instance().find("MitOpeCDM") != nullptr;
    EXPECT_EQ(f.Tipo(17)->isEnabled(), cdm);  // right held: as linked

    TFrmMain principal;
    App::instance().FrmMain = &principal;
    f.Tipo(0)->click();
    EXPECT_TRUE(f.BtnConf->isEnabled());
    // Choosing another kind unchecks the first, and the single prompt expected below shows that
    // only the kind chosen last is acted on.
    f.Tipo(6)->click();
    EXPECT_FALSE(f.Tipo(0)->isChecked());
    f.Tipo(0)->click();
    f.BtnConf->click();
    EXPECT_EQ(prompts.texts(), QStringList{u"Esta opção abre a tela CGR. Selecione Turma, Aluno e a opção IMPRIMIR "
                                           "CARTA ESTÍMULO À REMATRÍCULA."_qs});
    ASSERT_EQ(principal.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(principal.mdiArea()->subWindowList().at(0)->widget()->objectName(), "AlvoMitCGR");
}

TEST_F(CartaDclTest, TheCashDeskKeepsAHubWithASaleInProgress)
{
    entraComo(criaUsuario("CARTCX", "SENHA12", {"MitEmiDeclPadr", "MitOpeCxa"}));
    TFrmCartaDcl f;
    ASSERT_TRUE(f.Tipo(8)->isEnabled());
    auto hub = std::make_unique<QWidget>();
    hub->show();
    TListOpeBcx cesta;
    cesta.Adiciona(new TOpeRcbTaxa(1, "ANA", 1, 1, db::Money::fromCents(1000), db::Money::fromCents(1000), 3));
    ServicoCaixa::instance().Hub = hub.get();
    ServicoCaixa::instance().Cesta = &cesta;
    f.Tipo(8)->click();
    f.BtnConf->click();
    EXPECT_TRUE(hub->isVisible());  // shown, not closed
    EXPECT_EQ(hubsCriados, 0);
    EXPECT_EQ(prompts.texts().size(), 1);

    // An empty basket: the hub gives way to the modal cash desk, which needs the user's cash book.
    cesta.Limpa();
    // The first confirmation gave one prompt and this one adds two, so the cash book refusal is at
    // index 2. No hub is built when that refusal comes.
    f.BtnConf->click();
    EXPECT_FALSE(hub->isVisible());
    EXPECT_EQ(hubsCriados, 0);
    ASSERT_EQ(prompts.texts().size(), 3);
    EXPECT_TRUE(prompts.texts().at(2).startsWith(u"ATENÇÃO! Para abrir um caixa"));
}
