/*
 * Builds the main window, with an MDI area in the centre and a status bar of four sunken panels,
 * then fills the bar and checks the temporary folder. The panels must exist before
 * preencheBarraStatus writes to them. It takes its texts from the session held by App and the date
 * from the server.
 */
#include "core/TFrmMain.h"

#include "core/App.h"
#include "core/Datas.h"
#include "core/SessionState.h"
#include "core/VerificacoesAmbiente.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace {
const int kPanelWidths[4] = {515, 75, 50, 10};
}

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName("FrmMain");
    setWindowTitle(QStringLiteral("<SIS> - Versão 2.2").replace("<SIS>", " Marvesta "));
    mdi_->setObjectName("MdiClient");
    mdi_->setBackground(Qt::white);
    setCentralWidget(mdi_);

    QStatusBar* bar = statusBar();
    bar->setObjectName("StBarMain");
    // Panel 0 alone has stretch 1, so it takes the spare width.
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StBarMainPanel%1").arg(i));
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i], i == 0 ? 1 : 0);
    }
    preencheBarraStatus();
    VerificaPastaTemp();
}

void TFrmMain::preencheBarraStatus()
{
    const SessionState& s = App::instance().session();
    try {
        // A database error leaves the date blank, but the next two panels are still filled.
        panels_[1]->setText(ObtemDataServidor().toString("dd/MM/yyyy"));
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    panels_[2]->setText(s.Sgl_Uni);
    panels_[3]->setText(s.Nom_Usu);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    if (ui::Prompts::confirm("Deseja sair do Marvesta ?"))
        event->accept();
    else
        event->ignore();
}
