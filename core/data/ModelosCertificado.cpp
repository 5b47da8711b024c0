/*
 * Finds certificate template files by bare name. Caminho first has NomeValido judge the text of
 * the name, then resolves it on disk and checks where it really lies.
 */
#include "core/data/ModelosCertificado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ModelosCertificado {

QString Pasta() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Certificados")); }

bool NomeValido(const QString& nome)
{
    // ".." is refused anywhere, so "a..b.odt" fails too.
    if (nome.isEmpty() || nome != nome.trimmed() || nome == QLatin1String(".") || nome.contains(QLatin1String("..")))
        return false;
    for (const QChar c : nome)
        if (c == '/' || c == '\\' || c == ':' || c.category() == QChar::Other_Control)
            return false;
    const QString minusculo = nome.toLower();
    const bool extensao = minusculo.endsWith(QLatin1String(".odt")) || minusculo.endsWith(QLatin1String(".docx"));
    // Something must stand before the extension.
    return extensao && !minusculo.startsWith('.');
}

QString Caminho(const QString& nome, const QString& pasta)
{
    if (!NomeValido(nome))
        return {};
    const QString raiz = QFileInfo(pasta).canonicalFilePath();
    const QString arquivo = QFileInfo(QDir(pasta).filePath(nome)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. The added slash keeps a sibling
    // folder such as "Certificados2" from passing as the root by prefix.
    if (raiz.isEmpty() || arquivo.isEmpty() || !arquivo.startsWith(raiz + QLatin1Char('/')) || !QFileInfo(arquivo).isFile())
        return {};
    return arquivo;
}

}  // namespace ModelosCertificado
