#include "platform/ui/AjustesTela.h"
#include "platform/ui/AreaRolavel.h"
#include "platform/ui/Traducao.h"
#include "tests/support/ColunasEstreitas.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QRect tela() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The program's adjustments, as the programs install them at start-up.
class AjustesTelaTest : public ::testing::Test {
protected:
    void SetUp() override { ui::instalaAjustesDeTela(*qApp); }
};

}  // namespace

TEST(DentroDaArea, MovesAndShrinksARectangleIntoTheArea)
{
    const QRect area(0, 0, 1000, 700);
    struct Caso {
        QRect janela;
        QSize minimo;
        QRect esperado;
    };
    const Caso casos[] = {
        {{100, 100, 300, 200}, {}, {100, 100, 300, 200}},       // inside: as it is
        {{900, 650, 300, 200}, {}, {700, 500, 300, 200}},       // past the right and bottom edges
        {{-50, -20, 300, 200}, {}, {0, 0, 300, 200}},           // past the left and top edges
        {{200, 100, 1200, 900}, {}, {0, 0, 1000, 700}},         // larger than the area
        {{200, 100, 1200, 900}, {1100, 300}, {0, 0, 1100, 700}}, // its minimum is wider than the area
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ui::DentroDaArea(c.janela, area, c.minimo), c.esperado) << c.janela.x() << "," << c.janela.y();
}

// A window opens beside what it must leave in view, on the first side with room, moved along that side into the
// area; below it when no side has room.
TEST(AoLadoDe, OpensOnTheFirstSideWithRoom)
{
    const QRect area(0, 0, 1366, 728);
    const QSize janela(400, 300);
    struct Caso {
        const char* onde;
        QRect vizinho;
        QPoint esperado;
    };
    const Caso casos[] = {
        {"room below", {100, 50, 760, 220}, {100, 270}},
        {"below, moved left into the area", {1100, 50, 200, 220}, {966, 270}},
        {"at the right: the bottom is near", {0, 300, 760, 300}, {760, 300}},
        {"at the right, moved up into the area", {0, 450, 760, 220}, {760, 428}},
        {"above: wide and low", {0, 500, 1366, 200}, {0, 200}},
        {"at the left: tall and on the right", {800, 0, 566, 728}, {400, 0}},
        {"no side has room: below, inside the area", {0, 0, 1366, 728}, {0, 428}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ui::AoLadoDe(c.vizinho, janela, area), c.esperado) << c.onde;
}

// A window placed past the screen's bottom (the transfer screen put its viewer under itself) opens inside it.
TEST_F(AjustesTelaTest, AWindowPlacedPastTheEdgeOpensInsideTheScreen)
{
    QDialog janela;
    janela.resize(300, 200);
    janela.move(tela().right() - 100, tela().bottom() - 50);
    janela.show();
    EXPECT_TRUE(tela().contains(janela.frameGeometry())) << janela.frameGeometry().x() << "," << janela.frameGeometry().y();
    EXPECT_EQ(janela.size(), QSize(300, 200));
}

// A narrow window opens as wide as its title, one of fixed width keeps it, and a title longer than the screen
// leaves the window inside the screen.
TEST_F(AjustesTelaTest, AWindowOpensAsWideAsItsTitleInsideTheScreen)
{
    QDialog menu;
    menu.setWindowTitle(QStringLiteral("ESTOQUE CONSUMO PRÓPRIO - MENU"));
    menu.resize(150, 100);
    menu.show();
    EXPECT_EQ(menu.width(), ui::LarguraDoTitulo(menu));
    QDialog fixa;
    fixa.setWindowTitle(menu.windowTitle());
    fixa.setFixedSize(150, 100);
    fixa.show();
    EXPECT_EQ(fixa.width(), 150);
    QDialog longa;
    longa.setWindowTitle(QString(400, QChar('M')));
    longa.resize(150, 100);
    longa.show();
    EXPECT_TRUE(tela().contains(longa.frameGeometry()));
}

// A window taller than the screen is made as tall as the screen, down to its minimum; one nobody placed keeps
// the position its dialog or window manager gives it.
TEST_F(AjustesTelaTest, AWindowLargerThanTheScreenIsMadeSmallerDownToItsMinimum)
{
    QDialog janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* conteudo = new QLabel(QStringLiteral("conteúdo"), &janela);
    conteudo->setMinimumSize(100, 100);
    layout->addWidget(conteudo);
    janela.resize(tela().width() + 300, tela().height() + 300);
    janela.show();
    EXPECT_LE(janela.frameGeometry().width(), tela().width());
    EXPECT_LE(janela.frameGeometry().height(), tela().height());
    EXPECT_TRUE(tela().contains(janela.frameGeometry()));
}

// A text the program loads shows its beginning, while the field the user types in keeps his cursor.
TEST_F(AjustesTelaTest, ALoadedTextShowsItsBeginningButTypingKeepsTheCursor)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* razaoSocial = new QLineEdit(&janela);
    auto* sigla = new QLineEdit(&janela);
    layout->addWidget(sigla);
    layout->addWidget(razaoSocial);
    razaoSocial->setFixedWidth(60);
    janela.show();
    QApplication::setActiveWindow(&janela);
    sigla->setFocus();
    ASSERT_TRUE(sigla->hasFocus());

    razaoSocial->setText(QStringLiteral("ESCOLA DE IDIOMAS CENTRO LTDA"));
    EXPECT_EQ(razaoSocial->cursorPosition(), 0);
    sigla->setText(QStringLiteral("CEN"));
    EXPECT_EQ(sigla->cursorPosition(), 3);
}

// The wait window of a long step is on the screen with its text painted before the step starts.
TEST_F(AjustesTelaTest, AWaitWindowIsPaintedBeforeTheWorkStarts)
{
    class Texto : public QLabel {
    public:
        using QLabel::QLabel;
        int pinturas = 0;

    protected:
        void paintEvent(QPaintEvent* e) override
        {
            ++pinturas;
            QLabel::paintEvent(e);
        }
    };
    QDialog espera;
    auto* texto = new Texto(QStringLiteral("Preparando o banco de dados..."), &espera);
    (new QVBoxLayout(&espera))->addWidget(texto);
    ui::MostraAgora(espera);
    ASSERT_TRUE(espera.windowHandle());
    EXPECT_TRUE(espera.windowHandle()->isExposed());
    EXPECT_GT(texto->pinturas, 0);
}

// Columns as wide as their titles and contents, again after the model reloads, a very long text cut at a limit,
// the last column taking the rest; the grid asks its window for the room.
TEST_F(AjustesTelaTest, GridColumnsFitTheirTitlesAndContents)
{
    QStandardItemModel modelo(1, 3);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                      QStringLiteral("Valor da Parcela em Aberto até a Data")});
    modelo.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    modelo.setItem(0, 1, new QStandardItem(QStringLiteral("INGLÊS")));
    auto* valor = new QStandardItem(QStringLiteral("1.020,60"));
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modelo.setItem(0, 2, valor);
    QWidget janela;
    auto* grade = new QTableView(&janela);
    (new QVBoxLayout(&janela))->addWidget(grade);
    grade->setModel(&modelo);
    ui::AjustaColunas(*grade);
    // Fitted while its screen builds it, the grid leaves its window unpolished: the window's controls are not all in.
    EXPECT_FALSE(janela.testAttribute(Qt::WA_WState_Polished));
    janela.resize(900, 300);
    janela.show();
    QApplication::processEvents();

    // The amount's long title wraps over its narrow column, on three lines at most, in a header tall enough.
    QHeaderView* titulos = grade->horizontalHeader();
    EXPECT_LT(titulos->sectionSize(2), titulos->sectionSizeHint(2));
    const testsupport::TituloNaColuna titulo = testsupport::tituloNaColuna(*titulos, 2);
    EXPECT_GT(titulo.linhas, 1);
    EXPECT_LE(titulo.linhas, 3);
    EXPECT_GE(titulos->height(), titulo.altura);
    EXPECT_EQ(testsupport::colunasEstreitas(*grade), QStringList());
    // The view's spare width goes to the text column, not to the last one of short values.
    EXPECT_FALSE(titulos->stretchLastSection());
    EXPECT_EQ(titulos->length(), grade->viewport()->width());
    EXPECT_GT(titulos->sectionSize(1), 2 * titulos->sectionSize(2));
    const int antes = titulos->sectionSize(1);
    janela.resize(700, 300);
    QApplication::processEvents();
    EXPECT_LT(titulos->sectionSize(1), antes);
    EXPECT_EQ(titulos->length(), grade->viewport()->width());

    modelo.setItem(0, 1, new QStandardItem(QStringLiteral("INGLÊS PARA ADULTOS - MÓDULO AVANÇADO")));
    modelo.insertRow(1);
    QApplication::processEvents();
    EXPECT_GE(titulos->sectionSize(1), grade->fontMetrics().horizontalAdvance(QStringLiteral("INGLÊS PARA ADULTOS - MÓDULO AVANÇADO")));
    EXPECT_GE(grade->width(), titulos->sectionSize(0) + titulos->sectionSize(1));

    // A very long text is cut at fifty average characters, unless the view has room to spare.
    modelo.setItem(1, 1, new QStandardItem(QString(400, QLatin1Char('W'))));
    modelo.insertRow(2);
    QApplication::processEvents();
    const int sobra = grade->viewport()->width() - titulos->sectionSize(0) - titulos->sectionSize(2);
    EXPECT_LE(titulos->sectionSize(1), std::max(grade->fontMetrics().averageCharWidth() * 50, sobra));
}

// A grid its screen never fitted fits its columns all the same, and its window grows until the grid needs no
// sideways scroll bar, or to the screen's width and no further; a date picker's table of days is left as it is made.
TEST_F(AjustesTelaTest, EveryGridFitsItsColumnsAndItsWindowMakesRoomForThem)
{
    for (const int letras : {6, 20}) {
        QStandardItemModel modelo(1, 6);
        QStringList titulos;
        for (int c = 0; c < modelo.columnCount(); ++c) {
            titulos << QStringLiteral("Descrição da coluna %1").arg(c);
            modelo.setItem(0, c, new QStandardItem(QString(letras, QLatin1Char('W'))));
        }
        modelo.setHorizontalHeaderLabels(titulos);
        QWidget janela;
        auto* grade = new QTableView(&janela);
        (new QVBoxLayout(&janela))->addWidget(grade);
        grade->setModel(&modelo);
        janela.resize(300, 200);
        janela.show();
        QApplication::processEvents();

        for (int c = 0; c < modelo.columnCount(); ++c)
            EXPECT_GE(grade->horizontalHeader()->sectionSize(c), grade->fontMetrics().horizontalAdvance(modelo.item(0, c)->text())) << c;
        EXPECT_LE(janela.frameGeometry().right(), tela().right()) << letras;
        if (letras == 6) {
            EXPECT_GT(janela.width(), 300);
            EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0) << janela.width();
        }
    }

    QCalendarWidget calendario;
    calendario.show();
    QApplication::processEvents();
    EXPECT_FALSE(calendario.findChild<QTableView*>()->horizontalHeader()->stretchLastSection());
}

// A dialog its screen makes maximised opens filling the screen's area.
TEST_F(AjustesTelaTest, ADialogMadeMaximisedFillsTheScreen)
{
    QDialog dialogo;
    (new QVBoxLayout(&dialogo))->addWidget(new QLabel(QStringLiteral("CDP(2)")));
    dialogo.setWindowState(Qt::WindowMaximized);
    dialogo.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialogo.isMaximized());
    EXPECT_GE(dialogo.frameGeometry().width(), tela().width() - 20);
}

// An edit the program fills shows its whole value, a masked one its whole mask; a read-only one looks like its
// window and is out of the keyboard's way until the screen opens it to typing.
TEST_F(AjustesTelaTest, EditsShowTheirWholeValueAndReadOnlyOnesTakeNoFocus)
{
    QWidget janela;
    auto* linha = new QHBoxLayout(&janela);
    auto* caminho = new QLineEdit(&janela);
    caminho->setMaximumWidth(60);
    auto* data = new QLineEdit(&janela);
    data->setInputMask(QStringLiteral("99/99/9999"));
    data->setMaximumWidth(20);
    // A date field with its calendar button beside the text, as the program's date field has.
    auto* nascimento = new QLineEdit(&janela);
    nascimento->addAction(janela.style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    nascimento->setMaximumWidth(20);
    linha->addWidget(caminho);
    linha->addWidget(data);
    linha->addWidget(nascimento);
    janela.show();
    caminho->setText(QStringLiteral("/home/secretaria/Documentos/RETORNO/CB123456.RET"));
    nascimento->setText(QStringLiteral("21/07/2008"));
    QApplication::processEvents();
    for (QLineEdit* campo : {caminho, data, nascimento})
        EXPECT_GE(campo->width(), campo->fontMetrics().horizontalAdvance(campo->displayText()) + ui::LarguraDosIcones(*campo) + 4)
            << campo->displayText().toStdString();
    EXPECT_GT(ui::LarguraDosIcones(*nascimento), 16);

    caminho->setReadOnly(true);
    EXPECT_EQ(caminho->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(caminho->palette().color(QPalette::Base), janela.palette().color(QPalette::Window));
    caminho->setReadOnly(false);
    EXPECT_EQ(caminho->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(caminho->palette().color(QPalette::Base), janela.palette().color(QPalette::Base));
}

// In a dialog, Enter after a code typed into an edit is the edit's alone: the first button of the window is not
// pressed besides. Enter on a button that has the focus presses it, and the screen's own default button is
// pressed from an edit; a button whose screen turned its auto-default off itself is pressed as well.
TEST_F(AjustesTelaTest, EnterPressesOnlyTheFocusedOrTheScreensDefaultButton)
{
    QDialog dialogo;
    auto* linha = new QHBoxLayout(&dialogo);
    auto* codigo = new QLineEdit(&dialogo);
    auto* pesquisar = new QPushButton(QStringLiteral("&PESQUISAR ALUNO"), &dialogo);
    auto* outro = new QPushButton(QStringLiteral("MATRÍCULAS"), &dialogo);
    auto* dica = new QPushButton(QStringLiteral("Dica"), &dialogo);
    dica->setAutoDefault(false);
    linha->addWidget(codigo);
    linha->addWidget(pesquisar);
    linha->addWidget(outro);
    linha->addWidget(dica);
    QStringList feito;
    QObject::connect(codigo, &QLineEdit::returnPressed, [&] { feito << "codigo"; });
    QObject::connect(pesquisar, &QPushButton::clicked, [&] { feito << "pesquisar"; });
    QObject::connect(outro, &QPushButton::clicked, [&] { feito << "outro"; });
    QObject::connect(dica, &QPushButton::clicked, [&] { feito << "dica"; });
    dialogo.show();
    QApplication::processEvents();
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    pesquisar->setFocus();
    QTest::keyClick(pesquisar, Qt::Key_Return);
    outro->setDefault(true);
    QTest::keyClick(codigo, Qt::Key_Return);
    dica->setFocus();
    QTest::keyClick(dica, Qt::Key_Return);
    EXPECT_EQ(feito, (QStringList{"codigo", "pesquisar", "codigo", "outro", "dica"}));
}

// A grid on a tab page not in view, in a layout within the page's, that widens when its model reloads: its window
// makes room for it then, so that the page shows it whole when chosen.
TEST_F(AjustesTelaTest, AGridOnAHiddenPageWidensItsWindow)
{
    QStandardItemModel modelo(1, 2);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    QWidget janela;
    auto* abas = new QTabWidget(&janela);
    (new QVBoxLayout(&janela))->addWidget(abas);
    abas->addTab(new QLabel(QStringLiteral("primeira")), QStringLiteral("PRIMEIRA"));
    auto* pagina = new QWidget;
    auto* linhas = new QHBoxLayout;
    (new QVBoxLayout(pagina))->addLayout(linhas);
    auto* grade = new QTableView(pagina);
    linhas->addWidget(grade);
    abas->addTab(pagina, QStringLiteral("GRADE"));
    grade->setModel(&modelo);
    ui::AjustaColunas(*grade);
    janela.show();
    QApplication::processEvents();

    modelo.setItem(0, 1, new QStandardItem(QString(45, QLatin1Char('W'))));
    modelo.insertRow(1);
    QApplication::processEvents();
    abas->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(grade->visibleRegion().boundingRect().width(), grade->width());
    EXPECT_GE(grade->width(), grade->horizontalHeader()->sectionSize(0) + grade->horizontalHeader()->sectionSize(1));
}

// A window the window manager placed near the screen's right edge, whose grid then widens it: it is brought back
// inside the screen rather than running past the edge.
TEST_F(AjustesTelaTest, AWindowWidenedByItsGridStaysInsideTheScreen)
{
    QStandardItemModel modelo(1, 2);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    QWidget janela;
    auto* grade = new QTableView(&janela);
    (new QVBoxLayout(&janela))->addWidget(grade);
    grade->setModel(&modelo);
    ui::AjustaColunas(*grade);
    janela.resize(200, 200);
    janela.show();
    QApplication::processEvents();
    // Where the window manager puts it: the program never moved it.
    janela.windowHandle()->setPosition(tela().right() - 250, tela().top() + 50);
    QApplication::processEvents();
    janela.setAttribute(Qt::WA_Moved, false);

    modelo.setItem(0, 1, new QStandardItem(QString(45, QLatin1Char('W'))));
    modelo.insertRow(1);
    QApplication::processEvents();
    EXPECT_GT(janela.width(), 400);
    EXPECT_LE(janela.frameGeometry().right(), tela().right());
    EXPECT_GE(janela.frameGeometry().left(), tela().left());
}

// A grid of many wide columns widens its window up to the screen's width and no further; a window the user
// made narrower afterwards is left as he made it.
TEST_F(AjustesTelaTest, AGridWidensItsWindowNeverPastTheScreenNorAgainstTheUser)
{
    QStandardItemModel modelo(1, 12);
    for (int c = 0; c < modelo.columnCount(); ++c)
        modelo.setItem(0, c, new QStandardItem(QString(30, QLatin1Char('W'))));
    QWidget janela;
    auto* grade = new QTableView(&janela);
    (new QVBoxLayout(&janela))->addWidget(grade);
    grade->setModel(&modelo);
    janela.resize(300, 200);
    janela.show();
    QApplication::processEvents();
    EXPECT_LE(janela.frameGeometry().width(), tela().width());
    EXPECT_GT(janela.width(), tela().width() / 2);

    const int estreita = janela.width() - 200;
    janela.resize(estreita, 200);
    modelo.insertRow(1);
    modelo.setItem(1, 0, new QStandardItem(QString(40, QLatin1Char('W'))));
    QApplication::processEvents();
    EXPECT_EQ(janela.width(), estreita);
}

// A window grows taller, inside the screen, until its grid shows its rows; a window the user made shorter
// afterwards is left as he made it.
TEST_F(AjustesTelaTest, AGridOfAFewRowsTakesTheHeightItsWindowCanGive)
{
    QStandardItemModel modelo(12, 2);
    modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    QWidget janela;
    auto* grade = new QTableView(&janela);
    auto* disposicao = new QVBoxLayout(&janela);
    disposicao->addWidget(new QLabel(QStringLiteral("Período:")));
    disposicao->addWidget(grade);
    grade->setModel(&modelo);
    janela.resize(400, 150);
    janela.show();
    QApplication::processEvents();
    EXPECT_EQ(grade->verticalScrollBar()->maximum(), 0) << janela.height();
    EXPECT_LE(janela.frameGeometry().bottom(), tela().bottom());

    janela.resize(janela.width(), 150);
    modelo.insertRow(12);
    QApplication::processEvents();
    EXPECT_EQ(janela.height(), 150);
}

// Every tab in view: captions too wide together break onto two lines, the longest first; a caption without a
// blank stays on one.
TEST(MostraTodasAsAbas, LongCaptionsBreakOntoTwoLinesUntilTheTabsFit)
{
    QTabWidget abas;
    for (const char* titulo : {"CADASTRO", "PERMANÊNCIA/CURSOS NO EXTERIOR", "EXPERIÊNCIA PROFISSIONAL", "AVALIAÇÕES"})
        abas.addTab(new QWidget, QString::fromUtf8(titulo));
    const int largura = abas.tabBar()->sizeHint().width();

    ui::MostraTodasAsAbas(abas, largura - 10);
    EXPECT_FALSE(abas.usesScrollButtons());
    EXPECT_EQ(abas.tabText(1), QStringLiteral("PERMANÊNCIA/CURSOS\nNO EXTERIOR"));
    EXPECT_EQ(abas.tabText(2), QStringLiteral("EXPERIÊNCIA PROFISSIONAL"));
    EXPECT_LE(abas.tabBar()->sizeHint().width(), largura - 10);

    ui::MostraTodasAsAbas(abas, 10);
    EXPECT_EQ(abas.tabText(2), QStringLiteral("EXPERIÊNCIA\nPROFISSIONAL"));
    EXPECT_EQ(abas.tabText(0), QStringLiteral("CADASTRO"));
}

// A page in a scroll area is as large as its contents where there is room.
TEST(AreaRolavel, AsksForTheSizeOfItsContents)
{
    ui::AreaRolavel area;
    auto* conteudo = new QLabel(QStringLiteral("conteúdo"));
    conteudo->setMinimumSize(500, 900);
    area.setWidget(conteudo);
    EXPECT_GE(area.sizeHint().height(), 900);
    EXPECT_GE(area.sizeHint().width(), 500);
    EXPECT_LT(area.minimumSizeHint().height(), 900);
}

// The toolkit's file dialogs: in Portuguese, the file kinds too, and opened in the user's documents folder
// unless the program names another.
TEST_F(AjustesTelaTest, FileDialogsSpeakPortugueseAndOpenInTheDocumentsFolder)
{
    ui::instalaTraducoes(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Pasta"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));

    QTemporaryDir pasta;
    const QString documentos = pasta.filePath(QStringLiteral("Documentos"));
    ASSERT_TRUE(QDir().mkpath(documentos));
    QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documentos).toUtf8());
    dirs.close();

    QFileDialog semPasta(nullptr, QStringLiteral("Pasta do arquivo"));
    semPasta.setOption(QFileDialog::DontUseNativeDialog);
    semPasta.show();
    EXPECT_EQ(semPasta.directory().canonicalPath(), QDir(documentos).canonicalPath());

    QFileDialog comPasta(nullptr, QStringLiteral("Arquivo"), pasta.path());
    comPasta.setOption(QFileDialog::DontUseNativeDialog);
    comPasta.show();
    EXPECT_EQ(comPasta.directory().canonicalPath(), QDir(pasta.path()).canonicalPath());
}

// A file chooser's modification dates follow the program's Brazilian locale, not the machine's (English under a C
// locale, as here).
TEST_F(AjustesTelaTest, FileDialogDatesFollowTheProgramsLocale)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("recibo.txt"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    const QDateTime modificado(QDate(2026, 3, 15), QTime(14, 5));
    ASSERT_TRUE(arquivo.setFileTime(modificado, QFileDevice::FileModificationTime));
    arquivo.close();

    QFileDialog dialogo(nullptr, QStringLiteral("Arquivo"), pasta.path());
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.show();
    QAbstractProxyModel* lista = dialogo.proxyModel();
    ASSERT_TRUE(lista);
    auto* arquivos = qobject_cast<QFileSystemModel*>(lista->sourceModel());
    ASSERT_TRUE(arquivos);
    QElapsedTimer relogio;
    relogio.start();
    while (!arquivos->lastModified(arquivos->index(caminho)).isValid() && relogio.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_EQ(lista->mapFromSource(arquivos->index(caminho, 3)).data().toString(), QStringLiteral("15/03/2026 14:05"));
    QLocale::setDefault(antes);
}
