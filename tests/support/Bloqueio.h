#pragma once

#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <future>

namespace testsupport {

// Waits until the condition holds (true), for a minute at most (false), so that a stuck server fails the test
// instead of hanging it.
inline bool aguarda(const std::function<bool()>& condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > 60000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The statement of a session that waits on a lock, as soon as one does: a session of the database connected to,
// or, with `aplicacao`, one of that application name on any database. "" when `terminou` tells first that the
// work expected to wait has ended, or after a minute. It watches on a connection of its own, as a transaction
// sees the server's activity as it was at its start.
inline QString comandoRetido(const db::ConnectParams& banco, const std::function<bool()>& terminou,
                             const QString& aplicacao = {})
{
    db::Connection c(QStringLiteral("aguarda_bloqueio"));
    c.open(banco);
    QString retido;
    aguarda([&] {
        db::Query q(c, QStringLiteral("SELECT query FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND %1 LIMIT 1")
                           .arg(aplicacao.isEmpty() ? "datname = current_database()" : "application_name = :app"));
        if (!aplicacao.isEmpty())
            q.bind("app", aplicacao);
        q.exec();
        if (q.first())
            retido = q.value(0).asString();
        return !retido.isEmpty() || terminou();
    });
    return retido;
}

// Whether a session of the database came to wait on a lock before `terminou` told that the work had ended.
inline bool aguardaBloqueio(const db::ConnectParams& banco, const std::function<bool()>& terminou)
{
    return !comandoRetido(banco, terminou).isEmpty();
}

// The same, for work run by a future.
template <class T>
bool aguardaBloqueio(const db::ConnectParams& banco, const std::future<T>& f)
{
    return aguardaBloqueio(banco, [&f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace testsupport
