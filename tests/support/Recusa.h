#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// What the server answered to work it must refuse: "SQLSTATE message" of the error raised (the message alone
// for a refusal of the program's own, which has no SQLSTATE), or "" when the work ran. A refusal is known by its
// cause, not by an error of any kind.
template <class F>
QString recusa(F&& trabalho)
{
    try {
        trabalho();
    } catch (const db::DbError& e) {
        return e.sqlState().isEmpty() ? e.message() : e.sqlState() + ' ' + e.message();
    }
    return {};
}

// The server's message of a refusal: its first line, without the server's "ERROR:" prefix.
inline QString mensagemServidor(const db::DbError& e)
{
    return e.message().section('\n', 0, 0).section("ERROR:", -1).trimmed();
}

// The server's message of a refusal over all its lines, without the prefix and the context the server adds.
inline QString mensagemSemContexto(const db::DbError& e)
{
    return e.message().section("ERROR:", -1).section("\nCONTEXT", 0, 0).trimmed();
}

// The refusal of a register guarded by the rights of its screens.
inline const QString kSemDireitoCadastro = QStringLiteral("42501 Você não tem permissão para alterar este cadastro.");

// Each statement the connection was not refused for as `esperada`, with what it answered: none when every one was.
template <class Conexao, class Lista>
QStringList outrasRespostas(Conexao& conexao, const Lista& escritas, const QString& esperada)
{
    QStringList outras;
    for (const char* escrita : escritas) {
        const QString resposta = recusa([&] { conexao.execute(escrita); });
        if (resposta != esperada)
            outras << QString::fromUtf8(escrita) + QStringLiteral(" -> ") + resposta;
    }
    return outras;
}

}  // namespace testsupport
