/*
 * Turns a template into a document in memory: the extension gives the format, the archive is read
 * into entries, the main text's entry is rewritten by a function passed in, and the entries are
 * packed again. The two public functions differ only in that function. The destination is touched
 * in the last step alone, so an earlier error leaves an existing file as it was.
 */
#include "platform/office/Modelo.h"

#include "platform/office/ArquivoZip.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <functional>

namespace office {

namespace {

QByteArray LeModelo(const QString& modelo) {
    QFile f(modelo);
    if (!f.exists())
        throw ErroDocumento(QStringLiteral("O modelo %1 não foi encontrado.").arg(modelo));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroDocumento(QStringLiteral("O modelo %1 não pôde ser lido: %2").arg(modelo, f.errorString()));
    return f.readAll();
}

// ODF readers find the package's type in an uncompressed "mimetype" at the very start of the archive.
void MimetypePrimeiro(QList<EntradaZip>& entradas) {
    auto it = std::find_if(entradas.begin(), entradas.end(),
                           [](const EntradaZip& e) { return e.nome == QLatin1String("mimetype"); });
    if (it == entradas.end())
        return;
    // Copied before the erase, which destroys the element and invalidates the iterator. It is
    // marked as stored even when the template had it compressed.
    EntradaZip mimetype = *it;
    mimetype.armazenada = true;
    entradas.erase(it);
    entradas.prepend(mimetype);
}

void Grava(const QString& destino, const QByteArray& dados) {
    QSaveFile f(destino);
    // The tests stop at the first failure. A QSaveFile that is not committed throws its temporary
    // file away, so a write cut short leaves an earlier document at destino in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw ErroDocumento(
            QStringLiteral("O documento %1 não pôde ser gravado: %2").arg(destino, f.errorString()));
}

}  // namespace

std::optional<Formato> FormatoDoNome(const QString& nome) {
    // Only what follows the last dot counts: "contrato.v2.DOCX" gives "docx".
    const QString ext = QFileInfo(nome).suffix().toLower();
    if (ext == QLatin1String("odt"))
        return Formato::Odt;
    if (ext == QLatin1String("docx"))
        return Formato::Docx;
    return std::nullopt;
}

QString EntradaPrincipal(Formato formato) {
    return formato == Formato::Odt ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml");
}

namespace {

void Preenche(const QString& modelo, const QString& destino,
              const std::function<QByteArray(const QByteArray&, Formato)>& preencheTexto) {
    // Decided from the name before the file is opened, so a ".doc" template gets the message about
    // formats even when it does not exist.
    const std::optional<Formato> formato = FormatoDoNome(modelo);
    if (!formato)
        throw ErroDocumento(QStringLiteral("O modelo %1 não pode ser lido: somente modelos .odt e .docx são lidos.")
                                .arg(QFileInfo(modelo).fileName()));
    QList<EntradaZip> entradas = LeZip(LeModelo(modelo), QFileInfo(modelo).fileName());
    const QString principal = EntradaPrincipal(*formato);
    auto it = std::find_if(entradas.begin(), entradas.end(),
                           [&](const EntradaZip& e) { return e.nome == principal; });
    if (it == entradas.end())
        throw ErroDocumento(QStringLiteral("O arquivo %1 não é um documento .odt ou .docx válido.")
                                .arg(QFileInfo(modelo).fileName()));
    // The one entry whose data changes; it keeps its place and its compression.
    it->dados = preencheTexto(it->dados, *formato);
    if (*formato == Formato::Odt)
        MimetypePrimeiro(entradas);
    Grava(destino, GravaZip(entradas));
}

}  // namespace

void PreencheModelo(const QString& modelo, const QString& destino, const QList<Substituicao>& substituicoes) {
    Preenche(modelo, destino, [&](const QByteArray& xml, Formato f) { return PreencheTextoPrincipal(xml, f, substituicoes); });
}

void PreencheModeloTodas(const QString& modelo, const QString& destino, const QList<Substituicao>& substituicoes) {
    Preenche(modelo, destino,
             [&](const QByteArray& xml, Formato f) { return PreencheTodasTextoPrincipal(xml, f, substituicoes); });
}

}  // namespace office
