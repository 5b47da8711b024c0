#pragma once

#include "collection/ArquivoRemessa.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tolbrin {

// The text of a server array of composite values, for one parameter cast to "Tipo[]": many rows travel as one
// value the server reads set-based, each field through its type's own input, so any text arrives as it was.
class LiteralRegistros {
public:
    LiteralRegistros& operator<<(const QString& texto);
    LiteralRegistros& operator<<(qint64 numero);
    LiteralRegistros& operator<<(int numero) { return *this << qint64(numero); }
    // An invalid date is null.
    LiteralRegistros& operator<<(QDate data);
    LiteralRegistros& operator<<(db::Money valor);
    // The title key's seven fields.
    LiteralRegistros& operator<<(const ChaveTitulo& chave);
    // Ends the current record.
    void fecha();
    QString texto() const { return texto_ + '}'; }

private:
    // The current record's text after the separator of a new field.
    QString& campo();

    QString texto_ = QStringLiteral("{");
    QString registro_;
    bool primeiroCampo_ = true;
};

// The text of a server array of texts, for one parameter cast to "text[]".
QString LiteralTextos(const QStringList& textos);

}  // namespace tolbrin
