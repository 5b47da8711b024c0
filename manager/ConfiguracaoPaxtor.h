#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The message of a write the user's permissions refused (the settings or the alias).
inline constexpr const char* kMensagemSemPermissao =
    "Não foi possível escrever as configurações de acesso ao Marvesta, verifique as permissões do seu ususário!";

// paxtor.ini, the launcher's settings, in the suite's configuration folder beside suite.ini:
//   [geral] zev_files  "S": check that the client library the programs need loads
//   [geral] dat_form   "S": force the user's short date to "dd/MM/yyyy"
//   [geral] ac         the settings password as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64 parts)
//   [zev]   servidor   the database server's host name or IP address
// Every write reaches the file at once; the file is readable by its owner only.
class ConfiguracaoPaxtor {
public:
    ConfiguracaoPaxtor();
    ~ConfiguracaoPaxtor();

    static QString Caminho();

    // Opens the file, creating it empty when missing. False when it is not a file, or cannot be read or written.
    bool Abre();

    bool VerificaBibliotecas() const { return le("geral/zev_files") == "S"; }
    bool FormataData() const { return le("geral/dat_form") == "S"; }
    // The stored server, or empty when none is stored or what is stored is not a host name or address.
    QString Servidor() const;
    // Whether a settings password is stored (a malformed one counts as none).
    bool TemSenha() const;
    // Compares in constant time; a password of an earlier installation (plain Base64) is accepted once and
    // rewritten as a hash.
    bool ConfereSenha(const QString& digitada);

    // Each returns false when the file could not be written.
    bool GravaOpcoes(const QString& servidor, bool verificaBibliotecas, bool formataData);
    bool GravaSenha(const QString& nova);

    // A host name or an IP address: letters, digits, '.', '-', '_' and ':' only (no blank, quote or control
    // character, nothing the client library would read as a socket folder or a list of hosts).
    static bool EnderecoValido(const QString& servidor);

private:
    QString le(const QString& chave) const;
    bool grava(const QStringList& chaves, const QStringList& valores);

    std::unique_ptr<QSettings> arquivo_;
};
