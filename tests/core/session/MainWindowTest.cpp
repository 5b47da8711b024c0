/*
 * Drives the real main window against a test database. A case puts in the rows, grants and
 * registered screens first, logs in through the login form to fill the session, and only then
 * builds a TFrmMain as a local, since the window takes its menu and captions from that state.
 * Items are found by object name and triggered as a user would, and the effects are read from the
 * menu, the MDI area, the status panels and the prompts. Answers must be queued in prompts before
 * the call that asks, and a case that shows the window queues a Yes to close it.
 */
#include "core/session/Acessos.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmDirSplash.h"
#include "core/session/TFrmLogin.h"
#include "core/session/TFrmMain.h"
#include "platform/db/Query.h"
#include "platform/ui/TBaloonHint.h"
#include "tests/core/CoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace {

// Stand-ins for the screens of the areas.
class TelaTeste : public QWidget {
public:
    using QWidget::QWidget;
};
// A second widget type, so that one case can register screens of different classes.
class OutraTela : public QWidget {
public:
    using QWidget::QWidget;
};
// Counts its destructions, so that a case can tell a deleted dialog from one merely closed. The
// counter is shared by all instances and outlives a case, so it is set to zero before use.
class DialogoTeste : public QDialog {
public:
    using QDialog::QDialog;
    ~DialogoTeste() override { ++destruidos; }
    static inline int destruidos = 0;
};

// Lists object names depth first, each item before the contents of its submenu. With
// apenasAlcancaveis a disabled item drops out together with everything below it, so an item that
// is itself enabled is still missing when a menu above it is disabled.
QStringList nomes(const QList<QAction*>& itens, bool apenasAlcancaveis)
{
    QStringList lista;
    for (QAction* item : itens) {
        // An item without the Tag property reads as 0 and is kept. One tagged 1 is skipped along
        // with any submenu, in both modes.
        if (item->isSeparator() || item->property("Tag").toInt() == 1)
            continue;
        if (!apenasAlcancaveis || item->isEnabled())
            lista << item->objectName();
        if (QMenu* submenu = item->menu(); submenu && (!apenasAlcancaveis || item->isEnabled()))
            lista << nomes(submenu->actions(), apenasAlcancaveis);
    }
    return lista;
}

}  // namespace

class MainWindowTest : public CoreTest {
protected:
    void TearDown() override
    {
        // A TFrmMain local to the test body is already destroyed here, so a pointer to it left in
        // App would dangle through the rest of the teardown.
        App::instance().FrmMain = nullptr;
        login.reset();
        CoreTest::TearDown();
    }

    // The branch's parameter row and a login through the login form, which fills the session.
    void entra(const QString& usuario, const QString& senha, const QString& flgImpNF = "N",
               const QString& flgECF = "N")
    {
        // Every call adds branch ABC again, so a case that logs in more than once empties both
        // tables between logins.
        sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
        db::Query param(*adminConnection, "INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs, Flg_ImpNF, Flg_ECF) "
                                          "VALUES ('ABC', 'F', 2.2, :nf, :ecf)");
        param.bind("nf", flgImpNF).bind("ecf", flgECF).exec();
        login = entraPeloLogin(usuario, senha);
        // ASSERT returns from this helper only: after a failed login the case is marked as failed
        // but its body still runs on.
        ASSERT_TRUE(App::instance().session().LoginOk);
    }

    void entraComoSupervisor(const QString& flgImpNF = "N", const QString& flgECF = "N")
    {
        entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor(), flgImpNF, flgECF);
    }

    std::unique_ptr<TFrmLogin> login;
};

TEST_F(MainWindowTest, CaptionStatusBarAndTheExitQuestion)
{
    // Unlike entra, these rows leave out Flg_ImpNF and Flg_ECF, so the window is built with
    // whatever the table gives by default.
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs) VALUES ('ABC', 'F', 2.2)");
    login = entraPeloLogin("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    ASSERT_TRUE(App::instance().session().LoginOk);

    TFrmMain main;
    main.show();
    EXPECT_EQ(main.windowTitle(), " Marvesta  - Versão 2.2");
    // The expected date is asked of the server, not taken from the clock of the test machine.
    db::Query today(*adminConnection, "SELECT to_char(CURRENT_DATE, 'DD/MM/YYYY')");
    today.exec();
    today.first();
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel1")->text(), today.value(0).asString());
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel2")->text(), "ABC");
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel3")->text(), "SUPERVISOR");

    // The question is asked inside close(), so the answer has to be waiting. No makes close()
    // return false and leaves the window up; Yes lets the second call through.
    prompts.answer(ui::Answer::No);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(prompts.texts().last(), "Deseja sair do Marvesta ?");
    prompts.answer(ui::Answer::Yes);
    EXPECT_TRUE(main.close());
}

// A group holds some functions; the items enabled are exactly those it holds whose screens exist. A name
// granted twice gives no right, the items of a disabled submenu are not examined, headers are left alone.
TEST_F(MainWindowTest, TheGroupsRightsEnableExactlyItsItems)
{
    // Gives the object name MitFilGrp to one more function, before criaUsuario grants rights by
    // name.
    sql("INSERT INTO TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj) VALUES (900, 'FILIAIS DO GRUPO (REPETIDA)', 'MitFilGrp')");
    const QString usuario = criaUsuario("SECRETARIA", "ABC123", {"MitMnuGer", "MitIniFil", "MitSalAul", "MitCadEsc",
                                                                 "MitFilGrp", "MitJan", "MitCascata", "MitDicas"});
    // Two of these are granted to the group (MitSalAul, MitFilGrp) and two are not (MitConQuaHor,
    // MitCadTur), while MitCadEsc is granted but gets no screen. The checks below tell these
    // combinations apart.
    for (const char* item : {"MitSalAul", "MitFilGrp", "MitConQuaHor", "MitCadTur"})
        ScreenRegistry::instance().add(item, OpenMode::Create, [](QWidget* p) { return new TelaTeste(p); });
    entra(usuario, "ABC123");

    TFrmMain main;
    QStringList alcancaveis = nomes(main.menuBar()->actions(), true);
    alcancaveis.sort();
    // Sorted first, so the order of the menu does not matter. Of the eight names granted,
    // MitFilGrp is missing because its name is repeated and MitCadEsc because it has no screen,
    // which leaves six.
    EXPECT_EQ(alcancaveis.join(' ').toStdString(), "MitCascata MitDicas MitIniFil MitJan MitMnuGer MitSalAul");
    EXPECT_FALSE(main.findChild<QAction*>("MitFilGrp")->isEnabled());
    // Right and item differ here: the group does hold MitFilGrp, yet the menu keeps the item
    // disabled.
    EXPECT_TRUE(TemAcesso("MitFilGrp", App::instance().session().Cod_Grp));
    EXPECT_FALSE(main.findChild<QAction*>("MitCadEsc")->isEnabled());  // granted, but no screen yet
    // "OPERAR PERÍODO" and "INICIAR PERÍODO" are not held: their items keep the state they were built with.
    EXPECT_FALSE(main.findChild<QAction*>("MitOpePer")->isEnabled());
    // Enabled in itself but absent from the reachable list above: it sits under a disabled
    // submenu, so its missing right was not looked at. The same goes for MitCadTur.
    EXPECT_TRUE(main.findChild<QAction*>("MitConQuaHor")->isEnabled());
    EXPECT_TRUE(main.findChild<QAction*>("MitCadTur")->isEnabled());
    EXPECT_TRUE(main.findChild<QAction*>("MitCadIniFil")->isEnabled());

    // Without the right to "&SAIR" the window still asks before closing.
    EXPECT_FALSE(main.findChild<QAction*>("MitSai")->isEnabled());
    main.show();
    prompts.answer(ui::Answer::Yes);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(prompts.texts().last(), "Deseja sair do Marvesta ?");
}

// Administrators hold one function for every item of the menu and every right the screens ask about.
TEST_F(MainWindowTest, AdministratorsHoldEveryItemOnce)
{
    // With 'S' the item MitEmiNFEqp stays in the MitCxa menu, so the walk below covers it too.
    entraComoSupervisor("S", "N");
    TFrmMain main;
    // Passing false takes in disabled items and their submenus as well.
    for (const QString& item : nomes(main.menuBar()->actions(), false)) {
        db::Query q(*adminConnection, "SELECT count(*) FROM TbAcessos A JOIN TbFuncoes F ON A.Cod_Fun = F.Cod_Fun "
                                      "WHERE A.Cod_Grp = 1 AND F.Nom_Obj = :n");
        q.bind("n", item).exec();
        q.first();
        // Exactly one: 0 would be an item with no function granted, and 2 a repeated name, which
        // keeps an item disabled for a group that holds it.
        EXPECT_EQ(q.value(0).asInt(), 1) << item.toStdString();
    }
    for (const char* direito : {"MitAltPlaPgto", "MitExcFF", "MitOpeCPB", "MitOpeFCB", "PanMulta1", "BbtExcCheque",
                                "DevolOutroDia", "LiqSaldoCR", "LiqSaldoDB", "BtnIniSldCCF", "BtAgdDir", "ImpCCA",
                                "BtnRelLanSal", "MitApgFF", "MitApgHisOpe"})
        EXPECT_TRUE(TemAcesso(direito, 1)) << direito;

    // This case registers no screens, so these items must be enabled without one, unlike MitCadEsc
    // in the case above.
    for (const char* proprio : {"MitDicas", "MitCascata", "MitLado", "MitOrgIco", "MitSai", "MitQuenor", "MitSirnel",
                                "MitUlvaro", "MitMnuGer", "MitCxa"})
        EXPECT_TRUE(main.findChild<QAction*>(proprio)->isEnabled()) << proprio;
    EXPECT_FALSE(main.findChild<QAction*>("MitEMLV")->isEnabled());
    EXPECT_FALSE(main.findChild<QAction*>("MitERN")->isVisible());
    EXPECT_EQ(main.findChild<QAction*>("MitCadIniFil")->text(), "                          C A D A S T R O S");
}

TEST_F(MainWindowTest, InvoiceItemFollowsTheFiscalFlags)
{
    // Being in the menu and being visible are checked apart: inMenu is whether MitCxa still holds
    // MitEmiNFEqp, visible whether the action is shown. With 'N' and 'PS' it stays in the menu but
    // hidden; with 'N' and 'N' it is taken off and hidden too.
    struct Case {
        const char* impNF;
        const char* ecf;
        const char* caption;
        bool inMenu;
        bool visible;
    };
    const Case cases[] = {
        {"S", "N", "OPERAR NOTA FISCAL", true, true},
        {"N", "N", "OPERAR RECIBOS", false, false},
        {"N", "PS", "OPERAR CUPOM FISCAL", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // entra inserts the same branch on each round, so the rows of the round before go first.
        sql("DELETE FROM TbParametros");
        sql("DELETE FROM TbUnidades");
        entraComoSupervisor(c.impNF, c.ecf);
        TFrmMain main;
        EXPECT_EQ(main.findChild<QAction*>("MitOpeNF")->text(), c.caption);
        // Looked up from the window and not from the menu, so it is found even after being taken
        // off MitCxa.
        auto* emiNFEqp = main.findChild<QAction*>("MitEmiNFEqp");
        EXPECT_EQ(main.findChild<QMenu*>("MitCxa")->actions().contains(emiNFEqp), c.inMenu);
        EXPECT_EQ(emiNFEqp->isVisible(), c.visible);
        login.reset();
    }
}

TEST_F(MainWindowTest, ReloadedParametersAdjustTheOpenWindow)
{
    entraComoSupervisor("S", "N");
    TFrmMain main;
    // Changed while the window is open. A NULL Flg_ECF must give the same result as the 'N', 'N'
    // case above: receipts, and no MitEmiNFEqp in the menu.
    sql("UPDATE TbParametros SET Flg_ImpNF = 'N', Flg_ECF = NULL");
    ASSERT_TRUE(App::instance().recarregaParametros());
    EXPECT_EQ(main.findChild<QAction*>("MitOpeNF")->text(), "OPERAR RECIBOS");
    EXPECT_FALSE(main.findChild<QMenu*>("MitCxa")->actions().contains(main.findChild<QAction*>("MitEmiNFEqp")));
    // Taken off once already: a second reload leaves it off.
    ASSERT_TRUE(App::instance().recarregaParametros());
    EXPECT_FALSE(main.findChild<QAction*>("MitEmiNFEqp")->isVisible());
}

TEST_F(MainWindowTest, ItemsOpenTheirScreensAsRegistered)
{
    auto& registry = ScreenRegistry::instance();
    registry.add("MitOpeFCE", OpenMode::Create, [](QWidget* p) { return new TelaTeste(p); });
    registry.add("MitMatPreMat", OpenMode::Single, [](QWidget* p) { return new TelaTeste(p); }, "TFrmFM");
    // The last argument is what makes two items share a window: MitCAA and MitAudEnq both give
    // TFrmCAA, so whichever comes second finds the window of the first.
    registry.add("MitCAA", OpenMode::Single, [](QWidget* p) { return new OutraTela(p); }, "TFrmCAA");
    registry.add("MitAudEnq", OpenMode::Single, [](QWidget* p) { return new OutraTela(p); }, "TFrmCAA");
    registry.add("MitCDP", OpenMode::Modal, [](QWidget* p) { return new DialogoTeste(p); });
    QWidget* recebida = nullptr;
    // The handler keeps a reference to a local of this case, so it must not run after the case
    // ends. Triggering its item below has to pass it the main window itself.
    registry.addHandler("MitOpeCxa", [&recebida](QWidget* w) { recebida = w; });
    entraComoSupervisor();
    TFrmMain main;
    main.show();
    QMdiArea* area = main.mdiArea();

    // Create mode makes a new window on each trigger, hence two.
    main.findChild<QAction*>("MitOpeFCE")->trigger();
    main.findChild<QAction*>("MitOpeFCE")->trigger();
    EXPECT_EQ(area->subWindowList().size(), 2);

    main.findChild<QAction*>("MitMatPreMat")->trigger();
    QMdiSubWindow* barra = area->subWindowList().last();
    // Minimised so that the second trigger has something to undo: it must bring the same window
    // back maximised and active, with the count still at 3.
    barra->showMinimized();
    main.findChild<QAction*>("MitMatPreMat")->trigger();
    EXPECT_EQ(area->subWindowList().size(), 3);
    EXPECT_TRUE(barra->isMaximized());
    EXPECT_EQ(area->activeSubWindow(), barra);

    // The enrolment bar is reached from the class transfer too, after a word on where to do it.
    ASSERT_TRUE(main.findChild<QAction*>("MitTraTurFil")->isEnabled());
    // Moves the focus away first; with barra already active the check after the trigger would
    // prove nothing.
    area->setActiveSubWindow(area->subWindowList().first());
    main.findChild<QAction*>("MitTraTurFil")->trigger();
    EXPECT_EQ(prompts.texts().last(), "Para transferir aluno matriculado de turma, troque-a na FM.");
    EXPECT_EQ(area->activeSubWindow(), barra);
    EXPECT_EQ(area->subWindowList().size(), 3);

    main.findChild<QAction*>("MitCAA")->trigger();
    main.findChild<QAction*>("MitAudEnq")->trigger();
    EXPECT_EQ(area->subWindowList().size(), 4);

    // A closed single-instance screen is created anew.
    barra->close();
    // The closed window is deleted later, through a posted event, and no event loop runs here, so
    // the deletion is delivered by hand. From here on barra points to nothing and must not be
    // used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area->subWindowList().size(), 3);
    main.findChild<QAction*>("MitMatPreMat")->trigger();
    EXPECT_EQ(area->subWindowList().size(), 4);

    int mostrados = 0;
    // Stands in for the user at the modal dialog and supplies its result. The dialog must have
    // been shown once and destroyed by the time trigger() returns.
    prompts.onDialog([&mostrados](QDialog&) {
        ++mostrados;
        return int(QDialog::Accepted);
    });
    DialogoTeste::destruidos = 0;
    main.findChild<QAction*>("MitCDP")->trigger();
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(DialogoTeste::destruidos, 1);

    main.findChild<QAction*>("MitOpeCxa")->trigger();
    EXPECT_EQ(recebida, &main);

    prompts.answer(ui::Answer::Yes);
    main.close();
}

// A screen made maximised fills the area when the menu opens it; any other keeps its own size.
TEST_F(MainWindowTest, AScreenMadeMaximisedFillsTheArea)
{
    auto& registry = ScreenRegistry::instance();
    registry.add("MitOpeFCE", OpenMode::Create, [](QWidget* p) { return new TelaTeste(p); });
    registry.add("MitCAA", OpenMode::Child, [](QWidget* p) {
        auto* tela = new OutraTela(p);
        tela->setWindowState(Qt::WindowMaximized);
        return tela;
    });
    entraComoSupervisor();
    TFrmMain main;
    main.show();
    QMdiArea* area = main.mdiArea();
    // The ordinary screen opens first, into an empty area, so that no maximised window can affect
    // its state.
    main.findChild<QAction*>("MitOpeFCE")->trigger();
    EXPECT_FALSE(area->subWindowList().last()->isMaximized());
    main.findChild<QAction*>("MitCAA")->trigger();
    EXPECT_TRUE(area->subWindowList().last()->isMaximized());
    // isMaximized() only reports the state; the size shows that the window really covers the area.
    EXPECT_EQ(area->subWindowList().last()->size(), area->viewport()->size());
    prompts.answer(ui::Answer::Yes);
    main.close();
}

TEST_F(MainWindowTest, WindowArrangementItems)
{
    ScreenRegistry::instance().add("MitOpeFCE", OpenMode::Create, [](QWidget* p) { return new TelaTeste(p); });
    entraComoSupervisor();
    TFrmMain main;
    main.resize(1000, 700);
    main.show();
    for (int i = 0; i < 3; ++i)
        main.findChild<QAction*>("MitOpeFCE")->trigger();
    // Kept as a list so that each index stays with the same window, whatever is activated or
    // rearranged later.
    const QList<QMdiSubWindow*> janelas = main.mdiArea()->subWindowList();

    main.findChild<QAction*>("MitLado")->trigger();
    EXPECT_FALSE(janelas[0]->geometry().intersects(janelas[1]->geometry()));
    main.findChild<QAction*>("MitCascata")->trigger();
    EXPECT_LT(janelas[0]->pos().x(), janelas[1]->pos().x());
    EXPECT_LT(janelas[0]->pos().y(), janelas[1]->pos().y());

    // Minimised windows go side by side along the bottom of the area.
    janelas[0]->showMinimized();
    janelas[2]->showMinimized();
    // Moved away from where minimising left them, so that the item has something to arrange.
    janelas[0]->move(200, 100);
    janelas[2]->move(300, 50);
    main.findChild<QAction*>("MitOrgIco")->trigger();
    const int fundo = main.mdiArea()->viewport()->height();
    // QRect::bottom() is y + height - 1, so a window 30 high at y 570 gives 599 and needs the 1 to
    // equal a viewport height of 600.
    EXPECT_EQ(janelas[0]->geometry().bottom() + 1, fundo);
    EXPECT_EQ(janelas[2]->geometry().bottom() + 1, fundo);
    EXPECT_EQ(janelas[0]->x(), 0);
    // Placed from the left edge with no gap, in list order; janelas[1] is not minimised and takes
    // up no place between them.
    EXPECT_EQ(janelas[2]->x(), janelas[0]->width());

    prompts.answer(ui::Answer::Yes);
    main.close();
}

TEST_F(MainWindowTest, SiblingProgramsStartFromTheProgramsFolder)
{
    entraComoSupervisor();
    TFrmMain main;
    const QDir pasta(QCoreApplication::applicationDirPath());
    // Clears any copy left by an earlier run, so that the program is certainly missing for the
    // first trigger.
    QFile::remove(pasta.filePath("ulvaro"));
    // Sirnel and Quenor are built beside Marvesta: only programs the build does not make are missing.
    main.findChild<QAction*>("MitUlvaro")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList({
                                   "O arquivo ULVARO.EXE não foi encontrado na mesma pasta onde encontra-se o Marvesta.",
                               }));

    // Started by its path, whatever the current folder, with no shell in between.
    QTemporaryDir outra;
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // checks.
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(outra.path());
    const QString marca = outra.filePath("iniciado");
    // The started script inherits this variable and learns from it which file to create; that file
    // is the proof that it ran.
    qputenv("RADEZE_TEST_MARKER", marca.toLocal8Bit());
    QFile programa(pasta.filePath("ulvaro"));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write("#!/bin/sh\ntouch \"$RADEZE_TEST_MARKER\"\n");
    // Closed before it is started, so that the whole script is on disk. The owner's execute
    // permission set next is needed to run it by its path.
    programa.close();
    programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prompts.clear();
    main.findChild<QAction*>("MitUlvaro")->trigger();
    QElapsedTimer espera;
    espera.start();
    // The program runs on its own after trigger() returns, so its marker is polled for every 20
    // ms, for at most 30 seconds.
    while (!QFile::exists(marca) && espera.elapsed() < 30000)
        QThread::msleep(20);
    // Leaves the temporary folder before it is removed at the end of the case.
    QDir::setCurrent(anterior);
    QFile::remove(pasta.filePath("ulvaro"));
    EXPECT_TRUE(QFile::exists(marca));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(MainWindowTest, LeavingClosesTheConnectionOnlyOnYes)
{
    entraComoSupervisor();
    TFrmMain main;
    main.show();
    QAction* sair = main.findChild<QAction*>("MitSai");
    prompts.answer(ui::Answer::No);
    sair->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(App::instance().DtbRADEZE().isOpen());
    // After the refused exit the rights must still be answered as before.
    EXPECT_TRUE(TemAcesso("MitSai", 1));

    prompts.answer(ui::Answer::Yes);
    // The same item with the other answer: the window goes and the connection closes with it.
    sair->trigger();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());
}

TEST_F(MainWindowTest, HintsBalloonAndBackground)
{
    entraComoSupervisor();
    TFrmMain main;
    // Wide enough for the pixels sampled from the background below, the farthest at x = 672.
    main.resize(1000, 700);
    main.show();

    // The menu items that have a hint show it in panel 0 while the mouse is on them; the others clear it.
    const QStringList comDica = {"MitOpeLIEV", "MitRemMTTROU", "MitOpeFCA", "MitOpeFCH", "MitOpeFPA", "MitOpeFCE",
                                 "MitOpeRITSec", "MitOpeRITPro", "MitOpeCDM", "MitExbBCX", "MitGerCCF", "MitOpeIFOP"};
    QStringList mostram;
    for (QAction* acao : main.findChildren<QAction*>()) {
        // Sends the status tip event that hovering over the item would cause, so no mouse is
        // needed. An action without a hint sends an empty text, which must clear what the one
        // before it left.
        acao->showStatusText(&main);
        const QString painel = main.findChild<QLabel*>("StBarMainPanel0")->text();
        EXPECT_EQ(painel, acao->statusTip()) << acao->objectName().toStdString();
        if (!painel.isEmpty())
            mostram << acao->objectName();
    }
    // Compared as sets because the order of findChildren does not matter; a missing hint and an
    // extra one both fail.
    EXPECT_EQ(QSet<QString>(mostram.begin(), mostram.end()), QSet<QString>(comDica.begin(), comDica.end()));
    main.findChild<QAction*>("MitOpeFCH")->showStatusText(&main);
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel0")->text(), "FCH - Ficha de Chamada");
    main.findChild<QAction*>("MitAgendas")->showStatusText(&main);
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel0")->text(), "");

    auto* balao = main.findChild<ui::TBaloonHint*>("BaloonHint1");
    ASSERT_NE(balao, nullptr);
    EXPECT_EQ(balao->HintColor, QColor(Qt::yellow));
    EXPECT_EQ(balao->hintPauseTime(), 300);
    auto* painel = main.findChild<QLabel*>("StBarMainPanel2");
    painel->setToolTip("Filial");
    // A tooltip request sent straight to the panel, with a local and a global position, in place
    // of waiting for the mouse to rest there.
    QHelpEvent dica(QEvent::ToolTip, QPoint(2, 2), QPoint(300, 300));
    QApplication::sendEvent(painel, &dica);
    ASSERT_NE(balao->balloon(), nullptr);
    EXPECT_TRUE(balao->balloon()->isVisible());

    // White, with the brand picture at its place.
    const QImage fundo = main.mdiArea()->viewport()->grab().toImage();
    EXPECT_EQ(fundo.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(fundo.pixelColor(540, 100), QColor(Qt::white));
    // The picture's corner is at (551, 7): this samples a point 121 to the right and 40 down,
    // inside it, while x = 540 above lies 11 pixels to its left and must stay white.
    EXPECT_NE(fundo.pixelColor(551 + 121, 7 + 40), QColor(Qt::white));

    prompts.answer(ui::Answer::Yes);
    main.close();
}

TEST_F(MainWindowTest, WaitSplashHoldsTheHourglassWhileShown)
{
    {
        // Confined to its own block, so that it is gone before the login below and cannot affect
        // the last two checks.
        TFrmDirSplash splash;
        EXPECT_EQ(splash.windowTitle(), "ACESSO AO SISTEMA");
        splash.setInfo("          Verificando suas permissões...");
        EXPECT_EQ(splash.findChild<QLabel*>("LbInfo")->text(), "          Verificando suas permissões...");
        splash.show();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        splash.close();
        // Checked while the splash still exists: closing it has to give the cursor back, not its
        // destructor.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    entraComoSupervisor();
    TFrmMain main;
    // Once the login and the window are done, the window holds no splash and no wait cursor is
    // left set.
    EXPECT_EQ(main.findChild<TFrmDirSplash*>(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
