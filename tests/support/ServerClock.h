#pragma once

// Servers of a test's own: a port for them, and a clock that reads another day (Debian's libfaketime, preloaded
// into the programs the test starts, never into the test itself).
#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A port no one listens on now: one the system hands out, so it is no client's port either.
inline int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0
                    && ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    ::close(s);
    return ok ? ntohs(address.sin_port) : 0;
}

// Ports of 127.0.0.1 held by this process while it lives, one after another from a base it finds free.
class HeldPorts {
public:
    explicit HeldPorts(int count)
    {
        for (int base = 41000; base < 49000 && held_.size() < count; base += count) {
            release();
            for (int port = base; port < base + count && hold(port); ++port)
                held_ << port;
        }
    }
    ~HeldPorts() { release(); }
    HeldPorts(const HeldPorts&) = delete;
    HeldPorts& operator=(const HeldPorts&) = delete;
    int first() const { return held_.value(0); }

private:
    bool hold(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0) {
            fds_ << fd;
            return true;
        }
        ::close(fd);
        return false;
    }
    void release()
    {
        for (const int fd : fds_)
            ::close(fd);
        fds_.clear();
        held_.clear();
    }
    QList<int> fds_;
    QList<int> held_;
};

// The library that makes a process's clock read another day; empty when it is not installed.
inline QString fakeClockLibrary()
{
    QStringList folders{QStringLiteral("/usr/lib/faketime")};
    for (const QString& architecture : QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
        folders << QStringLiteral("/usr/lib/%1/faketime").arg(architecture);
    for (const QString& folder : folders)
        if (QFile::exists(folder + QStringLiteral("/libfaketime.so.1")))
            return folder + QStringLiteral("/libfaketime.so.1");
    return {};
}

// While it lives, the programs this process starts find their clocks at ten in the morning of the day, and
// keep counting from there.
class ClockOnDay {
public:
    explicit ClockOnDay(const QDate& day)
    {
        qputenv("LD_PRELOAD", fakeClockLibrary().toLocal8Bit());
        qputenv("FAKETIME", day.toString(QStringLiteral("@yyyy-MM-dd 10:00:00")).toLatin1());
    }
    ~ClockOnDay()
    {
        qunsetenv("LD_PRELOAD");
        qunsetenv("FAKETIME");
    }
    ClockOnDay(const ClockOnDay&) = delete;
    ClockOnDay& operator=(const ClockOnDay&) = delete;
};

}  // namespace testsupport
