// Command-line front of the server layer, used by the scripts: a throw-away cluster for the test run and the
// template database the tests clone, and a branch's server.
//   radeze-server init  --dir D --port P [--throwaway]     (administrator password from RADEZE_ADMIN_PASSWORD)
//   radeze-server start --dir D --port P
//   radeze-server stop  [--dir D]     (the user's embedded server when no folder is named)
//   radeze-server build --dir D --port P --database NAME [--demo | --supervisor-password-env VAR]
// A branch built without the demo takes its supervisor's password from the variable VAR, or else asks for it
// on the terminal: a new login's (6 to 20 characters), or the password of the login the server holds already
// (the demo's, for one), which it keeps; the demo keeps its documented login.
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/server/LocalCluster.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// A line typed on the terminal without echo; nothing when there is no terminal.
std::optional<QString> readHidden(const char* question)
{
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    std::fprintf(stderr, "%s", question);
    termios saved{};
    ::tcgetattr(STDIN_FILENO, &saved);
    termios hidden = saved;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
    return read ? std::optional<QString>(QString::fromStdString(line)) : std::nullopt;
}

std::optional<QString> typedOnTheTerminal(bool loginExists)
{
    if (loginExists)
        return readHidden("O login SUPERVISOR já existe neste servidor (por exemplo, o da demonstração): "
                          "informe a senha dele: ");
    const auto first = readHidden("Senha do SUPERVISOR da filial (letras, algarismos e _, de 6 a 20): ");
    if (!first)
        return std::nullopt;
    if (readHidden("A mesma senha outra vez: ") != first)
        throw server::ServerError("As duas senhas são diferentes.");
    return first;
}

// The supervisor's password as the server checks it, from the person installing the branch; asked before
// anything is built. A login the server holds already keeps its password, whatever its length.
server::SupervisorPassword fromTheInstaller(const QString& variable)
{
    return [variable](bool loginExists) {
        const std::optional<QString> given = variable.isEmpty()
                                                 ? typedOnTheTerminal(loginExists)
                                                 : std::optional<QString>(qEnvironmentVariable(qPrintable(variable)));
        if (!given)
            throw server::ServerError("Sem --demo é preciso a senha do supervisor: informe --supervisor-password-env ou "
                                      "execute num terminal.");
        const std::optional<QString> typed = server::givenSupervisorPassword(*given, loginExists);
        if (!typed)
            throw server::ServerError(loginExists ? "Informe a senha do login SUPERVISOR que já existe neste servidor."
                                                  : "A senha do supervisor deve ter de 6 a 20 letras, algarismos ou _.");
        return std::optional<QString>(CodificaSenha(*typed));
    };
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addPositionalArgument("comando", "init, start, stop ou build");
    p.addOption({"dir", "pasta do servidor", "pasta"});
    p.addOption({"port", "porta", "porta"});
    p.addOption({"database", "banco de dados a criar", "nome"});
    p.addOption({"throwaway", "sem fsync (servidores de teste)"});
    p.addOption({"demo", "inclui a filial de demonstração"});
    p.addOption({"supervisor-password-env", "variável com a senha do supervisor da filial", "variável"});
    p.process(app);
    const QString command = p.positionalArguments().value(0);
    const QString password = qEnvironmentVariable("RADEZE_ADMIN_PASSWORD");
    const int port = p.value("port").toInt();
    try {
        if (command == "stop") {
            // Without a folder, the embedded default of whoever runs it, wherever it lives (root's included).
            const QString dir = p.isSet("dir") ? p.value("dir") : server::EmbeddedServer::clusterDir();
            server::LocalCluster cluster({dir, port, "sa", true});
            if (!cluster.running())
                throw server::ServerError("Nenhum servidor está em execução na pasta " + dir + ".");
            cluster.stop();
            if (cluster.running())
                throw server::ServerError("O servidor da pasta " + dir + " não parou.");
            return 0;
        }
        server::LocalCluster cluster({p.value("dir"), port, "sa", !p.isSet("throwaway")});
        if (command == "init") {
            cluster.init(password);
        } else if (command == "start") {
            cluster.start();
        } else if (command == "build") {
            const bool demo = p.isSet("demo");
            const server::SupervisorPassword supervisor =
                demo ? server::SupervisorPassword() : fromTheInstaller(p.value("supervisor-password-env"));
            server::DatabaseBuilder().create({"127.0.0.1", port, "postgres", "sa", password}, p.value("database"), demo,
                                             supervisor);
        } else {
            p.showHelp(2);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "radeze-server %s: %s\n", qPrintable(command), e.what());
        return 1;
    }
    return 0;
}
