/*
 * Checks how the rights stored in TbFuncoes and TbAcessos turn into enabled actions, visible tabs
 * and a walked menu. The fixture opens the branch session before inserting the rows, and each test
 * then applies the rights of group 7 to widgets whose object names are matched against Nom_Obj.
 * The widgets' starting state matters, since it shows whether a call changed them or passed them
 * by.
 */
#include "core/session/Acessos.h"
#include "tests/core/CoreFixture.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

// Rights of groups 7 and 8 on the branch's functions, checked on the program's connection.
class AcessosTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
        // Functions 902 and 903 share one object name on purpose, and 905 is granted only to group
        // 8, so both cases can be told apart from a name that does not exist.
        sql("INSERT INTO TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj) VALUES "
            "(901, 'UMA', 'BtnUma'), (902, 'DUAS', 'BtnDuas'), (903, 'DUAS DE NOVO', 'BtnDuas'), "
            "(904, 'ABA', 'TabPrecos'), (905, 'OUTRO GRUPO', 'BtnOutro'), (906, 'RAIZ', 'MitRaiz'), "
            "(907, 'FOLHA', 'MitFolha'), (908, 'NETO', 'MitNeto')");
        sql("INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) VALUES "
            "(7, 901), (7, 902), (7, 903), (7, 904), (8, 905), (7, 906), (7, 907), (7, 908)");
    }
};

TEST_F(AcessosTest, ExactlyOneFunctionEnablesButAnyGrantsTheRight)
{
    struct Case {
        const char* nome;
        bool habilita;
        bool temAcesso;
    };
    const Case cases[] = {
        {"BtnUma", true, true},
        {"BtnDuas", false, true},    // two functions of the group with the same name
        {"btnuma", false, false},    // names are compared exactly
        {"BtnOutro", false, false},  // held by another group
        {"BtnNenhum", false, false}, // no such function
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // A new action starts enabled, so a false result shows that the call disabled it.
        QAction item(c.nome);
        item.setObjectName(c.nome);
        HabilitaPorAcesso(&item, 7);
        EXPECT_EQ(item.isEnabled(), c.habilita);
        EXPECT_EQ(TemAcesso(c.nome, 7), c.temAcesso);
    }
    EXPECT_TRUE(PodeGravar(7));
    // Group 99 has no rows in TbAcessos here, yet the answer is still true.
    EXPECT_TRUE(PodeGravar(99));
}

TEST_F(AcessosTest, TabPagesAreShownOrHidden)
{
    QTabWidget abas;
    auto* precos = new QWidget;
    precos->setObjectName("TabPrecos");
    auto* outra = new QWidget;
    outra->setObjectName("TabOutra");
    abas.addTab(precos, "PREÇOS");
    abas.addTab(outra, "OUTRA");
    HabilitaPorAcesso(precos, 7);
    HabilitaPorAcesso(outra, 7);
    // A page's right acts on its tab: the page without one is hidden in the tab widget, not merely
    // disabled.
    EXPECT_TRUE(abas.isTabVisible(0));
    EXPECT_FALSE(abas.isTabVisible(1));
    EXPECT_TRUE(precos->isEnabled());
}

TEST_F(AcessosTest, MenuWalkSkipsHeadersAndTheItemsOfDisabledSubmenus)
{
    // MitRaiz: header, separator, MitFolha, MitSemDireito (submenu: MitNeto, kept disabled by design).
    QMenu raiz;
    raiz.setObjectName("MitRaiz");
    raiz.menuAction()->setObjectName("MitRaiz");
    QAction* cabecalho = raiz.addAction("C A D A S T R O S");
    cabecalho->setObjectName("MitCabecalho");
    // The header has no row in TbFuncoes; the walk must leave it enabled all the same.
    cabecalho->setProperty("Tag", 1);
    QAction* separador = raiz.addSeparator();
    QAction* folha = raiz.addAction("FOLHA");
    folha->setObjectName("MitFolha");
    // Disabled beforehand so that ending enabled proves the walk reached it and applied function
    // 907.
    folha->setEnabled(false);
    QMenu* semDireito = raiz.addMenu("SEM DIREITO");
    semDireito->menuAction()->setObjectName("MitSemDireito");
    QAction* neto = semDireito->addAction("NETO");
    neto->setObjectName("MitNeto");
    // Group 7 holds MitNeto through function 908, so staying disabled shows that the walk stopped
    // at its parent, which has no right.
    neto->setEnabled(false);

    HabilitaMenuPorAcesso(raiz.menuAction(), 7);
    EXPECT_TRUE(raiz.menuAction()->isEnabled());
    EXPECT_TRUE(cabecalho->isEnabled());
    EXPECT_TRUE(separador->isEnabled());
    EXPECT_TRUE(folha->isEnabled());
    EXPECT_FALSE(semDireito->menuAction()->isEnabled());
    EXPECT_FALSE(neto->isEnabled());  // held, but never examined
}
