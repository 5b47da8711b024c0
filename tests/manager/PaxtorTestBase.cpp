/*
 * Reads and writes paxtor.ini directly, without ConfiguracaoPaxtor's checks, and makes the scripts
 * and windows the Paxtor tests use.
 */
#include "tests/manager/PaxtorTestBase.h"

#include "platform/settings/Settings.h"

#include <unistd.h>

QString PaxtorTest::configDir() { return settings::configDir(); }

void PaxtorTest::escreveIni(const QString& conteudo)
{
    QFile f(ConfiguracaoPaxtor::Caminho());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo.toUtf8());
}

QString PaxtorTest::leIni()
{
    QFile f(ConfiguracaoPaxtor::Caminho());
    // A file that cannot be opened reads as empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void PaxtorTest::criaPrograma(const QString& nome, const QString& corpo)
{
    QFile f(QDir(programas.path()).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("#!/bin/sh\n" + corpo + "\n").toUtf8());
    // Without the execute permission the program's button stays disabled.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

std::unique_ptr<Tform_principal_paxtor> PaxtorTest::janela()
{
    return std::make_unique<Tform_principal_paxtor>(requisitos);
}

// Root is not held back by file permissions, so tests that remove them ask this first.
bool PaxtorTest::root() { return geteuid() == 0; }
