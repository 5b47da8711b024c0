#pragma once

#include "platform/db/Connection.h"

#include <QString>

// The login of a program user, shared by every program of the suite: the server checks the password when the
// connection opens, so the password travels once, inside the connection's own exchange.

enum class ResultadoConexao {
    Aberta,
    Recusada,  // wrong name or password
    Inativo,   // the login may not connect: the user is inactive
    SemServidor,  // no server answers at the branch's address: nothing was said of the name or password
};

// What the login windows say when no server answers.
QString MensagemSemServidor(const db::ConnectParams& filial);
// What the administrator's tools say when their login (p) could not connect: no server answers, or the server
// refused the login or the database; never the connection library's own text.
QString MensagemConexaoAdministrador(const db::ConnectParams& p);

// The user's row, read for session_user.
struct UsuarioConectado {
    bool encontrado = false;
    int Cod_Usu = 0;
    int Cod_Grp = 0;
    QString Flg_Sit;
    QString Flg_GrpAdm;
    bool inativo() const { return Flg_Sit.trimmed() == "I"; }
};

extern const char* const kSenhaAlteradaForaDoSistema;
// What a program that does not update the database says of one older than its scripts.
extern const char* const kBancoDesatualizado;

// Opens the connection as the user with the scrambled password; whatever it held before is closed first.
ResultadoConexao ConectaUsuario(db::Connection& c, const db::ConnectParams& filial, const QString& usuario,
                                const QString& senhaCodificada);

// The connected user's row (throws db::DbError).
UsuarioConectado LeUsuarioConectado(db::Connection& c);

// Whether the login still has the password the access register gave it: a login may change its own password
// on the server, past the program's rules. A row of an earlier build is told the password once, so that it
// takes the login's verifier.
bool SenhaDoLoginConfere(db::Connection& c, const QString& senhaCodificada);
