#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A failed alias operation: the alias is missing, already exists, or a parameter is not valid.
class ErroAlias : public std::runtime_error {
public:
    explicit ErroAlias(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Maintenance of the database aliases of this machine (the store every program of the suite reads). The
// parameters travel as "NAME=value" lines: "SERVER NAME" (the server's host), "PORT" and "DATABASE NAME".
// Lines of any other name belong to the old engines' configuration and mean nothing here: they are ignored.
class TAliasEditor {
public:
    // Adds the alias with the given parameters; the driver name is kept for the callers' sake only, since
    // every alias reaches the same kind of server. Throws ErroAlias when the alias exists.
    void AdicionaAlias(const QString& nome, const QString& driver, const QStringList& parametros);
    // Throws ErroAlias when the alias does not exist.
    void ExcluiAlias(const QString& nome);
    bool ExisteAlias(const QString& nome) const;
    // Changes the parameters given; the others keep their values. Throws ErroAlias when the alias does not exist.
    void AlteraAlias(const QString& nome, const QStringList& parametros);
    // Replaces the lines by the alias's parameters, one "NAME=value" line each. Throws ErroAlias when the alias
    // does not exist.
    void LeParametrosAlias(const QString& nome, QStringList& linhas) const;
};
