#pragma once

#include <QString>

// The settings password as paxtor.ini keeps it: "pbkdf2-sha256$<iterations>$<salt>$<hash>", Base64 parts,
// 16 random bytes of salt, never the password or a reversible form of it.
namespace senha {

inline constexpr int kIteracoes = 120000;
// Fewer iterations than this are not ours: the stored text counts as malformed.
inline constexpr int kIteracoesMinimas = 100000;
// More than this would make a check hang on an edited file: malformed too.
inline constexpr int kIteracoesMaximas = 10000000;

// A new stored text for the password, with a new salt.
QString Resumo(const QString& senha);
// The stored text is a hash of ours, or the plain Base64 of an earlier installation.
bool Reconhecida(const QString& guardada);
// The plain Base64 of an earlier installation.
bool Antiga(const QString& guardada);
// The typed password matches the stored text (false for a malformed one), compared in constant time.
bool Confere(const QString& digitada, const QString& guardada);

}  // namespace senha
