/*
 * Adds, removes, reads and changes database aliases through AliasStore, translating between its
 * fields and "NAME=value" lines. Changes are made on a copy in memory and written last, so a
 * rejected parameter leaves the store as it was.
 */
#include "core/admin/TAliasEditor.h"

#include "platform/settings/AliasStore.h"

namespace {

// Turns a missing alias into ErroAlias, so callers can use the result without a check.
settings::Alias existente(const QString& nome)
{
    const auto alias = settings::AliasStore().read(nome);
    if (!alias)
        throw ErroAlias("O alias " + nome + " não existe.");
    return *alias;
}

void aplica(settings::Alias& alias, const QStringList& parametros)
{
    for (const QString& linha : parametros) {
        // Splits at the first "=", so "PORT = 5433" gives PORT and 5433, and a value may itself
        // contain "=". If a name is repeated, the last line wins.
        const qsizetype igual = linha.indexOf('=');
        if (igual < 0)
            continue;
        const QString nome = linha.left(igual).trimmed().toUpper();
        const QString valor = linha.mid(igual + 1).trimmed();
        if (nome == "SERVER NAME") {
            alias.host = valor;
        } else if (nome == "DATABASE NAME") {
            alias.database = valor;
        } else if (nome == "PORT") {
            bool ok = false;
            const int porta = valor.toInt(&ok);
            if (!ok || porta <= 0 || porta > 65535)
                throw ErroAlias("Porta inválida para o alias " + alias.name + ": " + valor);
            alias.port = porta;
        }
    }
}

}  // namespace

void TAliasEditor::AdicionaAlias(const QString& nome, const QString& /*driver*/, const QStringList& parametros)
{
    if (ExisteAlias(nome))
        throw ErroAlias("O alias " + nome + " já existe.");
    // Defaults for whatever the parameters leave out.
    settings::Alias alias{nome, "127.0.0.1", 5432, settings::kBranchDatabase};
    aplica(alias, parametros);
    settings::AliasStore().write(alias);
}

void TAliasEditor::ExcluiAlias(const QString& nome)
{
    // Called only for its exception; the alias it returns is not used.
    existente(nome);
    settings::AliasStore().remove(nome);
}

bool TAliasEditor::ExisteAlias(const QString& nome) const { return settings::AliasStore().exists(nome); }

void TAliasEditor::AlteraAlias(const QString& nome, const QStringList& parametros)
{
    settings::Alias alias = existente(nome);
    aplica(alias, parametros);
    settings::AliasStore().write(alias);
}

void TAliasEditor::LeParametrosAlias(const QString& nome, QStringList& linhas) const
{
    const settings::Alias alias = existente(nome);
    // These names are the ones aplica understands, so the lines can be edited and passed back to
    // AlteraAlias.
    linhas = {"SERVER NAME=" + alias.host, "PORT=" + QString::number(alias.port), "DATABASE NAME=" + alias.database};
}
