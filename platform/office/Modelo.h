#pragma once

#include "platform/office/ErroDocumento.h"
#include "platform/office/TextoPrincipal.h"

#include <QList>
#include <QString>

#include <optional>

// Office documents filled from templates: an .odt or .docx template whose main text holds bracketed
// placeholders becomes a document of the same format with the values in their places. Nothing is launched.
namespace office {

// The format a file name announces by its extension (case ignored): .odt or .docx; none for anything else.
std::optional<Formato> FormatoDoNome(const QString& nome);

// Fills the template and writes the document at destino: the main text filled (PreencheTextoPrincipal), every
// other entry of the archive copied unchanged, ODF's "mimetype" first and stored. The document is written to a
// temporary file in the destination folder and renamed, so a failure leaves no partial document. Throws
// ErroDocumento: a template of another format (".doc"), missing, unreadable, or a destination not written.
void PreencheModelo(const QString& modelo, const QString& destino, const QList<Substituicao>& substituicoes);
// The same with every occurrence of each placeholder replaced (PreencheTodasTextoPrincipal).
void PreencheModeloTodas(const QString& modelo, const QString& destino, const QList<Substituicao>& substituicoes);

// The main text's entry of a document of the format: "content.xml" or "word/document.xml".
QString EntradaPrincipal(Formato formato);

}  // namespace office
