#include "core/session/Marvesta.h"

#include "core/admin/AtualizaBanco.h"
#include "core/session/App.h"
#include "core/session/InicioPrograma.h"
#include "core/session/TFrmLogin.h"
#include "core/session/TFrmMain.h"
#include "core/session/VerificacoesAmbiente.h"
#include "core/session/VersaoBanco.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>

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
            return app.atualizaEstrutura(false);
        }))
        return 1;

    auto* login = new TFrmLogin;
    app.FrmLogin = login;
    login->LoginOk = false;
    login->QtdTentativas = 0;
    ui::runModal(*login);
    if (!login->LoginOk)
        return 0;  // a failed login, or an update the user declined or that failed
    app.criaModulos();

    auto* main = new TFrmMain;
    app.FrmMain = main;
    // Maximised also where no window manager applies the state: the whole available screen.
    MostraMaximizada(*main);

    if (CentesimosVersao(login->nNumVrs) < CentesimosVersao(kVersaoPrograma)) {
        if (AtualizaBancoDados() == ResultadoAtualizacao::Encerra)
            return 0;
    } else if (!VerificaVersaoBanco(login->nNumVrs)) {
        return 0;
    }
    try {
        login->LePeriodoLV();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    return QApplication::exec();
}
