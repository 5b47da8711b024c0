#pragma once

#include "manager/ConfiguracaoPaxtor.h"
#include "manager/Tform_principal_paxtor.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Paxtor on this process's own configuration folder, with a folder of its own for the programs, a runtime
// folder of its own for the single-instance socket, and scripted boxes.
class PaxtorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& arquivo : {QString("paxtor.ini"), QString("suite.ini"), QString("user.ini")})
            QFile::remove(QDir(configDir()).filePath(arquivo));
        requisitos.pastaProgramas = programas.path();
    }

    static QString configDir();
    // The settings as an earlier visit left them (nothing checks what is written here).
    static void escreveIni(const QString& conteudo);
    static QString leIni();
    // An executable script in the programs' folder.
    void criaPrograma(const QString& nome, const QString& corpo = "exit 0");
    std::unique_ptr<Tform_principal_paxtor> janela();
    static bool root();

    QTemporaryDir runtime;
    QTemporaryDir programas;
    RequisitosEstacao requisitos;
    ui::ScriptedPrompts prompts;
};
