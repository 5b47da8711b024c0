#include "labagenda/Quenor.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/InicioPrograma.h"
#include "labagenda/TFmMain.h"
#include "platform/db/Query.h"
#include "platform/server/LocalCluster.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QScreen>

namespace quenor {

namespace {

// Ends the run on every return of the body.
struct FimDaExecucao {
    ~FimDaExecucao() { App::instance().encerra(); }
};

RegrasLogin::Parametros leParametros(TFrmLoginSatelite& login)
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT Sgl_Uni FROM TbParametros");
    q.exec();
    if (!q.first())
        return RegrasLogin::Parametros::Encerra;
    login.Sgl_Uni = q.value(0).asString().trimmed();
    return RegrasLogin::Parametros::Carregados;
}

}  // namespace

RegrasLogin RegrasQuenor()
{
    RegrasLogin r;
    r.titulo = "Quenor  ACESSO - Versão " + kVersao;
    r.bancoInvalido = "Usuário e Senha, no Banco de Dados, Inválidos !";
    r.sistemaInvalido = "Usuário e Senha, no Sistema, Inválidos !";
    r.inativo = " Usuário Inativo !";
    r.direito = "MitQuenor";
    r.semDireito = "Este usuário não tem permissão para abrir o Quenor.";
    r.contagem = RegrasLogin::Contagem::FalhasDeUsuario;
    r.parametros = leParametros;
    return r;
}

int ExecutaQuenor()
{
    PreparaPrograma("Quenor");
    FimDaExecucao fim;

    App& app = App::instance();
    try {
        ui::WaitCursor espera;
        app.branchParams();
    } catch (const server::ServerError& e) {
        ui::Prompts::error("Não foi possível preparar o banco de dados.\n" + e.message());
        return 0;
    } catch (const db::DbError& e) {
        ui::Prompts::error("Não foi possível preparar o banco de dados.\n" + e.message());
        return 0;
    }

    TFrmLoginSatelite login(RegrasQuenor());
    ui::runModal(login);
    if (!login.LoginOk)
        return 0;
    TFmMain principal(login, app.DtbRADEZE());
    principal.setGeometry(principal.screen()->availableGeometry());
    principal.showMaximized();
    QApplication::exec();
    return 0;
}

}  // namespace quenor
