/*
 * Unpacks an archive held in memory into a list of entries and packs such a list back into bytes,
 * using libzip sources over buffers instead of files. Reading goes entry by entry: the stated
 * sizes are checked first, and only then is memory taken and the entry inflated. Errors leave as
 * ErroDocumento, and the guards on the libzip handles clean up on the way out.
 */
#include "platform/office/ArquivoZip.h"

#include "platform/office/ErroDocumento.h"

#include <zip.h>

#include <memory>

namespace office {

namespace {

// Discarding closes the archive without writing, which suits both a read-only archive and one
// given up half built.
struct FechaZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FechaZip>;

// What a template may hold, checked on the sizes the archive states before anything is inflated: a document has
// some dozens of entries of text and pictures, and a crafted archive must not fill the memory.
constexpr zip_int64_t kMaxEntradas = 2000;
constexpr zip_uint64_t kMaxEntrada = 64ull << 20;
constexpr zip_uint64_t kMaxTotal = 256ull << 20;
// Text compresses well, a hundredfold at most in practice; larger entries compressed far beyond are bombs.
constexpr zip_uint64_t kMaxRazao = 200;
// Entries under 1 MB are exempt from the ratio test.
constexpr zip_uint64_t kRazaoAPartirDe = 1ull << 20;

ErroDocumento recusado(const QString& nomeArquivo, const QString& motivo)
{
    return ErroDocumento(QStringLiteral("O arquivo %1 foi recusado: %2.").arg(nomeArquivo, motivo));
}

void confereTamanho(const zip_stat_t& st, zip_uint64_t& total, const QString& nomeArquivo)
{
    // libzip fills in only the fields whose bits are set in valid; without both sizes the limits
    // below would compare meaningless numbers.
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        throw recusado(nomeArquivo, "o tamanho de uma das partes não é informado");
    if (st.size > kMaxEntrada)
        throw recusado(nomeArquivo, QStringLiteral("a parte %1 passa de %2 MB").arg(QString::fromUtf8(st.name)).arg(kMaxEntrada >> 20));
    // total runs on from entry to entry through the reference. The single-entry limit is tested
    // before, so the sum cannot overflow.
    total += st.size;
    if (total > kMaxTotal)
        throw recusado(nomeArquivo, QStringLiteral("o conteúdo passa de %1 MB").arg(kMaxTotal >> 20));
    // An entry of 2 MB (2097152 bytes) passes with 10486 compressed bytes and is refused with
    // 10485.
    if (st.size >= kRazaoAPartirDe && st.size > st.comp_size * kMaxRazao)
        throw recusado(nomeArquivo, QStringLiteral("a parte %1 está comprimida além do que um documento permite")
                                        .arg(QString::fromUtf8(st.name)));
}

QByteArray LeEntrada(zip_t* z, zip_uint64_t indice, zip_uint64_t tamanho, const QString& nomeArquivo) {
    zip_file_t* f = zip_fopen_index(z, indice, 0);
    if (!f)
        throw ErroDocumento(QStringLiteral("Não foi possível ler o arquivo %1.").arg(nomeArquivo));
    QByteArray dados(qsizetype(tamanho), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(f, dados.data(), tamanho);
    zip_fclose(f);
    // The buffer starts uninitialized, so a short read must not be returned; the -1 of a failed
    // read is caught here too.
    if (lidos != zip_int64_t(tamanho))
        throw ErroDocumento(QStringLiteral("Não foi possível ler o arquivo %1.").arg(nomeArquivo));
    return dados;
}

}  // namespace

QList<EntradaZip> LeZip(const QByteArray& arquivo, const QString& nomeArquivo) {
    const QString invalido =
        QStringLiteral("O arquivo %1 não é um documento .odt ou .docx válido.").arg(nomeArquivo);
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t* fonte = zip_source_buffer_create(arquivo.constData(), zip_uint64_t(arquivo.size()), 0, &erro);
    if (!fonte)
        throw ErroDocumento(invalido);
    // The source refers to the bytes of arquivo without copying them. Once opened, the archive
    // owns the source; when opening fails it is still ours, hence the free below.
    Zip z(zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    if (!z) {
        zip_source_free(fonte);
        throw ErroDocumento(invalido);
    }
    QList<EntradaZip> entradas;
    const zip_int64_t total = zip_get_num_entries(z.get(), 0);
    if (total > kMaxEntradas)
        throw recusado(nomeArquivo, QStringLiteral("tem mais de %1 partes").arg(kMaxEntradas));
    zip_uint64_t tamanhoTotal = 0;
    for (zip_int64_t i = 0; i < total; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0)
            throw ErroDocumento(invalido);
        // Must come before LeEntrada, which allocates the stated size at once.
        confereTamanho(st, tamanhoTotal, nomeArquivo);
        EntradaZip e;
        e.nome = QString::fromUtf8(st.name);
        e.armazenada = st.comp_method == ZIP_CM_STORE;
        e.dados = LeEntrada(z.get(), zip_uint64_t(i), st.size, nomeArquivo);
        entradas.append(std::move(e));
    }
    return entradas;
}

QByteArray GravaZip(const QList<EntradaZip>& entradas) {
    const ErroDocumento falha(QStringLiteral("Não foi possível montar o documento."));
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &erro);
    if (!memoria)
        throw falha;
    // zip_close gives up the archive's reference to the source. This second one keeps the buffer
    // alive so that the result can be read from it, and guarda gives it back at the end.
    zip_source_keep(memoria);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> guarda(memoria, &zip_source_free);
    Zip z(zip_open_from_source(memoria, ZIP_TRUNCATE, &erro));
    if (!z)
        throw falha;
    for (const EntradaZip& e : entradas) {
        // libzip reads these bytes only at zip_close, so the entries must live unchanged until
        // then. The source passes to the archive when zip_file_add succeeds and must be freed here
        // when it does not.
        zip_source_t* dados = zip_source_buffer(z.get(), e.dados.constData(), zip_uint64_t(e.dados.size()), 0);
        if (!dados)
            throw falha;
        const zip_int64_t indice = zip_file_add(z.get(), e.nome.toUtf8().constData(), dados, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(dados);
            throw falha;
        }
        if (zip_set_file_compression(z.get(), zip_uint64_t(indice), e.armazenada ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     0) != 0)
            throw falha;
    }
    if (zip_close(z.get()) != 0)
        throw falha;
    // A successful zip_close has already freed the handle; without the release FechaZip would
    // discard it a second time.
    z.release();
    zip_stat_t st;
    if (zip_source_open(memoria) != 0)
        throw falha;
    QByteArray resultado;
    if (zip_source_stat(memoria, &st) == 0) {
        resultado.resize(qsizetype(st.size));
        if (zip_source_read(memoria, resultado.data(), st.size) != zip_int64_t(st.size))
            resultado.clear();
    }
    zip_source_close(memoria);
    if (resultado.isEmpty())
        throw falha;
    return resultado;
}

}  // namespace office
