/*
 * Builds the main window in one pass: a nested table of items becomes the menu bar, four status
 * panels are laid out and filled, and the menu is then enabled according to the rights of the
 * user's group. Each leaf item carries the function that runs when it is chosen. Group, branch and
 * user come from the login form held by the Tolbrin singleton, so the login has to be there before
 * this window is constructed. Progress texts reach the first panel through the same singleton.
 */
#include "collection/TFrmMain.h"

#include "collection/TFrmCadIni.h"
#include "collection/TFrmConsultaCobranca.h"
#include "collection/TFrmEstPagto.h"
#include "collection/TFrmLoteRemessa.h"
#include "collection/TFrmLoteRetorno.h"
#include "collection/TFrmSelecaoDicas.h"
#include "collection/TFrmValidaRet.h"
#include "collection/TFrmVisualret.h"
#include "collection/Tolbrin.h"
#include "core/data/Datas.h"
#include "platform/db/DbError.h"
#include "core/kit/MensagensErro.h"
#include "core/session/Acessos.h"
#include "core/session/AreaMdiMarca.h"
#include "core/session/TFrmDirSplash.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/ui/ArranjoJanelas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TBaloonHint.h"
#include "platform/ui/WaitCursor.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <vector>

namespace tolbrin {

// One node of the menu table. A filled itens makes it a submenu, the caption "-" makes it a
// separator, and any other node is a command that must have abre, since calling an empty
// std::function throws.
struct TFrmMain::Item {
    const char* nome;
    const char* legenda;
    std::vector<Item> itens = {};
    const char* dica = nullptr;
    // The screen the item opens.
    std::function<void(TFrmMain&)> abre = nullptr;
    // Arranges the windows: no right of its own.
    bool janela = false;
};

namespace {

// Creates the screen anew for each opening and destroys it when the modal run ends, so no field
// contents carry over from one opening to the next. Tela needs a constructor that takes the parent
// widget.
template <typename Tela>
void abreModal(TFrmMain& main)
{
    Tela tela(&main);
    ui::runModal(tela);
}

// The tips of the return menu or of the remittance menu.
template <bool Retorno>
void abreDicas(TFrmMain& main)
{
    // The menu is a template argument, not a parameter, so that abreDicas<true> and
    // abreDicas<false> both fit the one-argument signature of Item::abre.
    TFrmSelecaoDicas tela(Retorno, &main);
    ui::runModal(tela);
}

// Minimum widths in pixels, in the order of panels_: hint, server date, branch, user.
const int kPanelWidths[4] = {515, 75, 50, 10};


}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), mdi_(new AreaMdiMarca("Tolbrin", this))
{
    // Declared first so that it lasts until the constructor ends and also covers the date query
    // and the rights check.
    ui::WaitCursor ampulheta;
    setObjectName("FrmMain");
    setWindowTitle("Tolbrin - Vs. " + kVersao);
    mdi_->setObjectName("MdiClient");
    setCentralWidget(mdi_);

    BaloonHint1 = new ui::TBaloonHint(this, ui::VersaoBalao::Tolbrin);
    BaloonHint1->setObjectName("BaloonHint1");
    BaloonHint1->HintColor = Qt::yellow;
    BaloonHint1->setHintPauseTime(300);
    BaloonHint1->Pen.setColor(Qt::blue);
    BaloonHint1->Brush.setColor(QColor(0x00, 0xFF, 0x00));
    BaloonHint1->setOwnerFont(true);

    // The table lives only as long as this constructor. Whatever an action needs later has to be
    // copied out of it, as criaItem does with the texts and with abre.
    const std::vector<Item> menu{
        {"MitMnuGer",
         "&MENU GERAL",
         {{"MnuConfigurarCobranca", "INICIAR COBRANÇA", {}, nullptr, abreModal<TFrmCadIni>},
          {"MitBranco", "-"},
          {"MnuOperarCobranca",
           "OPERAR COBRANÇA",
           {{"MnuOpeRemessa",
             "OPERAR RE&MESSA",
             {{"CONSULTARALUNOPORDOCUMENTO1", "PES&QUISAR &NÚMERO DO DOCUMENTO", {}, nullptr, abreModal<TFrmPesqDoc>},
              {"MnuRemessa", "GERAR REMESSA DE COBRANÇA", {}, nullptr, abreModal<TFrmLoteRemessa>},
              {"MnuConsultarRem", "CONSULTAR REMESSA DE COBRANÇA", {}, nullptr, abreModal<TFrmConsRem>},
              {"N3", "-"},
              {"DICASDEOPERAOCOMREMESSA1", "DICAS (OPERAÇÃO / ENVIO)", {}, nullptr, abreDicas<false>}}},
            {"MnuOpeRetorno",
             "OPERAR RE&TORNO",
             {{"PRVALIDARARQUIVORET1", "&VALIDAR ARQUIVO DO BANCO (.RET)", {},
               "Realizar verificação se há problemas no arquivo de retorno.", abreModal<TFrmValidaRet>},
              {"MnuRetorno", "&PROCESSAR RETORNO DE COBRANÇA", {}, nullptr, abreModal<TFrmLoteRetorno>},
              {"VISUALIZARARQUIVORET1", "V&ISUALIZAR ARQUIVO DO BANCO(.RET)", {},
               "Visualiza o conteúdo de um arquivo de retorno sem processá-lo. ", abreModal<TFrmVisualret>},
              {"MnuConsultarRet", "&CONSULTAR RETORNO DE COBRANÇA PROCESSADO", {}, nullptr, abreModal<TFrmConsRet>},
              {"N5", "-"},
              {"DICAS1", "&DICAS ( OPERAÇÃO E PROCESSAMENTO)", {}, nullptr, abreDicas<true>}}}}},
          {"MnuEstatisticas", "ESTATÍSTICAS DE COBRANÇA", {{"MnuEFP", "EFP - ESTATÍSTICA DE FORMA DE PAGAMENTO", {}, nullptr, abreModal<TFrmEstPagto>}}},
          {"MitBranco1", "-"}}},
        {"MitJan",
         "&JANELA",
         {{"MitCascata", "EM CASCATA", {}, nullptr, [](TFrmMain& m) { ui::EmCascata(*m.mdi_); }, true},
          {"MitLadoALado", "LADO A LADO", {}, nullptr, [](TFrmMain& m) { ui::LadoALado(*m.mdi_); }, true},
          {"MitOrganizar", "ORGANIZAR ÍCONES", {}, nullptr, [](TFrmMain& m) { ui::OrganizaIcones(*m.mdi_); }, true}}},
        {"MitSai", "&SAIR", {}, nullptr, [](TFrmMain& m) { m.close(); }}};

    auto* barraMenu = new QMenuBar(this);
    barraMenu->setObjectName("MnuMain");
    setMenuBar(barraMenu);
    for (const Item& item : menu)
        barraMenu->addAction(criaItem(item));

    QStatusBar* bar = statusBar();
    bar->setObjectName("StBarMain");
    // Only panel 0 gets a stretch factor, so it takes the spare width when the window grows while
    // the other three stay near their minimum.
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StBarMainPanel%1").arg(i));
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i], i == 0 ? 1 : 0);
    }
    panels_[1]->setToolTip("Data do servidor");
    panels_[2]->setToolTip("Filial");
    panels_[3]->setToolTip("Usuário");
    // The hint of what the mouse is over, in the first panel.
    connect(bar, &QStatusBar::messageChanged, panels_[0], &QLabel::setText);
    // Both calls depend on what was built above: the first writes into panels 1 to 3, the second
    // walks the actions of the menu bar.
    preencheBarraStatus();
    aplicaAcessos();
}

// Clears the shared pointer only if it still refers to this window. Tolbrin::encerra deletes
// through that pointer, so a window destroyed by another route is not deleted a second time.
TFrmMain::~TFrmMain()
{
    if (Tolbrin::instance().FrmMain == this)
        Tolbrin::instance().FrmMain = nullptr;
}

// Turns a node into an action, calling itself for the children. For a submenu it returns the
// menu's own action, so the caller adds a branch and a leaf in the same way: "OPERAR COBRANÇA"
// receives two actions, each of which stands for a further submenu.
QAction* TFrmMain::criaItem(const Item& item)
{
    const QString nome = QString::fromLatin1(item.nome);
    const QString legenda = QString::fromUtf8(item.legenda);
    QAction* acao;
    if (!item.itens.empty()) {
        auto* submenu = new QMenu(legenda, this);
        submenu->setObjectName(nome);
        for (const Item& filho : item.itens)
            submenu->addAction(criaItem(filho));
        acao = submenu->menuAction();
    } else if (legenda == "-") {
        acao = new QAction(this);
        acao->setSeparator(true);
    } else {
        acao = new QAction(legenda, this);
        // Captures a copy of abre, because item belongs to the constructor's local table and is
        // gone by the time the action is triggered.
        connect(acao, &QAction::triggered, this, [this, abre = item.abre] { abre(*this); });
    }
    // A submenu's name is set on its action as well as on the QMenu, because the rights check is
    // handed actions.
    acao->setObjectName(nome);
    if (item.janela)
        acao->setProperty("Tag", 1);
    // The status tip is the text that QStatusBar announces through messageChanged, which the
    // constructor connects to the first panel.
    if (item.dica) {
        acao->setToolTip(QString::fromUtf8(item.dica));
        acao->setStatusTip(QString::fromUtf8(item.dica));
    }
    return acao;
}

void TFrmMain::preencheBarraStatus()
{
    // A failed date query is reported and leaves panel 1 empty, but the window still opens and the
    // branch and user are filled in below.
    try {
        panels_[1]->setText(ObtemDataServidor().toString("dd/MM/yyyy"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    if (const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin) {
        panels_[2]->setText(login->Sgl_Uni);
        panels_[3]->setText(login->Nom_Usu);
    }
}

// Every item, the remittance and return submenus included, needs its right; an item this build has no screen for
// stays disabled whatever the rights.
void TFrmMain::aplicaAcessos()
{
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    // Without a login form the rights are looked up for group 0.
    const int grupo = login ? login->Cod_Grp : 0;
    TFrmDirSplash splash(this);
    splash.setWindowTitle("Tolbrin DIREITOS DE ACESSO");
    splash.setInfo("Verificando direitos de acesso...");
    splash.show();
    try {
        for (QAction* item : menuBar()->actions())
            HabilitaMenuPorAcesso(item, grupo);
    } catch (const db::DbError& e) {
        // The splash is closed before the error is shown so that it does not stay up beside the
        // message. The second close below then finds it already hidden.
        splash.close();
        erros::Mostra(e);
    }
    splash.close();
}

// Does nothing while no main window is registered, which includes the time its constructor is
// running, as the pointer is assigned afterwards. The repaint draws the text at once; setText
// alone would wait for the event loop, which a long task does not reach.
void TFrmMain::MostraProgresso(const QString& texto)
{
    if (TFrmMain* main = Tolbrin::instance().FrmMain) {
        main->painel(0)->setText(texto);
        main->painel(0)->repaint();
    }
}

}  // namespace tolbrin
