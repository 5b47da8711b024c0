/*
 * Shows the launcher's window and prepares the workstation for the suite's programs. FormActivate
 * runs prepara, which opens the settings, checks the library and driver, asks for a server if none
 * is stored, writes the alias and enables the program buttons. The set-up runs at the start, when
 * the user comes back from another program, and when a later start brings the window forward. Its
 * prompts run nested event loops, so the flags emPreparacao_, emDialogo_, deixada_ and encerrado_
 * decide which activations count.
 */
#include "manager/Tform_principal_paxtor.h"

#include "core/session/IconeSuite.h"
#include "manager/Tfrm_conf.h"
#include "manager/Tfrm_conf_senha.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TBaloonHint.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString kAliasServidor = "SERVER NAME=";
const QString kFormatoData = "dd/MM/yyyy";

struct ProgramaSuite {
    const char* botao;
    const char* titulo;
    const char* arquivo;
};
const ProgramaSuite kProgramas[] = {
    {"cmd_marvesta", "Marvesta", "marvesta"},
    {"cmd_quenor", "Quenor", "quenor"},
    {"cmd_sirnel", "Sirnel", "sirnel"},
    {"cmd_tolbrin", "Tolbrin", "tolbrin"},
};

}  // namespace

// Read at run time from the application object, which must exist before this is called.
RequisitosEstacao RequisitosEstacao::Padrao() { return {QCoreApplication::applicationDirPath()}; }

Tform_principal_paxtor::Tform_principal_paxtor(RequisitosEstacao requisitos, QWidget* parent)
    : QMainWindow(parent), requisitos_(std::move(requisitos))
{
    setObjectName("form_principal_paxtor");
    setWindowTitle("Gerenciador de Programas PELX");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    montaTela();
}

Tform_principal_paxtor::~Tform_principal_paxtor() = default;

QToolButton* Tform_principal_paxtor::botaoPrograma(const QString& nome, const QString& titulo)
{
    auto* botao = new QToolButton(this);
    botao->setObjectName(nome);
    botao->setText(titulo);
    botao->setIcon(IconeSuite());
    botao->setIconSize(QSize(48, 48));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setMinimumWidth(96);
    botao->setToolTip("Clique aqui para abrir o " + titulo);
    // Disabled until habilitaBotoes finds the program's file, so a set-up that ends early on the
    // first run leaves nothing to click.
    botao->setEnabled(false);
    return botao;
}

void Tform_principal_paxtor::montaTela()
{
    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->addWidget(new QLabel("Clique no botão correspondente ao programa que você deseja utilizar.", centro));
    auto* painel = new QGridLayout;
    int coluna = 0;
    for (const ProgramaSuite& p : kProgramas) {
        QToolButton* botao = botaoPrograma(p.botao, p.titulo);
        const QString arquivo = p.arquivo;
        // The name is captured by value, since the local variable is gone when the click comes.
        connect(botao, &QToolButton::clicked, this, [this, arquivo] { abrePrograma(arquivo); });
        // habilitaBotoes walks this list; a button left out of it stays disabled.
        programas_.push_back({arquivo, botao});
        painel->addWidget(botao, 0, coluna++);
    }
    // Not added to programas_, so no set-up ever enables it. After the four programs of the table,
    // coluna is 4, the next free cell.
    QToolButton* ulvaro = botaoPrograma("cmd_ulvaro", "Ulvaro");
    ulvaro->setToolTip("O Ulvaro não está instalado neste computador.");
    painel->addWidget(ulvaro, 0, coluna);
    layout->addLayout(painel);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* conf = new QPushButton("Configurações", centro);
    conf->setObjectName("btn_conf");
    conf->setToolTip("Clique aqui para acessar as configurações do programa e de acesso ao Marvesta.");
    connect(conf, &QPushButton::clicked, this, &Tform_principal_paxtor::btn_confClick);
    auto* sair = new QPushButton("Sair", centro);
    sair->setObjectName("btn_sair");
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    botoes->addWidget(conf);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    setCentralWidget(centro);

    auto* sb = new QStatusBar(this);
    sb->setObjectName("sb");
    auto* versao = new QLabel("Versão 1.6", sb);
    versao->setAlignment(Qt::AlignCenter);
    sb->addPermanentWidget(versao);
    setStatusBar(sb);

    // The buttons' hints as balloons, in the suite's colours.
    BaloonHint1 = new ui::TBaloonHint(this);
    BaloonHint1->setObjectName("BaloonHint1");
    BaloonHint1->HintColor = Qt::yellow;
    BaloonHint1->setHintPauseTime(300);
    BaloonHint1->Pen.setColor(Qt::blue);
    QFont fonte("Sans Serif");
    fonte.setPixelSize(13);
    fonte.setBold(true);
    BaloonHint1->Font = fonte;
    BaloonHint1->FontColor = Qt::blue;
}

// The window is left for another program when it loses the focus while none of Paxtor's own dialogs is open;
// only then does its next activation run the set-up again.
bool Tform_principal_paxtor::event(QEvent* e)
{
    // Paxtor's own prompts and dialogs also deactivate the window. Without the two flags, closing
    // one would look like a return from another program and start the set-up again.
    if (e->type() == QEvent::WindowDeactivate && !emPreparacao_ && !emDialogo_)
        deixada_ = true;
    if (e->type() == QEvent::WindowActivate && deixada_ && isVisible()) {
        // Cleared before the call, because prompts opened by the set-up bring further activation
        // events through here. The event still goes on to QMainWindow below.
        deixada_ = false;
        FormActivate();
    }
    return QMainWindow::event(e);
}

void Tform_principal_paxtor::FormActivate()
{
    // Blocks re-entry while a prompt inside prepara is processing events, and any set-up after
    // encerra.
    if (emPreparacao_ || encerrado_)
        return;
    emPreparacao_ = true;
    prepara();
    emPreparacao_ = false;
}

void Tform_principal_paxtor::prepara()
{
    // Opened first because each later step reads its options from it. Opening again at each set-up
    // also notices a file that was removed meanwhile.
    if (!configuracao_.Abre()) {
        encerra(1, "Alguns dos arquivos necessários ao funcionamento deste programa estão faltando! Eles podem ter "
                   "sido apagados ou renomeados. Clique em OK para fechar o programa.");
        return;
    }
    // A client library that does not load only brings a warning, whereas a missing driver below
    // ends the program.
    if (configuracao_.VerificaBibliotecas())
        verificaBibliotecaCliente();
    if (configuracao_.FormataData())
        formataData();
    if (!verificaDriver()) {
        encerra(1, "Não foi encontrado neste computador o driver do PostgreSQL usado pelo Marvesta. Peça ao suporte "
                   "TI da sua unidade para instalar os pacotes libqt6sql6-psql e libpq5.");
        return;
    }
    // Asked at most once until TrazParaFrente clears the flag; otherwise a user who cancelled
    // would be asked at each return to the window.
    if (configuracao_.Servidor().isEmpty() && !servidorPedido_)
        pedeServidor();
    // Read again: the settings may just have stored it. With no server the alias is left alone, since an
    // empty host would take every program off the embedded default.
    const QString servidor = configuracao_.Servidor();
    if (!servidor.isEmpty())
        gravaAlias(servidor);
    // Reached with or without a server, since the programs can also work on this computer's own
    // one.
    habilitaBotoes();
}

void Tform_principal_paxtor::verificaBibliotecaCliente()
{
    // QLibrary's destructor does not unload, so a library found here stays loaded in the process.
    QLibrary cliente(requisitos_.bibliotecaCliente);
    if (!cliente.load())
        ui::Prompts::error("Alguns dos arquivos necessários ao funcionamento do Marvesta não foram encontrados! É "
                           "possível que o Marvesta não funcione corretamente. Clique em OK para continuar.");
}

void Tform_principal_paxtor::formataData()
{
    settings::UserSettings usuario;
    // Written only when different, so repeated set-ups do not rewrite the user's settings.
    if (usuario.value("International/sShortDate") != kFormatoData)
        usuario.setValue("International/sShortDate", kFormatoData);
}

bool Tform_principal_paxtor::verificaDriver()
{
    // Being listed is not enough: a plugin can be present and still fail to load, for example when
    // libpq is missing. So a connection object is created below as well, without opening it.
    if (!QSqlDatabase::isDriverAvailable(requisitos_.driverBanco))
        return false;
    const QString nome = "paxtor-verificacao-driver";
    bool carregou = false;
    {
        const QSqlDatabase teste = QSqlDatabase::addDatabase(requisitos_.driverBanco, nome);
        carregou = teste.isValid();
    }
    QSqlDatabase::removeDatabase(nome);
    return carregou;
}

// Once per start of the program: a user who cancelled it works on this machine's own server until Paxtor is
// started again.
void Tform_principal_paxtor::pedeServidor()
{
    // Set before the prompt, so the question counts as asked whatever the user then does.
    servidorPedido_ = true;
    ui::Prompts::information("Ainda não foi cadastrado o endereço do servidor do Marvesta, clique em OK para "
                             "digitar o endereço. Caso não saiba o endereço entre em contato com o suporte TI de "
                             "sua unidade. Sem o endereço, os programas usam o servidor de banco de dados deste "
                             "computador.");
    // Returns once the dialogs are closed; prepara then reads the server again. A stored password
    // is asked for here too.
    btn_confClick();
}

// The port of a new alias: the branch server's standard one, or, for this machine's own address where the programs
// run the embedded server (a demo installation), that server's, which the programs would otherwise stop reaching.
int Tform_principal_paxtor::portaDoServidor(const QString& servidor)
{
    const bool local = server::EmbeddedServer::loopback(servidor);
    return local && QFileInfo::exists(server::EmbeddedServer::clusterDir()) ? server::EmbeddedServer::port() : 5432;
}

void Tform_principal_paxtor::gravaAlias(const QString& servidor)
{
    const QString alias = settings::kBranchAlias;
    try {
        // An existing alias is given only the new server name; port and database name are passed
        // just when the alias is created.
        if (aed.ExisteAlias(alias))
            aed.AlteraAlias(alias, {kAliasServidor + servidor});
        else
            aed.AdicionaAlias(alias, "PostgreSQL",
                              {kAliasServidor + servidor, QStringLiteral("PORT=%1").arg(portaDoServidor(servidor)),
                               QString("DATABASE NAME=") + settings::kBranchDatabase});
        // The store reports no failure of its own; the machine's settings, synced again, tell whether the
        // write reached the file.
        const std::unique_ptr<QSettings> maquina(settings::machineSettings());
        // A separate settings object, owned here, is used only to learn the status.
        maquina->sync();
        if (maquina->status() != QSettings::NoError)
            throw ErroAlias(alias);
    } catch (const ErroAlias&) {
        ui::Prompts::error(kMensagemSemPermissao);
    }
}

void Tform_principal_paxtor::habilitaBotoes()
{
    for (const Programa& p : programas_) {
        const QFileInfo arquivo(requisitos_.pastaProgramas + "/" + p.arquivo);
        // isFile() is needed because a folder also carries the executable permission. Rechecked at
        // each set-up, so a program installed while Paxtor was open becomes available when the
        // user returns.
        p.botao->setEnabled(arquivo.isFile() && arquivo.isExecutable());
    }
}

void Tform_principal_paxtor::abrePrograma(const QString& arquivo)
{
    // An absolute path keeps the start independent of Paxtor's current folder. The program gets
    // its own folder as working directory and keeps running after Paxtor closes.
    const QString caminho = QFileInfo(requisitos_.pastaProgramas + "/" + arquivo).absoluteFilePath();
    // Can still fail for an enabled button, as the file may have gone since the last set-up.
    if (!QProcess::startDetached(caminho, {}, QFileInfo(caminho).absolutePath()))
        ui::Prompts::error("Não foi possível iniciar o programa " + caminho + ".");
}

void Tform_principal_paxtor::btn_confClick()
{
    emDialogo_ = true;
    // Resets the flag on each way out, including a cancelled password. Left set, it would stop
    // event and TrazParaFrente from running the set-up again.
    const auto fim = qScopeGuard([this] { emDialogo_ = false; });
    // With no recognised password stored, as on a first run, the settings open directly.
    if (configuracao_.TemSenha()) {
        Tfrm_conf_senha acesso(configuracao_, this);
        if (ui::runModal(acesso) != QDialog::Accepted)
            return;
    }
    Tfrm_conf conf(configuracao_, this);
    ui::runModal(conf);
}

void Tform_principal_paxtor::TrazParaFrente()
{
    showNormal();
    raise();
    activateWindow();
    // An open dialog blocks the window, so it is the one to raise. Its caller is still waiting for
    // it, so no new set-up may start here.
    if (QWidget* dialogo = QApplication::activeModalWidget()) {
        dialogo->raise();
        dialogo->activateWindow();
        return;
    }
    // The set-up is called directly, because the window may already be active and then no
    // activation event would come.
    if (!emPreparacao_ && !emDialogo_) {
        servidorPedido_ = false;  // a later start of the program asks again
        FormActivate();
    }
}

void Tform_principal_paxtor::encerra(int codigo, const QString& mensagem)
{
    // The message is shown before encerrado_ is set; meanwhile emPreparacao_ keeps activations
    // from starting another set-up.
    ui::Prompts::error(mensagem);
    encerrado_ = true;
    codigoSaida_ = codigo;
    hide();
    // Ends the running event loop when the user had come back to the window. During the first
    // set-up exec() has not started, so ExecutaPaxtor reads encerrado_ and codigoSaida_ instead.
    QCoreApplication::exit(codigo);
}
