/*
 * Starts the program and carries it from the login to the main window. ExecutaQuenor locates the
 * database first, since the login needs it, and opens the main window only when LoginOk is set.
 * RegrasQuenor configures that login and gives it leParametros as the callback that fills in the
 * branch.
 */
#include "labagenda/Quenor.h"

#include "core/session/App.h"
#include "core/session/InicioPrograma.h"
#include "labagenda/TFmMain.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QApplication>

namespace quenor {

namespace {

// Puts the trimmed branch code of the first parameter row into the login; an empty table answers
// Encerra.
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
    // Declared before the login and the main window, so it is destroyed after both, whichever
    // return is taken.
    FimDaExecucao fim;

    if (!LocalizaBanco())
        return 0;

    TFrmLoginSatelite login(RegrasQuenor());
    ui::runModal(login);
    if (!login.LoginOk)
        return 0;
    TFmMain principal(login, App::instance().DtbRADEZE());
    MostraMaximizada(principal);
    QApplication::exec();
    return 0;
}

}  // namespace quenor
