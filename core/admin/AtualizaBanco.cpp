/*
 * Brings an older branch database up to the program's version by running SQL scripts through psql.
 * AtualizaBancoDados turns away 1.x databases, asks the user, checks that the server is on this
 * machine and makes a backup; executaPassos then does the work. The administrator connection holds
 * an advisory lock during the run, while psql opens a connection of its own for each script. The
 * stored version is raised after each script that succeeds, so it records how far the run got. The
 * result tells the start-up whether to go on.
 */
#include "core/admin/AtualizaBanco.h"

#include "core/admin/TDmAtualBD.h"
#include "core/admin/TDmFerram.h"
#include "core/admin/TFrmBkpBanco.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmDirSplash.h"
#include "core/session/VersaoBanco.h"
#include "platform/db/Query.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kNovaVersao = QStringLiteral(
    "Está sendo executada uma nova versão do Marvesta que requer uma atualização automática de banco de dados.");

// One step: the stored version it starts from (hundredths), the version it brings, its script and log.
struct Passo {
    int de;
    const char* versao;
    const char* script;
    const char* log;
};
// The rows form a chain: executaPassos adds 10 after each step, so a row must start where the one
// before it ends. A stored 200 runs the first row and becomes 210, which selects the second and
// becomes 220. Selection uses de; versao is only shown to the user.
constexpr Passo kPassos[] = {
    {200, "2.1", "BDvs2_1.sql", "LogBDvs2_1.txt"},
    {210, "2.2", "BDvs2_2.sql", "LogBDvs2_2.txt"},
};

// Needs an exact match: 200 and 210 find a row, 205 gives null. The pointer refers to the static
// table, so the caller must not free it.
const Passo* passoDa(int versao)
{
    for (const Passo& p : kPassos)
        if (p.de == versao)
            return &p;
    return nullptr;
}

// Shows a second decimal only when it is not zero: 210 becomes "2.1", 200 "2.0" and 205 "2.05".
QString textoVersao(int centesimos) { return QString::number(centesimos / 100.0, 'f', centesimos % 10 ? 2 : 1); }

bool loopback(const sockaddr* s)
{
    // In IPv4 the whole block whose first byte is 127 is loopback. The address is stored in
    // network order, so ntohl must come before the shift: 0x7F000001 >> 24 leaves 127.
    if (s->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(s)->sin_addr.s_addr) >> 24) == 127;
    if (s->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(s)->sin6_addr;
        // An IPv4-mapped IPv6 address carries the IPv4 bytes in positions 12 to 15, so byte 12 is
        // the one to test.
        return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
    }
    return false;
}

bool mesmoEndereco(const sockaddr* a, const sockaddr* b)
{
    // The casts below rely on equal families. An IPv4 address and its IPv6-mapped form therefore
    // count as different.
    if (a->sa_family != b->sa_family)
        return false;
    if (a->sa_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr == reinterpret_cast<const sockaddr_in*>(b)->sin_addr.s_addr;
    if (a->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

// Takes the upgrade's lock for this session; false when another workstation holds it.
bool trava(db::Connection& admin)
{
    // The call returns at once instead of waiting for the lock. The lock belongs to the server
    // session, so it outlasts single transactions and ends with the connection; closing admin
    // midway would let another workstation in.
    db::Query q(admin, "SELECT pg_try_advisory_lock(:chave)");
    q.bind("chave", kTravaAtualizacao).exec();
    q.first();
    return q.value(0).variant().toBool();
}

// Closes the branch connection first, so callers must be done with DtbRADEZE.
ResultadoAtualizacao encerra()
{
    App::instance().DtbRADEZE().close();
    return ResultadoAtualizacao::Encerra;
}

// The backup before the upgrade; false (with the reason) when it failed.
bool copiaDeSeguranca(const QString& pasta, QString* erro)
{
    TFrmDirSplash splash;
    splash.setWindowTitle("CÓPIA DE SEGURANÇA");
    splash.setInfo("Cópia de segurança do banco de dados...");
    splash.show();
    // Draws the splash at once, because the work below can keep the event loop from painting it.
    splash.repaint();
    if (!QDir().mkpath(pasta)) {
        *erro = "Não foi possível criar a pasta " + pasta + ".";
        return false;
    }
    try {
        TFrmBkpBanco bkp;
        // A false result here leaves erro untouched, so the caller must cope with a failure that
        // has no reason text.
        return bkp.Executa(TFrmBkpBanco::Operacao::Backup, pasta, false);
    } catch (const db::DbError& e) {
        *erro = e.message();
        return false;
    }
}

// Takes the lock, then for each step warns the user, runs the script and stores the version. On
// the failure exits the connection and splash are closed before the message, so an unanswered
// dialog does not keep the lock.
ResultadoAtualizacao executaPassos()
{
    App& app = App::instance();
    db::Connection& admin = app.DtbVLSUPER();
    TFrmDirSplash splash;
    splash.setWindowTitle("ATUALIZAÇÃO AUTOMÁTICA");
    splash.setInfo("Atualização automática de banco de dados...");
    splash.show();
    splash.repaint();
    bool subiuVersao = false;
    try {
        app.openAdmin();
        if (!trava(admin)) {
            admin.close();
            splash.close();
            ui::Prompts::warning("Outra estação está atualizando o banco de dados neste momento.\n\n"
                                 "Aguarde o fim da atualização e abra o Marvesta novamente.");
            return encerra();
        }
        // Read again under the lock: another workstation may have upgraded since this one logged in.
        TDmAtualBD dm(admin);
        for (int versao = dm.LeVersao(); versao < CentesimosVersao(kVersaoPrograma); versao += 10) {
            const Passo* passo = passoDa(versao);
            if (!passo)
                continue;
            const QString v = passo->versao;
            ui::Prompts::message("Atualização automática do banco de dados para a versão " + v + ".\n\n"
                                 "Neste momento, não deve haver nenhum outro usuário utilizando o Marvesta.");
            const QString log = QDir(PastaLogsAtualizacao()).filePath(passo->log);
            // psql logs in by itself, so the script runs outside any transaction of admin. When it
            // fails, its transaction is rolled back and the stored version still describes the
            // database.
            if (!ExecutaScriptSQL(admin.params(), QDir(PastaScriptsAtualizacao()).filePath(passo->script), log)) {
                admin.close();
                splash.close();
                ui::Prompts::error("Houve um erro na atualização automática de banco de dados.\n\n"
                                   "A atualização para a versão " + v + " não foi feita: o banco de dados continua na versão "
                                   + textoVersao(versao) + ".\nOs detalhes do erro estão no arquivo " + log + ".");
                return ResultadoAtualizacao::Prossegue;
            }
            // Must follow the script: if the version were raised first, a script that then failed
            // would be skipped at the next start-up.
            dm.GravaVersao(versao + 10);
            subiuVersao = true;
            ui::Prompts::message("Concluída a atualização automática do banco de dados para a versão " + v + ".\n\n"
                                 "Em seguida, o sistema deverá ser fechado e aberto novamente para que todas as\n"
                                 "mudanças provenientes da atualização sejam efetivadas.\n\n"
                                 "O registro da atualização está no arquivo " + log + ".");
        }
    } catch (const db::DbError& e) {
        // Reached when the connection, the lock or the version queries fail, and also when psql is
        // not found, does not start or exceeds its time limit.
        admin.close();
        splash.close();
        ui::Prompts::error("Houve um erro na atualização automática de banco de dados.\n\n" + e.message());
        return ResultadoAtualizacao::Prossegue;
    }
    admin.close();
    splash.close();
    // When no step ran, for example because another workstation had already finished the upgrade,
    // the start-up simply goes on.
    return subiuVersao ? encerra() : ResultadoAtualizacao::Prossegue;
}

}  // namespace

QString PastaScriptsAtualizacao()
{
    const QByteArray env = qgetenv("RADEZE_UPGRADE_DIR");
    // An empty variable counts as unset.
    return env.isEmpty() ? settings::shareDir() + "/upgrade" : QString::fromLocal8Bit(env);
}

QString PastaLogsAtualizacao() { return settings::dataDir(); }

QString PastaBackupAutomatico() { return settings::dataDir() + "/backup"; }

bool ServidorLocal(const QString& host)
{
    const QString nome = host.trimmed();
    // PostgreSQL clients take an empty host or one starting with a slash as a local Unix socket,
    // so no lookup is needed.
    if (nome.isEmpty() || nome.startsWith('/') || nome.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    char proprio[256] = {};
    // Offering one byte less than the zeroed buffer keeps the name terminated even if it is cut.
    if (gethostname(proprio, sizeof proprio - 1) == 0 && nome.compare(QString::fromLocal8Bit(proprio), Qt::CaseInsensitive) == 0)
        return true;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    // Fixing one socket type stops the resolver from repeating each address for every type.
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    // A name that cannot be resolved counts as remote, so the upgrade does not run.
    if (getaddrinfo(nome.toLocal8Bit().constData(), nullptr, &dica, &enderecos) != 0)
        return false;
    ifaddrs* interfaces = nullptr;
    // Without the interface list the inner loop is skipped and only the loopback test remains.
    if (getifaddrs(&interfaces) != 0)
        interfaces = nullptr;
    bool local = false;
    for (const addrinfo* a = enderecos; a && !local; a = a->ai_next) {
        local = loopback(a->ai_addr);
        // An interface may have no address, so ifa_addr is tested before it is compared. The first
        // match ends both loops.
        for (const ifaddrs* i = interfaces; i && !local; i = i->ifa_next)
            local = i->ifa_addr && mesmoEndereco(a->ai_addr, i->ifa_addr);
    }
    if (interfaces)
        freeifaddrs(interfaces);
    freeaddrinfo(enderecos);
    return local;
}

bool ExecutaScriptSQL(const db::ConnectParams& admin, const QString& script, const QString& log)
{
    // The -X option ignores the user's psqlrc, which could change how the script runs. Without
    // ON_ERROR_STOP, psql would carry on after an error and could still exit with 0, hiding the
    // failure from the test below.
    const QStringList argumentos = ArgumentosConexao(admin)
                                   + QStringList{"-X", "-b", "-v", "ON_ERROR_STOP=1", "--single-transaction", "-d",
                                                 admin.database, "-f", script};
    return ExecutaFerramenta("psql", argumentos, admin, nullptr, log) == 0;
}

ResultadoAtualizacao AtualizaBancoDados()
{
    App& app = App::instance();
    // A version of 1.9 is 190 in hundredths, below the first row of kPassos, so no script here
    // could raise it.
    if (CentesimosVersao(app.session().nNumVrs) < 200) {
        ui::Prompts::message(kNovaVersao + "\n\nMas, primeiro, é necessário que você atualize o Marvesta da versão 1.x "
                             "para a versão 2.0.\nPara fazer isto, utilize o programa INSTALADOR que consta no CD do "
                             "Marvesta 2.0 e clique na opção \"ATUALIZAR VERSÃO 1.x\".");
        return encerra();
    }
    const QString pastaBackup = PastaBackupAutomatico();
    if (!ui::Prompts::confirm(kNovaVersao + "\n\nPor precaução, o Marvesta fará uma cópia de segurança antes de iniciar "
                              "este processo.\nEsta cópia será gravada na pasta " + pastaBackup + " e poderá ser utilizada "
                              "para restaurar o banco de dados caso haja algum problema durante a atualização.\n\n"
                              "Toda esta operação é automática e pode demorar alguns minutos, não devendo ser "
                              "interrompida.\n\nÉ necessário que você esteja rodando o Marvesta no computador que atua "
                              "como SERVIDOR de banco de dados.\n\nProssegue com a atualização?"))
        return encerra();
    if (!ServidorLocal(app.branchParams().host)) {
        ui::Prompts::message("Você não está executando o Marvesta no SERVIDOR.\n\n"
                             "Feche o Marvesta e reabra-o no servidor para poder executar o processo de atualização "
                             "automática.");
        return encerra();
    }
    QString erro;
    // The question appears only when the backup failed. Yes runs the steps without this backup;
    // anything else keeps the old database and lets the start-up go on.
    if (!copiaDeSeguranca(pastaBackup, &erro)
        && ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo,
                              "Houve um erro na cópia de segurança automática do banco de dados.\n\n"
                              "É possível que você não tenha espaço disponível na pasta " + pastaBackup + " . \n"
                              "Recomenda-se não prosseguir caso você não tenha feito uma cópia de\n"
                              "segurança antes de abrir esta nova versão do Marvesta.\n\n"
                              + (erro.isEmpty() ? QString() : erro + "\n\n") + "Prossegue com a atualização?",
                              {}})
               != ui::Answer::Yes)
        return ResultadoAtualizacao::Prossegue;
    return executaPassos();
}
