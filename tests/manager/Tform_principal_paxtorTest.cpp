#include "manager/InstanciaUnica.h"
#include "manager/Paxtor.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Settings.h"
#include "tests/manager/PaxtorTestBase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <malloc.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kArquivosFaltando =
    "Alguns dos arquivos necessários ao funcionamento deste programa estão faltando! Eles podem ter sido apagados "
    "ou renomeados. Clique em OK para fechar o programa.";
const QString kSemServidor =
    "Ainda não foi cadastrado o endereço do servidor do Marvesta, clique em OK para digitar o endereço. Caso não "
    "saiba o endereço entre em contato com o suporte TI de sua unidade. Sem o endereço, os programas usam o servidor "
    "de banco de dados deste computador.";
const QString kSemPermissao =
    "Não foi possível escrever as configurações de acesso ao Marvesta, verifique as permissões do seu ususário!";

QStringList textos(const ui::ScriptedPrompts& p) { return p.texts(); }

}  // namespace

// A second start, the real program, asks the running one to come to the front and ends with status 0.
TEST_F(PaxtorTest, SegundaInicializacaoTrazAPrimeira)
{
    InstanciaUnica primeira;
    ASSERT_TRUE(primeira.primeira());
    QSignalSpy trazer(&primeira, &InstanciaUnica::trazerParaFrente);

    QProcess segunda;
    segunda.start(QCoreApplication::applicationDirPath() + "/paxtor", {});
    if (!segunda.waitForFinished(20000)) {
        segunda.kill();
        segunda.waitForFinished();
        FAIL() << "a segunda inicialização não terminou";
    }
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0);
    EXPECT_TRUE(trazer.wait(5000) || trazer.count() == 1);

    InstanciaUnica outra;
    EXPECT_FALSE(outra.primeira());
    EXPECT_TRUE(trazer.wait(5000) || trazer.count() == 2);
}

// Two starts at once leave one Paxtor running: the other finds it and ends with status 0.
TEST_F(PaxtorTest, DuasInicializacoesAoMesmoTempo)
{
    QTemporaryDir config;
    QDir().mkpath(config.path() + "/radeze");
    QFile ini(config.path() + "/radeze/paxtor.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[zev]\nservidor=srv\n");
    ini.close();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("XDG_CONFIG_HOME", config.path());
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
        p->setProcessEnvironment(ambiente);
        p->start(QCoreApplication::applicationDirPath() + "/paxtor", {});
    }
    ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
    QProcess* segunda = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        segunda = a.state() == QProcess::NotRunning ? &a : b.state() == QProcess::NotRunning ? &b : nullptr;
        return segunda != nullptr;
    }, 20000));
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda->exitCode(), 0);
    QProcess* primeira = segunda == &a ? &b : &a;
    QTest::qWait(500);
    EXPECT_EQ(primeira->state(), QProcess::Running);
    primeira->kill();
    primeira->waitForFinished();
}

// A socket left behind by a crashed run answers nobody: the next start removes it and listens in its place.
TEST_F(PaxtorTest, SocketDeExecucaoInterrompidaERemovido)
{
    const QString caminho = runtime.path() + "/" + InstanciaUnica::NomePadrao();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    qstrncpy(endereco.sun_path, QFile::encodeName(caminho).constData(), sizeof endereco.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(caminho));

    InstanciaUnica primeira;
    EXPECT_TRUE(primeira.primeira());
    InstanciaUnica segunda;
    EXPECT_FALSE(segunda.primeira());
}

// Brought to the front, a minimised window shows itself normal.
TEST_F(PaxtorTest, TrazerParaFrenteRestauraAJanela)
{
    auto w = janela();
    w->showMinimized();
    w->TrazParaFrente();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
}

// paxtor.ini missing is created empty, readable by its owner only; a folder in its place, or a file that cannot
// be opened, ends the program with status 1 after the message.
TEST_F(PaxtorTest, ArquivoDeConfiguracoes)
{
    prompts.answer(ui::Answer::Cancel);  // the server prompt's settings are left alone
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    {
        auto w = janela();
        w->FormActivate();
        EXPECT_FALSE(w->Encerrado());
        const QFileInfo ini(ConfiguracaoPaxtor::Caminho());
        ASSERT_TRUE(ini.isFile());
        EXPECT_EQ(ini.size(), 0);
        EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                       QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }

    auto falha = [&](const char* caso) {
        prompts.clear();
        auto w = janela();
        w->FormActivate();
        EXPECT_TRUE(w->Encerrado()) << caso;
        EXPECT_EQ(w->CodigoSaida(), 1) << caso;
        EXPECT_EQ(textos(prompts), QStringList{kArquivosFaltando}) << caso;
    };
    QFile::remove(ConfiguracaoPaxtor::Caminho());
    ASSERT_TRUE(QDir().mkdir(ConfiguracaoPaxtor::Caminho()));
    falha("uma pasta");
    QDir().rmdir(ConfiguracaoPaxtor::Caminho());
    ASSERT_TRUE(QFile::link(ConfiguracaoPaxtor::Caminho(), ConfiguracaoPaxtor::Caminho()));
    falha("um vínculo que aponta para si");
    QFile::remove(ConfiguracaoPaxtor::Caminho());
    if (!root()) {
        escreveIni("");
        QFile::setPermissions(ConfiguracaoPaxtor::Caminho(), QFileDevice::WriteOwner);
        falha("sem leitura");
        QFile::setPermissions(ConfiguracaoPaxtor::Caminho(), QFileDevice::ReadOwner);
        falha("sem escrita");
    }
}

// Without the database driver the set-up ends the program with its message and status 1.
TEST_F(PaxtorTest, SemDriverDoBanco)
{
    requisitos.driverBanco = "QNENHUMDRIVER";
    escreveIni("[zev]\nservidor=10.1.1.1\n");
    auto w = janela();
    w->FormActivate();
    EXPECT_TRUE(w->Encerrado());
    EXPECT_EQ(w->CodigoSaida(), 1);
    EXPECT_EQ(textos(prompts),
              QStringList{"Não foi encontrado neste computador o driver do PostgreSQL usado pelo Marvesta. Peça ao "
                          "suporte TI da sua unidade para instalar os pacotes libqt6sql6-psql e libpq5."});
    EXPECT_FALSE(settings::AliasStore().exists(settings::kBranchAlias));
}

// The client library is looked for only when asked; a missing one warns and the set-up goes on.
TEST_F(PaxtorTest, BibliotecaDoCliente)
{
    requisitos.bibliotecaCliente = "libnenhumabiblioteca.so.9";
    escreveIni("[geral]\nzev_files=N\n[zev]\nservidor=srv\n");
    janela()->FormActivate();
    EXPECT_TRUE(prompts.texts().isEmpty());
    escreveIni("[geral]\nzev_files=S\n[zev]\nservidor=srv\n");
    auto w = janela();
    w->FormActivate();
    EXPECT_FALSE(w->Encerrado());
    EXPECT_EQ(textos(prompts), QStringList{"Alguns dos arquivos necessários ao funcionamento do Marvesta não foram "
                                           "encontrados! É possível que o Marvesta não funcione corretamente. Clique "
                                           "em OK para continuar."});
    EXPECT_EQ(settings::AliasStore().read(settings::kBranchAlias)->host, "srv");
}

// A new alias takes the server, the port and the branch database; an existing one has only its host rewritten.
TEST_F(PaxtorTest, AliasCriadoDepoisSoOServidor)
{
    escreveIni("[zev]\nservidor=192.168.0.10\n");
    auto w = janela();
    w->FormActivate();
    auto alias = settings::AliasStore().read(settings::kBranchAlias);
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->host, "192.168.0.10");
    EXPECT_EQ(alias->port, 5432);
    EXPECT_EQ(alias->database, "RADEZE_DB");

    settings::AliasStore().write({settings::kBranchAlias, "192.168.0.10", 6543, "OUTRA"});
    escreveIni("[zev]\nservidor=servidor-novo\n");
    w->FormActivate();
    alias = settings::AliasStore().read(settings::kBranchAlias);
    EXPECT_EQ(alias->host, "servidor-novo");
    EXPECT_EQ(alias->port, 6543);
    EXPECT_EQ(alias->database, "OUTRA");
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// This machine's own address, where the programs run the embedded server (a demo installation), takes that server's
// port: with the standard one every program would stop reaching its database.
TEST_F(PaxtorTest, OEnderecoDestaMaquinaComOServidorEmbutidoTomaASuaPorta)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir().mkpath(pasta.path() + "/cluster"));
    {
        std::unique_ptr<QSettings> maquina(settings::machineSettings());
        maquina->setValue("Embedded/folder", pasta.path());
        maquina->setValue("Embedded/port", 54330);
    }
    for (const auto& [servidor, porta] : {std::pair{"127.0.0.1", 54330}, {"localhost", 54330}, {"192.168.0.10", 5432}}) {
        settings::AliasStore().remove(settings::kBranchAlias);
        escreveIni(QStringLiteral("[zev]\nservidor=%1\n").arg(servidor));
        auto w = janela();
        w->FormActivate();
        const auto alias = settings::AliasStore().read(settings::kBranchAlias);
        ASSERT_TRUE(alias) << servidor;
        EXPECT_EQ(alias->port, porta) << servidor;
    }
}

// A store that cannot be written gives the permission message; the buttons are still set.
TEST_F(PaxtorTest, AliasSemPermissao)
{
    criaPrograma("marvesta");
    escreveIni("[zev]\nservidor=srv\n");
    const QString suite = QDir(configDir()).filePath("suite.ini");
    ASSERT_TRUE(QDir().mkdir(suite));
    auto w = janela();
    w->FormActivate();
    EXPECT_EQ(textos(prompts), QStringList{kSemPermissao});
    EXPECT_TRUE(w->findChild<QToolButton*>("cmd_marvesta")->isEnabled());
    QDir().rmdir(suite);

    if (!root()) {
        prompts.clear();
        QFile::setPermissions(configDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        w->FormActivate();
        QFile::setPermissions(configDir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(textos(prompts), QStringList{kSemPermissao});
    }
}

// "dat_form" S forces the short date the programs check; N leaves the user's value as it is.
TEST_F(PaxtorTest, FormatoDaData)
{
    settings::UserSettings usuario;
    usuario.setValue("International/sShortDate", "yyyy-MM-dd");
    escreveIni("[geral]\ndat_form=N\n[zev]\nservidor=srv\n");
    janela()->FormActivate();
    EXPECT_EQ(settings::UserSettings().value("International/sShortDate"), "yyyy-MM-dd");
    escreveIni("[geral]\ndat_form=S\n[zev]\nservidor=srv\n");
    janela()->FormActivate();
    EXPECT_EQ(settings::UserSettings().value("International/sShortDate"), "dd/MM/yyyy");
}

// With no server the prompt shows once: an activation while its settings are open does not run the set-up
// again, and nothing is written to the alias store.
TEST_F(PaxtorTest, PedidoDoServidorUmaVez)
{
    auto w = janela();
    int dialogos = 0;
    prompts.onDialog([&](QDialog&) {
        ++dialogos;
        w->FormActivate();
        return int(QDialog::Rejected);
    });
    w->FormActivate();
    EXPECT_EQ(textos(prompts), QStringList{kSemServidor});
    EXPECT_EQ(dialogos, 1);
    EXPECT_FALSE(settings::AliasStore().exists(settings::kBranchAlias));
}

// The whole first visit: the prompt, the server typed, "Gravar" asks for a password first, the password
// defined, "Gravar" again; the alias then points at the server typed.
TEST_F(PaxtorTest, PrimeiraConfiguracaoDoServidor)
{
    auto w = janela();
    QStringList dialogos;
    prompts.onDialog([&](QDialog& d) {
        dialogos << d.objectName();
        if (d.objectName() == "frm_conf") {
            d.findChild<QLineEdit*>("edt_srv")->setText("  srv-filial.local  ");
            d.findChild<QPushButton*>("btn_gravar")->click();
            EXPECT_EQ(d.result(), QDialog::Rejected);
            d.findChild<QPushButton*>("btn_gravar")->click();
            return d.result();
        }
        d.findChild<QLineEdit*>("edt_snh_nova")->setText("segredo");
        d.findChild<QLineEdit*>("edt_snh_conf")->setText("segredo");
        d.findChild<QPushButton*>("BitBtn2")->click();
        return d.result();
    });
    w->FormActivate();
    EXPECT_EQ(dialogos, (QStringList{"frm_conf", "frm_conf_alt_snh"}));
    EXPECT_EQ(textos(prompts),
              (QStringList{kSemServidor, "Ainda não existe uma senha definida para o acesso as configurações e você "
                                         "não pode continuar sem uma. Clique em OK para cadastrar uma senha agora."}));
    EXPECT_EQ(settings::AliasStore().read(settings::kBranchAlias)->host, "srv-filial.local");
    EXPECT_TRUE(leIni().contains("servidor=srv-filial.local"));
}

// Buttons follow the programs added to and removed from Paxtor's folder between activations; only an executable
// file counts, and Ulvaro is not part of this system.
TEST_F(PaxtorTest, BotoesSeguemOsProgramas)
{
    escreveIni("[zev]\nservidor=srv\n");
    auto w = janela();
    auto habilitado = [&](const char* nome) { return w->findChild<QToolButton*>(nome)->isEnabled(); };
    w->FormActivate();
    for (const char* b : {"cmd_marvesta", "cmd_quenor", "cmd_sirnel", "cmd_tolbrin", "cmd_ulvaro"})
        EXPECT_FALSE(habilitado(b)) << b;

    criaPrograma("sirnel");
    QFile texto(QDir(programas.path()).filePath("quenor"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.close();
    QDir().mkdir(QDir(programas.path()).filePath("tolbrin"));
    w->FormActivate();
    EXPECT_TRUE(habilitado("cmd_sirnel"));
    EXPECT_FALSE(habilitado("cmd_quenor"));
    EXPECT_FALSE(habilitado("cmd_tolbrin"));

    QFile::remove(QDir(programas.path()).filePath("sirnel"));
    w->FormActivate();
    EXPECT_FALSE(habilitado("cmd_sirnel"));
    EXPECT_FALSE(habilitado("cmd_ulvaro"));
    EXPECT_EQ(w->findChild<QToolButton*>("cmd_ulvaro")->toolTip(), "O Ulvaro não está instalado neste computador.");
}

// A program started by its button runs in Paxtor's folder, without arguments, and Paxtor does not wait for it.
TEST_F(PaxtorTest, ProgramaIniciadoNaPastaSemArgumentos)
{
    escreveIni("[zev]\nservidor=srv\n");
    criaPrograma("marvesta", "pwd > saida.tmp; echo \"$#\" >> saida.tmp; mv saida.tmp saida.txt");
    auto w = janela();
    w->FormActivate();
    QDir::setCurrent(QDir::tempPath());
    w->findChild<QToolButton*>("cmd_marvesta")->click();
    const QString saida = QDir(programas.path()).filePath("saida.txt");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saida); }, 10000));
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{QDir(programas.path()).canonicalPath(), "0"}));
}

// The program as started, with no server stored: the prompt, its settings cancelled. The window's return from
// Paxtor's own dialogs does not ask again, nor loop, and nor does coming back from another program: the prompt
// shows once per start, and a second start, which brings this one forward, asks again; "Sair" ends the program.
TEST_F(PaxtorTest, SemServidorAsConfiguracoesSeCancelamEOProgramaFecha)
{
    auto janela = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "form_principal_paxtor")
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    auto ativacao = [&](QEvent::Type tipo) {
        QEvent e(tipo);
        QCoreApplication::sendEvent(janela(), &e);
    };
    QStringList passos;
    auto sai = [&] {
        passos << QString::number(prompts.texts().size());
        janela()->findChild<QPushButton*>("btn_sair")->click();
    };
    prompts.onDialog([&](QDialog& d) {
        passos << d.objectName();
        ativacao(QEvent::WindowDeactivate);
        QTimer::singleShot(0, [&] { ativacao(QEvent::WindowActivate); });
        if (passos.count("frm_conf") == 2)
            QTimer::singleShot(50, sai);
        return int(QDialog::Rejected);
    });
    QTimer::singleShot(50, [&] {
        passos << QString::number(prompts.texts().size());
        ativacao(QEvent::WindowDeactivate);
        ativacao(QEvent::WindowActivate);
        passos << QString::number(prompts.texts().size());
        InstanciaUnica segunda;
        EXPECT_FALSE(segunda.primeira());
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(ExecutaPaxtor(), 0);
    EXPECT_EQ(passos, (QStringList{"frm_conf", "1", "1", "frm_conf", "2"}));
    EXPECT_EQ(prompts.texts(), (QStringList{kSemServidor, kSemServidor}));
    EXPECT_FALSE(settings::AliasStore().exists(settings::kBranchAlias));
}

// With no server stored, each second start brings this one forward with the prompt and its settings, which the
// user leaves by their own "Cancelar"; the second start ends while they are open, and its connection goes with it.
// Twenty times over, the program goes on, and "Sair" ends it.
TEST_F(PaxtorTest, SegundasInicializacoesComAsConfiguracoesCanceladas)
{
    constexpr int kVezes = 20;
    // Freed memory is overwritten, so that an object used after it was deleted fails at once.
    mallopt(M_PERTURB, 0xcc);
    const auto restaura = qScopeGuard([] { mallopt(M_PERTURB, 0); });
    int dialogos = 0;
    std::unique_ptr<QLocalSocket> segunda;
    // A second start as the program makes it: "raise" on the first one's socket; it ends later.
    auto segundaInicializacao = [&] {
        segunda = std::make_unique<QLocalSocket>();
        segunda->connectToServer(runtime.path() + "/" + InstanciaUnica::NomePadrao());
        ASSERT_TRUE(segunda->waitForConnected(5000));
        segunda->write("raise\n");
        segunda->waitForBytesWritten(5000);
    };
    prompts.onDialog([&](QDialog& d) {
        ++dialogos;
        QTimer::singleShot(100, &d, [&] { segunda.reset(); });
        QTimer::singleShot(300, &d, [&d] { d.findChild<QPushButton*>("btn_cancelar")->click(); });
        const int resultado = d.exec();
        if (dialogos < kVezes)
            QTimer::singleShot(0, segundaInicializacao);
        else
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "form_principal_paxtor")
                        w->findChild<QPushButton*>("btn_sair")->click();
            });
        return resultado;
    });
    QTimer::singleShot(120000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(ExecutaPaxtor(), 0);
    EXPECT_EQ(dialogos, kVezes);
    EXPECT_EQ(prompts.texts(), QStringList(kVezes, kSemServidor));
}
