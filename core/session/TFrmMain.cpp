/*
 * Builds the main window: a menu made from a static table, a status bar of four panels and an MDI
 * area for the child screens. An item's component name ties everything together, as it becomes the
 * action's object name and is the key for the rights, the status tips, the sibling programs and
 * the screen registry. The constructor creates the menu, adjusts it to the fiscal settings and
 * then lets aplicaAcessos disable what the user may not or cannot open. A click goes through
 * ExecutaItem, which handles the window's own commands and hands the rest to abreTela.
 */
#include "core/session/TFrmMain.h"

#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/AreaMdiMarca.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmDirSplash.h"
#include "core/session/VerificacoesAmbiente.h"
#include "platform/db/DbError.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/ArranjoJanelas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TBaloonHint.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <memory>
#include <vector>

// One item of the main menu: its component name, caption and sub-items. Headers (the "C A D A S T R O S"
// captions) carry Tag 1 and are never touched by the rights; separators have the caption "-".
struct ItemMenu {
    // Must be unique in the table, since findChild and the lookups by name rely on it. A changed
    // name must change as well in the registered screens, the tips and the tests in this class.
    const char* nome;
    // Held as UTF-8. An ampersand marks the keyboard mnemonic; an empty caption is allowed and is
    // filled in later, as for MitOpeNF.
    const char* legenda;
    // A bit mask of kCabecalho and kInvisivel, which can be combined: 3 would be a hidden header.
    int marcas = 0;
    // A filled list makes the item a submenu, and criaItem then leaves its own click unconnected.
    std::vector<ItemMenu> itens = {};
};

namespace {

// The item gets the Tag property and no click handler, so it serves as a title inside its menu.
constexpr int kCabecalho = 1;
// The item is created but hidden. It keeps its object name, so it can still be found.
constexpr int kInvisivel = 2;

// The order of the table is the order on screen, and its nesting is the nesting of the menus.
const std::vector<ItemMenu>& menuPrincipal()
{
    // Built on the first call and kept for the run, so the reference handed out stays valid.
    static const std::vector<ItemMenu> menu = {
        {"MitMnuGer", "&MENU GERAL", 0, {
            {"MitBranco", "-", 0},
            {"MitAgendas", "AGENDAS", 0},
            {"MitIniFil", "INICIAR FILIAL", 0, {
                {"MitCadIniFil", "                          C A D A S T R O S", kCabecalho},
                {"N2", "-", 0},
                {"MitFilGrp", "FILIAIS DO GRUPO", 0},
                {"MitSalAul", "SALAS DE AULA", 0},
                {"MitCurNivTodFil", "CURSOS E NÍVEIS", 0},
                {"MitEscNiv", "NÍVEIS POR ESCOLARIDADE", 0},
                {"MitCadAtvExt", "ATIVIDADES EXTRAS", 0},
                {"MitContCur", "CONTEÚDO DOS CURSOS", 0},
                {"MitQuaProAtv", "PROFESSORES", 0},
                {"MitPlaCnt", "PLANO DE CONTAS / OPERAÇÕES DE CAIXA", 0},
                {"MitAceSis", "ACESSO AO SISTEMA", 0},
                {"MitFunAdmFil", "FUNCIONÁRIOS DA ADMINISTRAÇÃO", 0},
                {"MitCFO", "CÓDIGOS FISCAIS DE OPERAÇÃO", 0},
                {"MitUF", "UNIDADES DA FEDERAÇÃO", 0},
                {"MitDip", "CERTIFICADOS", 0},
                {"MitDespProf", "DESPESAS DE PROFESSORES", 0},
                {"MitCadEsc", "ESCOLAS", 0},
            }},
            {"MitIniPer", "INICIAR PERÍODO", 0, {
                {"MitCadIniPer", "                                        C A D A S T R O S", kCabecalho},
                {"N1", "-", 0},
                {"MitCadIni", "INICIAL", 0},
                {"MitCadTur", "TURMAS", 0},
                {"MitGrpPrc1", "GRUPOS DE FILIAIS POR MENSALIDADE", 0},
                {"MitMenGrpFil", "MENSALIDADES DE GRUPOS DE FILIAIS", 0},
                {"MitVenAcrParMen", "VENCIMENTOS E EVENTUAIS ACRÉSC. DAS PARC. DE MENSAL.", 0},
                {"MitVlrTax", "VALORES DE TAXAS", 0},
                {"MitPrcLiv", "PREÇOS DE LIVROS", 0},
                {"MitPrcOutPrd", "PREÇOS DE OUTROS PRODUTOS", 0},
                {"MitTipBolCov", "TIPOS DE BOLSAS / CONVÊNIO", 0},
                {"MitMulAtrPag", "MULTA POR ATRASO NO PAGAMENTO DA MENSALIDADE", 0},
                {"MitDebCrePer", "DÉBITO / CRÉDITO", 0},
                {"MitIseParPer", "ISENÇÃO DE PARCELA ", 0},
                {"MitCndPrvPag", "CONDIÇÃO DE PROVA-PAGAMENTOS", 0},
                {"MitDatPrv1Cha", "DATAS PROVAS 1ª  CHAMADA", 0},
                {"MitDatPrv2Cha", "DATAS PROVAS 2ª CHAMADA", 0},
                {"MitDatPrvNovChn", "DATAS PROVAS NOVA CHANCE", 0},
                {"MitBolPar", "BOLSAS DE PARENTES", 0},
                {"MitFPA", "FPA - FICHA DE PROGRAMAÇÃO DE AULA", 0},
                {"MitProfSbs", "PROFESSORES PARA SUBSTITUIÇÃO", 0},
            }},
            {"MitOpePer", "OPERAR PERÍODO", 0, {
                {"MitConQuaHor", "CONSULTAR QUADRO DE HORÁRIO", 0},
                {"MitAtdInf", "ATENDER PARA INFORMAÇÕES", 0},
                {"MitOpeLIEV", "OPERAR LIEV", 0},
                {"MitSECEXAM", "ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA", kInvisivel},
                {"MitMatPreMat", "FAZER PRÉ-MATRÍCULA / MATRÍCULA", 0},
                {"MitRemMTTROU", "REMATRICULAR ALUNO  MT / TROU", 0},
                {"MitPreMatCol", "FAZER PRÉ-MATRÍCULA COLETIVA", 0},
                {"MitTraTurFil", "TRANSFERIR DE TURMA NA MESMA FILIAL", 0},
                {"MitTROU", "TRANSFERIR PARA OUTRA UNIDADE", 0},
                {"MitMT", "TRANCAR MATRÍCULA", 0},
                {"MitOpeFCA", "OPERAR FCA [FI,FM,FF(FCB,CPB),HE]", 0},
                {"MitOpeFCH", "OPERAR FCH", 0},
                {"MitOpeFPA", "OPERAR FPA", 0},
                {"MitOpeFCE", "OPERAR FCE", 0},
                {"MitOpeRITSec", "OPERAR RIT DE SECRETARIA", 0},
                {"MitOpeRITPro", "OPERAR RIT DO PROFESSOR", 0},
                {"MitOpeCDM", "OPERAR CDM", 0},
                {"MitOpeEmiAtaPrvOra", "OPERAR / EMITIR ATAS DE PROVAS ORAIS", 0},
                {"MitCxa", "CAIXA", 0, {
                    {"MitOpeCxa", "OPERAR CAIXA", 0},
                    {"MitOpeNF", "", 0},
                    {"MitExbBCX", "EXIBIR BCX", 0},
                    {"MitConChq", "CONSULTAR CHEQUES", 0},
                    {"MitCtrChqPre", "CONTROLAR CHEQUES PRÉ-DATADOS", 0},
                    {"MitGerCCF", "OPERAR CCF", 0},
                    {"MitEmiNFEqp", "EMITIR NF EQUIPAMENTOS", 0},
                }},
                {"MitOpeIFOP", "OPERAR IFOP", 0},
                {"MitOpeEtq", "OPERAR ESTOQUES", 0},
                {"MitEmiRelLisCar", "EMITIR CARNÊS, LISTAS E CARTAS", 0, {
                    {"MitEmiCarne", "CARNÊS DE PAGAMENTO", 0},
                    {"MitEmiZizov", "RELATÓRIOS DO ZIZOV", kInvisivel},
                    {"MitEmiDeclPadr", "CARTAS/DECLARAÇÕES PADRONIZADAS", 0},
                    {"MitEmiLisAniv", "LISTA DE ANIVERSARIANTES", 0},
                    {"MitEmiAluPer", "LISTA DE ALUNOS", 0},
                    {"MitEmiAluNovPer", "LISTA DE ALUNOS NOVOS", 0},
                    {"MitEmiExAlu", "LISTA DE EX-ALUNOS", 0},
                    {"MitAluEsc", "LISTA DE ALUNOS POR ESCOLA", 0},
                }},
                {"MitOpeEscProf", "OPERAR ESCALAS DE PROFESSORES", 0},
                {"MitOpeCPLV", "OPERAR CADASTRO DE PERFORMANCE LV (CP-LV)", 0},
                {"MitResAtvLV", "RESERVAR HORÁRIO PARA ATIVIDADES LV", 0},
            }},
            {"MitCtrDiv", "CONTROLES DIVERSOS", 0, {
                {"MitCGR", "CGR - CONT. GERAL DE REMATRÍCULA", 0},
                {"MitCPV", "CPM - CONT. DE PRÉ-MATRÍCULAS", 0},
                {"MitCADAluDev", "CAD - CONT. DE ALUNOS DEVEDORES", 0},
                {"MitCSC", "CSC - CONT. DE SEGUNDA CHAMADA", 0},
                {"MitCNC", "CNC - CONT. DE NOVA CHANCE", 0},
                {"MitCCR", "CCR - CONT. DE CURSO DE REVISÃO", 0},
                {"MitCCT", "CCT - CONT. DE CLASSIFICAÇÃO POR TESTE", 0},
                {"MitCAA", "CAA - CONT. DE ALUNOS SUJEITOS A ACOMPANHAMENTO", 0},
                {"MitCAB", "CAB - CONT. DE ALUNOS BOLSISTAS (PRESENÇA/APROVAÇÃO)", 0},
                {"MitCDP", "CDP - CONT. DE DESPESA DE PROFESSORES", 0},
                {"MitCCA", "CCA - CONT. DE CAPTAÇÃO DE ALUNOS", 0, {
                    {"MitCapAlu", "CAPTAÇÃO DE ALUNOS", 0},
                    {"MitMatFxaRem", "MATRÍCULAS POR FAIXAS DE REMUNERAÇÃO", 0},
                    {"MitPdaAluPer", "PERDA DE ALUNOS ENTRE PERÍODOS", 0},
                }},
                {"MitCLV", "CLV - CONT. DE ANDAMENTO LIRVANE", 0},
                {"MitCAV", "CAV - CONT. DE ALUNOS POR VENCIMENTOS", 0},
                {"MitCPM", "CPA - CONT. DE PACOTES DE MATRÍCULAS", 0},
            }},
            {"MitAud", "AUDITORIA", 0, {
                {"MitAudFin", "AUDITORIA FINANCEIRA", 0},
                {"MitAudTraMat", "AUDITORIA TRANCAMENTO DE MATRÍCULA", 0},
                {"MitAudEnq", "AUDITORIA DE ENQUADRAMENTO", 0},
                {"MitAudCxa", "AUDITORIA DE CAIXA", 0},
                {"MitAudTr", "AUDITORIA DE TRANSFERÊNCIAS", 0, {
                    {"MitAudTrMesmaUni", "MESMA UNIDADE", 0},
                    {"MitAudTrTrou", "OUTRA UNIDADE", 0},
                }},
            }},
            {"MitEstatisticas", "ESTATÍSTICAS DE MATRÍCULAS", 0, {
                {"MitAREARC", "NOÇÃO DE ÍNDICE ARE E ARC", 0},
                {"MitEDMA", "EDMA - EST. DIÁRIA DE MATRÍCULA", 0},
                {"MitENNA", "ENNA - EST. DE NOVOS POR NÍVEL DE ADMISSÃO", 0},
                {"MitERN", "ERN - EST. DE REMATRÍCULAS POR NÍVEL", kInvisivel},
                {"MitEOR", "EOR - EST. DE ORIGEM DE REMATRÍCULA", 0},
                {"MitEMIS", "EMIS - EST. DE MATRICULA POR IDADE E SEXO", 0},
                {"MitEMD", "EMD - EST. DE MATRICULAS POR DESCONTOS", 0},
                {"MitETIP", "ETIP - EST. DE TRANCAMENTOS DE INÍCIO DE PERÍODO", 0},
                {"MitEDN", "EDN - EST. DE DESISTÊNCIAS POR NÍVEL", 0},
                {"MitEMAMEN", "EMAMEN - EST. DE MATRÍCULA MÉDIA DE ALUNOS POR NÍVEL", 0},
                {"MitEMAMEG", "EMAMEG - EST. DE MATRÍCULA MÉDIA - GERAL", 0},
                {"MitEAN", "EAN - EST. DE APROVEITAMENTO POR NÍVEL", 0},
                {"MitECMP", "ECMP - EST. DE COMPARAÇÃO DE MATRÍCULAS E PERDA", 0},
                {"MitEPP", "EPP - EST. DE PERMANÊNCIA DE PERÍODOS", 0},
                {"MitEMM", "EMM - EST. MÁXIMO DE MATRÍCULAS", 0},
                {"MitEAI", "EAI - EST. DE ATENDIMENTOS PARA INFORMAÇÕES", 0},
                {"MitEMLV", "EMLV - EST. DE MATRÍCULAS LIRVANE", 0},
            }},
        }},
        {"MitDicas", "&DICAS", 0},
        {"MitFerramentas", "&FERRAMENTAS", 0, {
            {"MitCompac", "&CÓPIA DE SEGURANÇA DO BANCO DE DADOS", 0},
            {"MitManut", "&MANUTENÇÃO DO BANCO DE DADOS", 0},
            {"N3", "-", 0},
            {"MitQuenor", "&Quenor - AGENDA DO LABORATÓRIO DE COMPUTADORES", 0},
            {"MitSirnel", "Sirnel - CARTAS E &ETIQUETAS PERSONALIZADAS", 0},
            {"MitUlvaro", "Ulvaro - SINCRONIA COM A &INTERNET", 0},
        }},
        {"MitJan", "&JANELA", 0, {
            {"MitBranco1", "-", 0},
            {"MitCascata", "EM CASCATA", 0},
            {"MitLado", "LADO A LADO", 0},
            {"MitOrgIco", "ORGANIZAR ÍCONES", 0},
        }},
        {"MitSai", "&SAIR", 0},
    };
    return menu;
}

// Shown in the status bar while the mouse is on the item.
const QHash<QString, QString>& dicas()
{
    // An item without an entry gets an empty tip, which blanks the first panel when the mouse
    // reaches it.
    static const QHash<QString, QString> texto = {
        {"MitOpeLIEV", "LIEV - Lista de Interessados / Espera de Vagas"},
        {"MitRemMTTROU", "MT-Matrícula Trancada TROU-Transf. p/ Outra Unidade"},
        {"MitOpeFCA", "Ficha Completa do aluno"},
        {"MitOpeFCH", "FCH - Ficha de Chamada"},
        {"MitOpeFPA", "FPA - Ficha de Programação de Aula"},
        {"MitOpeFCE", "FCE - Ficha para Controle de Exames"},
        {"MitOpeRITPro", "RIT  - Relatório de Irregularidades de Turma"},
        {"MitOpeCDM", "CDM - Cálculo de Média"},
        {"MitExbBCX", "BCX - Boletim de Caixa"},
        {"MitGerCCF", "CCF - Caixa Consolidado da Filial"},
        {"MitOpeIFOP", "IFOP - Informações para Folha de Pgto"},
        {"MitOpeRITSec", "RIT  - Relatório de Irregularidades de Turma"},
    };
    return texto;
}

// The sibling programs: the executable beside ours, and the message when it is missing.
struct Programa {
    // A bare file name; iniciaPrograma puts the folder of the running program in front of it.
    const char* arquivo;
    const char* faltando;
};
// The keys do double duty: itemDaJanela uses them to leave these items enabled, and ExecutaItem to
// recognise a program to start.
const QHash<QString, Programa>& programas()
{
    static const QHash<QString, Programa> lista = {
        {"MitQuenor", {"quenor", "O arquivo QUENOR.EXE não foi encontrado na mesma pasta onde encontra-se o Marvesta."}},
        {"MitSirnel", {"sirnel", "O arquivo SIRNEL.EXE não foi encontrado na mesma pasta onde encontra-se o Marvesta."}},
        {"MitUlvaro", {"ulvaro", "O arquivo ULVARO.EXE não foi encontrado na mesma pasta onde encontra-se o Marvesta."}},
    };
    return lista;
}

// Items the window runs itself, so they need no registered screen. The tips item opens the tips dialog
// through the registry.
bool itemDaJanela(const QString& item)
{
    // This list has to follow the branches of ExecutaItem. A command handled there but absent here
    // and from the registry would be disabled when the window is built.
    static const QStringList proprios = {"MitDicas", "MitCascata", "MitLado", "MitOrgIco", "MitSai"};
    return proprios.contains(item) || programas().contains(item);
}

// Minimum widths of the panels for the tip, the server date, the branch and the user, in that
// order.
const int kPanelWidths[4] = {515, 75, 50, 10};


}  // namespace

// The order of the steps matters. The menu must exist before AjustaMenuNotaFiscal and
// aplicaAcessos look for its items, and the panels must exist before a status tip can reach event.
TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), mdi_(new AreaMdiMarca("Marvesta", this))
{
    ui::WaitCursor ampulheta;
    // The hook may be unset, and calling it then would fail, so it is tested first.
    if (ServicoCaixa::instance().CriaLogECF)
        ServicoCaixa::instance().CriaLogECF();
    setObjectName("FrmMain");
    setWindowTitle(QStringLiteral("<SIS> - Versão 2.2").replace("<SIS>", " Marvesta "));
    mdi_->setObjectName("MdiClient");
    setCentralWidget(mdi_);

    BaloonHint1 = new ui::TBaloonHint(this);
    BaloonHint1->setObjectName("BaloonHint1");
    BaloonHint1->HintColor = Qt::yellow;
    BaloonHint1->setHintPauseTime(300);
    BaloonHint1->Pen.setColor(Qt::blue);
    BaloonHint1->Brush.setColor(QColor(0x00, 0xFF, 0x00));
    QFont fonte("Sans Serif");
    fonte.setPixelSize(13);
    BaloonHint1->Font = fonte;
    BaloonHint1->FontColor = Qt::blue;

    auto* barraMenu = new QMenuBar(this);
    barraMenu->setObjectName("MnuMain");
    setMenuBar(barraMenu);
    // criaItem builds each top-level entry with everything below it, so the menu bar receives
    // complete branches.
    for (const ItemMenu& item : menuPrincipal())
        barraMenu->addAction(criaItem(item));
    // Called once for the settings the login loaded and again on each signal that the parameters
    // were reloaded, so a change made in a register shows without a restart.
    AjustaMenuNotaFiscal();
    connect(&App::instance().avisos(), &AvisosSessao::parametrosRecarregados, this, &TFrmMain::AjustaMenuNotaFiscal);

    QStatusBar* bar = statusBar();
    bar->setObjectName("StBarMain");
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StBarMainPanel%1").arg(i));
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // The first panel takes the spare width, since the tips vary in length; the others keep to
        // what they need.
        bar->addWidget(panels_[i], i == 0 ? 1 : 0);
    }
    preencheBarraStatus();
    aplicaAcessos();
    VerificaPastaTemp();
}

TFrmMain::~TFrmMain()
{
    // Clears App's pointer just when it still points here, so the destruction of this window
    // cannot wipe out a pointer to another one.
    if (App::instance().FrmMain == this)
        App::instance().FrmMain = nullptr;
}

// Turns one table entry into an action, calling itself for the sub-items. A submenu is returned as
// its menuAction, so the caller adds every kind of entry in the same way.
QAction* TFrmMain::criaItem(const ItemMenu& item)
{
    const QString nome = QString::fromLatin1(item.nome);
    const QString legenda = QString::fromUtf8(item.legenda);
    QAction* acao;
    if (!item.itens.empty()) {
        auto* menu = new QMenu(legenda, this);
        // The menu and, further down, its action both carry the name. A search by name therefore
        // has to ask for the right type, as AjustaMenuNotaFiscal does with QMenu for MitCxa.
        menu->setObjectName(nome);
        for (const ItemMenu& filho : item.itens)
            menu->addAction(criaItem(filho));
        acao = menu->menuAction();
    } else if (legenda == "-") {
        // Separators, like the other actions, belong to the window and not to the menu that shows
        // them.
        acao = new QAction(this);
        acao->setSeparator(true);
    } else {
        acao = new QAction(legenda, this);
        // The name is captured by value, since the lambda outlives this call.
        if (!(item.marcas & kCabecalho))
            connect(acao, &QAction::triggered, this, [this, nome] { ExecutaItem(nome); });
    }
    acao->setObjectName(nome);
    // The flag is passed on as a property because desabilitaSemTela sees the action and no longer
    // the table entry.
    if (item.marcas & kCabecalho)
        acao->setProperty("Tag", 1);
    if (item.marcas & kInvisivel)
        acao->setVisible(false);
    acao->setStatusTip(dicas().value(nome));
    return acao;
}

// Sets the caption and the companion item by two flags. With Flg_ImpNF S the item reads as nota
// fiscal and MitEmiNFEqp is left as it is. Otherwise a Flg_ECF other than N gives cupom fiscal and
// N gives recibos, and both hide MitEmiNFEqp.
void TFrmMain::AjustaMenuNotaFiscal()
{
    const SessionState& s = App::instance().session();
    // The search works at whatever menu depth, because criaItem makes the window the parent of the
    // actions. Both names must stay in the table, as the results are used without a null test.
    auto* opeNF = findChild<QAction*>("MitOpeNF");
    auto* emiNFEqp = findChild<QAction*>("MitEmiNFEqp");
    if (s.Flg_ImpNF == "S") {
        opeNF->setText("OPERAR NOTA FISCAL");
        return;
    }
    if (s.Flg_ECF != "N") {
        opeNF->setText("OPERAR CUPOM FISCAL");
    } else {
        opeNF->setText("OPERAR RECIBOS");
        // removeAction takes the item out of the menu without deleting it. The window still owns
        // it, so a later call finds it again, and removing it twice does no harm.
        findChild<QMenu*>("MitCxa")->removeAction(emiNFEqp);
    }
    emiNFEqp->setVisible(false);
}

void TFrmMain::preencheBarraStatus()
{
    const SessionState& s = App::instance().session();
    try {
        // The date comes from the server, not from this computer's clock. If it cannot be read the
        // error is shown, the panel stays blank and the other two are still filled.
        panels_[1]->setText(ObtemDataServidor().toString("dd/MM/yyyy"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    panels_[2]->setText(s.Sgl_Uni);
    panels_[3]->setText(s.Nom_Usu);
}

// Each item needs its right, top-level ones included; an item whose screen no area has registered stays
// disabled whatever the rights.
void TFrmMain::aplicaAcessos()
{
    // Owned by a smart pointer, so an exception that is not a DbError also destroys the splash and
    // takes its hourglass away.
    auto splash = std::make_unique<TFrmDirSplash>(this);
    splash->setInfo("          Verificando suas permissões...");
    ui::MostraAgora(*splash);

    const QList<QAction*> principais = menuBar()->actions();
    QString erro;
    try {
        // The rights go by the user's group, not by the user himself.
        for (QAction* item : principais)
            HabilitaMenuPorAcesso(item, App::instance().session().Cod_Grp);
    } catch (const db::DbError& e) {
        // Rights that could not be read are not held.
        for (QAction* item : principais)
            item->setEnabled(false);
        // Just kept for now: the message is shown after the splash and its hourglass are gone.
        erro = erros::Mensagem(e);
    }
    // Runs after the rights so that its disabling has the last word. It also runs after a failed
    // read, where it changes nothing for the worse, since it does not enable an item.
    for (QAction* item : principais)
        desabilitaSemTela(item);
    // Closing restores the cursor before a message can appear.
    splash->close();
    splash.reset();
    if (!erro.isEmpty())
        ui::Prompts::error(erro);
}

// Walks down to the final items and disables those that lead nowhere. A submenu is not disabled
// itself, even if that happens to all its items.
void TFrmMain::desabilitaSemTela(QAction* item)
{
    // Headers and separators open nothing, so looking for their screen would wrongly grey out the
    // headers.
    if (item->isSeparator() || item->property("Tag").toInt() == 1)
        return;
    if (QMenu* submenu = item->menu()) {
        for (QAction* filho : submenu->actions())
            desabilitaSemTela(filho);
    } else if (!existeTela(item->objectName())) {
        item->setEnabled(false);
    }
}

bool TFrmMain::existeTela(const QString& item) const
{
    if (itemDaJanela(item))
        return true;
    // This item has no screen of its own: ExecutaItem opens MitMatPreMat for it, so it is
    // available exactly when that screen is.
    if (item == "MitTraTurFil")
        return existeTela("MitMatPreMat");
    // The entry alone is enough here, because abreTela can also use one that has just a run
    // function.
    return ScreenRegistry::instance().find(item) != nullptr;
}

// The window's own commands are tested first and everything left over is taken for a registered
// screen. That is how MitDicas reaches its dialog without a branch here.
void TFrmMain::ExecutaItem(const QString& item)
{
    if (item == "MitCascata") {
        ui::EmCascata(*mdi_);
    } else if (item == "MitLado") {
        ui::LadoALado(*mdi_);
    } else if (item == "MitOrgIco") {
        ui::OrganizaIcones(*mdi_);
    } else if (item == "MitSai") {
        // The connection is closed only once the user has confirmed leaving.
        if (close())
            App::instance().DtbRADEZE().close();
    } else if (programas().contains(item)) {
        iniciaPrograma(item);
    } else if (item == "MitTraTurFil") {
        // The message comes before the screen opens, since it tells the user what to do there.
        ui::Prompts::information("Para transferir aluno matriculado de turma, troque-a na FM.");
        abreTela("MitMatPreMat");
    } else {
        abreTela(item);
    }
}

void TFrmMain::abreTela(const QString& item)
{
    // An item without an entry does nothing when clicked; desabilitaSemTela normally leaves it
    // disabled.
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(item);
    if (!tela)
        return;
    // A run function takes the place of the whole opening, and create and mode are then not looked
    // at.
    if (tela->run) {
        tela->run(this);
        return;
    }
    switch (tela->mode) {
    case OpenMode::Modal: {
        // Freed afterwards, unless the dialog already freed itself.
        const QPointer<QWidget> janela = tela->create(this);
        if (auto* dialogo = qobject_cast<QDialog*>(janela.data()))
            ui::runModal(*dialogo);
        delete janela.data();
        break;
    }
    case OpenMode::Single:
        // The key is the screen class and not the menu item, so two items that open the same class
        // share one window. A missing or null entry leads to a new screen.
        if (QWidget* aberta = unicas_.value(tela->screenClass)) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(aberta->parentWidget())) {
                // Activating alone would leave a minimised window as an icon, so it is opened up
                // first.
                if (sub->isMinimized())
                    sub->showMaximized();
                mdi_->setActiveSubWindow(sub);
                sub->raise();
            }
            return;
        }
        // Replaces the entry left by an earlier instance of the same class.
        unicas_.insert(tela->screenClass, MostraFilha(tela->create(nullptr)));
        break;
    // Both modes open a new window at each click and keep no record of it in unicas_.
    case OpenMode::Create:
    case OpenMode::Child:
        MostraFilha(tela->create(nullptr));
        break;
    }
}

// Puts a screen into the MDI area, maximised if it asked for that and otherwise at a position
// adjusted to the visible area. Returns the same widget so that the caller can record it.
QWidget* TFrmMain::MostraFilha(QWidget* tela)
{
    // Lets the pending style and polish work finish before the window state and sizes are read.
    tela->ensurePolished();
    // Read while the screen still stands alone, because addSubWindow places it inside another
    // window and the state then has to be applied to that one.
    const bool maximizada = tela->windowState().testFlag(Qt::WindowMaximized);
    QMdiSubWindow* sub = mdi_->addSubWindow(tela);
    if (maximizada) {
        sub->showMaximized();
        return tela;
    }
    // Shown first so that the area gives the window its place and size, which the next step takes
    // as its starting point.
    sub->show();
    sub->setGeometry(ui::DentroDaArea(sub->geometry(), mdi_->viewport()->rect(), sub->minimumSizeHint()));
    return tela;
}

void TFrmMain::iniciaPrograma(const QString& item)
{
    // The const lookup yields a copy, which the reference keeps alive until the method ends.
    // ExecutaItem has already checked that the item is in the list.
    const Programa& programa = programas()[item];
    // Uses the folder of the running executable and not the current directory: with the program in
    // /opt/app, MitQuenor gives /opt/app/quenor.
    const QString caminho = QDir(QCoreApplication::applicationDirPath()).filePath(programa.arquivo);
    // A folder of that name does not pass for the program. The started process is detached, so it
    // goes on running after this one ends.
    if (QFileInfo(caminho).isFile())
        QProcess::startDetached(caminho, {});
    else
        ui::Prompts::message(QString::fromUtf8(programa.faltando));
}

bool TFrmMain::event(QEvent* event)
{
    // Left to QMainWindow, the tip would become a temporary status bar message, which covers the
    // panels. Here it goes into the first panel and the event counts as handled; an empty tip
    // clears the text.
    if (event->type() == QEvent::StatusTip) {
        panels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // Asked whether the user chose the exit item or closed the window itself. Ignoring the event
    // makes close return false, which ExecutaItem relies on to leave the connection open.
    if (ui::Prompts::confirm("Deseja sair do Marvesta ?"))
        event->accept();
    else
        event->ignore();
}
