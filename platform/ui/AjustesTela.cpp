#include "platform/ui/AjustesTela.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLayout>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {

// The frame a window manager usually puts around a window: a title bar and thin borders. It stands for a frame not
// known yet, so that a window sized or placed before it is drawn keeps its title bar and its ✕ on the screen.
constexpr QMargins kMolduraProvavel(8, 32, 8, 8);

QMargins maiorPorLado(const QMargins& a, const QMargins& b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

// The frame the window manager puts around a window. Before a window is first drawn its own is unknown: that of
// another window of the program in view stands for it (none at all: the platform draws no frames), save that of a
// maximised one, which window managers draw without borders; with nothing to go by, the usual frame.
QMargins molduraDe(const QWidget& janela)
{
    if (janela.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (const QWindow* w = janela.windowHandle(); w && !w->frameMargins().isNull())
        return w->frameMargins();
    QMargins maximizada;
    for (const QWindow* outra : QGuiApplication::topLevelWindows()) {
        if (outra == janela.windowHandle() || !outra->isVisible() || !outra->isExposed()
            || (outra->type() != Qt::Window && outra->type() != Qt::Dialog)
            || outra->flags().testFlag(Qt::FramelessWindowHint))
            continue;
        if (!(outra->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return outra->frameMargins();
        maximizada = maiorPorLado(maximizada, outra->frameMargins());
    }
    return maiorPorLado(maximizada, kMolduraProvavel);
}

// Windows the program places: not menus, tool tips, windows the window manager sizes or the program's main
// window, which the user sizes.
bool ehJanelaComum(const QWidget& janela)
{
    const Qt::WindowType tipo = janela.windowType();
    return (tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Tool) && !qobject_cast<const QMainWindow*>(&janela)
        && !(janela.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// A window opens as wide as its whole title, as far as its own maximum allows (the screen's is kept after): the
// window manager cuts a title wider than the window.
void mostraTitulo(QWidget& janela)
{
    if (janela.windowTitle().isEmpty())
        return;
    const int largura = std::min(LarguraDoTitulo(janela), janela.maximumWidth());
    if (janela.width() < largura)
        janela.resize(largura, janela.height());
}

// A text the program puts into an edit shows its beginning, unless the user is typing in it.
void mostraInicio(QLineEdit& campo)
{
    if (!campo.hasFocus())
        campo.setCursorPosition(0);
}

// The width the kit last left a window at.
constexpr const char* kLarguraDoAjuste = "radeze_larguraDoAjuste";
// The height the kit last left a window at.
constexpr const char* kAlturaDoAjuste = "radeze_alturaDoAjuste";

// The window a widget lies in: a child window of a main window's area, or a window of its own.
QWidget* janelaDe(QWidget& w)
{
    QWidget* janela = &w;
    while (janela && !janela->isWindow() && !qobject_cast<QMdiSubWindow*>(janela))
        janela = janela->parentWidget();
    return janela;
}

// A window made narrower or shorter than the screen kit left it was arranged by the user or at his request (side by
// side, cascaded): the kit leaves it as it stands.
bool arranjadaPorOutro(const QWidget& janela)
{
    const QVariant largura = janela.property(kLarguraDoAjuste);
    const QVariant altura = janela.property(kAlturaDoAjuste);
    return (largura.isValid() && janela.width() < largura.toInt()) || (altura.isValid() && janela.height() < altura.toInt());
}

// A window the kit may resize: shown, neither maximised nor the main window, nor arranged by the user.
bool podeAlargar(const QWidget* janela)
{
    return janela && janela->isVisible() && !janela->isMaximized() && !qobject_cast<const QMainWindow*>(janela)
        && !arranjadaPorOutro(*janela);
}

// What a window's contents lack in width for their controls, once the layouts between the widget given and the
// window have learnt its new size: those of a hidden tab page would wait until it is shown.
int faltaNaJanela(QWidget& w, QWidget& janela)
{
    for (QWidget* p = &w; p && p != &janela; p = p->parentWidget()) {
        if (QLayout* disposicao = p->layout())
            disposicao->activate();
        p->updateGeometry();
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(&janela);
    const QWidget* conteudo = sub && sub->widget() ? sub->widget() : &janela;
    return conteudo->minimumSizeHint().width() - conteudo->width();
}

// A window grows by the width given, inside its area: a child window inside its main window's, a window of its own
// inside its screen's, never wider than it, brought back should it pass the screen's edge.
void alargaJanelaEm(QWidget& janela, int falta)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(&janela); sub && sub->mdiArea()) {
        const QRect desejado(sub->pos(), QSize(sub->width() + falta, sub->height()));
        sub->setGeometry(DentroDaArea(desejado, sub->mdiArea()->viewport()->rect()));
    } else {
        const QRect area = janela.screen()->availableGeometry().marginsRemoved(molduraDe(janela));
        janela.resize(std::min(janela.width() + falta, std::max(janela.width(), area.width())), janela.height());
        MantemNaTela(janela, true);
    }
    janela.setProperty(kLarguraDoAjuste, janela.width());
}

// An edit widened for a value the program put into it while its window is shown has its window make room for it,
// rather than run into the control beside it.
void daLugarNaJanela(QLineEdit& campo)
{
    // Queued on the edit: the layouts settle first, and nothing runs for an edit destroyed meanwhile.
    QMetaObject::invokeMethod(
        &campo,
        [&campo] {
            QWidget* janela = janelaDe(campo);
            if (!podeAlargar(janela))
                return;
            if (const int falta = faltaNaJanela(campo, *janela); falta > 0)
                alargaJanelaEm(*janela, falta);
        },
        Qt::QueuedConnection);
}

// An edit the program fills is at least as wide as what it shows (a masked one as its mask), up to half the
// screen: a date, a phone or a path cut at the edit's edge reads as another value. The edit of a combo box or of
// a spin box is sized by its owner.
void mostraValorInteiro(QLineEdit& campo)
{
    // What the user types widens nothing: only a text the program put there (setText clears the mark).
    if (campo.isModified() || qobject_cast<QComboBox*>(campo.parentWidget())
        || qobject_cast<QAbstractSpinBox*>(campo.parentWidget()))
        return;
    const int moldura = campo.hasFrame() ? campo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &campo) : 0;
    const QMargins margens = campo.textMargins();
    // The edit's own margin each side of the text and the cursor's width.
    constexpr int kFolga = 2 * 2 + 1;
    const int largura = campo.fontMetrics().horizontalAdvance(campo.displayText()) + 2 * moldura + margens.left()
        + margens.right() + LarguraDosIcones(campo) + kFolga;
    const int minimo = std::min(largura, campo.screen()->availableGeometry().width() / 2);
    // An explicit minimum replaces the edit's own in its layout: set only one larger than both.
    if (std::max(campo.minimumWidth(), campo.minimumSizeHint().width()) >= minimo)
        return;
    if (campo.maximumWidth() < minimo)
        campo.setMaximumWidth(minimo);
    campo.setMinimumWidth(minimo);
    daLugarNaJanela(campo);
}

// A read-only edit looks like the window around it and is left out of the keyboard's way: one that takes the
// focus and shows white invites typing that goes nowhere. It comes back when the screen opens it to typing.
void mostraSomenteLeitura(QLineEdit& campo)
{
    static const char* const kAjustado = "radeze_somenteLeitura";
    const bool ajustado = campo.property(kAjustado).toBool();
    if (campo.isReadOnly() == ajustado)
        return;
    if (campo.isReadOnly()) {
        if (campo.focusPolicy() != Qt::StrongFocus || campo.testAttribute(Qt::WA_SetPalette))
            return;
        QPalette cores = campo.palette();
        cores.setColor(QPalette::Base, cores.color(QPalette::Window));
        campo.setPalette(cores);
        campo.setFocusPolicy(Qt::NoFocus);
    } else {
        campo.setPalette(QPalette());
        campo.setFocusPolicy(Qt::StrongFocus);
    }
    campo.setProperty(kAjustado, campo.isReadOnly());
}

// In a dialog, Enter presses the button that has the focus or the screen's own default button, never one the
// toolkit promotes on its own: Enter after a code typed in an edit is the edit's, and pressing the first button
// of the window besides (a search) runs what nobody asked for. A button whose screen turned its auto-default off
// itself is taken as well: the toolkit would hand its Enter to the dialog's default button.
constexpr const char* kSemPadraoAutomatico = "radeze_semPadraoAutomatico";

void semPadraoAutomatico(QPushButton& botao)
{
    if (botao.isDefault())
        return;
    botao.setAutoDefault(false);
    botao.setProperty(kSemPadraoAutomatico, true);
}

// Enter on a button that has the focus still presses it.
bool pressionaComEnter(QObject* objeto, QEvent* evento)
{
    auto* botao = qobject_cast<QPushButton*>(objeto);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (!botao || !botao->property(kSemPadraoAutomatico).toBool() || botao->isDefault() || !botao->isEnabled()
        || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) || tecla->modifiers() & ~Qt::KeypadModifier)
        return false;
    botao->click();
    return true;
}

// A dialog its screen makes maximised fills its screen's area even where the window manager keeps dialogs at
// their own size.
void preparaMaximizada(QDialog& janela)
{
    if (!janela.isWindow() || !(janela.windowState() & Qt::WindowMaximized))
        return;
    janela.setGeometry(janela.screen()->availableGeometry().marginsRemoved(molduraDe(janela)));
    janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
}

// Whether a window shown was kept on the screen by its own frame.
constexpr const char* kNaTelaComMoldura = "radeze_naTelaComMoldura";

// A window is placed when shown, before the window manager has drawn its frame; once drawn (its first activation),
// its own frame keeps it wholly on the screen, once each time it is shown.
void naTelaComMoldura(QWidget& janela)
{
    const QWindow* w = janela.windowHandle();
    if (!janela.isWindow() || !ehJanelaComum(janela) || !w || w->frameMargins().isNull()
        || janela.property(kNaTelaComMoldura).toBool())
        return;
    janela.setProperty(kNaTelaComMoldura, true);
    MantemNaTela(janela, true);
}

// A file or folder chooser told no folder opens where the user keeps his documents, not in the program's
// working folder.
void abreNosDocumentos(QFileDialog& dialogo)
{
    if (dialogo.directory().canonicalPath() != QDir::current().canonicalPath())
        return;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialogo.setDirectory(QDir(documentos).exists() ? documentos : QDir::homePath());
}

// A file chooser's modification dates in the program's form: the toolkit writes them after the machine's locale,
// which the program does not change.
class DatasDoPrograma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        constexpr int kColunaData = 3;
        if (papel == Qt::DisplayRole && indice.column() == kColunaData)
            if (const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return QLocale().toString(arquivos->lastModified(mapToSource(indice)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(indice, papel);
    }
};

void mostraDatasDoPrograma(QFileDialog& dialogo)
{
    if (dialogo.proxyModel())
        return;
    auto* datas = new DatasDoPrograma(&dialogo);
    dialogo.setProxyModel(datas);
    // A chooser of the desktop's own keeps its dates.
    if (dialogo.proxyModel() != datas)
        delete datas;
}

// Every grid of the program fits its columns, whether or not its screen asked for it: from its polish on, and
// once it is shown, when its window can make room.
void acompanhaGrade(QTableView& grade, bool mostrada);

class AjustesDeTela : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && !evento->spontaneous() && objeto->isWidgetType()) {
            auto* janela = static_cast<QWidget*>(objeto);
            if (auto* dialogo = qobject_cast<QFileDialog*>(janela)) {
                abreNosDocumentos(*dialogo);
                mostraDatasDoPrograma(*dialogo);
            }
            if (janela->isWindow() && ehJanelaComum(*janela)) {
                mostraTitulo(*janela);
                MantemNaTela(*janela, true);
                janela->setProperty(kNaTelaComMoldura, false);
            }
            if (auto* grade = qobject_cast<QTableView*>(janela))
                acompanhaGrade(*grade, true);
        } else if (evento->type() == QEvent::WindowActivate && objeto->isWidgetType()) {
            naTelaComMoldura(*static_cast<QWidget*>(objeto));
        } else if (evento->type() == QEvent::Polish) {
            if (auto* grade = qobject_cast<QTableView*>(objeto))
                acompanhaGrade(*grade, false);
            if (auto* botao = qobject_cast<QPushButton*>(objeto))
                semPadraoAutomatico(*botao);
            if (auto* dialogo = qobject_cast<QDialog*>(objeto))
                preparaMaximizada(*dialogo);
            if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
                mostraInicio(*campo);
                mostraValorInteiro(*campo);
                mostraSomenteLeitura(*campo);
                connect(campo, &QLineEdit::textChanged, campo, [campo] {
                    mostraInicio(*campo);
                    mostraValorInteiro(*campo);
                });
            }
        } else if (evento->type() == QEvent::ReadOnlyChange) {
            if (auto* campo = qobject_cast<QLineEdit*>(objeto))
                mostraSomenteLeitura(*campo);
        } else if (evento->type() == QEvent::KeyPress) {
            return pressionaComEnter(objeto, evento);
        }
        return false;
    }
};

// The widest values the columns of a grid keep room for, by column.
constexpr const char* kReservas = "radeze_larguraReservada";
// What a header adds to a title's text: its margins and sort indicator.
int margemDoTitulo(const QHeaderView& titulos, int coluna)
{
    const QString titulo = titulos.model()->headerData(coluna, Qt::Horizontal).toString();
    return std::max(0, titulos.sectionSizeHint(coluna) - titulos.fontMetrics().size(0, titulo).width());
}

// Fits the columns of one grid, now and whenever its model reloads or receives rows.
class AjusteColunas : public QObject {
    Q_OBJECT

public:
    explicit AjusteColunas(QTableView& grade) : QObject(&grade), grade_(grade) { grade.viewport()->installEventFilter(this); }

    void acompanha(QAbstractItemModel* modelo)
    {
        if (!modelo)
            return;
        modelo_ = modelo;
        connect(modelo, &QAbstractItemModel::modelReset, this, &AjusteColunas::agenda, Qt::UniqueConnection);
        connect(modelo, &QAbstractItemModel::rowsInserted, this, &AjusteColunas::agenda, Qt::UniqueConnection);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &AjusteColunas::agenda, Qt::UniqueConnection);
        connect(modelo, &QAbstractItemModel::columnsInserted, this, &AjusteColunas::agenda, Qt::UniqueConnection);
        connect(modelo, &QAbstractItemModel::headerDataChanged, this, &AjusteColunas::agenda, Qt::UniqueConnection);
    }

    QAbstractItemModel* modelo() const { return modelo_; }

    void ajusta()
    {
        pendente_ = false;
        QHeaderView* titulos = grade_.horizontalHeader();
        // A title wraps at blanks inside its column's width, on as many lines as the widest title needs.
        titulos->setDefaultAlignment(titulos->defaultAlignment() | Qt::Alignment(QFlag(Qt::TextWordWrap)));
        titulos->setTextElideMode(Qt::ElideNone);
        const int limite = grade_.fontMetrics().averageCharWidth() * 50;
        int total = 0;
        elastica_ = -1;
        for (int c = 0; c < titulos->count(); ++c) {
            if (grade_.isColumnHidden(c))
                continue;
            if (titulos->sectionResizeMode(c) == QHeaderView::Interactive) {
                const int conteudo = std::max(static_cast<QAbstractItemView&>(grade_).sizeHintForColumn(c), reservada(c));
                grade_.setColumnWidth(c, std::min(limite, std::max(LarguraDoTituloDaColuna(grade_, c), conteudo)));
                if (ehDeTexto(c))
                    elastica_ = c;
            }
            total += titulos->sectionSize(c);
        }
        if (elastica_ >= 0)
            natural_ = titulos->sectionSize(elastica_);
        ajustaAlturaDosTitulos();
        // Room for the columns, without taking more than two thirds of the screen.
        const int bordas = 2 * grade_.frameWidth() + grade_.verticalScrollBar()->sizeHint().width()
            + (grade_.verticalHeader()->isVisible() ? grade_.verticalHeader()->sizeHint().width() : 0);
        const int teto = grade_.screen()->availableGeometry().width() * 2 / 3;
        if (minimoProprio_ < 0)
            minimoProprio_ = grade_.minimumWidth();
        grade_.setMinimumWidth(std::max(grade_.minimumWidth(), std::min(total + bordas, teto)));
        cabeNaArea();
        // What the titles run past the grid's view, once it is laid out.
        const int alemDaVista = titulos->length() - grade_.viewport()->width();
        alargaJanela(std::max(total + bordas - grade_.width(), alemDaVista));
        alongaJanela();
        distribuiSobra();
    }

    // The width the grid's view has beyond its columns goes to its last text column, never to a column of short
    // values (an amount, a date, a count), and is taken back from it when the view narrows.
    void distribuiSobra()
    {
        QHeaderView* titulos = grade_.horizontalHeader();
        if (elastica_ < 0 || elastica_ >= titulos->count() || titulos->stretchLastSection()
            || titulos->sectionResizeMode(elastica_) != QHeaderView::Interactive)
            return;
        const int outras = titulos->length() - titulos->sectionSize(elastica_);
        const int largura = std::max(natural_, grade_.viewport()->width() - outras);
        if (largura != titulos->sectionSize(elastica_))
            grade_.setColumnWidth(elastica_, largura);
    }

    void agenda()
    {
        if (pendente_)
            return;
        pendente_ = true;
        QMetaObject::invokeMethod(this, &AjusteColunas::ajusta, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == grade_.viewport() && evento->type() == QEvent::Resize)
            distribuiSobra();
        return false;
    }

private:
    // A column of texts: its cells stand on the left and hold words, not a figure, a date or a mark.
    bool ehDeTexto(int coluna) const
    {
        const QAbstractItemModel* modelo = grade_.model();
        const int linhas = std::min(modelo->rowCount(), 20);
        bool palavras = false;
        for (int l = 0; l < linhas; ++l) {
            const QModelIndex i = modelo->index(l, coluna);
            const QVariant v = modelo->data(i, Qt::TextAlignmentRole);
            const Qt::Alignment alinhamento =
                v.metaType() == QMetaType::fromType<Qt::Alignment>() ? v.value<Qt::Alignment>() : Qt::Alignment(v.toInt());
            if (alinhamento & (Qt::AlignRight | Qt::AlignHCenter))
                return false;
            palavras = palavras || temPalavra(modelo->data(i, Qt::DisplayRole).toString());
        }
        return palavras;
    }

    static bool temPalavra(const QString& texto)
    {
        for (int i = 1; i < texto.size(); ++i)
            if (texto.at(i).isLetter() && texto.at(i - 1).isLetter())
                return true;
        return false;
    }

    // The titles' band as tall as the title that wraps on most lines in its column.
    void ajustaAlturaDosTitulos()
    {
        QHeaderView* titulos = grade_.horizontalHeader();
        const QFontMetrics fm = titulos->fontMetrics();
        const int margem = 2 * titulos->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titulos);
        int altura = 0;
        for (int c = 0; c < titulos->count(); ++c) {
            if (grade_.isColumnHidden(c))
                continue;
            const QString titulo = grade_.model()->headerData(c, Qt::Horizontal).toString();
            const int largura = std::max(1, titulos->sectionSize(c) - margemDoTitulo(*titulos, c));
            altura = std::max(altura, fm.boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap, titulo).height());
        }
        titulos->setMinimumHeight(altura + margem);
    }

    // A window already shown grows to the width its grid now asks for, and further by what the grid in view
    // still lacks to show every column (`faltaNaGrade`), inside its area: a grid scrolls sideways only in a window
    // as wide as its area.
    void alargaJanela(int faltaNaGrade)
    {
        QWidget* janela = janelaDe(grade_);
        if (!podeAlargar(janela))
            return;
        const int falta = std::max(faltaNaJanela(grade_, *janela), grade_.isVisible() ? faltaNaGrade : 0);
        const int antes = janela->width();
        if (falta > 0)
            alargaJanelaEm(*janela, falta);
        // The layouts share the new width out later: measured again then, until the grid needs no more or the
        // window can grow no further.
        if (janela->width() > antes)
            agenda();
        janela->setProperty(kLarguraDoAjuste, janela->width());
    }

    // A window already shown grows taller, inside its area, by what its grid in view lacks to show every row: a
    // grid of a few rows keeps no band of its own with room unused below the window. When the grid takes none of
    // the new height (its layout gives it no stretch) the window keeps its height.
    void alongaJanela()
    {
        QWidget* janela = janelaDe(grade_);
        if (!podeAlargar(janela) || !grade_.isVisible())
            return;
        const int falta = grade_.verticalHeader()->length() - grade_.viewport()->height();
        const QRect antes = janela->geometry();
        const int gradeAntes = grade_.height();
        if (falta > 0) {
            auto* sub = qobject_cast<QMdiSubWindow*>(janela);
            if (sub && sub->mdiArea()) {
                const QRect area = sub->mdiArea()->viewport()->rect();
                sub->setGeometry(DentroDaArea(QRect(sub->pos(), QSize(sub->width(), sub->height() + falta)), area));
            } else {
                const QRect area = janela->screen()->availableGeometry().marginsRemoved(molduraDe(*janela));
                janela->resize(janela->width(), std::min(janela->height() + falta, std::max(antes.height(), area.height())));
                MantemNaTela(*janela, true);
            }
            if (grade_.height() <= gradeAntes)
                janela->setGeometry(antes);
        }
        janela->setProperty(kAlturaDoAjuste, janela->height());
    }

    // The room the grid asks for never makes its window's contents wider than the area the window opens in (two
    // grids side by side would): what passes it is taken back from the grid, down to the minimum its screen gave it.
    // A window its screen is still building is measured once it is polished: asking its size sooner would polish
    // it before the rest of its controls (a tab, a grid) are in.
    void cabeNaArea()
    {
        QWidget* janela = janelaDe(grade_);
        if (!janela || qobject_cast<QMainWindow*>(janela))
            return;
        auto* sub = qobject_cast<QMdiSubWindow*>(janela);
        const QWidget* conteudo = sub && sub->widget() ? sub->widget() : janela;
        if (!conteudo->testAttribute(Qt::WA_WState_Polished))
            return;
        const int area = sub && sub->mdiArea()
            ? sub->mdiArea()->viewport()->width() - (sub->width() - conteudo->width())
            : grade_.screen()->availableGeometry().width() - molduraDe(*janela).left() - molduraDe(*janela).right();
        const int excesso = conteudo->minimumSizeHint().width() - area;
        if (excesso > 0)
            grade_.setMinimumWidth(std::max(minimoProprio_, grade_.minimumWidth() - excesso));
    }

    // The width a column keeps for its widest value (ReservaLargura), its cell's margins included.
    int reservada(int coluna) const
    {
        const QString texto = grade_.property(kReservas).toHash().value(QString::number(coluna)).toString();
        if (texto.isEmpty())
            return 0;
        const int margem = 2 * (grade_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade_) + 1);
        return grade_.fontMetrics().horizontalAdvance(texto) + margem + grade_.showGrid();
    }

    QTableView& grade_;
    QPointer<QAbstractItemModel> modelo_;
    bool pendente_ = false;
    // The column that takes the view's spare width, and its own width without it.
    int elastica_ = -1;
    int natural_ = 0;
    // The grid's minimum width as its screen set it, before the kit asked for room.
    int minimoProprio_ = -1;
};

void acompanhaGrade(QTableView& grade, bool mostrada)
{
    // A date picker's days are a table of its own make, without titles.
    if (!grade.model() || grade.horizontalHeader()->isHidden())
        return;
    auto* ajuste = grade.findChild<AjusteColunas*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ajuste || ajuste->modelo() != grade.model()) {
        AjustaColunas(grade);
        ajuste = grade.findChild<AjusteColunas*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (mostrada)
        ajuste->agenda();
}

QString quebraNoMeio(const QString& texto)
{
    const int meio = texto.size() / 2;
    int melhor = -1;
    for (int i = 0; i < texto.size(); ++i)
        if (texto.at(i) == ' ' && (melhor < 0 || std::abs(i - meio) < std::abs(melhor - meio)))
            melhor = i;
    if (melhor < 0)
        return texto;
    QString quebrado = texto;
    quebrado[melhor] = '\n';
    return quebrado;
}

}  // namespace

QRect DentroDaArea(const QRect& janela, const QRect& area, const QSize& minimo)
{
    QRect r(janela.topLeft(), janela.size().boundedTo(area.size()).expandedTo(minimo));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QPoint AoLadoDe(const QRect& vizinho, const QSize& janela, const QRect& area)
{
    const QRect abaixo(QPoint(vizinho.left(), vizinho.bottom() + 1), janela);
    const QRect lados[] = {abaixo,
                           {QPoint(vizinho.right() + 1, vizinho.top()), janela},
                           {QPoint(vizinho.left(), vizinho.top() - janela.height()), janela},
                           {QPoint(vizinho.left() - janela.width(), vizinho.top()), janela}};
    for (const QRect& lado : lados)
        if (const QRect r = DentroDaArea(lado, area); !r.intersects(vizinho))
            return r.topLeft();
    return DentroDaArea(abaixo, area).topLeft();
}

void instalaAjustesDeTela(QApplication& app)
{
    if (!app.findChild<AjustesDeTela*>(QString(), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new AjustesDeTela(&app));
}

void MantemNaTela(QWidget& janela, bool posicionada)
{
    // A window's position is that of its frame; its size is that of its contents.
    const QMargins moldura = molduraDe(janela);
    const QRect atual(janela.pos(), janela.size().grownBy(moldura));
    const QScreen* tela = QGuiApplication::screenAt(atual.center());
    const QRect area = (tela ? tela : janela.screen())->availableGeometry();
    const QSize minimo = janela.minimumSizeHint().expandedTo(janela.minimumSize()).grownBy(moldura);
    const QRect alvo = DentroDaArea(atual, area, minimo);
    if (alvo.size() != atual.size())
        janela.resize(alvo.size().shrunkBy(moldura));
    // A window nobody placed is placed by its dialog or by the window manager.
    if ((posicionada || janela.testAttribute(Qt::WA_Moved)) && alvo.topLeft() != atual.topLeft())
        janela.move(alvo.topLeft());
}

void AbreAoLadoDe(QWidget& janela, const QRect& vizinho)
{
    if (!janela.testAttribute(Qt::WA_Resized))
        janela.adjustSize();
    const QScreen* tela = QGuiApplication::screenAt(vizinho.center());
    const QRect area = (tela ? tela : janela.screen())->availableGeometry();
    janela.move(AoLadoDe(vizinho, janela.size().grownBy(molduraDe(janela)), area));
}

int LarguraDoTitulo(const QWidget& janela)
{
    constexpr qreal kPontosDaBarra = 11;
    constexpr int kBotoesDeCadaLado = 110;
    QFont fonte = QApplication::font("QMdiSubWindowTitleBar");
    fonte.setBold(true);
    if (fonte.pointSizeF() < kPontosDaBarra)
        fonte.setPointSizeF(kPontosDaBarra);
    return QFontMetrics(fonte).horizontalAdvance(janela.windowTitle()) + 2 * kBotoesDeCadaLado;
}

void MostraAgora(QWidget& janela)
{
    janela.show();
    janela.raise();
    QElapsedTimer relogio;
    relogio.start();
    const QWindow* w = janela.windowHandle();
    while (w && !w->isExposed() && relogio.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    janela.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AjustaColunas(QTableView& grade)
{
    auto* ajuste = grade.findChild<AjusteColunas*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ajuste)
        ajuste = new AjusteColunas(grade);
    ajuste->acompanha(grade.model());
    ajuste->ajusta();
}

int LarguraDoTituloDaColuna(const QTableView& grade, int coluna)
{
    const QHeaderView& titulos = *grade.horizontalHeader();
    const QString titulo = grade.model()->headerData(coluna, Qt::Horizontal).toString();
    const QFontMetrics fm = titulos.fontMetrics();
    int palavra = 0;
    for (const QString& p : titulo.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        palavra = std::max(palavra, fm.horizontalAdvance(p));
    // The narrowest width at which the title takes three lines at most: no narrower than its longest word.
    const int tresLinhas = fm.boundingRect(QRect(0, 0, 10000, 10000), 0, QStringLiteral("X\nX\nX")).height();
    int menor = palavra;
    int maior = std::max(palavra, fm.size(0, titulo).width());
    while (menor < maior) {
        const int meio = (menor + maior) / 2;
        if (fm.boundingRect(QRect(0, 0, meio, 10000), Qt::TextWordWrap, titulo).height() <= tresLinhas)
            maior = meio;
        else
            menor = meio + 1;
    }
    return menor + margemDoTitulo(titulos, coluna);
}

void ReservaLargura(QTableView& grade, int coluna, const QString& texto)
{
    QVariantHash reservas = grade.property(kReservas).toHash();
    reservas.insert(QString::number(coluna), texto);
    grade.setProperty(kReservas, reservas);
    AjustaColunas(grade);
}

void MostraTodasAsAbas(QTabWidget& abas, int larguraMaxima)
{
    abas.setUsesScrollButtons(false);
    abas.setElideMode(Qt::ElideNone);
    QTabBar* barra = abas.tabBar();
    const auto largura = [barra](const QString& texto) { return barra->fontMetrics().horizontalAdvance(texto); };
    while (barra->sizeHint().width() > larguraMaxima) {
        int maior = -1;
        for (int i = 0; i < barra->count(); ++i)
            if (!barra->tabText(i).contains('\n') && barra->tabText(i).contains(' ')
                && (maior < 0 || largura(barra->tabText(i)) > largura(barra->tabText(maior))))
                maior = i;
        if (maior < 0)
            return;
        barra->setTabText(maior, quebraNoMeio(barra->tabText(maior)));
    }
}

int LarguraDosIcones(const QLineEdit& campo)
{
    // As the edit lays its icons out: each as wide as the icon and its frame, with a margin after it.
    const int icone = campo.style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, &campo) + 6
        + campo.style()->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, &campo);
    const QList<QAction*> acoes = campo.actions();
    return icone * int(std::count_if(acoes.begin(), acoes.end(), [](const QAction* a) { return a->isVisible(); }));
}

}  // namespace ui

#include "AjustesTela.moc"
