/*
 * Keeps the launcher's settings in an INI file. Abre must succeed first; after that the getters go
 * through le, which syncs before reading, and the setters through grava, which syncs after
 * writing. Password texts are made and checked by the senha functions, so this code only stores
 * them.
 */
#include "manager/ConfiguracaoPaxtor.h"

#include "manager/SenhaConfiguracao.h"
#include "platform/settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

ConfiguracaoPaxtor::ConfiguracaoPaxtor() = default;
ConfiguracaoPaxtor::~ConfiguracaoPaxtor() = default;

QString ConfiguracaoPaxtor::Caminho() { return settings::configDir() + "/paxtor.ini"; }

bool ConfiguracaoPaxtor::Abre()
{
    const QString caminho = Caminho();
    const QFileInfo info(caminho);
    // exists() follows links, so a dangling link reads as missing; isSymLink() keeps it from being
    // created through, and the isFile() test below then fails it.
    if (!info.exists() && !info.isSymLink()) {
        QFile novo(caminho);
        if (!novo.open(QIODevice::WriteOnly))
            return false;
        novo.setPermissions(kSoDono);
    }
    if (!QFileInfo(caminho).isFile())
        return false;
    // A trial opening that proves both read and write access without truncating the file.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadWrite))
        return false;
    arquivo.close();
    arquivo_ = std::make_unique<QSettings>(caminho, QSettings::IniFormat);
    // A folder the user cannot write in still lets the file itself be rewritten in place.
    arquivo_->setAtomicSyncRequired(false);
    return arquivo_->status() == QSettings::NoError;
}

QString ConfiguracaoPaxtor::le(const QString& chave) const
{
    // Before Abre every setting reads as empty: options off, no server, no password.
    if (!arquivo_)
        return {};
    arquivo_->sync();  // what was edited into the file since the last read counts
    return arquivo_->value(chave).toString();
}

// The lists run in parallel: valores needs a value for each key.
bool ConfiguracaoPaxtor::grava(const QStringList& chaves, const QStringList& valores)
{
    if (!arquivo_)
        return false;
    for (qsizetype i = 0; i < chaves.size(); ++i)
        arquivo_->setValue(chaves.at(i), valores.at(i));
    arquivo_->sync();
    QFile::setPermissions(Caminho(), kSoDono);
    return arquivo_->status() == QSettings::NoError;
}

bool ConfiguracaoPaxtor::EnderecoValido(const QString& servidor)
{
    static const QRegularExpression endereco("^[A-Za-z0-9._:-]+$");
    return endereco.match(servidor).hasMatch();
}

QString ConfiguracaoPaxtor::Servidor() const
{
    const QString servidor = le("zev/servidor").trimmed();
    return EnderecoValido(servidor) ? servidor : QString();
}

bool ConfiguracaoPaxtor::TemSenha() const { return senha::Reconhecida(le("geral/ac")); }

bool ConfiguracaoPaxtor::ConfereSenha(const QString& digitada)
{
    const QString guardada = le("geral/ac");
    if (!senha::Confere(digitada, guardada))
        return false;
    // Only a password that matched is rehashed. A failed rewrite does not refuse the user; the old
    // form stays and is converted at a later check.
    if (senha::Antiga(guardada))
        GravaSenha(digitada);
    return true;
}

bool ConfiguracaoPaxtor::GravaOpcoes(const QString& servidor, bool verificaBibliotecas, bool formataData)
{
    return grava({"zev/servidor", "geral/zev_files", "geral/dat_form"},
                 {servidor.trimmed(), verificaBibliotecas ? "S" : "N", formataData ? "S" : "N"});
}

bool ConfiguracaoPaxtor::GravaSenha(const QString& nova) { return grava({"geral/ac"}, {senha::Resumo(nova)}); }
