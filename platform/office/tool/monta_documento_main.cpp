// Zips an office document from its sources at build time: radeze-monta-documento <document> <folder> <entry>...
// The entries go in the order given; "mimetype" is stored, every other entry deflated. An entry written
// "name=file" takes its content from another file of the folder (documents that differ in their text alone).
#include "platform/office/ArquivoZip.h"
#include "platform/office/ErroDocumento.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s <documento> <pasta> <entrada>...\n", argv[0]);
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[2]));
    QList<office::EntradaZip> entradas;
    for (int i = 3; i < argc; ++i) {
        const QStringList partes = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
        const QString nome = partes.first();
        QFile f(pasta.filePath(partes.last()));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(f.fileName()), qPrintable(f.errorString()));
            return 1;
        }
        entradas.append({nome, f.readAll(), nome == QLatin1String("mimetype")});
    }
    try {
        QSaveFile saida(QString::fromLocal8Bit(argv[1]));
        const QByteArray dados = office::GravaZip(entradas);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(dados) != dados.size() || !saida.commit()) {
            std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(saida.errorString()));
            return 1;
        }
    } catch (const office::ErroDocumento& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
