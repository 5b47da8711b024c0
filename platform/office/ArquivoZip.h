#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The zip archive of an office document, read whole and written whole in memory through libzip.
namespace office {

struct EntradaZip {
    QString nome;
    QByteArray dados;
    bool armazenada = false;  // stored without compression (ODF's "mimetype" must be)
};

// Every entry of the archive in its order. Throws ErroDocumento when the bytes are no readable archive, or when
// the archive passes what a document holds (entries, each entry's and the total size, compression ratio).
QList<EntradaZip> LeZip(const QByteArray& arquivo, const QString& nomeArquivo);
// The archive of the entries in the given order, each stored or deflated as it says.
QByteArray GravaZip(const QList<EntradaZip>& entradas);

}  // namespace office
