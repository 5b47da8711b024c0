/*
 * Builds the main window and opens the laboratory's screens from its menu. The computers and
 * opening-hours screens exist at most once each as MDI sub-windows: a click creates the screen if
 * its QPointer is null, then brings it to the front. Closing the sub-window deletes the screen and
 * empties the pointer, so the next click starts afresh. The agenda runs modally instead. Each
 * screen is handed this window, which gives access to the branch code and the connection.
 */
#include "labagenda/TFmMain.h"

#include "core/session/AreaMdiMarca.h"
#include "core/session/SessionState.h"
#include "labagenda/Quenor.h"
#include "labagenda/TFmAgenda.h"
#include "labagenda/TFmComputadores.h"
#include "labagenda/TFmHorarios.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/ArranjoJanelas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TBaloonHint.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace quenor {

namespace {

// Minimum widths in pixels, in the order of the texts in montaBarraStatus.
const int kLargurasPaineis[4] = {550, 80, 50, 50};

QAction* item(QMenu* menu, const QString& nome, const QString& texto)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(nome);
    return a;
}

}  // namespace

TFmMain::TFmMain(SessionState& sessao, db::Connection& conexao, QWidget* parent)
    : QMainWindow(parent), sessao_(sessao), conexao_(conexao), mdi_(new AreaMdiMarca("Quenor", this))
{
    setObjectName("FmMain");
    setWindowTitle("Quenor - Versão " + kVersao);
    mdi_->setObjectName("MdiClient");
    setCentralWidget(mdi_);

    BaloonHint1 = new ui::TBaloonHint(this, ui::VersaoBalao::Tolbrin);
    BaloonHint1->setObjectName("BaloonHint1");
    BaloonHint1->HintColor = Qt::yellow;
    BaloonHint1->setHintPauseTime(300);
    BaloonHint1->Pen.setColor(Qt::blue);
    BaloonHint1->Brush.setColor(Qt::yellow);
    QFont fonte("MS Sans Serif");
    fonte.setPixelSize(13);
    fonte.setBold(true);
    BaloonHint1->setFont(fonte);
    BaloonHint1->FontColor = Qt::blue;
    BaloonHint1->setOwnerFont(false);

    montaMenu();
    montaBarraStatus();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* janela) {
        // The signal also comes with a null window when no sub-window is active. Only the
        // opening-hours screen needs to know it is back in front, to reread its values.
        if (janela && horarios_ && janela->widget() == horarios_)
            horarios_->Ativada();
    });
}

TFmMain::~TFmMain() = default;

const QString& TFmMain::SglUni() const { return sessao_.Sgl_Uni; }

void TFmMain::montaMenu()
{
    auto* barra = new QMenuBar(this);
    barra->setObjectName("MainMenu");
    setMenuBar(barra);

    QMenu* geral = barra->addMenu("&MENU GERAL");
    geral->setObjectName("MGeral");
    QMenu* cadastros = geral->addMenu("&CADASTROS");
    cadastros->setObjectName("MCadastros");
    connect(item(cadastros, "MComputadores", "C&OMPUTADORES"), &QAction::triggered, this,
            &TFmMain::MComputadoresClick);
    connect(item(cadastros, "MHorarios", "&HORÁRIO DE FUNCIONAMENTO"), &QAction::triggered, this,
            &TFmMain::MHorariosClick);
    connect(item(geral, "MAgenda", "&AGENDA DO LABORATÓRIO"), &QAction::triggered, this, &TFmMain::MAgendaClick);

    QMenu* janela = barra->addMenu("&JANELA");
    janela->setObjectName("MJanela");
    connect(item(janela, "MCascata", "&EM CASCATA"), &QAction::triggered, mdi_, [this] { ui::EmCascata(*mdi_); });
    connect(item(janela, "MLado", "&LADO A LADO"), &QAction::triggered, mdi_, [this] { ui::LadoALado(*mdi_); });
    connect(item(janela, "MOrganizar", "&ORGANIZAR ÍCONES"), &QAction::triggered, mdi_, [this] { ui::OrganizaIcones(*mdi_); });

    QAction* sair = barra->addAction("&SAIR");
    sair->setObjectName("MSair");
    // Goes through close, so the menu item asks the same question as the window's own close
    // button.
    connect(sair, &QAction::triggered, this, &QWidget::close);
}

void TFmMain::montaBarraStatus()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName("StatusBar1");
    // The texts are read once, while the window is built; the first panel starts empty.
    const QString textos[4] = {QString(), QDate::currentDate().toString("dd/MM/yyyy"), sessao_.Sgl_Uni,
                               sessao_.Nom_Usu};
    for (int i = 0; i < 4; ++i) {
        auto* painel = new QLabel(textos[i], barra);
        painel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        painel->setMinimumWidth(kLargurasPaineis[i]);
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        // Only the first panel stretches, which keeps the other three together at its right.
        barra->addWidget(painel, i == 0 ? 1 : 0);
    }
}

void TFmMain::closeEvent(QCloseEvent* event)
{
    if (ui::Prompts::confirm("Deseja sair do Quenor?"))
        event->accept();
    else
        event->ignore();
}

// Takes a newly created screen; addSubWindow wraps it in a sub-window that becomes its parent.
void TFmMain::mostraNaMdi(QWidget* tela)
{
    QMdiSubWindow* janela = mdi_->addSubWindow(tela);
    // Deleting the sub-window deletes the screen inside it, and that is what resets the QPointer
    // tested by the menu methods.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->showNormal();
    // The sub-window's own title bar cuts a title wider than the screen it frames.
    const int largura = ui::LarguraDoTitulo(*tela);
    // Only widens: a title needing 400 pixels turns a 300-pixel window into 400, and a 500-pixel
    // one stays as it is.
    if (janela->width() < largura)
        janela->resize(largura, janela->height());
    mdi_->setActiveSubWindow(janela);
}

void TFmMain::MComputadoresClick()
{
    if (!computadores_) {
        computadores_ = new TFmComputadores(*this);
        mostraNaMdi(computadores_);
    }
    // The screen's parent is the sub-window made by mostraNaMdi, whether it was created just now
    // or by an earlier click.
    mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(computadores_->parentWidget()));
}

void TFmMain::MHorariosClick()
{
    if (!horarios_) {
        horarios_ = new TFmHorarios(*this);
        mostraNaMdi(horarios_);
    }
    mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(horarios_->parentWidget()));
}

void TFmMain::MAgendaClick()
{
    // Keeps a second agenda from opening while the first one's modal loop runs.
    if (agenda_)
        return;
    TFmAgenda agenda(*this, this);
    // The agenda lives on the stack, so the QPointer empties itself when this method returns.
    agenda_ = &agenda;
    ui::runModal(agenda);
}

}  // namespace quenor
