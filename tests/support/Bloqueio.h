#pragma once

#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <future>

namespace testsupport {

// Waits until a session of the database waits on a lock (true), or until `terminou` tells that the statement
// expected to wait has ended without waiting (false). It watches on a connection of its own, as a transaction
// sees the server's activity as it was at its start. A minute at most, so a stuck server fails the test instead
// of hanging it.
inline bool aguardaBloqueio(const db::ConnectParams& banco, const std::function<bool()>& terminou = {})
{
    db::Connection c(QStringLiteral("aguarda_bloqueio"));
    c.open(banco);
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 60000) {
        db::Query q(c, "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND wait_event_type = 'Lock'");
        q.exec();
        q.first();
        if (q.value(0).asInt() > 0)
            return true;
        if (terminou && terminou())
            return false;
        QThread::msleep(5);
    }
    return false;
}

// The same, for a statement run by a future.
template <class T>
bool aguardaBloqueio(const db::ConnectParams& banco, const std::future<T>& f)
{
    return aguardaBloqueio(banco, [&f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace testsupport
