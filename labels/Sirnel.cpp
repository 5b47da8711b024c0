/*
 * Supplies the login's rules and runs the program in a fixed order: database, login, main window,
 * event loop. The login calls leParametros back to fill its own session fields, and that same
 * object then serves the main window as its session.
 */
#include "labels/Sirnel.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/InicioPrograma.h"
#include "labels/TFmMain.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QApplication>

namespace {

const QString kInvalidos = "Usuário ou senha inválidos.";

RegrasLogin::Parametros leParametros(TFrmLoginSatelite& login)
{
    // The inner join means a parameter row whose branch is not in TbUnidades also counts as no
    // row.
    db::Query q(App::instance().DtbRADEZE(), "SELECT P.Sgl_Uni, U.Nom_Ope, P.Num_PerAtu\n"
                                             "FROM   TbParametros P\n"
                                             "JOIN   TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni");
    q.exec();
    if (!q.first())
        return RegrasLogin::Parametros::Encerra;
    login.Sgl_Uni = q.value("Sgl_Uni").asString().trimmed();
    login.Nom_Ope = q.value("Nom_Ope").asString().trimmed();
    login.Num_PerAtu = q.value("Num_PerAtu").asString().trimmed();
    return RegrasLogin::Parametros::Carregados;
}

}  // namespace

RegrasLogin RegrasSirnel()
{
    RegrasLogin r;
    r.titulo = "Sirnel  Versão 2.1";
    r.bancoInvalido = kInvalidos;
    r.sistemaInvalido = kInvalidos;
    r.inativo = "Usuário inativo.";
    r.direito = "MitSirnel";
    r.semDireito = "Este usuário não tem permissão para abrir o Sirnel.";
    r.parametrosAntesDoDireito = true;
    r.parametros = leParametros;
    return r;
}

int ExecutaSirnel()
{
    PreparaPrograma("Sirnel");
    FimDaExecucao fim;

    if (!LocalizaBanco())
        return 0;

    TFrmLoginSatelite login(RegrasSirnel());
    ui::runModal(login);
    if (!login.LoginOk)
        return 0;
    // The window keeps a reference to login, so login must be declared first and outlive it.
    TFmMain principal(login, App::instance().DtbRADEZE());
    try {
        principal.Prepara();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return 0;
    }
    // Shown only once Prepara has succeeded; a failed look-up ends the run with its message and no
    // window.
    MostraMaximizada(principal);
    QApplication::exec();
    return 0;
}
