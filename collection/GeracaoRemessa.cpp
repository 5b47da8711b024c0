#include "collection/GeracaoRemessa.h"

#include "collection/ArquivoRemessa.h"
#include "collection/TDMTolbrin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tolbrin {

namespace {

// The permissions the user's new files take (the umask applied to 0666). The bank's program may read the folder
// as another user; a temporary file is readable by its owner alone.
mode_t permissoesDeArquivoNovo()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// The file is written whole to a temporary file beside its final name and put on the disk, with the permissions
// of any new file of the user.
void gravaTemporario(QTemporaryFile& temporario, const QByteArray& conteudo)
{
    if (!temporario.open())
        throw db::DbError(QStringLiteral("Não foi possível criar o arquivo da remessa em %1: verifique se a pasta "
                                         "permite gravação.")
                              .arg(QFileInfo(temporario.fileTemplate()).absolutePath()));
    if (::fchmod(temporario.handle(), permissoesDeArquivoNovo()) != 0 || temporario.write(conteudo) != conteudo.size() ||
        !temporario.flush() || ::fsync(temporario.handle()) != 0)
        throw db::DbError(QStringLiteral("Não foi possível gravar o arquivo da remessa %1: verifique o espaço livre "
                                         "no disco.")
                              .arg(temporario.fileName()));
    temporario.close();
}

// Gives the temporary file its name without ever replacing a file of that name.
void renomeia(const QString& temporario, const QString& final, int lote)
{
    const QByteArray de = QFile::encodeName(temporario);
    const QByteArray para = QFile::encodeName(final);
    if (::link(de.constData(), para.constData()) == 0) {
        ::unlink(de.constData());
        return;
    }
    throw ErroRenomeacao(QStringLiteral("O lote %1 foi registrado, mas o arquivo não pôde receber o nome %2 (%3).\n"
                                        "O arquivo da remessa está em %4.")
                             .arg(lote)
                             .arg(final, QString::fromLocal8Bit(std::strerror(errno)), temporario));
}

}  // namespace

QString PastaRemessa(const QString& armazenada)
{
    const QString pasta = armazenada.trimmed();
    const QFileInfo info(pasta);
    if (pasta.isEmpty() || !info.isAbsolute() || !info.isDir())
        throw db::DbError(QStringLiteral("A pasta dos arquivos de remessa (%1) não existe ou não é uma pasta.\n"
                                         "Escolha uma pasta existente para os arquivos de remessa.")
                              .arg(armazenada));
    // The settings store the folder resolved; a ".." written into it afterwards would lead the file elsewhere.
    if (QDir::fromNativeSeparators(pasta).split('/').contains(".."))
        throw db::DbError(QStringLiteral("A pasta dos arquivos de remessa (%1) não pode conter \"..\".\n"
                                         "Escolha novamente a pasta dos arquivos de remessa.")
                              .arg(armazenada));
    const QString canonica = info.canonicalFilePath();
    return canonica.endsWith('/') ? canonica : canonica + '/';
}

ResultadoRemessa GeraRemessa(db::Connection& c, QDate inicio, QDate fim)
{
    TDMTolbrin dm(c);
    ResultadoRemessa r;
    std::unique_ptr<QTemporaryFile> temporario;
    {
        db::Transaction transacao(c);
        QString pasta;
        const ContaCobranca conta = dm.LeContaCobranca(&pasta);
        pasta = PastaRemessa(pasta);
        r.lote = dm.ObtemSequenciaCobranca("CodSeqRem");
        const QList<TituloRemessa> titulos = dm.GeraRemCobBco(r.lote, inicio, fim);
        db::Query dia = ExecutaSQL(c, "SELECT current_date, count(*) FROM TbRemBco WHERE DatRem = current_date");
        dia.first();
        const QDate hoje = dia.value(0).asDate();
        r.arquivo = pasta + NomeArquivoRemessa(hoje, dia.value(1).asInt());
        if (QFileInfo::exists(r.arquivo))
            throw db::DbError(QStringLiteral("O arquivo %1 já existe: a remessa não foi gerada.").arg(r.arquivo));
        const QByteArray conteudo = GeraArquivoRemessa(conta, r.lote, hoje, titulos);
        temporario = std::make_unique<QTemporaryFile>(r.arquivo + ".XXXXXX");
        gravaTemporario(*temporario, conteudo);
        r.titulos = titulos.size();
        transacao.commit();
    }
    temporario->setAutoRemove(false);
    renomeia(temporario->fileName(), r.arquivo, r.lote);
    return r;
}

}  // namespace tolbrin
