/*
 * Tests the way into the program and out of it: the login dialog with its refusals, the exit code,
 * and the main window's status bar, leaving question and menu. Dialogs shown directly are filled
 * in by entra, while ExecutaQuenor, which runs its own dialog, is driven through a handler given
 * to prompts.onDialog. Messages are compared in full and in order, since the text tells which
 * check refused the user.
 */
#include "labagenda/Quenor.h"
#include "labagenda/TFmMain.h"
#include "tests/labagenda/QuenorFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

using namespace quenor;

namespace {

// The refusal when the database server does not accept the name and password.
const QString kBanco = "Usuário e Senha, no Banco de Dados, Inválidos !";
// The refusal when the server accepted the login but the program's own check finds no such user.
const QString kSistema = "Usuário e Senha, no Sistema, Inválidos !";

// The click runs the whole login before it returns, so messages, LoginOk and visibility can be
// checked right afterwards.
void entra(QDialog& login, const QString& usuario, const QString& senha)
{
    login.findChild<QLineEdit*>("EdtNom_Usu")->setText(usuario);
    login.findChild<QLineEdit*>("EdtDsc_Snh")->setText(senha);
    login.findChild<QPushButton*>("BtnOk")->click();
}

}  // namespace

using QuenorLoginTest = QuenorTest;

TEST_F(QuenorLoginTest, AUserHoldingMitQuenorLogsInOnTheBranch)
{
    TFrmLoginSatelite login(RegrasQuenor());
    login.show();
    EXPECT_EQ(login.windowTitle(), "Quenor  ACESSO - Versão 3.1");
    entra(login, usuario_, "SENHA12");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(login.LoginOk);
    EXPECT_EQ(login.Sgl_Uni, "CTR");
}

// A refusal of the server never ends the program; the third user check that finds no user does; an inactive
// user and a user without the right (a group holding no right at all included) end it at once.
TEST_F(QuenorLoginTest, FailuresAndTheirCounting)
{
    {
        TFrmLoginSatelite login(RegrasQuenor());
        login.show();
        // Four is one more than the three misses that end the login in the next case, which shows
        // that server refusals are not counted.
        for (int i = 0; i < 4; ++i)
            entra(login, usuario_, "ERRADA1");
        EXPECT_EQ(prompts.texts(), QStringList(4, kBanco));
        EXPECT_TRUE(login.isVisible());
    }
    const QString semLinha = createUser("SEMLINHA", "SENHA12", "A", true);
    {
        prompts.clear();
        TFrmLoginSatelite login(RegrasQuenor());
        login.show();
        entra(login, semLinha, "SENHA12");
        // The wrong password in the middle is refused by the server and does not count. The misses
        // are therefore tries 1, 3 and 4, and the dialog is still open after the third try.
        entra(login, semLinha, "ERRADA1");
        entra(login, semLinha, "SENHA12");
        EXPECT_TRUE(login.isVisible());
        entra(login, semLinha, "SENHA12");
        EXPECT_EQ(prompts.texts(), (QStringList{kSistema, kBanco, kSistema, kSistema}));
        EXPECT_FALSE(login.isVisible());
        EXPECT_FALSE(login.LoginOk);
    }
    const QString inativo = createUser("INATIVO", "SENHA12", "I");
    // This user belongs to a group, but one that gives no right to this program; the next user
    // belongs to none. Both get the same message.
    const QString semDireito = criaUsuario("SEMDIR", "SENHA12", {"MitSirnel"});
    const QString semAcesso = criaUsuario("SEMACESSO", "SENHA12");
    const QString recusa = "Este usuário não tem permissão para abrir o Quenor.";
    const std::pair<QString, QString> casos[] = {
        {inativo, " Usuário Inativo !"}, {semDireito, recusa}, {semAcesso, recusa}};
    // A new dialog for each user, because each of these refusals closes it on the first try.
    for (const auto& [nome, mensagem] : casos) {
        prompts.clear();
        TFrmLoginSatelite login(RegrasQuenor());
        login.show();
        entra(login, nome, "SENHA12");
        EXPECT_EQ(prompts.texts(), QStringList{mensagem});
        EXPECT_FALSE(login.isVisible());
        EXPECT_FALSE(login.LoginOk);
    }
}

TEST_F(QuenorLoginTest, EveryWayOutEndsWithZero)
{
    const QString semDireito = criaUsuario("SEMDIR", "SENHA12", {"MitSirnel"});
    // The handler stands in for the user when ExecutaQuenor runs its dialog: here he gives up
    // without typing.
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(ExecutaQuenor(), 0);
    prompts.onDialog([&](QDialog& d) {
        entra(d, semDireito, "SENHA12");
        // The refusal has already closed the dialog by now, so its own result is handed back.
        return d.result();
    });
    EXPECT_EQ(ExecutaQuenor(), 0);
    // One message for both runs: giving up raises none.
    EXPECT_EQ(prompts.texts(), QStringList{"Este usuário não tem permissão para abrir o Quenor."});
}

TEST_F(QuenorLoginTest, TheMainWindowShowsTheSessionAndAsksBeforeLeaving)
{
    entraComo(usuario_);
    // This local window hides the fixture's member of the same name, which stays empty because
    // entraNoPrograma is not called.
    TFmMain principal(App::instance().session(), App::instance().DtbRADEZE());
    principal.show();
    EXPECT_EQ(principal.windowTitle(), "Quenor - Versão 3.1");
    EXPECT_EQ(principal.findChild<QLabel*>("StatusBar1Panel1")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(principal.findChild<QLabel*>("StatusBar1Panel2")->text(), "CTR");
    EXPECT_EQ(principal.findChild<QLabel*>("StatusBar1Panel3")->text(), usuario_);
    prompts.answer(ui::Answer::No);
    principal.findChild<QAction*>("MSair")->trigger();
    EXPECT_TRUE(principal.isVisible());
    principal.findChild<QAction*>("MHorarios")->trigger();
    principal.findChild<QAction*>("MHorarios")->trigger();
    // Choosing the same item twice brings back the open window instead of adding a second one.
    EXPECT_EQ(principal.Mdi()->subWindowList().size(), 1);
    prompts.answer(ui::Answer::Yes);
    principal.findChild<QAction*>("MSair")->trigger();
    EXPECT_FALSE(principal.isVisible());
    EXPECT_EQ(prompts.texts(), QStringList(2, "Deseja sair do Quenor?"));
}

// The menu is reached by the keyboard: every item has a mnemonic, none shared on its level.
TEST_F(QuenorLoginTest, EveryMenuItemHasItsOwnMnemonic)
{
    entraComo(usuario_);
    TFmMain principal(App::instance().session(), App::instance().DtbRADEZE());
    // A std::function and not a plain auto lambda, because it calls itself for the submenus.
    std::function<void(const QList<QAction*>&)> confere = [&](const QList<QAction*>& acoes) {
        // Declared inside the call, so each menu level starts with no letters taken and a submenu
        // may reuse its parent's.
        QSet<QChar> letras;
        for (const QAction* a : acoes) {
            if (a->isSeparator())
                continue;
            const qsizetype e = a->text().indexOf('&');
            // The assertion leaves just this call: the rest of the level is skipped, while the
            // levels above carry on.
            ASSERT_GE(e, 0) << a->text().toStdString();
            // Compared in upper case, as a mnemonic ignores case: "&Sair" and "Con&sulta" on one
            // level would clash.
            const QChar letra = a->text().at(e + 1).toUpper();
            EXPECT_FALSE(letras.contains(letra)) << a->text().toStdString();
            letras.insert(letra);
            if (a->menu())
                confere(a->menu()->actions());
        }
    };
    confere(principal.menuBar()->actions());
}
