/*
 * Runs the cash hub for one open bulletin: it owns the basket of items to be received, shows its
 * totals and students, and starts the other cash screens. While it lives, the hub and its basket
 * are published in ServicoCaixa for code outside the class. Button actions first pass through
 * Confere, which checks the bulletin, and work on the basket is followed by a refresh of the
 * summary. Leaving goes through done and Finaliza, which withdraws what was published. The last
 * part registers the factory that creates the hub and the menu entry.
 */
#include "cashdesk/TfrmOCX.h"

#include "cashdesk/TfrmACX.h"
#include "cashdesk/TfrmOpeRcb.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TDmCaixa2.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmMain.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace RADEZE_UNIDADE {
QLineEdit* cabecalho(QWidget* dono, QFormLayout* form, const char* nome, const QString& rotulo)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    form->addRow(rotulo, e);
    return e;
}
}  // namespace RADEZE_UNIDADE

QLabel* total(QWidget* dono, QFormLayout* form, const char* nome, const QString& rotulo)
{
    auto* l = new QLabel(FormataMoeda({}), dono);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(rotulo, l);
    return l;
}

QString erroLeitura(int numBcx) { return QStringLiteral("Erro na leitura do arquivo: [ bcx=%1]").arg(numBcx); }

}  // namespace

// The constructor cannot return a failure: when the bulletin is unknown or cannot be loaded it
// shows the error and leaves the hub invalid with blank header fields. The creator has to test
// Valido() and delete such a hub.
TfrmOCX::TfrmOCX(QWidget* parent, int numBcx, int estilo, int codAlu)
    : QDialog(parent), NumBcxOCX(numBcx), CodAluInicial(codAlu), cesta_(std::make_unique<TListOpeBcx>())
{
    setObjectName(QStringLiteral("frmOCX"));
    setWindowTitle(QStringLiteral("OPERAR CAIXA"));
    if (estilo == 1)
        setWindowFlag(Qt::Window);
    resize(900, 620);
    // Cesta points to a basket that this dialog owns, so Finaliza has to withdraw it before the
    // basket is destroyed. An AlunoAtendido of -1 means that no student is being attended.
    ServicoCaixa::instance().Hub = this;
    ServicoCaixa::instance().Cesta = cesta_.get();
    ServicoCaixa::instance().AlunoAtendido = -1;

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* esquerda = new QFormLayout;
    auto* direita = new QFormLayout;
    EdtBCX = RADEZE_UNIDADE::cabecalho(this, esquerda, "EdtBCX", QStringLiteral("Nº BCX :"));
    EdtCCF = RADEZE_UNIDADE::cabecalho(this, esquerda, "EdtCCF", QStringLiteral("Nº CCF :"));
    EdtData = RADEZE_UNIDADE::cabecalho(this, direita, "EdtData", QStringLiteral("DATA :"));
    EdtOperador = RADEZE_UNIDADE::cabecalho(this, direita, "EdtOperador", QStringLiteral("OPERADOR :"));
    topo->addLayout(esquerda);
    topo->addLayout(direita);
    layout->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* alunos = new QGroupBox(QStringLiteral("Alunos em atendimento"), this);
    auto* alunosLayout = new QVBoxLayout(alunos);
    LbxAlunos = new QListWidget(alunos);
    LbxAlunos->setObjectName(QStringLiteral("LbxAlunos"));
    LbxAlunos->setSelectionMode(QAbstractItemView::NoSelection);
    alunosLayout->addWidget(LbxAlunos);
    meio->addWidget(alunos, 1);

    auto* resumo = new QGroupBox(QStringLiteral("RESUMO"), this);
    auto* resumoForm = new QFormLayout(resumo);
    lblMensalidades = total(resumo, resumoForm, "lblMensalidades", QStringLiteral("Mensalidades "));
    lblLivros = total(resumo, resumoForm, "lblLivros", QStringLiteral("Livros"));
    lblTaxas = total(resumo, resumoForm, "lblTaxas", QStringLiteral("Taxas"));
    lblOutrosProdutos = total(resumo, resumoForm, "lblOutrosProdutos", QStringLiteral("Outros Produtos"));
    lblTotalReceber = total(resumo, resumoForm, "lblTotalReceber", QStringLiteral("Total a receber"));
    resumoForm->addRow(new QLabel(QStringLiteral("Total a receber por parcela"), resumo));
    lblTotRcb1pc = total(resumo, resumoForm, "lblTotRcb1pc", QStringLiteral("1"));
    lblTotRcb2pc = total(resumo, resumoForm, "lblTotRcb2pc", QStringLiteral("2"));
    lblTotRcb3pc = total(resumo, resumoForm, "lblTotRcb3pc", QStringLiteral("3"));
    auto* acoes = new QHBoxLayout;
    SpbReceber = new QPushButton(QStringLiteral("RECEBER"), resumo);
    SpbReceber->setObjectName(QStringLiteral("SpbReceber"));
    SpbCancelar = new QPushButton(QStringLiteral("CANCELAR TUDO"), resumo);
    SpbCancelar->setObjectName(QStringLiteral("SpbCancelar"));
    acoes->addWidget(SpbReceber);
    acoes->addWidget(SpbCancelar);
    resumoForm->addRow(acoes);
    meio->addWidget(resumo);
    layout->addLayout(meio, 1);
    connect(SpbReceber, &QPushButton::clicked, this, &TfrmOCX::Receber);
    connect(SpbCancelar, &QPushButton::clicked, this, &TfrmOCX::CancelarTudo);

    auto* barra = new QGroupBox(QStringLiteral("BARRA OCX"), this);
    auto* grade = new QGridLayout(barra);
    // The actions below use the result of find without testing it, so they depend on the button
    // being disabled when its screen is not registered.
    const auto registrado = [](const QString& tela) { return ScreenRegistry::instance().find(tela) != nullptr; };
    // The two buttons of a cash difference stand under their common title.
    auto* diferenca = new QGroupBox(QStringLiteral("DIFERENÇA CAIXA"), barra);
    diferenca->setObjectName(QStringLiteral("GrbDifCaixa"));
    diferenca->setAlignment(Qt::AlignHCenter);
    auto* dif = new QHBoxLayout(diferenca);
    dif->setContentsMargins(2, 2, 2, 2);
    for (QPushButton* b : {botaoTela("PanDifMenor", QStringLiteral("-"), QStringLiteral("Menor"), QStringLiteral("TFrmDifCaixa:0")),
                           botaoTela("PanDifMaior", QStringLiteral("+"), QStringLiteral("Maior"), QStringLiteral("TFrmDifCaixa:1"))}) {
        dif->addWidget(b);
    }
    // The trailing true marks screens that may change the basket, after which list and summary are
    // refreshed; AbreFF does that itself. PanTrfSaldo passes false, so Confere then checks that
    // the bulletin is open but leaves TdmCaixa's current one alone.
    QList<QWidget*> botoes{
        botao("PanRcbMens", QStringLiteral("RECEBER MENSALIDADES"), {},
              static_cast<bool>(ServicoCaixa::instance().AbreFichaFinanceira), [this] { AbreFF(); }),
        botaoTela("PanRcbLivros", QStringLiteral("RECEBER VR.LIVROS"), {}, QStringLiteral("TfrmRcbProd:0"), true),
        botaoTela("PanRcbOutros", QStringLiteral("RECEBER VR. OUTROS PRODUTOS"), {}, QStringLiteral("TfrmRcbProd:1"), true),
        botaoTela("PanRcbTaxas", QStringLiteral("RECEBER TAXAS"), {}, QStringLiteral("TfrmRcbTax"), true),
        botaoTela("PanPgtDiv", QStringLiteral("PAGAMENTOS DIVERSOS"), {}, QStringLiteral("TfrmPgtDiv:0")),
        botaoTela("PanEstPgt", QStringLiteral("ESTORNO PGTOS"), {}, QStringLiteral("TfrmPgtDiv:1")),
        botaoTela("PanDevVlrDiv", QStringLiteral("DEVOLUÇÕES DE VALORES DIVERSOS"), {}, QStringLiteral("TfrmDevVlrDiv")),
        botaoTela("PanChqDev", QStringLiteral("OPERAR CHEQUES DEVOLVIDOS"), {}, QStringLiteral("TfrmOpeChqDev")),
        botaoTela("PanChqDep", QStringLiteral("SELECIONAR CHEQUES A DEPOSITAR"), {}, QStringLiteral("TfrmChqDep")),
        botaoTela("PanDepDG", QStringLiteral("DEPÓSITOS PARA DG/BANCO"), {}, QStringLiteral("TFrmDepDG")),
        diferenca,
        botao("PanTrfSaldo", QStringLiteral("TRANSFERIR SALDO"), QStringLiteral("Transferir saldo para outro BCX aberto"),
              registrado(QStringLiteral("TFrmTrfSaldo")),
              [this] { ScreenRegistry::instance().find(QStringLiteral("TFrmTrfSaldo"))->run(this); }, false),
        botaoTela("PanLiqSaldo", QStringLiteral("LIQUIDAR SALDO DB/CR ISOLADAMENTE"), {}, QStringLiteral("TFrmLiqSaldo")),
        botao("PanIncSaldo", QStringLiteral("INCORPORAR SALDO"), QStringLiteral("Incorporar saldo de outro BCX  fechado"), true,
              [this] { IncorporarSaldo(); }),
        botao("PanExbBcx", QStringLiteral("EXIBIR BCX"), QStringLiteral("Exibir Boletim de Caixa"),
              registrado(QStringLiteral("TfrmExbBcx")), [this] { ExibirBcx(); }),
        botao("PanFM", QStringLiteral("FM"), QStringLiteral("FM - Ficha de Matrícula"), registrado(QStringLiteral("MitMatPreMat")),
              [this] {
                  // Makes done open MitMatPreMat after the hub has closed. The flag is cleared
                  // again if the user decides to stay.
                  ReabreFM = true;
                  done(QDialog::Accepted);
              }),
    };
    // Buttons fill rows of four in list order: index 5, PanEstPgt, lands in row 1, column 1.
    // Inserting one moves all that follow.
    for (int i = 0; i < botoes.size(); ++i)
        grade->addWidget(botoes.at(i), i / 4, i % 4);
    layout->addWidget(barra);

    TdmCaixa& dm = TdmCaixa::instance();
    try {
        // Besides checking the number, this makes the bulletin TdmCaixa's current one, from which
        // the header fields are filled below.
        valido_ = dm.CarregaBcx(NumBcxOCX);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    if (!valido_) {
        ui::Prompts::error(erroLeitura(NumBcxOCX));
        return;
    }
    EdtBCX->setText(QString::number(NumBcxOCX));
    EdtData->setText(dm.DatBcxAtual.toString(QStringLiteral("dd/MM/yyyy")));
    EdtCCF->setText(QString::number(dm.NumCCFAtual));
    EdtOperador->setText(dm.NomeOperador());
    AtualizaResumo();
    AtualizaAlunos();
}

// Covers a hub deleted without passing through done, such as an invalid one dropped by the
// factory; after done it has no further effect.
TfrmOCX::~TfrmOCX() { Finaliza(); }

// Wraps the action in Confere, so a button of the bar does nothing but close the hub once the
// bulletin has been closed elsewhere.
QPushButton* TfrmOCX::botao(const char* nome, const QString& texto, const QString& dica, bool habilitado,
                            std::function<void()> acao, bool verificaBcx)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setEnabled(habilitado);
    connect(b, &QPushButton::clicked, this, [this, acao = std::move(acao), verificaBcx] {
        if (Confere(verificaBcx))
            acao();
    });
    return b;
}

// Builds a button that runs a registered screen. An entry without a run function leaves it
// disabled too. The refresh follows run, so it counts on run returning only when the screen has
// ended.
QPushButton* TfrmOCX::botaoTela(const char* nome, const QString& texto, const QString& dica, const QString& tela, bool atualiza)
{
    const ScreenRegistry::Entry* entrada = ScreenRegistry::instance().find(tela);
    return botao(nome, texto, dica, entrada && entrada->run, [this, tela, atualiza] {
        ScreenRegistry::instance().find(tela)->run(this);
        if (atualiza) {
            AtualizaAlunos();
            AtualizaResumo();
        }
    });
}

// True when an action may go ahead. A bulletin no longer open, or one that cannot be loaded again,
// closes the hub without a question; a database error stops just this action and leaves the hub
// open.
bool TfrmOCX::Confere(bool verificaBcx)
{
    try {
        if (!BcxAberto(App::instance().session().Sgl_Uni, EdtBCX->text().toInt())) {
            FechaSemPerguntar();
            return false;
        }
        TdmCaixa& dm = TdmCaixa::instance();
        // Another screen may have left a different bulletin current: if the hub works on 120 and
        // TdmCaixa holds 118, 120 is loaded again before the action runs. When the numbers agree,
        // nothing is read.
        if (verificaBcx && dm.NumBcxAtual != NumBcxOCX && !dm.CarregaBcx(NumBcxOCX)) {
            ui::Prompts::error(erroLeitura(NumBcxOCX));
            FechaSemPerguntar();
            return false;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

// The user has no say in this exit, since the bulletin can no longer be operated. Hence done must
// not ask about items not received, and MitMatPreMat is not opened.
void TfrmOCX::FechaSemPerguntar()
{
    semPergunta_ = true;
    ReabreFM = false;
    done(QDialog::Rejected);
}

void TfrmOCX::AtualizaResumo()
{
    TListOpeBcx& c = *cesta_;
    // The totals read below are those of the last calculation, so it has to run first after a
    // change to the basket.
    c.CalculaTotais();
    lblMensalidades->setText(FormataMoeda(c.TotMensalidades));
    lblLivros->setText(FormataMoeda(c.TotLivros));
    lblTaxas->setText(FormataMoeda(c.TotTaxas));
    lblOutrosProdutos->setText(FormataMoeda(c.TotOutrosProdutos));
    lblTotalReceber->setText(FormataMoeda(c.TotReceber));
    lblTotRcb1pc->setText(FormataMoeda(c.TotParcela1));
    lblTotRcb2pc->setText(FormataMoeda(c.TotParcela2));
    lblTotRcb3pc->setText(FormataMoeda(c.TotParcela3));
    const bool aReceber = c.TotReceber != db::Money();
    // Disabling the focused button would pass the focus on to the cash difference's, which the next Return opens.
    const bool tinhaFoco = SpbReceber->hasFocus() || SpbCancelar->hasFocus();
    SpbReceber->setEnabled(aReceber);
    SpbCancelar->setEnabled(aReceber);
    // The focus was noted before the buttons were disabled, since a disabled widget no longer
    // holds it.
    if (tinhaFoco && !aReceber)
        if (QWidget* mensalidades = findChild<QWidget*>(QStringLiteral("PanRcbMens")))
            mensalidades->setFocus();
}

// Lists each student once, in the order of the basket. Names are compared without outer blanks but
// shown as first met, so "ANA " followed by "ANA" gives one line.
void TfrmOCX::AtualizaAlunos()
{
    LbxAlunos->clear();
    QStringList nomes;
    for (int i = 0; i < cesta_->Count(); ++i) {
        const QString nome = cesta_->Item(i)->Nom_Alu;
        const bool jaListado =
            std::any_of(nomes.cbegin(), nomes.cend(), [&](const QString& n) { return n.trimmed() == nome.trimmed(); });
        if (!jaListado)
            nomes << nome;
    }
    LbxAlunos->addItems(nomes);
}

// Chooses the student for the financial record: the one the hub was opened for on the first call,
// afterwards the one being attended, or -1 for none. A hub opened for 512 starts with 512 and
// later follows AlunoAtendido.
void TfrmOCX::AbreFF()
{
    int codAlu = -1;
    if (PrimeiraFF && CodAluInicial != -1) {
        codAlu = CodAluInicial;
        PrimeiraFF = false;
    } else if (ServicoCaixa::instance().AlunoAtendido != -1) {
        codAlu = ServicoCaixa::instance().AlunoAtendido;
    }
    {
        // Freeing the list hands the instalments it took from the basket back to it.
        TListFF lista(cesta_.get());
        ServicoCaixa::instance().AbreFichaFinanceira(this, lista, codAlu, QStringLiteral("OCX"), {});
    }
    // Placed after the block, so instalments handed back by the list's destructor are already
    // counted.
    AtualizaResumo();
    AtualizaAlunos();
}

void TfrmOCX::Receber()
{
    if (!Confere(true))
        return;
    // Calculated again so that the amount given to TfrmOpeRcb matches the basket at this moment
    // and not at the last refresh.
    cesta_->CalculaTotais();
    const db::Money valor = cesta_->TotReceber;
    if (valor == db::Money()) {
        ui::Prompts::error(QStringLiteral("Não há valores a receber."));
        return;
    }
    {
        TfrmOpeRcb opeRcb(this, *cesta_, NumBcxOCX, valor);
        ui::runModal(opeRcb);
    }
    // The list is rebuilt first because its count then tells whether items remain; with none left,
    // no student is being attended.
    AtualizaAlunos();
    if (LbxAlunos->count() == 0)
        ServicoCaixa::instance().AlunoAtendido = -1;
    AtualizaResumo();
}

// Empties the basket without asking for confirmation. Since no items remain, the student list can
// be cleared directly.
void TfrmOCX::CancelarTudo()
{
    if (!Confere(true))
        return;
    cesta_->Limpa();
    LbxAlunos->clear();
    ServicoCaixa::instance().AlunoAtendido = -1;
    AtualizaResumo();
}

void TfrmOCX::IncorporarSaldo()
{
    TfrmACX acx(this, NumBcxOCX);
    acx.BtnConfirma->setToolTip(QStringLiteral("Confirma incorporação do saldo selecionado ao caixa atual"));
    acx.BtnCancela->setToolTip(QStringLiteral("Cancela incorporação do saldo selecionado ao caixa atual"));
    ui::runModal(acx);
    try {
        // Runs whether or not the incorporation was confirmed, so that TdmCaixa holds the hub's
        // bulletin again with its balances freshly read.
        TdmCaixa::instance().CarregaBcx(NumBcxOCX);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TfrmOCX::ExibirBcx()
{
    ScreenRegistry::instance().find(QStringLiteral("TfrmExbBcx"))->run(this);
    // Closed there: the hub has nothing more to operate.
    try {
        // The viewer can close the bulletin, so its state is asked of the database afterwards. Any
        // state but 'A' ends the hub, with no question about items in the basket.
        if (TDmCaixa2::instance().VerBCXAbe(App::instance().session().Sgl_Uni, NumBcxOCX) != "A") {
            semPergunta_ = true;
            done(QDialog::Accepted);
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TfrmOCX::done(int resultado)
{
    // Asks only when the exit is not forced, the hub is valid and the last calculated total is not
    // zero. Refusing keeps the hub open and drops ReabreFM, so that a later ordinary exit does not
    // open MitMatPreMat.
    if (!semPergunta_ && valido_ && cesta_->TotReceber != db::Money()
        && !ui::Prompts::confirm(QStringLiteral("Existem ítens selecionados e não recebidos. Deseja realmente sair ?"))) {
        ReabreFM = false;
        return;
    }
    // Copied before the window closes, so that the last step needs no member of a hub that may be
    // on its way to deletion.
    const bool abreFM = ReabreFM;
    Finaliza();
    QDialog::done(resultado);
    // QDialog::done only hides the dialog; when the hub came from the menu, its frame in the main
    // window's area has to be closed as well.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    if (abreFM) {
        ui::WaitCursor espera;
        if (TFrmMain* main = App::instance().FrmMain)
            main->ExecutaItem(QStringLiteral("MitMatPreMat"));
    }
}

// Can be reached from done and again from the destructor; the flag lets the work happen once.
void TfrmOCX::Finaliza()
{
    if (finalizado_)
        return;
    finalizado_ = true;
    ServicoCaixa& s = ServicoCaixa::instance();
    // Each pointer is cleared only if it is still this hub's, so that a hub created later keeps
    // what it has published.
    if (s.Cesta == cesta_.get())
        s.Cesta = nullptr;
    if (s.Hub == this) {
        s.Hub = nullptr;
        s.AlunoAtendido = -1;
    }
    cesta_->Limpa();
    // The callback is optional and is called only when one has been installed.
    if (s.GravaLogECF)
        s.GravaLogECF();
}

namespace {

// The menu's hub is a maximised child of the main window's area.
void AbreDoMenu(QWidget* main)
{
    // The -1 passes no student. The lambda only decides how the hub is shown: without a main
    // window it appears as a window of its own.
    AbreCaixa(main, ChamadorCaixa::Menu, -1, [](QWidget* hub) {
        if (TFrmMain* principal = App::instance().FrmMain)
            principal->mdiArea()->addSubWindow(hub)->showMaximized();
        else
            hub->show();
    });
}

namespace RADEZE_UNIDADE {
// A comma expression: the assignment installs the factory during static initialisation, and the
// constant itself is just true. ServicoCaixa::instance() must therefore work before main starts.
const bool servicoRegistrado = (ServicoCaixa::instance().CriaOCX =
                                 [](QWidget* dono, int numBcx, int estilo, int codAlu) -> QWidget* {
                                     // Only estilo 1 gives the hub a parent; otherwise the code
                                     // that shows it finds it a place, as AbreDoMenu does.
                                     auto* hub = new TfrmOCX(estilo == 1 ? dono : nullptr, numBcx, estilo, codAlu);
                                     // The constructor has already shown the error, so the caller
                                     // gets nullptr without another message.
                                     if (!hub->Valido()) {
                                         delete hub;
                                         return nullptr;
                                     }
                                     // A hub of estilo 0 has no parent to free it, so it deletes
                                     // itself when closed. With estilo 1 its lifetime is left to
                                     // the caller and to dono.
                                     if (estilo == 0)
                                         hub->setAttribute(Qt::WA_DeleteOnClose);
                                     return hub;
                                 },
                             true);
}  // namespace RADEZE_UNIDADE

}  // namespace

REGISTER_MENU_HANDLER("MitOpeCxa", AbreDoMenu)
