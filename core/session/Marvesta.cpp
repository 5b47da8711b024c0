#include "core/session/Marvesta.h"

#include "core/admin/AtualizaBanco.h"
#include "core/session/App.h"
#include "core/session/InicioPrograma.h"
#include "core/session/TFrmIniSis.h"
#include "core/session/TFrmLogin.h"
#include "core/session/TFrmMain.h"
#include "core/session/VerificacoesAmbiente.h"
#include "core/session/VersaoBanco.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <memory>

int ExecutaMarvesta()
{
    PreparaPrograma("Marvesta");
    FimDaExecucao fim;

    if (!VerificaSimbolosNumericos())
        return 0;

    App& app = App::instance();
    // The branch database is located and, when this machine holds the administrator login, brought up to date.
    if (!semErro("Não foi possível preparar o banco de dados.", [&] {
            ui::WaitCursor wait;
            app.branchParams();
            return app.atualizaEstrutura(false, PedeSenhaSupervisor);
        }))
        return 1;

    // The windows are freed on the way out before the session ends (fim, declared before them).
    auto login = std::make_unique<TFrmLogin>();
    ui::runModal(*login);
    const SessionState& sessao = app.session();
    if (!sessao.LoginOk)
        return 0;  // a failed login, or an update the user declined or that failed
    app.criaModulos();

    auto main = std::make_unique<TFrmMain>();
    app.FrmMain = main.get();
    // Maximised also where no window manager applies the state: the whole available screen.
    MostraMaximizada(*main);

    if (CentesimosVersao(sessao.nNumVrs) < CentesimosVersao(kVersaoPrograma)) {
        if (AtualizaBancoDados() == ResultadoAtualizacao::Encerra)
            return 0;
    } else if (!VerificaVersaoBanco(sessao.nNumVrs)) {
        return 0;
    }
    try {
        login->LePeriodoLV();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    return QApplication::exec();
}
