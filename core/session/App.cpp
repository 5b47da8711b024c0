#include "core/session/App.h"

#include "core/session/ConexaoUsuario.h"
#include "core/session/TFrmDirSplash.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Defaults.h"
#include "core/kit/MensagensErro.h"
#include "platform/db/DbError.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QDebug>
#include <QSqlDatabase>

namespace {

// The wait window of a slow step of the start: the hourglass while it shows.
class AvisoDeEspera {
public:
    void mostra(const QString& titulo, const QString& texto)
    {
        if (!splash_)
            splash_ = std::make_unique<TFrmDirSplash>();
        splash_->setWindowTitle(titulo);
        splash_->setInfo(texto);
        ui::MostraAgora(*splash_);
    }

private:
    std::unique_ptr<TFrmDirSplash> splash_;
};

void avisa(AvisoDeEspera& aviso, server::EmbeddedServer::Step passo)
{
    if (passo == server::EmbeddedServer::Step::Building)
        aviso.mostra("PRIMEIRA EXECUÇÃO", "Preparando o banco de dados de demonstração.\n"
                                          "Isto é feito só na primeira vez e leva cerca de vinte segundos...");
    else if (passo == server::EmbeddedServer::Step::Starting)
        aviso.mostra("INICIANDO O BANCO DE DADOS", "Iniciando o servidor de banco de dados deste computador.\n"
                                                   "Isto leva alguns segundos...");
    else
        aviso.mostra("ATUALIZAÇÃO DO BANCO DE DADOS", "Atualizando o banco de dados para esta versão do Marvesta...");
}

// An operation an exception ended at the event dispatch: what it left open on the connections is rolled back,
// and a failure of the database is worded as the error path words it.
QString desfazOperacaoInterrompida(const std::exception* e)
{
    qWarning().noquote() << "Operação interrompida por uma exceção:" << (e ? e->what() : "desconhecida");
    App& app = App::instance();
    for (db::Connection* c : {&app.DtbRADEZE(), &app.DtbVLSUPER()})
        if (c->inTransaction())
            c->rollback();
    return dynamic_cast<const db::DbError*>(e) ? erros::Mensagem(*e) : QString();
}

}  // namespace

// The toolkit's connection registry is created first, so it outlives this object and whatever it still holds.
App::App()
{
    QSqlDatabase::connectionNames();
    ui::Aplicacao::aoInterromper(desfazOperacaoInterrompida);
}

App& App::instance()
{
    static App app;
    return app;
}

db::Connection& App::DtbRADEZE()
{
    if (!radeze_) {
        radeze_ = std::make_unique<db::Connection>("RADEZE_DB");
        // Users never wait long on a record another workstation holds: the statement fails and is rolled back.
        radeze_->setLockTimeout(settings::Defaults::lockWaitSeconds() * 1000);
    }
    return *radeze_;
}

db::Connection& App::DtbVLSUPER()
{
    if (!vlsuper_)
        vlsuper_ = std::make_unique<db::Connection>("VLSUPER_DB");
    return *vlsuper_;
}

bool App::recarregaParametros()
{
    if (!leitor_ || !leitura_ || !leitura_())
        return false;
    emit avisos_.parametrosRecarregados();
    return true;
}

void App::defineLeituraParametros(QObject* login, std::function<bool()> leitura)
{
    leitor_ = login;
    leitura_ = std::move(leitura);
}

QString filial() { return App::instance().session().Sgl_Uni; }

db::ConnectParams App::branchParams()
{
    if (!branch_) {
        const auto alias = settings::AliasStore().read(settings::kBranchAlias);
        const db::ConnectParams porAlias = alias ? db::ConnectParams{alias->host, alias->port, alias->database, {}, {}}
                                                 : db::ConnectParams{};
        // An alias that reaches this machine's embedded server is that server, started and updated (demo and
        // administrator login included) as without an alias; no one else would start it or know its password.
        if (alias && !server::EmbeddedServer::serves(porAlias)) {
            branch_ = porAlias;
        } else {
            AvisoDeEspera aviso;
            branch_ = server::EmbeddedServer::ensure([&](server::EmbeddedServer::Step passo) { avisa(aviso, passo); });
            embedded_ = true;
        }
    }
    return *branch_;
}

void App::openAdmin()
{
    DtbVLSUPER().close();
    db::ConnectParams p = branchParams();
    if (const auto login = embedded_ ? server::EmbeddedServer::adminLogin() : settings::AdminSecret::read()) {
        p.user = login->user;
        p.password = login->password;
    } else {
        const auto typed = ui::Prompts::secret("Senha do administrador do servidor de banco de dados:");
        if (!typed)
            throw db::DbError("Operação cancelada: senha do administrador não informada.");
        p.user = "sa";
        p.password = *typed;
    }
    try {
        DtbVLSUPER().open(p);
    } catch (const db::DbError&) {
        throw db::DbError(MensagemConexaoAdministrador(p));
    }
}

bool App::atualizaEstrutura(bool userConnected, const PerguntaSenhaSupervisor& senhaSupervisor)
{
    if (embedded_)
        return true;  // the embedded server was brought up to date when it started
    const server::DatabaseBuilder builder;
    const bool demo = false;  // a branch server is given no demo; one that carries it is updated with it
    if (!userConnected && !settings::AdminSecret::read())
        return true;  // without a stored administrator login, the check waits for the user's connection
    if (userConnected && builder.upToDate(DtbRADEZE(), demo))
        return true;
    if (userConnected && !settings::AdminSecret::read()
        && !ui::Prompts::confirm("O banco de dados precisa ser atualizado para esta versão do Marvesta.\n\n"
                                 "A atualização é feita com o login do administrador do servidor de banco de dados.\n\n"
                                 "Prossegue com a atualização?"))
        return false;
    openAdmin();
    struct FechaAdmin {
        ~FechaAdmin() { App::instance().DtbVLSUPER().close(); }
    } fecha;
    if (builder.upToDate(DtbVLSUPER(), demo))
        return true;
    AvisoDeEspera aviso;
    avisa(aviso, server::EmbeddedServer::Step::Updating);
    ui::WaitCursor wait;
    builder.update(DtbVLSUPER(), demo, senhaSupervisor);
    return true;
}

namespace {
std::vector<App::FabricaModulo>& fabricas()
{
    static std::vector<App::FabricaModulo> lista;
    return lista;
}
}  // namespace

bool App::registraModulo(FabricaModulo fabrica)
{
    fabricas().push_back(std::move(fabrica));
    return true;
}

void App::criaModulos()
{
    if (!modulos_.empty())
        return;
    for (const FabricaModulo& f : fabricas())
        modulos_.emplace_back(f(*this));
}

void App::liberaModulos()
{
    DmAlunos = nullptr;
    modulos_.clear();
}

void App::encerra()
{
    sessao_ = {};
    defineLeituraParametros(nullptr, {});
    liberaModulos();
    radeze_.reset();
    vlsuper_.reset();
}
