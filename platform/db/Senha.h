#pragma once

#include <QString>

// The scrambled form of a password: what the server checks and what the user table stores. The user's typed
// password is never the server password, so the program's password alone does not open the database with
// other tools. Position-dependent shift of the character codes, modulo 256; no key.
QString CodificaSenha(const QString& text);
QString DecodificaSenha(const QString& text);
