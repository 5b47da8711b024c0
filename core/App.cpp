/*
 * Keeps the program's two connections and its session behind one shared instance. branchParams
 * settles the database address once and caches it in branch_; openAdmin adds a login to a copy of
 * it, so the credentials never reach the cache.
 */
#include "core/App.h"

#include "core/TFrmLogin.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Defaults.h"
#include "platform/ui/Prompts.h"

App::App() : radeze_("RADEZE_DB"), vlsuper_("VLSUPER_DB")
{
    // Users never wait long on a record another workstation holds: the statement fails and is rolled back.
    radeze_.setLockTimeout(settings::Defaults::lockWaitSeconds() * 1000);
}

App& App::instance()
{
    static App app;
    return app;
}

SessionState& App::session()
{
    // Without a login form all callers share this one object, so whatever is written to it stays.
    static SessionState empty;
    return FrmLogin ? static_cast<SessionState&>(*FrmLogin) : empty;
}

db::ConnectParams App::branchParams()
{
    if (!branch_) {
        if (const auto alias = settings::AliasStore().read(settings::kBranchAlias))
            branch_ = db::ConnectParams{alias->host, alias->port, alias->database, {}, {}};
        else
            branch_ = server::EmbeddedServer::ensure();
    }
    return *branch_;
}

void App::openAdmin()
{
    // The old connection is closed first, so cancelling the password prompt leaves the
    // administrator connection closed.
    vlsuper_.close();
    db::ConnectParams p = branchParams();
    if (const auto login = settings::AdminSecret::read()) {
        p.user = login->user;
        p.password = login->password;
    } else {
        const auto typed = ui::Prompts::secret("Senha do administrador do servidor de banco de dados:");
        if (!typed)
            throw db::DbError("Operação cancelada: senha do administrador não informada.");
        p.user = "sa";
        p.password = *typed;
    }
    vlsuper_.open(p);
}
