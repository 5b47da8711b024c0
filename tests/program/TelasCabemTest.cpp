#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmMain.h"
#include "core/session/TelasRegistradas.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/changes/TFrmTROU.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMultiHash>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <functional>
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

// A control the user reads or works: a grid under one of them hides its rows, or it hides the grid's.
bool ehControle(const QWidget& w)
{
    if (qobject_cast<const QTabBar*>(w.parentWidget()) || qobject_cast<const QComboBox*>(w.parentWidget())
        || qobject_cast<const QAbstractSpinBox*>(w.parentWidget()))
        return false;
    if (const auto* rotulo = qobject_cast<const QLabel*>(&w))
        return !rotulo->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w)
        || qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QGroupBox*>(&w)
        || qobject_cast<const QAbstractScrollArea*>(&w);
}

// The grids of a window that lie under or over another control of it.
QStringList gradesSobrepostas(QWidget& janela)
{
    QStringList sobrepostas;
    for (QTableView* grade : janela.findChildren<QTableView*>()) {
        if (!grade->isVisible())
            continue;
        const QRect r = alcancavel(*grade, janela);
        for (QWidget* w : janela.findChildren<QWidget*>())
            if (w != grade && w->isVisible() && !grade->isAncestorOf(w) && !w->isAncestorOf(grade) && ehControle(*w)
                && r.intersects(alcancavel(*w, janela)))
                sobrepostas << nome(*grade) + " sobreposta a " + nome(*w);
    }
    return sobrepostas;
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
    return fora + gradesSobrepostas(janela);
}

// The event loop run until the screen kit's adjustments settle: a grid fitted to its columns widens its window,
// whose layouts then hand the grid its room and fit it again, each step queued after the one before.
void assenta()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// What a look at a window finds on every tab of every tab widget in turn, so that each page is seen.
QStringList emCadaAba(QWidget& janela, const std::function<QStringList()>& olha)
{
    QStringList achados = olha();
    for (QTabWidget* abas : janela.findChildren<QTabWidget*>()) {
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (i == atual || !abas->isTabEnabled(i))
                continue;
            abas->setCurrentIndex(i);
            assenta();
            for (const QString& f : olha())
                achados << abas->tabText(i) + ": " + f;
        }
        abas->setCurrentIndex(atual);
        assenta();
    }
    achados.removeDuplicates();
    return achados;
}

QStringList foraDaAreaEmCadaAba(QWidget& janela, const QRect& area)
{
    return emCadaAba(janela, [&] { return foraDaArea(janela, area); });
}

// The same for a dialog, whose own area is where it stands on each tab: a page that needs more room widens it.
QStringList foraDoDialogoEmCadaAba(QDialog& dialogo)
{
    return emCadaAba(dialogo, [&] {
        QStringList fora = foraDaArea(dialogo, global(dialogo));
        if (dialogo.width() > kAreaUtil.width())
            fora << QStringLiteral("maior que a tela (%1 de largura)").arg(dialogo.width());
        return fora;
    });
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
        ASSERT_TRUE(App::instance().session().LoginOk);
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
        else if (!kAreaUtil.contains(QRect(dialogo.pos(), tamanho)))
            problemas << nome(dialogo) + QStringLiteral(" fora da tela (em %1,%2)").arg(dialogo.x()).arg(dialogo.y());
        for (const QString& f : foraDoDialogoEmCadaAba(dialogo))
            problemas << nome(dialogo) + ": " + f;
        dialogo.hide();
        return QDialog::Rejected;
    }

    // Runs a menu item and looks at each window it opens: the dialogs it runs first, each while shown, then the
    // windows left in view.
    void abreOlhando(const QString& item, const std::function<void(QWidget&)>& olha)
    {
        prompts.onDialog([&olha](QDialog& d) {
            d.show();
            assenta();
            olha(d);
            d.hide();
            return int(QDialog::Rejected);
        });
        principal->ExecutaItem(item);
        assenta();
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (janela->isVisible())
                olha(*janela);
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
        if (janela->isVisible() && janela != principal && !qobject_cast<QDialog*>(janela)) {
            if (!kAreaUtil.contains(janela->frameGeometry()))
                problemas << nome(*janela) + QStringLiteral(" fora da tela (%1,%2 %3x%4)")
                                                 .arg(janela->x()).arg(janela->y()).arg(janela->width()).arg(janela->height());
            for (const QString& f : foraDaAreaEmCadaAba(*janela, kAreaUtil))
                problemas << nome(*janela) + ": " + f;
        }
    if (principal->width() > kLargura)
        problemas << QStringLiteral("janela principal com %1 de largura").arg(principal->width());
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
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The hub's screens are keyed by form and mode ("TfrmRcbProd:0").
                             std::string nome = info.param;
                             std::replace_if(nome.begin(), nome.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return nome;
                         });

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

namespace {

// The window a widget lies in: a child window of the main window's area, or a window of its own.
QWidget& janelaDe(QWidget& w)
{
    QWidget* janela = &w;
    while (!janela->isWindow() && !qobject_cast<QMdiSubWindow*>(janela))
        janela = janela->parentWidget();
    return *janela;
}

// What a window could still grow inside the area it opens in.
int espacoParaCrescer(QWidget& janela)
{
    const auto* sub = qobject_cast<QMdiSubWindow*>(&janela);
    const int disponivel = sub ? sub->mdiArea()->viewport()->width() : janela.screen()->availableGeometry().width();
    return disponivel - janela.width();
}

// What a grid's shown columns need: each its widest content (up to fifty average characters) and its title on
// three lines at most.
int larguraNecessaria(QTableView& grade)
{
    const int limite = grade.fontMetrics().averageCharWidth() * 50;
    int total = 0;
    for (int c = 0; c < grade.horizontalHeader()->count(); ++c)
        if (!grade.isColumnHidden(c))
            total += std::max(std::min(limite, static_cast<QAbstractItemView&>(grade).sizeHintForColumn(c)),
                              ui::LarguraDoTituloDaColuna(grade, c));
    return total;
}

// A window as wide as the area it opens in can give its grids no more room.
bool ocupaALargura(QWidget& janela) { return espacoParaCrescer(janela) <= 0; }

// The grids of a window in view whose columns are narrower than their titles or contents, that the window cuts
// on the right or that scroll sideways while the window could still grow, or whose titles show a "~".
QStringList gradesEstreitas(QWidget& janela)
{
    QStringList estreitas;
    for (QTableView* grade : janela.findChildren<QTableView*>()) {
        if (!grade->isVisible() || !grade->model())
            continue;
        estreitas << testsupport::colunasEstreitas(*grade);
        const bool podeCrescer = !ocupaALargura(janelaDe(*grade));
        const int visivel = grade->visibleRegion().boundingRect().width();
        if (visivel < grade->width() && podeCrescer)
            estreitas << grade->objectName() + QStringLiteral(" cortada (%1 de %2)").arg(visivel).arg(grade->width());
        // A grid scrolls sideways only when its columns, each as wide as its widest value and its title on three
        // lines, could not fit however wide its window grew.
        const int alem = grade->horizontalHeader()->length() - grade->viewport()->width();
        const int espaco = std::max(0, espacoParaCrescer(janelaDe(*grade)));
        if (grade->horizontalScrollBar()->maximum() > 0 && larguraNecessaria(*grade) <= grade->viewport()->width() + espaco)
            estreitas << grade->objectName() + QStringLiteral(" rola para o lado (%1 px a mais, a janela cresceria %2, as colunas precisam de %3)")
                                                   .arg(alem).arg(espaco).arg(larguraNecessaria(*grade));
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (const QString t = grade->model()->headerData(c, Qt::Horizontal).toString(); t.contains('~'))
                estreitas << grade->objectName() + " \"" + t + "\"";
    }
    return estreitas;
}

// The edits of a window in view too narrow for the text they show (a masked one for its mask) beside their icons.
// The edit of a combo box is sized by its list.
QStringList camposCortados(QWidget& janela)
{
    QStringList cortados;
    for (QLineEdit* campo : janela.findChildren<QLineEdit*>()) {
        if (!campo->isVisible() || qobject_cast<QComboBox*>(campo->parentWidget()))
            continue;
        const int moldura = campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, campo) : 0;
        const QMargins margens = campo->textMargins();
        const int espaco = campo->contentsRect().width() - 2 * moldura - margens.left() - margens.right()
            - ui::LarguraDosIcones(*campo) - 4;
        const int texto = campo->fontMetrics().horizontalAdvance(campo->displayText());
        if (texto > espaco)
            cortados << nome(*campo) + QStringLiteral(" \"%1\" cortado (%2 < %3)").arg(campo->displayText()).arg(espaco).arg(texto);
    }
    return cortados;
}

// With RADEZE_TELAS_PNG naming a folder, a window looked at is kept there as a picture, for a person to look at.
void guardaImagem(QWidget& janela, const std::string& tela)
{
    const QString pasta = qEnvironmentVariable("RADEZE_TELAS_PNG");
    if (pasta.isEmpty())
        return;
    const QString nome = QString::fromStdString(tela) + "-" + janela.objectName() + ".png";
    janela.grab().save(QDir(pasta).filePath(nome));
}

}  // namespace

// Grids take the room their titles and contents need and edits show their whole value, on every page of every
// registered screen and of the dialogs they open first.
TEST_P(TelasCabemTest, GridsAndEditsShowTheirTitlesAndContents)
{
    const auto olha = [this](QWidget& janela) {
        guardaImagem(janela, GetParam());
        return emCadaAba(janela, [&janela] { return gradesEstreitas(janela) + camposCortados(janela); });
    };
    abreOlhando(QString::fromStdString(GetParam()), [&](QWidget& janela) { problemas << olha(janela); });
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

// The records a screen opens for a student (FI from the front desk or the hub) show his values whole: the demo's
// student with the longest e-mail, his birth date and phones.
TEST_F(TelasCabemTest, TheIndividualRecordShowsAStudentsValuesWhole)
{
    db::Query aluno(*adminConnection, "SELECT Cod_Alu FROM TbAlunos WHERE Email_Alu IS NOT NULL AND Dat_Nas IS NOT NULL "
                                      "ORDER BY length(Email_Alu) DESC, Cod_Alu LIMIT 1");
    aluno.exec();
    ASSERT_TRUE(aluno.first());
    prompts.onDialog([this](QDialog& d) {
        d.show();
        assenta();
        guardaImagem(d, "TFrmFI");
        problemas << emCadaAba(d, [&d] { return camposCortados(d); });
        d.hide();
        return int(QDialog::Rejected);
    });
    AbreTelaRegistrada(QStringLiteral("TFrmFI"), principal, {{"CodAluno", aluno.value(0).asInt()}});
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

namespace {

std::string texto(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

}  // namespace

// JANELA › LADO A LADO and EM CASCATA with three screens open arrange them inside the main window's area: the main
// window keeps its size and the screen kit leaves the arrangement as it stands.
TEST_F(TelasCabemTest, ArrangingThreeWindowsKeepsThemAndTheMainWindowOnTheScreen)
{
    const QRect antes = principal->geometry();
    for (const char* item : {"MitCLV", "MitEDN", "MitQuaProAtv"})
        principal->ExecutaItem(QString::fromLatin1(item));
    assenta();
    QMdiArea* mdi = principal->mdiArea();
    ASSERT_EQ(mdi->subWindowList().size(), 3);
    // CLV's choice of enrolments reloads its grid, whose columns the kit fits again.
    QList<QRadioButton*> escolhas;
    for (QRadioButton* r : mdi->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("Geral") || r->text() == QStringLiteral("Matrículas ativas"))
            escolhas << r;
    ASSERT_EQ(escolhas.size(), 2);
    for (const char* arranjo : {"MitLado", "MitCascata"}) {
        auto* acao = principal->findChild<QAction*>(QString::fromLatin1(arranjo));
        ASSERT_TRUE(acao) << arranjo;
        acao->trigger();
        QHash<QMdiSubWindow*, QRect> arranjadas;
        for (QMdiSubWindow* sub : mdi->subWindowList())
            arranjadas.insert(sub, sub->geometry());
        assenta();
        for (QRadioButton* r : escolhas)
            if (!r->isChecked()) {
                r->click();
                break;
            }
        assenta();
        EXPECT_EQ(texto(principal->geometry()), texto(antes)) << arranjo;
        for (QMdiSubWindow* sub : mdi->subWindowList()) {
            const std::string janela = std::string(arranjo) + " " + nome(*sub->widget()).toStdString();
            EXPECT_TRUE(mdi->viewport()->rect().contains(sub->geometry())) << janela << " em " << texto(sub->geometry());
            EXPECT_EQ(texto(sub->geometry()), texto(arranjadas.value(sub))) << janela;
        }
    }
}

// The transfer screen moved down to the bottom of the main window's area shows a student's enrolments: the viewer
// opens inside the screen's available area, beside the transfer screen, covering none of its buttons.
TEST_F(TelasCabemTest, TheTransferViewerOpensOnTheScreenBesideTheTransferScreen)
{
    principal->ExecutaItem(QStringLiteral("MitTROU"));
    QApplication::processEvents();
    QMdiArea* mdi = principal->mdiArea();
    ASSERT_EQ(mdi->subWindowList().size(), 1);
    QMdiSubWindow* sub = mdi->subWindowList().constFirst();
    auto* transferencia = qobject_cast<TFrmTROU*>(sub->widget());
    ASSERT_TRUE(transferencia);
    sub->move(0, mdi->viewport()->height() - sub->height());

    db::Query aluno(*adminConnection, "SELECT M.Cod_Alu, A.Nom_Alu FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                                      "WHERE M.Num_Per = :p AND M.Via_HE = 'N' ORDER BY M.Cod_Alu LIMIT 1");
    aluno.bind("p", ConvertePeriodo(transferencia->CbxNumPer->currentText().trimmed(), 0)).exec();
    ASSERT_TRUE(aluno.first());
    transferencia->CarregaAluno(aluno.value(0).asInt(), aluno.value(1).asString());
    QApplication::processEvents();

    const TFrmFM1& visor = *transferencia->FrmFM1;
    ASSERT_TRUE(visor.isVisible());
    const QRect r = visor.frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    for (QAbstractButton* b : transferencia->findChildren<QAbstractButton*>())
        if (b->isVisible() && !visor.isAncestorOf(b) && global(*b).intersects(r))
            problemas << nome(*b);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

namespace {

// A hint a screen defines for one of its controls: the menu item that opens the screen, the control and its text.
struct Dica {
    const char* item;
    const char* controle;
    const char* texto;
};

const Dica kDicas[] = {
    {"MitAceSis", "BtnDelAcessos", "Remover acesso"},
    {"MitAceSis", "BtnInsAcessos", "Conceder acesso"},
    {"MitAtdInf", "BtnCCT", "CCT - Controle de Classificação por Teste"},
    {"MitAtdInf", "BtnConfEsp", "Carrega tela de enquadramento da seleção feita para cursos do espanhol"},
    {"MitAtdInf", "BtnConfIngles", "Carrega tela de enquadramento da seleção feita para cursos do inglês"},
    {"MitAtdInf", "BtnLIEV", "LIEV - Lista de Interessados / Espera de Vaga"},
    {"MitAtdInf", "LblImpOpc", "Imprime Turmas/Livros/Planos Pgto"},
    {"MitAtdInf", "LblTPM", "TPM - Tabela de Preços das Mensalidades"},
    {"MitAtdInf", "PanImpOpc1", "Imprime Turmas/Livros/Planos Pgto"},
    {"MitAtdInf", "PanTPM1", "TPM - Tabela de Preços das Mensalidades"},
    {"MitAudCxa", "BtnBCX", "BCX - Boletim de Caixa"},
    {"MitAudCxa", "BtnCCF", "CCF - Caixa Consolidado da Filial"},
    {"MitAudCxa", "BtnPCX", "PCX - Posição dos Caixas"},
    {"MitAudTraMat", "BtnFF", "FF - Ficha Financeira"},
    {"MitAudTraMat", "BtnFI", "FI - Ficha Indivudual do Aluno"},
    {"MitBolPar", "BtnCancelar", "Cancelar Operação corrente"},
    {"MitBolPar", "BtnGravar", "Grava Bolsas de Parentes "},
    {"MitCADAluDev", "BtnFCH", "FCH - Ficha de Chamada"},
    {"MitCADAluDev", "PanCalcular", "Calcula o valor em aberto por parcela até a data indicada"},
    {"MitCAV", "BtnImprimir", "Imprime aluno(s) de todos ou do plano de pagamento selecionado"},
    {"MitCCT", "BtnAlterar", "Mostra a tela para alteração do aluno selecionado"},
    {"MitCCT", "BtnBI", "BI - Barra de Informações"},
    {"MitCCT", "BtnExcluir", "Exclui o aluno selecionado do CCT"},
    {"MitCCT", "BtnImprimir", "Imprime Controle de Classificação por Teste"},
    {"MitCCT", "BtnNovo", "Mostra a tela para inclusão de um novo aluno no CCT"},
    {"MitCFO", "BtnImprimir", "Imprime todo o cadastro de CFO"},
    {"MitCPM", "BtnImprimir", "Imprime pacote(s) de matrículas de todos ou do aluno selecionado"},
    {"MitCadAtvExt", "BtnExcluir", "Exclui a Atividade Extra corrente"},
    {"MitCadAtvExt", "BtnGravar", "Grava dados da Atividade Extra corrente"},
    {"MitCadAtvExt", "BtnImprimir", "Imprime Atividades Extras dos Cursos"},
    {"MitCadAtvExt", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova Atividade Extra"},
    {"MitCadAtvExt", "nbNext", "Próxima Atividade Extra"},
    {"MitCadAtvExt", "nbPrior", "Atividade Extra Anterior"},
    {"MitCadEsc", "BtnCancelar", "Cancela operação corrente"},
    {"MitCadEsc", "BtnExcluir", "Exclui a escola corrente"},
    {"MitCadEsc", "BtnExcluir", "Exclui a série corrente"},
    {"MitCadEsc", "BtnExcluir", "Exclui o bairro corrente"},
    {"MitCadEsc", "BtnGravar", "Grava dados da escola corrente"},
    {"MitCadEsc", "BtnGravar", "Grava dados da série corrente"},
    {"MitCadEsc", "BtnGravar", "Grava dados do bairro corrente"},
    {"MitCadEsc", "BtnImprimir", "Imprime o cadastro de bairros"},
    {"MitCadEsc", "BtnImprimir", "Imprime o cadastro de escolas"},
    {"MitCadEsc", "BtnImprimir", "Imprime o cadastro de séries"},
    {"MitCadEsc", "BtnLimpar", "Limpa a tela e permite a inclusão de um novo bairro"},
    {"MitCadEsc", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova escola"},
    {"MitCadEsc", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova série"},
    {"MitCadEsc", "nbNext", "Próxima escola"},
    {"MitCadEsc", "nbNext", "Próxima série"},
    {"MitCadEsc", "nbNext", "Próximo bairro"},
    {"MitCadEsc", "nbPrior", "Bairro Anterior"},
    {"MitCadEsc", "nbPrior", "Escola anterior"},
    {"MitCadEsc", "nbPrior", "Série Anterior"},
    {"MitCadIni", "BtnGravar", "Grava Cadastro Inicial"},
    {"MitCadIni", "BtnGravar", "Grava Período"},
    {"MitCadIni", "BtnImprimir", "Imprime Cadastro Inicial"},
    {"MitCadIni", "nbNext", "Próximo Período"},
    {"MitCadIni", "nbPrior", "Período Anterior"},
    {"MitCadTur", "BtnImpCmp", "Imprime Comprovante do Professor"},
    {"MitCadTur", "BtnPesquisar", "Tela de pesquisa de Turmas"},
    {"MitCapAlu", "BtnImprimir", "Imprime captação de alunos"},
    {"MitCndPrvPag", "GrdPrvPgt", "Para cada plano de pagamento, cadastre a parcela que deve estar paga, de acordo com os vencimentos (Padrão e Alternativos), para que o aluno possa fazer a prova indicada."},
    {"MitConQuaHor", "RbtHorCompleto", "Mostra todo o horário, mesmo sem alocação. "},
    {"MitConQuaHor", "RbtHorOcupado", "Mostra somente o horário alocado."},
    {"MitContCur", "BtnGravar", "Grava dados do Conteúdo corrente"},
    {"MitContCur", "BtnImprimir", "Imprime Conteúdo dos Cursos"},
    {"MitContCur", "nbNext", "Próximo Conteúdo"},
    {"MitContCur", "nbPrior", "Conteúdo Anterior"},
    {"MitCtrChqPre", "BtnImprimir", "Imprime Controle de Cheques Pré-datados no período selecionado"},
    {"MitCurNivTodFil", "BtnExcluir", "Exclui o Curso corrente"},
    {"MitCurNivTodFil", "BtnExcluir", "Exclui o Nível corrente"},
    {"MitCurNivTodFil", "BtnGravar", "Grava dados do Curso corrente"},
    {"MitCurNivTodFil", "BtnGravar", "Grava dados do Nível corrente"},
    {"MitCurNivTodFil", "BtnImprimir", "Imprime relatório de cursos e níveis"},
    {"MitCurNivTodFil", "BtnLimpar", "Limpa a tela e permite a inclusão de um novo Curso"},
    {"MitCurNivTodFil", "BtnLimpar", "Limpa a tela e permite a inclusão de um novo Nível"},
    {"MitCurNivTodFil", "nbNext", "Próximo Curso"},
    {"MitCurNivTodFil", "nbNext", "Próximo Nível"},
    {"MitCurNivTodFil", "nbPrior", "Curso Anterior"},
    {"MitCurNivTodFil", "nbPrior", "Nível Anterior"},
    {"MitDebCrePer", "BtnPesquisar", "Tela de pesquisa de Alunos"},
    {"MitDespProf", "BtnExcluir", "Exclui a Despesa corrente"},
    {"MitDespProf", "BtnGravar", "Grava dados da Despesa corrente"},
    {"MitDespProf", "BtnImprimir", "Imprime Despesas de Professores"},
    {"MitDespProf", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova Depesa"},
    {"MitDespProf", "nbNext", "Próxima Despesa"},
    {"MitDespProf", "nbPrior", "Despesa Anterior"},
    {"MitEAI", "BtnAtuEst", "Recalcula a estatística"},
    {"MitEmiAluNovPer", "BtnCarta", "Imprime carta para o responsável do aluno selecionado"},
    {"MitEmiAluPer", "BtnImprimir", "Visualiza na tela ou Imprime a Lista de Alunos"},
    {"MitEmiDeclPadr", "BtnConf", "Confirma Carta Selecionada"},
    {"MitEmiLisAniv", "BtnImprimir", "Imprime Lista de Aniversariantes"},
    {"MitEscNiv", "BtnExcluir", "Exclui a Escolaridade corrente"},
    {"MitEscNiv", "BtnExcluir", "Exclui a Escolaridade-Nível corrente"},
    {"MitEscNiv", "BtnGravar", "Grava dados da Escolaridade corrente"},
    {"MitEscNiv", "BtnGravar", "Grava dados da Escolaridade-Nível corrente"},
    {"MitEscNiv", "BtnImprimir", "Tela de pesquisa de Escolaridade-Nível"},
    {"MitEscNiv", "BtnImprimir", "Tela de pesquisa de Escolaridades"},
    {"MitEscNiv", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova Escolaridade"},
    {"MitEscNiv", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova Escolaridade-Nível"},
    {"MitEscNiv", "nbNext", "Próxima Escolaridade-Nível"},
    {"MitEscNiv", "nbNext", "Próximo Escolaridade"},
    {"MitEscNiv", "nbPrior", "Escolaridade Anterior"},
    {"MitEscNiv", "nbPrior", "Escolaridade-Nível Anterior"},
    {"MitFilGrp", "EdtISF", "I.S.F. - Inspetoria Seccional da Fazenda"},
    {"MitFilGrp", "nbNext", "Próxima Filial"},
    {"MitFilGrp", "nbPrior", "Filial Anterior"},
    {"MitGerCCF", "LblIniCCF", "Altera o saldo inicial do CCF selecionado"},
    {"MitManut", "ChkApagaFI", "Faz uma limpeza no banco de dados, apagando FIs inativas"},
    {"MitMatFxaRem", "BtnImprimir", "Imprime matrículas por faixas de remuneração"},
    {"MitMatPreMat", "BtnAnterior", "Matrícula anterior"},
    {"MitMatPreMat", "BtnFI", "FI - Ficha Individual"},
    {"MitMatPreMat", "BtnImprimir", "Imprime Ficha de Matrícula do aluno"},
    {"MitMatPreMat", "BtnLimpar", "Limpa informações da BM e apaga a FI sem matrícula"},
    {"MitMatPreMat", "BtnOpePac", "Montar pacote de matrículas"},
    {"MitMatPreMat", "BtnProximo", "Próxima matrícula"},
    {"MitMulAtrPag", "BtnCancelar", "Cancelar Alteração da Multa por Atraso corrente"},
    {"MitMulAtrPag", "BtnGravar", "Grava dados da Multa por Atraso corrente"},
    {"MitOpeCDM", "PanCertificados", "Imprime certificados de promoção e de conclusão"},
    {"MitOpeCDM", "PanCrtApoio", "Imprime carta para o aluno selecionado."},
    {"MitOpeCDM", "PanHE", "Histórico Escolar"},
    {"MitOpeFCE", "BtnImprimir", "Imprimir a Ficha de Controle para Exames"},
    {"MitOpeFPA", "BtnAlterar", "Alterar Aula Extra"},
    {"MitOpeFPA", "BtnExcluir", "Exclui a FPA selecionada"},
    {"MitOpeFPA", "BtnImprimir", "Imprime Operar FPA"},
    {"MitOpeFPA", "BtnNovo", "Incluir Aula Extra"},
    {"MitOpeIFOP", "PanAFA", "Atrasos e Faltas da Administração"},
    {"MitOpeIFOP", "PanAFP", "Atrasos e Faltas dos Professores"},
    {"MitOpeIFOP", "PanEmiIFOP", "Emitir informações para a folha de pagamento"},
    {"MitOpeLIEV", "BtnExcluir", "Exclui o aluno selecionado da LIEV"},
    {"MitOpeLIEV", "BtnNovo", "Mostra a tela para inclusão de um novo aluno na LIEV"},
    {"MitOpeLIEV", "LblImprMud", "Imprime para o ALUNO SELECIONADO"},
    {"MitOpeLIEV", "LblImprimir", "Imprime para o ALUNO SELECIONADO"},
    {"MitOpeRITSec", "BtnGerar", "Gerar o RIT conforme opções indicadas"},
    {"MitPdaAluPer", "BtnAtuEst", "Calcula a perda de alunos entre períodos"},
    {"MitPdaAluPer", "BtnImprimir", "Imprime as informações da tela"},
    {"MitPlaCnt", "BtnExcluir", "Exclui a conta"},
    {"MitPlaCnt", "BtnExcluir", "Exclui a operação de caixa"},
    {"MitPlaCnt", "BtnGravar", "Grava dados da conta"},
    {"MitPlaCnt", "BtnGravar", "Grava dados da operação de caixa"},
    {"MitPlaCnt", "BtnImprimir", "Imprime o cadadstro de operações do caixa"},
    {"MitPlaCnt", "BtnImprimir", "Imprime o plano de contas"},
    {"MitPlaCnt", "BtnLimpar", "Inclusão de uma nova conta"},
    {"MitPlaCnt", "BtnLimpar", "Inclusão de uma nova operação de caixa"},
    {"MitPlaCnt", "BtnPesquisar", "Tela de pesquisa de Operações do Caixa"},
    {"MitPlaCnt", "BtnPesquisar", "Tela de pesquisa do Plano de Contas"},
    {"MitPrcLiv", "BtnRecalcula", "Clique aqui se os preços dos conjuntos estiverem inconsistentes"},
    {"MitPreMatCol", "BtnConfPMC", "Efetua a pré-matrícula para os alunos selecionados"},
    {"MitPreMatCol", "BtnImprimir", "Imprime os comprovantes dos alunos pré-matriculados"},
    {"MitPreMatCol", "BtnMsgPrmPMC", "Altera mensagem promocional do comprovante de pré-matrícula coletiva."},
    {"MitSECEXAM", "BtnExcluir", "Exclui a Autorização corrente"},
    {"MitSECEXAM", "BtnGravar", "Grava dados da Autorização corrente"},
    {"MitSECEXAM", "BtnImprimir", "Imprime Formulário de Autorização ZIZOV-AM"},
    {"MitSECEXAM", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova Autorização"},
    {"MitSECEXAM", "ConsBtn", "Tela de pesquisa do Cadastro ZIZOV-AM"},
    {"MitSalAul", "BtnExcluir", "Exclui a Sala de Aula corrente"},
    {"MitSalAul", "BtnGravar", "Grava dados da Sala de Aula corrente"},
    {"MitSalAul", "BtnImprimir", "Imprime Salas de Aula"},
    {"MitSalAul", "BtnLimpar", "Limpa a tela e permite a inclusão de uma nova Sala de Aula"},
    {"MitSalAul", "nbNext", "Próxima Sala de Aula"},
    {"MitSalAul", "nbPrior", "Sala de Aula Anterior"},
    {"MitTipBolCov", "EdtCodTipBol", "Não incluir bolsa irmão ou parente, pois isto faz parte da cadeia de parentes bolsistas(CPB)."},
    {"MitVlrTax", "nbNext", "Próxima Taxa"},
    {"MitVlrTax", "nbPrior", "Taxa Anterior"},
    {"TFrmConEsc", "BtnCancelar", "Cancela Pesquisa"},
    {"TFrmConEsc", "BtnExeQry", "Executa Pesquisa"},
    {"TFrmHE", "BtnAnterior", "Histórico Anterior"},
    {"TFrmHE", "BtnProximo", "Próximo Histórico"},
    {"TFrmLiqSaldo", "BtnPesquisar", "Tela de pesquisa de Alunos"},
    {"TFrmOpePacMen", "BtnExcluir", "Exclui do pacote a pré-matrícula/matrícula acima selecionada"},
    {"TFrmOpePacMen", "BtnIncluir", "Inclui no pacote uma pré-matrícula/matrícula"},
    {"TFrmOpePacMen", "BtnNovo", "Montar um novo pacote de matrículas"},
    {"TfrmExbBcx", "BtnFechaBcx", "Fechar o caixa atual"},
};

// The hints of every window a menu item opens (its MDI child, windows and the dialogs it runs first), on every
// page, by control: a register's hints that change with the page are each seen on theirs.
void juntaDicas(QWidget& janela, QMultiHash<QString, QString>& dicas)
{
    emCadaAba(janela, [&] {
        for (const QWidget* w : janela.findChildren<QWidget*>())
            if (!w->toolTip().isEmpty())
                dicas.insert(w->objectName(), w->toolTip());
        return QStringList();
    });
}

std::vector<std::string> itensComDicas()
{
    std::vector<std::string> itens;
    for (const Dica& d : kDicas)
        if (itens.empty() || itens.back() != d.item)
            itens.push_back(d.item);
    return itens;
}

}  // namespace

class DicasTest : public TelasCabemTest {};

// Where a screen defines a hint for a control, it shows it as the control's tool tip.
TEST_P(DicasTest, EachControlShowsTheHintItsScreenDefines)
{
    QMultiHash<QString, QString> dicas;
    abreOlhando(QString::fromStdString(GetParam()), [&](QWidget& janela) { juntaDicas(janela, dicas); });
    for (const Dica& d : kDicas)
        if (GetParam() == d.item)
            EXPECT_TRUE(dicas.contains(d.controle, d.texto))
                << d.controle << ": \"" << d.texto << "\" not among " << dicas.values(d.controle).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DasTelas, DicasTest, ::testing::ValuesIn(itensComDicas()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// CP-LV opens maximised from the menu and from CLV, for the student of the row chosen.
TEST_F(TelasCabemTest, CPLVOpensMaximisedFromTheMenuAndFromCLV)
{
    QMdiArea* mdi = principal->mdiArea();
    const auto cplvAtivaMaximizada = [mdi] {
        const QMdiSubWindow* sub = mdi->activeSubWindow();
        return sub && sub->widget()->windowTitle().endsWith(QStringLiteral("CP-LV")) && sub->isMaximized();
    };
    principal->ExecutaItem(QStringLiteral("MitOpeCPLV"));
    assenta();
    EXPECT_TRUE(cplvAtivaMaximizada());
    mdi->closeAllSubWindows();

    principal->ExecutaItem(QStringLiteral("MitCLV"));
    assenta();
    QPushButton* cplv = nullptr;
    for (QPushButton* b : mdi->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("CP-LV"))
            cplv = b;
    ASSERT_TRUE(cplv && cplv->isEnabled());
    cplv->click();
    assenta();
    EXPECT_TRUE(cplvAtivaMaximizada());
}

// EMM's counts stand in panels as tall as an edit, and its last update's moment, shown once ATUALIZAR counted,
// stands whole beside the button: the window makes room for the edit the moment widens.
TEST_F(TelasCabemTest, EMMShowsItsCountsAndItsMomentBesideATUALIZAR)
{
    prompts.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    principal->ExecutaItem(QStringLiteral("MitEMM"));
    assenta();
    QMdiSubWindow* sub = principal->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto* atualizar = sub->widget()->findChild<QPushButton*>("BtnAtuEst");
    auto* momento = sub->widget()->findChild<QLineEdit*>("EdDatAtuEst");
    ASSERT_TRUE(atualizar && momento);
    atualizar->click();
    assenta();
    EXPECT_FALSE(momento->text().isEmpty());
    EXPECT_FALSE(global(*momento).intersects(global(*atualizar))) << texto(global(*momento)) << " / " << texto(global(*atualizar));
    EXPECT_TRUE(camposCortados(*sub).isEmpty()) << camposCortados(*sub).join('\n').toStdString();
    for (const char* painel : {"PanNovos", "PanAntigos", "PanTotal"}) {
        auto* p = sub->widget()->findChild<QLabel*>(painel);
        ASSERT_TRUE(p) << painel;
        EXPECT_GE(p->height(), momento->height()) << painel;
    }
}

// This screen draws no frames, as a window manager draws none before it shows a window: a window beside one shown
// without a frame may take the whole width, while beside a maximised main window only (whose frame has no borders)
// or alone it keeps the room of a usual frame, so that its title bar and its ✕ stay on the screen once drawn.
TEST_F(TelasCabemTest, AWindowKeepsRoomForTheFrameItWillHave)
{
    const auto larguraAoAbrir = [] {
        QDialog janela;
        janela.resize(kLargura + 300, 200);
        janela.show();
        return janela.width();
    };
    EXPECT_EQ(larguraAoAbrir(), kLargura);
    principal->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    EXPECT_LE(larguraAoAbrir(), kLargura - 16);
    principal->hide();
    EXPECT_LE(larguraAoAbrir(), kLargura - 16);
}
