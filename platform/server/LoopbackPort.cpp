/*
 * Tests whether a loopback TCP port can be listened on, and describes who occupies it from Linux's
 * /proc. The first check opens a socket of its own; the second finds the listening socket's inode
 * and uid in the kernel's tables, then looks for a process with a descriptor on that inode.
 * Nothing is reserved, so an answer may be outdated by the time the caller acts on it.
 */
#include "platform/server/LoopbackPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server {

namespace {

struct Listener {
    uint uid = 0;
    QString inode;
};

// The listening socket on the port, from the kernel's tables of TCP sockets: its owner's uid and its inode.
std::optional<Listener> listenerOn(int port)
{
    // The kernel writes ports as four upper-case hex digits: 54329 is matched as ":D439".
    const QString hexPort = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();  // the titles
        while (!file.atEnd()) {
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
            const QStringList field = QString::fromLatin1(file.readLine()).split(' ', Qt::SkipEmptyParts);
            // State 0A is LISTEN, so established connections on the same port are passed over.
            // Only the port is compared, so a listener on another address matches too.
            if (field.size() > 9 && field.at(1).endsWith(hexPort) && field.at(3) == QLatin1String("0A"))
                return Listener{field.at(7).toUInt(), field.at(9)};
        }
    }
    return std::nullopt;
}

QString accountName(uint uid)
{
    const passwd* account = ::getpwuid(uid);
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(uid);
}

// The name of the process that holds the socket, among those whose descriptors this account may read.
QString programHolding(const QString& inode)
{
    const QString target = QStringLiteral("socket:[%1]").arg(inode);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir fds(proc.filePath(pid + "/fd"));
        // A descriptor's link to a socket has no file behind it, and QDir lists such links only
        // with the System filter. A folder that is missing or unreadable simply yields no entries.
        for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget().endsWith(target)) {
                QFile name(proc.filePath(pid + "/comm"));
                return name.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(name.readAll()).trimmed() : QString();
            }
    }
    return {};
}

}  // namespace

bool loopbackPortFree(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    // Lets the bind succeed over connections left in TIME_WAIT; a port with an active listener is
    // still refused.
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(s, 1) == 0;
    ::close(s);
    return free;
}

QString loopbackPortHolder(int port)
{
    const std::optional<Listener> listener = listenerOn(port);
    if (!listener)
        return QStringLiteral("um programa que não foi possível identificar");
    const QString program = programHolding(listener->inode);
    const QString account = accountName(listener->uid);
    return program.isEmpty() ? QStringLiteral("um programa da conta %1").arg(account)
                             : QStringLiteral("o programa %1 da conta %2").arg(program, account);
}

}  // namespace server
