/*
 * Finds and runs the database server's command-line tools and turns their failures into messages
 * for the user. ExecutaFerramenta locates the program, hands it the password, waits within a time
 * limit and returns the exit code; ArgumentosConexao gives the matching connection options.
 * MotivoFalhaFerramenta works out a likely cause from the output of a failed run. TDmFerram keeps
 * a maintenance connection open for as long as it lives, made after the administrator's own
 * session has been closed.
 */
#include "core/admin/TDmFerram.h"

#include "core/session/App.h"
#include "core/session/ConexaoUsuario.h"
#include "platform/db/Query.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <sys/stat.h>

QString CaminhoFerramenta(const QString& programa)
{
    try {
        const QString junto = server::LocalCluster::binDir() + "/" + programa;
        // A copy in the server's own folder wins over one on the PATH. If neither exists DbError
        // is thrown, so callers never receive an empty path.
        if (QFileInfo(junto).isExecutable())
            return junto;
    } catch (const server::ServerError&) {
        // A machine with the client programs only: they are on the PATH.
    }
    const QString noPath = QStandardPaths::findExecutable(programa);
    if (noPath.isEmpty())
        throw db::DbError("O programa " + programa + " do servidor de banco de dados não foi encontrado neste computador.");
    return noPath;
}

QStringList ArgumentosConexao(const db::ConnectParams& p)
{
    // The -w option forbids a password prompt, which nobody could answer here. The password
    // travels in PGPASSWORD instead, which keeps it out of the argument list.
    return {"-h", p.host, "-p", QString::number(p.port), "-U", p.user, "-w"};
}

// Returns -1 when the tool crashed; a tool that is not found, does not start or runs too long
// raises DbError. With an output file given, saida is left untouched because the text goes to the
// file.
int ExecutaFerramenta(const QString& programa, const QStringList& argumentos, const db::ConnectParams& p,
                      QString* saida, const QString& arquivoSaida)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("PGPASSWORD", p.password);
    processo.setProcessEnvironment(ambiente);
    // Error messages are written to stderr, so without merging they would be missing from saida
    // and the log.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // What the tools write (every row of the branch, the logins' verifiers) is its owner's alone from the
    // first byte.
    processo.setChildProcessModifier([] { ::umask(077); });
    if (!arquivoSaida.isEmpty())
        processo.setStandardOutputFile(arquivoSaida, QIODevice::Truncate);
    processo.start(CaminhoFerramenta(programa), argumentos);
    if (!processo.waitForStarted())
        throw db::DbError("Não foi possível executar o programa " + programa + ".");
    const int limite = LimiteFerramentaSegundos();
    // waitForFinished also returns false for a process that has already ended, so the state check
    // singles out a real timeout. The limit is turned into milliseconds: 3600 seconds become
    // 3600000.
    if (!processo.waitForFinished(limite * 1000) && processo.state() != QProcess::NotRunning) {
        processo.kill();
        // Waits for the killed process to be gone before processo is destroyed.
        processo.waitForFinished(-1);
        throw db::DbError(QStringLiteral("O programa %1 não terminou em %2 segundos e foi interrompido. "
                                         "Verifique se o servidor está sobrecarregado ou bloqueado e tente novamente.")
                              .arg(programa)
                              .arg(limite));
    }
    if (saida && arquivoSaida.isEmpty())
        *saida = QString::fromLocal8Bit(processo.readAll()).trimmed();
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

namespace {

// The tools write the system's and the server's messages in the language of their environment; the system's start
// with a capital letter, the server's own do not.
bool dizUmDe(const QString& saida, std::initializer_list<const char*> textos)
{
    // The search is case-sensitive, so the system's "Permission denied" matches while the server's
    // own "permission denied" does not.
    for (const char* texto : textos)
        if (saida.contains(QString::fromUtf8(texto)))
            return true;
    return false;
}

}  // namespace

QString MotivoFalhaFerramenta(const QString& programa, const QString& saida, const db::ConnectParams& p,
                              const QString& pasta, GravaEm destino, const QString& log)
{
    // The order matters: a cause named in the output is reported before the server is contacted,
    // and the log is written only when no cause was recognised.
    if (dizUmDe(saida, {"No space left on device", "Não há espaço disponível", "Disk quota exceeded", "Quota de disco excedida"}))
        return destino == GravaEm::Pasta
                   ? QStringLiteral("Não há espaço livre no disco da pasta %1. Libere espaço nesse disco ou escolha "
                                    "outra pasta e tente novamente.")
                         .arg(pasta)
                   : QStringLiteral("Não há espaço livre no disco do servidor do banco de dados (%1). Libere espaço "
                                    "nesse disco e tente novamente.")
                         .arg(p.host);
    if (dizUmDe(saida, {"Permission denied", "Permissão negada", "Read-only file system", "somente para leitura"}))
        return QStringLiteral("Não há permissão para usar a pasta %1 ou os seus arquivos. Verifique as permissões da "
                              "pasta ou escolha outra e tente novamente.")
            .arg(pasta);
    if (!db::Connection::serverAnswers(p) || dizUmDe(saida, {"authentication failed", "autenticação"}))
        return MensagemConexaoAdministrador(p);
    QDir().mkpath(QFileInfo(log).path());
    QFile arquivo(log);
    // Empty output still counts as recorded. If the file cannot be opened or written, the message
    // leaves out the log's name.
    const bool registrado = arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(saida.toUtf8()) >= 0;
    return QStringLiteral("O programa %1 do servidor de banco de dados terminou com erro%2. Verifique se o servidor "
                          "está ligado e acessível e se há espaço livre em disco, e tente novamente.")
        .arg(programa, registrado ? QStringLiteral(" (os detalhes estão no arquivo %1)").arg(log) : QString());
}

int LimiteFerramentaSegundos()
{
    const int segundos = settings::Defaults::value(QStringLiteral("Tools/TimeLimitSeconds")).toInt();
    // A setting that is zero, negative or not a number falls back to one hour.
    return segundos > 0 ? segundos : 3600;
}

TDmFerram::TDmFerram() : master_("DbMasterTmp")
{
    App& app = App::instance();
    app.openAdmin();
    admin_ = app.DtbVLSUPER().params();
    qint64 sessao = 0;
    {
        // The process id must be read while the session is open, since it is what finds that
        // session in pg_stat_activity below. The inner block ends the query before its connection
        // is closed.
        db::Query q(app.DtbVLSUPER(), "SELECT pg_backend_pid()");
        q.exec().first();
        sessao = q.value(0).asInt64();
    }
    app.DtbVLSUPER().close();
    db::ConnectParams manutencao = admin_;
    // PostgreSQL refuses to drop or rename a database that has sessions connected, so this
    // connection goes to "postgres" instead of the administrator's database.
    manutencao.database = "postgres";
    try {
        master_.open(manutencao);
    } catch (const db::DbError&) {
        throw db::DbError(MensagemConexaoAdministrador(manutencao));
    }
    // The server ends a closed session a moment later; until then it would pass for another user's.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        // Fifty tries, 100 ms apart, wait about five seconds at most; after that the constructor
        // finishes even if the old session is still listed.
        db::Query q(master_, "SELECT 1 FROM pg_stat_activity WHERE pid = :pid");
        if (!q.bind("pid", sessao).exec().hasRow())
            break;
        QThread::msleep(100);
    }
}

TDmFerram::~TDmFerram() { master_.close(); }
