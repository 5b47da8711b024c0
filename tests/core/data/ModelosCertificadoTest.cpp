/*
 * Checks which certificate template names are accepted and which file a name leads to.
 */
#include "core/data/ModelosCertificado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ModelosCertificado, OnlyBareOdtOrDocxNamesAreTemplates)
{
    // The suffix may be in either case but needs a name before it. Separators of both kinds, a
    // drive colon, double dots, a line break and a leading blank are refused.
    const struct {
        const char* nome;
        bool valido;
    } casos[] = {
        {"CERT_BASICO.odt", true}, {"Certificado 2.DOCX", true},  {"modelo.doc", false},     {".odt", false},
        {"../fora.odt", false},     {"sub/dentro.odt", false},    {"sub\\dentro.odt", false}, {"C:modelo.odt", false},
        {"a..b.odt", false},        {"linha\nnova.odt", false},   {"", false},               {" espaco.odt", false},
        {"/etc/passwd.odt", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModelosCertificado::NomeValido(QString::fromUtf8(c.nome)), c.valido) << c.nome;
}

TEST(ModelosCertificado, APathResolvesOnlyInsideTheFolder)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString pasta = QDir(raiz.path()).filePath("Certificados");
    ASSERT_TRUE(QDir().mkpath(pasta));
    QFile dentro(QDir(pasta).filePath("basico.odt"));
    ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
    dentro.close();
    // This file exists, so refusing it below cannot be due to a missing file.
    QFile fora(QDir(raiz.path()).filePath("segredo.odt"));
    ASSERT_TRUE(fora.open(QIODevice::WriteOnly));
    fora.close();
    // A link inside the folder that points out of it.
    ASSERT_TRUE(QFile::link(fora.fileName(), QDir(pasta).filePath("atalho.odt")));

    // The canonical path is expected, as the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(ModelosCertificado::Caminho("basico.odt", pasta), QFileInfo(dentro.fileName()).canonicalFilePath());
    // The name is valid here; only resolving the link shows that it leaves the folder.
    EXPECT_TRUE(ModelosCertificado::Caminho("atalho.odt", pasta).isEmpty());
    EXPECT_TRUE(ModelosCertificado::Caminho("../segredo.odt", pasta).isEmpty());
    EXPECT_TRUE(ModelosCertificado::Caminho("inexistente.odt", pasta).isEmpty());
    EXPECT_TRUE(ModelosCertificado::Pasta().endsWith("/Certificados"));
}
