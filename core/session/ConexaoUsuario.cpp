/*
 * Logs a program user in through the database server itself and turns the outcome into a result or
 * a message for the login windows. ConectaUsuario must have returned Aberta before the two reading
 * functions are of use, since they ask the server about the login that the connection is open
 * with. Database errors inside ConectaUsuario become results; those of the later queries reach the
 * caller.
 */
#include "core/session/ConexaoUsuario.h"

#include "platform/db/Query.h"

const char* const kSenhaAlteradaForaDoSistema =
    "A senha deste usuário foi alterada fora do sistema. Peça ao administrador do sistema para cadastrar uma nova senha.";

const char* const kBancoDesatualizado =
    "O banco de dados é de uma versão anterior do sistema e precisa ser atualizado. Abra o Marvesta para atualizá-lo "
    "e tente novamente.";

namespace {

bool loginDesativado(const std::exception& e)
{
    // Inativo rests on these two wordings of the server's message, English and Portuguese; with
    // other text serverAnswers decides the result.
    const QString mensagem = QString::fromUtf8(e.what());
    return mensagem.contains("not permitted to log in") || mensagem.contains("não tem permissão para entrar");
}

}  // namespace

ResultadoConexao ConectaUsuario(db::Connection& c, const db::ConnectParams& filial, const QString& usuario,
                                const QString& senhaCodificada)
{
    // Every attempt connects afresh, so the server judges the name and password typed now.
    c.close();
    try {
        db::ConnectParams p = filial;
        p.user = usuario;
        p.password = senhaCodificada;
        c.open(p);
    } catch (const std::exception& e) {
        // An inactive user's login may not connect; the server says so only after the password matched.
        if (loginDesativado(e))
            return ResultadoConexao::Inativo;
        // The probe separates a refusal from an unreachable server, so that a stopped server is
        // not reported as a wrong password.
        return db::Connection::serverAnswers(filial) ? ResultadoConexao::Recusada : ResultadoConexao::SemServidor;
    }
    return ResultadoConexao::Aberta;
}

QString MensagemSemServidor(const db::ConnectParams& filial)
{
    return QStringLiteral("Não foi possível conectar ao servidor do banco de dados (%1, porta %2). Verifique se ele "
                          "está ligado e acessível por esta estação e tente novamente.")
        .arg(filial.host)
        .arg(filial.port);
}

QString MensagemConexaoAdministrador(const db::ConnectParams& p)
{
    if (!db::Connection::serverAnswers(p))
        return MensagemSemServidor(p);
    // User and database go in one arg call, so a "%4" inside the user name is not replaced by the
    // database name.
    return QStringLiteral("O servidor do banco de dados (%1, porta %2) recusou a conexão do administrador (%3) ao banco "
                          "de dados %4. Verifique a senha do administrador guardada nesta estação e o nome do banco de "
                          "dados no alias, e tente novamente.")
        .arg(p.host)
        .arg(p.port)
        .arg(p.user, p.database);
}

UsuarioConectado LeUsuarioConectado(db::Connection& c)
{
    db::Query q(c, R"(
SELECT U.Cod_Usu, U.Cod_Grp, U.Flg_Sit, G.Flg_GrpAdm
  FROM TbUsuarios U
  JOIN TbGrpUsu G ON G.Cod_Grp = U.Cod_Grp
 WHERE U.Nom_Usu = session_user)");
    q.exec();
    UsuarioConectado u;
    // The inner join also gives no row when the user's group is missing; encontrado then stays
    // false and both codes 0.
    if (!q.first())
        return u;
    u.encontrado = true;
    u.Cod_Usu = q.value("Cod_Usu").asInt();
    u.Cod_Grp = q.value("Cod_Grp").asInt();
    u.Flg_Sit = q.value("Flg_Sit").asString();
    u.Flg_GrpAdm = q.value("Flg_GrpAdm").asString().left(1);
    return u;
}

bool SenhaDoLoginConfere(db::Connection& c, const QString& senhaCodificada)
{
    db::Query q(c, "SELECT FnSenhaLoginConfere()");
    q.exec();
    q.first();
    // Null means the server could not decide without the password; only then does the second query
    // send it, in its scrambled form.
    if (!q.value(0).isNull())
        return q.value(0).variant().toBool();
    db::Query comSenha(c, "SELECT FnSenhaLoginConfere(:s)");
    comSenha.bind("s", senhaCodificada).exec();
    comSenha.first();
    return comSenha.value(0).variant().toBool();
}
