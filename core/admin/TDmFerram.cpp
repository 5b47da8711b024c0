#include "core/admin/TDmFerram.h"

#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/server/LocalCluster.h"
#include "platform/settings/Defaults.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <sys/stat.h>

QString CaminhoFerramenta(const QString& programa)
{
    try {
        const QString junto = server::LocalCluster::binDir() + "/" + programa;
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
    return {"-h", p.host, "-p", QString::number(p.port), "-U", p.user, "-w"};
}

int ExecutaFerramenta(const QString& programa, const QStringList& argumentos, const db::ConnectParams& p,
                      QString* saida, const QString& arquivoSaida)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("PGPASSWORD", p.password);
    processo.setProcessEnvironment(ambiente);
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
    if (!processo.waitForFinished(limite * 1000) && processo.state() != QProcess::NotRunning) {
        processo.kill();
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

int LimiteFerramentaSegundos()
{
    const int segundos = settings::Defaults::value(QStringLiteral("Tools/TimeLimitSeconds")).toInt();
    return segundos > 0 ? segundos : 3600;
}

TDmFerram::TDmFerram() : master_("DbMasterTmp")
{
    App& app = App::instance();
    app.openAdmin();
    admin_ = app.DtbVLSUPER().params();
    qint64 sessao = 0;
    {
        db::Query q(app.DtbVLSUPER(), "SELECT pg_backend_pid()");
        q.exec().first();
        sessao = q.value(0).asInt64();
    }
    app.DtbVLSUPER().close();
    db::ConnectParams manutencao = admin_;
    manutencao.database = "postgres";
    master_.open(manutencao);
    // The server ends a closed session a moment later; until then it would pass for another user's.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        db::Query q(master_, "SELECT 1 FROM pg_stat_activity WHERE pid = :pid");
        if (!q.bind("pid", sessao).exec().hasRow())
            break;
        QThread::msleep(100);
    }
}

TDmFerram::~TDmFerram() { master_.close(); }
