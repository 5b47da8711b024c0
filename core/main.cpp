// Marvesta: the main program of the branch administration suite.
#include "core/App.h"
#include "core/AtualizaBanco.h"
#include "core/TFrmLogin.h"
#include "core/TFrmMain.h"
#include "core/VerificacoesAmbiente.h"
#include "core/VersaoBanco.h"
#include "platform/server/LocalCluster.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Traducao.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Marvesta");
    ui::instalaTraducoes(application);

    if (!VerificaSimbolosNumericos())
        return 0;

    App& app = App::instance();
    try {
        ui::WaitCursor wait;
        app.branchParams();
    } catch (const server::ServerError& e) {
        ui::Prompts::error("Não foi possível iniciar o servidor de banco de dados.\n" + e.message());
        return 1;
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return 1;
    }

    auto* login = new TFrmLogin;
    app.FrmLogin = login;
    login->LoginOk = false;
    login->QtdTentativas = 0;
    ui::runModal(*login);
    if (!login->LoginOk)
        return 0;

    auto* main = new TFrmMain;
    app.FrmMain = main;
    main->showMaximized();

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
    const int rc = QApplication::exec();
    delete main;
    delete login;
    return rc;
}
