#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmMain.h"
#include "enrolment/TFrmFM1.h"
#include "platform/ui/AjustesTela.h"
#include "tests/core/CoreFixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The screen of an office laptop, less what the desktop keeps: the main window's title bar above it and a
// taskbar below. Dialogs carry a title bar of their own.
constexpr int kLargura = 1366;
constexpr int kAltura = 768;
constexpr int kTitulo = 30;
constexpr int kBarraTarefas = 40;
const QRect kAreaUtil(0, 0, kLargura, kAltura - kBarraTarefas);

QRect global(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// The part of a widget that can be brought into view: a widget inside a scrolled viewport is reached by
// scrolling, so the viewport's own rectangle counts.
QRect alcancavel(const QWidget& w, const QWidget& janela)
{
    QRect r = global(w);
    for (const QWidget* p = w.parentWidget(); p && p != &janela; p = p->parentWidget())
        if (const auto* rolagem = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            rolagem && rolagem->viewport() == p)
            r = r.intersected(global(*p));
    return r;
}

QString nome(const QWidget& w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w); b && !b->text().isEmpty())
        return b->objectName() + " \"" + b->text() + "\"";
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// What of a window lies outside the area on the tab shown: its buttons and tab bars that need scroll arrows.
QStringList foraDaArea(QWidget& janela, const QRect& area)
{
    QStringList fora;
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        const QRect r = alcancavel(*b, janela);
        if (!r.isEmpty() && !area.contains(r))
            fora << nome(*b);
    }
    for (QTabBar* abas : janela.findChildren<QTabBar*>()) {
        if (!abas->isVisible())
            continue;
        int largura = 0;
        for (int i = 0; i < abas->count(); ++i)
            largura += abas->tabRect(i).width();
        if (largura > abas->width())
            fora << "abas de " + nome(*abas->parentWidget()) + " cortadas";
    }
    return fora;
}

// Every tab of every tab widget in turn, so that the buttons of each page are seen.
QStringList foraDaAreaEmCadaAba(QWidget& janela, const QRect& area)
{
    QStringList fora = foraDaArea(janela, area);
    for (QTabWidget* abas : janela.findChildren<QTabWidget*>()) {
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (i == atual || !abas->isTabEnabled(i))
                continue;
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& f : foraDaArea(janela, area))
                fora << abas->tabText(i) + ": " + f;
        }
        abas->setCurrentIndex(atual);
    }
    fora.removeDuplicates();
    return fora;
}

}  // namespace

class TelasCabemTest : public CoreTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ui::instalaAjustesDeTela(*qApp);
        aplicaDemo();
        if (HasFatalFailure())
            return;
        // A user of the administrators' group: every screen is open to him.
        login = entraPeloLogin(createUser("TELAS", "SENHA12"), "SENHA12");
        ASSERT_TRUE(login->LoginOk);
        App::instance().criaModulos();
        principal = new TFrmMain;
        App::instance().FrmMain = principal;
        // Maximised: the useful area less the main window's title bar.
        principal->setGeometry(kAreaUtil.adjusted(0, kTitulo, 0, 0));
        principal->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete principal.data();
        App::instance().FrmMain = nullptr;
        App::instance().liberaModulos();
        App::instance().FrmLogin = nullptr;
        login.reset();
        CoreTest::TearDown();
    }

    // A dialog run modally is shown, looked at on each tab and closed. The window manager places it; its size with
    // its title bar must fit the useful area, and its buttons lie inside it.
    int olhaDialogo(QDialog& dialogo)
    {
        dialogo.show();
        QApplication::processEvents();
        const QSize tamanho = dialogo.size() + QSize(0, kTitulo);
        if (tamanho.width() > kAreaUtil.width() || tamanho.height() > kAreaUtil.height())
            problemas << nome(dialogo) + QStringLiteral(" maior que a tela (%1x%2)").arg(tamanho.width()).arg(tamanho.height());
        for (const QString& f : foraDaAreaEmCadaAba(dialogo, global(dialogo)))
            problemas << nome(dialogo) + ": " + f;
        dialogo.hide();
        return QDialog::Rejected;
    }

    std::unique_ptr<TFrmLogin> login;
    QPointer<TFrmMain> principal;
    QStringList problemas;
};

TEST_P(TelasCabemTest, ButtonsAndTabsLieOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kLargura, kAltura))
        << "the test needs the platform's 1366x768 screen (tela_1366x768.json)";
    prompts.onDialog([this](QDialog& d) { return olhaDialogo(d); });
    principal->ExecutaItem(QString::fromStdString(GetParam()));
    QApplication::processEvents();

    QMdiArea* mdi = principal->mdiArea();
    const QRect areaMdi = global(*mdi->viewport());
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        const QRect r = global(*sub);
        if (!areaMdi.contains(r))
            problemas << nome(*sub->widget()) + QStringLiteral(" fora da área (%1,%2 %3x%4 em %5x%6)")
                                                    .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                    .arg(areaMdi.width()).arg(areaMdi.height());
        for (const QString& f : foraDaAreaEmCadaAba(*sub, areaMdi))
            problemas << nome(*sub->widget()) + ": " + f;
    }
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible() && janela != principal && !qobject_cast<QDialog*>(janela))
            for (const QString& f : foraDaAreaEmCadaAba(*janela, kAreaUtil))
                problemas << nome(*janela) + ": " + f;
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

std::vector<std::string> itensRegistrados()
{
    std::vector<std::string> itens;
    for (const QString& item : ScreenRegistry::instance().menuItems())
        itens.push_back(item.toStdString());
    return itens;
}

INSTANTIATE_TEST_SUITE_P(Registradas, TelasCabemTest, ::testing::ValuesIn(itensRegistrados()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The enrolment record viewer is a dialog of its screen's window: the window system keeps such a window above
// its owner, and the dialogs opened later over that window (the class chooser, questions, error boxes) above the
// viewer; a window kept above every window would hide them.
TEST(VisualizadorMatricula, StaysAboveItsScreenWithoutHidingTheDialogsOpenedOverIt)
{
    QWidget tela;
    tela.show();
    TFrmFM1 visualizador(&tela);
    visualizador.show();
    EXPECT_FALSE(visualizador.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(visualizador.windowType(), Qt::Dialog);
    ASSERT_TRUE(visualizador.windowHandle());
    EXPECT_EQ(visualizador.windowHandle()->transientParent(), tela.windowHandle());
}
