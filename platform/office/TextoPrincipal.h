#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The main text of an office document (ODF content.xml, WordprocessingML word/document.xml) with its
// bracketed placeholders filled.
namespace office {

enum class Formato { Odt, Docx };

struct Substituicao {
    QString marcador;
    QString valor;  // "\r", "\n" or "\r\n" break the line; runs of spaces are kept
};

// Replaces, in the given order, the first occurrence of each placeholder in the paragraphs' text by its value;
// a placeholder missing from the text is skipped. A placeholder split over several runs or spans of one
// paragraph is found on the paragraph's text: the value takes the formatting of the run where the placeholder
// starts and the rest of it leaves the following runs. Inserted text is never searched again. Throws
// ErroDocumento when the XML cannot be read.
QByteArray PreencheTextoPrincipal(const QByteArray& xml, Formato formato, const QList<Substituicao>& substituicoes);
// The same with every occurrence of each placeholder replaced, wherever it stands in the main text (tables and
// text boxes included); the values put in are never searched again.
QByteArray PreencheTodasTextoPrincipal(const QByteArray& xml, Formato formato, const QList<Substituicao>& substituicoes);

// The text of every paragraph, in document order, as a reader sees it: line breaks as "\n", tabs as "\t",
// runs of spaces expanded.
QStringList TextoDosParagrafos(const QByteArray& xml, Formato formato);

}  // namespace office
