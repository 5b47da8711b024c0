/*
 * Reads a bank return file and turns it into counts, accepted documents, rejections and
 * liquidations. LeLinhasRetorno splits the raw bytes into lines and hashes them; AnalisaRetorno
 * then walks the lines once, checking the header against the branch's account before any detail is
 * taken. Each detail is checked by confereDetalhe and then sorted by its occurrence code in
 * separa, which fills the shared Retorno. The first problem throws RetornoRecusado, so a result is
 * returned only for a file that passed to its last line. The account to compare with should come
 * from ContaParaRetorno, which gives it the widths of the file.
 */
#include "collection/ArquivoRetorno.h"

#include "collection/TDMTolbrin.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace tolbrin {

namespace {

// The end-of-file mark that DOS programs put after the last line; it isn't part of a record.
constexpr char kCtrlZ = '\x1A';

const QString kDanificadoTrailer = QStringLiteral(
    "Arquivo está DANIFICADO! Arquivo está sem Trailler ou com registro após o Trailler. Favor verificar o arquivo.");
const QString kDanificado400 = QStringLiteral(
    "Arquivo está DANIFICADO! Uma ou mais linhas não possui 400 caracteres. Favor verificar o arquivo.");
const QString kNaoRetorno = QStringLiteral(
    "Arquivo pode não ser de retorno de cobrança ou pode estar DANIFICADO. Favor verificar o arquivo.");


// SHA-256 through libcrypto, which uses the processor's hashing instructions: Qt's portable one took most of the
// time of reading a return of some megabytes.
class Sha256 {
public:
    Sha256()
    {
        // The context is null when its allocation failed. This error is a runtime_error, not a
        // RetornoRecusado, because it says nothing about the file.
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 indisponível.");
    }
    void adiciona(const char* dados, qint64 n) { EVP_DigestUpdate(ctx_.get(), dados, static_cast<size_t>(n)); }
    QByteArray resultado()
    {
        // The buffer has room for the largest digest and is cut to the 32 bytes SHA-256 gives.
        // Finalizing ends the context, so call this once, after the last adiciona.
        QByteArray r(EVP_MAX_MD_SIZE, Qt::Uninitialized);
        unsigned int n = 0;
        EVP_DigestFinal_ex(ctx_.get(), reinterpret_cast<unsigned char*>(r.data()), &n);
        r.truncate(n);
        return r;
    }

private:
    // Being a member with its own deleter, the context is freed even when the constructor throws.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

// A number field; what does not convert counts as 0.
int numero(const QByteArray& linha, int inicio, int tamanho)
{
    bool ok = false;
    // The view points into the temporary field text, which lives until the end of this statement;
    // keeping the view in a variable would leave it dangling.
    const int v = QStringView(CampoRetorno(linha, inicio, tamanho)).trimmed().toInt(&ok);
    return ok ? v : 0;
}

ChaveTitulo chave(const QByteArray& l)
{
    ChaveTitulo c;
    // The remittance writes the period without its slash, so "20241" at 38-42 has to become
    // "2024/1" again to equal the title's key.
    c.Num_Per = CampoRetorno(l, 38, 4) + "/" + CampoRetorno(l, 42, 1);
    c.Cod_Alu = numero(l, 43, 6);
    c.Cod_Cur = numero(l, 49, 3);
    c.Num_Niv = numero(l, 52, 3);
    c.Num_Tur = numero(l, 55, 3);
    c.Pla_Pgto = numero(l, 58, 3);
    c.Num_Par = numero(l, 61, 2);
    return c;
}

// The document the bank names the title by: the field 117-126, or for 17 the our number without its first digit.
QString documento(const QByteArray& l, const QString& ocorrencia)
{
    return ocorrencia == "17" ? CampoRetorno(l, 72, 10) : CampoRetorno(l, 117, 10);
}

// Reads the fields of one liquidation and remembers whether any was bad, so that the caller can
// read them all and test ok once. It holds a reference to the line, which must outlive it.
class LeitorLiquidacao {
public:
    explicit LeitorLiquidacao(const QByteArray& l) : l_(l) {}

    QDate data(int inicio, bool podeFaltar = false)
    {
        const QString t = CampoRetorno(l_, inicio, 6);
        // Six zeros mean no date and aren't a fault, but only where the caller allows it;
        // elsewhere they fail as an invalid date.
        if (podeFaltar && t == "000000")
            return {};
        const QDate d = DataRetorno(t);
        ok_ = ok_ && d.isValid();
        return d;
    }
    db::Money centavos(int inicio)
    {
        const QString t = CampoRetorno(l_, inicio, 13);
        // The size test catches a field cut short by the end of the line, and thirteen digits
        // can't overflow 64 bits. After an earlier failure the result is 0, which goes nowhere
        // because the whole line is then refused.
        ok_ = ok_ && CampoDeDigitos(t) && t.size() == 13;
        return db::Money::fromCents(ok_ ? t.toLongLong() : 0);
    }
    QString doc(const QString& ocorrencia)
    {
        const QString d = documento(l_, ocorrencia);
        // Blanks around the number are accepted, but a blank field is not, since CampoDeDigitos
        // refuses the empty text.
        ok_ = ok_ && CampoDeDigitos(d.trimmed());
        return d.trimmed();
    }
    bool ok() const { return ok_; }

private:
    const QByteArray& l_;
    bool ok_ = true;
};

RetornoRecusado linhaInvalida(const QByteArray& l)
{
    // Names the line by the sequence number written in it, whereas danificado counts its place in
    // the file.
    return RetornoRecusado("Arquivo está DANIFICADO! Linha " + CampoRetorno(l, 395, 6)
                           + " com campo inválido. Favor verificar o arquivo.");
}

// A damage the reader names: the line's place in the file and what is wrong with it.
RetornoRecusado danificado(qsizetype linha, const QString& problema)
{
    return RetornoRecusado("Arquivo está DANIFICADO! Linha " + QString::number(linha).rightJustified(6, '0') + " "
                           + problema + ". Favor verificar o arquivo.");
}

// The bank numbers its records 1, 2, 3...: a sequence that is not a number, or that does not grow, means lines
// were repeated, lost or edited.
void confereSequencia(const QByteArray& l, qsizetype linha, int& anterior)
{
    const QString seq = CampoRetorno(l, 395, 6);
    // Tested before the conversion, because toInt would give 0 for a text and the user would be
    // told of a wrong order instead.
    if (!CampoDeDigitos(seq))
        throw danificado(linha, "com número sequencial não numérico (posição 395,6)");
    // Growth is what is required: 3 after 1 passes, 3 after 3 does not. As the count starts from
    // 0, the first line needs at least 1.
    if (seq.toInt() <= anterior)
        throw danificado(linha, "com número sequencial repetido ou fora de ordem (posição 395,6)");
    anterior = seq.toInt();
}

// A record holds printable text only: a control byte (a NUL, say) would cut the value it stands in.
bool temControle(const QByteArray& l)
{
    // The cast matters where char is signed: accented bytes from 0x80 up would be negative there
    // and pass for controls.
    return std::any_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

LiquidacaoRetorno liquidacao(const QByteArray& l, const QString& ocorrencia)
{
    LeitorLiquidacao r(l);
    LiquidacaoRetorno q;
    // The key is outside the reader's check: its parts fall back to 0, and the student code was
    // already tested by AnalisaRetorno.
    q.chave = chave(l);
    q.IdentOcorr = ocorrencia;
    q.sequencia = CampoRetorno(l, 395, 6);
    q.NNumDoc = r.doc(ocorrencia);
    q.DatPagto = r.data(111);
    q.Dat_Venc = r.data(147, true);
    q.Vlr_Titulo = r.centavos(153);
    q.Vlr_Pago = r.centavos(254);
    q.Vlr_Multa = r.centavos(267);
    // Joined as text without a check: "237" and "01234" give "237/01234".
    q.BcoCobrador = CampoRetorno(l, 166, 3) + "/" + CampoRetorno(l, 169, 5);
    if (!r.ok())
        throw linhaInvalida(l);
    return q;
}

RejeicaoRetorno rejeicao(const QByteArray& l, const QString& ocorrencia)
{
    RejeicaoRetorno r;
    r.chave = chave(l);
    r.NNumDoc = documento(l, ocorrencia).trimmed();
    // Six reasons of two characters, at 319, 321 and so on to 329. "00" and blanks convert to 0
    // and are skipped, so the list may be empty.
    for (int p = 319; p <= 329; p += 2) {
        const QString codigo = CampoRetorno(l, p, 2);
        if (numero(l, p, 2) != 0)
            r.motivos << TextoMotivoRejeicao(codigo);
    }
    return r;
}

void confereHeader(const QByteArray& l, const ContaRetorno& conta, Retorno& r)
{
    // The sequence must be 000001 here. As confereSequencia wants growing numbers, no line can
    // come before the header.
    const bool identidade = CampoRetorno(l, 2, 1) == "2" && CampoRetorno(l, 3, 7).toUpper() == "RETORNO"
                            && CampoRetorno(l, 10, 2) == "01" && CampoRetorno(l, 12, 15).trimmed().toUpper() == "COBRANCA"
                            && CampoRetorno(l, 77, 3) == "237"
                            && CampoRetorno(l, 80, 15).trimmed().toUpper() == "BRADESCO"
                            && CampoRetorno(l, 395, 6) == "000001";
    r.codEmpresa = CodigoEmpresa(CampoRetorno(l, 27, 20));
    r.avisoTexto = CampoRetorno(l, 109, 5);
    r.aviso = r.avisoTexto.toInt();
    r.credito = DataRetorno(CampoRetorno(l, 380, 6));
    // The emptiness test is needed because CodigoEmpresa gives "" for anything unreadable, and two
    // unreadable codes would otherwise compare equal.
    if (!identidade || r.codEmpresa.isEmpty() || r.codEmpresa != CodigoEmpresa(conta.CodEmpBco)
        || !CampoDeDigitos(r.avisoTexto) || !r.credito.isValid())
        throw RetornoRecusado(kNaoRetorno);
}

void confereConta(const QByteArray& l, const ContaRetorno& conta)
{
    const QString carteira = CampoRetorno(l, 22, 3), agencia = CampoRetorno(l, 25, 5);
    const QString cc = CampoRetorno(l, 30, 7), digito = CampoRetorno(l, 37, 1);
    // Compared as text, so leading zeros count: "19" and "019" differ, which is why the branch's
    // values arrive already filled to the file's widths.
    if (CampoRetorno(l, 21, 1) == "0" && carteira == conta.CartCobBco && agencia == conta.AgCobBco
        && cc == conta.CntCobBco && digito == conta.DigCobBco)
        return;
    // Lists the parts that differ, the file's value before the slash and the branch's after it, so
    // the user can see whether another branch's file was picked.
    QString m = "Carteira, agência e conta não conferem com a da Filial. Favor verificar o arquivo. \r\n";
    if (carteira != conta.CartCobBco)
        m += " Carteira: " + carteira + "/" + conta.CartCobBco;
    if (agencia != conta.AgCobBco)
        m += " Agencia: " + agencia + "/" + conta.AgCobBco;
    if (cc != conta.CntCobBco || digito != conta.DigCobBco)
        m += " Conta: " + cc + "-" + digito + "/" + conta.CntCobBco + "-" + conta.DigCobBco;
    throw RetornoRecusado(m + "\r\n Diretorio:" + conta.pastaRetorno);
}

void confereDetalhe(const QByteArray& l, const ContaRetorno& conta, const Retorno& r, const QString& ocorrencia)
{
    confereConta(l, conta);
    // The header's date is known to be valid by now, so an unreadable date in the detail comes out
    // null and never equals it. Occurrences other than 06, 15 and 17 aren't held to this.
    const bool mesmoCredito = DataRetorno(CampoRetorno(l, 296, 6)) == r.credito;
    if ((ocorrencia == "06" || ocorrencia == "17") && !mesmoCredito)
        throw RetornoRecusado("Retorno com liquidações efetuadas em dias diferentes. Favor verificar o arquivo.");
    if (ocorrencia == "15" && !mesmoCredito)
        throw RetornoRecusado("Retorno com ocorrencia de liquidação efetuada com cheque, porém \rcom data de crédito "
                              "diferente do retorno. Favor verificar o arquivo.");
    // Must run before separa, which passes over a code it has no branch for without a word.
    if (!OcorrenciaConhecida(ocorrencia))
        throw RetornoRecusado("Este arquivo de retorno possui uma identificação de cobrança desconhecida.\r(Ocorrência "
                              + ocorrencia + " na linha " + CampoRetorno(l, 395, 6) + ").\rFavor entrar em contato "
                              "com o suporte.");
}

void separa(const QByteArray& l, const QString& ocorrencia, Retorno& r)
{
    // These branches and the list in OcorrenciaConhecida have to change together: a code added
    // only to the list would count as a detail line and nowhere else.
    if (ocorrencia == "02") {
        ++r.qtdAceitos;
        r.aceitos << documento(l, ocorrencia).trimmed();
    } else if (ocorrencia == "03" || ocorrencia == "24") {
        r.rejeicoes << rejeicao(l, ocorrencia);
        // Counts reasons, not titles: one rejected title with three reasons adds 3.
        r.qtdRejeitados += r.rejeicoes.last().motivos.size();
    } else if (ocorrencia == "06" || ocorrencia == "15" || ocorrencia == "17") {
        ++r.qtdLiquidados;
        r.liquidacoes << liquidacao(l, ocorrencia);
    } else if (ocorrencia == "10") {
        ++r.qtdCaducados;
    } else if (ocorrencia == "16") {
        ++r.qtdFuturas;
    }
}

}  // namespace

QList<QByteArray> LeLinhasRetorno(QIODevice& arquivo, QByteArray* sha256)
{
    Sha256 hash;
    QList<QByteArray> linhas;
    QByteArray atual;
    char bloco[65536];
    qint64 n;
    while ((n = arquivo.read(bloco, sizeof bloco)) > 0) {
        // Hashes the bytes as read, before line ends are dropped or long lines cut, so the hash is
        // that of the file itself.
        hash.adiciona(bloco, n);
        // Each stretch up to a line end is kept whole as far as the line's limit allows.
        const char* const fim = bloco + n;
        for (const char* p = bloco; p < fim;) {
            const auto* quebra = static_cast<const char*>(std::memchr(p, '\n', fim - p));
            const char* ate = quebra ? quebra : fim;
            // A line may continue from the previous block, so the room left depends on what is
            // already held. The limit of 402 leaves at least 401 bytes of an overlong line even
            // after a CR is dropped, and the 400 test still refuses it.
            if (const qsizetype cabe = std::min<qsizetype>(ate - p, kMaxBytesLinha - atual.size()); cabe > 0)
                atual.append(p, cabe);
            // The unfinished rest stays in atual and is completed by the next block.
            if (!quebra)
                break;
            // Looks at the collected line, not at the block, because the CR may have been the last
            // byte of the previous read.
            if (atual.endsWith('\r'))
                atual.chop(1);
            linhas << atual;
            atual.clear();
            p = quebra + 1;
        }
    }
    if (!atual.isEmpty() && atual != QByteArray(1, kCtrlZ))
        linhas << atual;
    // Covers a Ctrl-Z that was followed by a line end and so was stored as a line; left there, it
    // would stand after the trailer.
    if (!linhas.isEmpty() && linhas.last() == QByteArray(1, kCtrlZ))
        linhas.removeLast();
    if (sha256)
        *sha256 = hash.resultado();
    return linhas;
}

bool CampoDeDigitos(const QString& t) { return !t.isEmpty() && SoAlgarismos(t); }

QString CampoRetorno(const QByteArray& linha, int inicio, int tamanho)
{
    // Both bounds are clamped because sliced needs a range inside the line. For 395,6 on a line of
    // 397 bytes, three characters come back; past the end, none.
    const qsizetype de = std::min<qsizetype>(inicio - 1, linha.size());
    return Decodifica1252(QByteArrayView(linha).sliced(de, std::min<qsizetype>(tamanho, linha.size() - de)));
}

QDate DataRetorno(const QString& ddmmaa)
{
    if (ddmmaa.size() != 6 || !CampoDeDigitos(ddmmaa))
        return {};
    const QStringView t(ddmmaa);
    // "050324" is 5 March 2024. A day that doesn't exist, such as "310224", gives an invalid date,
    // which callers test with isValid.
    return QDate(2000 + t.sliced(4, 2).toInt(), t.sliced(2, 2).toInt(), t.first(2).toInt());
}

bool OcorrenciaConhecida(const QString& codigo)
{
    static const QStringList conhecidas{"02", "03", "06", "10", "15", "16", "17", "24"};
    return conhecidas.contains(codigo);
}

QString TextoOcorrencia(const QString& codigo)
{
    static const QHash<QString, QString> textos{
        {"02", "02-Entrada confirmada...Aguardar Liquidação."},
        {"03", "03-Título c Entrada Rejeitada. "},
        {"06", "06-Liquidação normal do Título."},
        {"10", "10-Caducou o título."},
        {"15", "15-Título pago com cheque"},
        {"16", "16-Título pago com cheque - vinculado."},
        {"17", "17-Liquidação não encontrada no Banco."},
        {"24", "24-Título c Entrada Rejeitada por CEP Irregular."},
    };
    // An unknown code is echoed in the text, so it can still be shown.
    return textos.value(codigo, codigo + "- Ocorrência desconhecida no sistema.");
}

QString TextoMotivoRejeicao(const QString& codigo)
{
    static const QHash<QString, QString> textos{
        {"02", "Código do Registro Detalhe Inválido"},
        {"05", "Código da Ocorrência não é Numérico"},
        {"07", "Agência/Conta Dígito Inválido"},
        {"08", "Nosso Número Inválido"},
        {"09", "Nosso Número Duplicado"},
        {"10", "Carteira Inválida"},
        {"16", "Data de Vencimento Inválida"},
        {"18", "Vencimento fora do prazo de operação"},
        {"20", "Valor do título inválido"},
        {"21", "Espécie do título inválido"},
        {"22", "Espécie não permitida para a carteira"},
        {"24", "Data de Emissão Inválida"},
        {"44", "Agência Cedente não Prevista"},
        {"48", "CEP Irregular"},
        {"50", "CEP Irregular"},
        {"63", "Entrada para título já cadastrado"},
    };
    // A reason missing from the table doesn't refuse the file: "99" is recorded as "Motivo 99 não
    // cadastrado".
    return textos.value(codigo, "Motivo " + codigo + " não cadastrado");
}

QString CodigoEmpresa(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!CampoDeDigitos(t))
        return {};
    qsizetype i = 0;
    // Stops before the last digit, so "000" becomes "0" and not the "" that means unreadable. The
    // code stays text because twenty digits can exceed 64 bits.
    while (i < t.size() - 1 && t[i] == '0')
        ++i;
    return t.mid(i);
}

ContaRetorno ContaParaRetorno(const ContaCobranca& conta, const QString& pastaRetorno)
{
    // The values follow ContaRetorno's field order, which isn't that of ContaCobranca. All are
    // strings, so a swap would compile and make the account check compare the wrong parts.
    return {conta.CodEmpBco.trimmed(),
            ZerosEsquerda(conta.CartCobBco, 3),
            ZerosEsquerda(conta.AgCobBco, 5),
            ZerosEsquerda(conta.CntCobBco, 7),
            conta.DigCobBco.trimmed(),
            pastaRetorno};
}

Retorno AnalisaRetorno(const QList<QByteArray>& linhas, const ContaRetorno& conta)
{
    Retorno r;
    bool header = false;
    int sequencia = 0;
    QHash<QByteArray, qsizetype> detalhes;  // each detail's text but its sequence, and the line it is on
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QByteArray& l = linhas[i];
        const bool trailer = l.startsWith('9');
        const bool ultima = i == linhas.size() - 1;
        if (!trailer && l.size() != kTamanhoRegistro)
            throw RetornoRecusado(kDanificado400);
        // True in both bad cases: a trailer with lines after it, and a last line that isn't a
        // trailer.
        if (trailer != ultima)
            throw RetornoRecusado(kDanificadoTrailer);
        // Comes after the position test, so a last line that starts as a trailer but was cut short
        // gets its own message.
        if (trailer && l.size() != kTamanhoRegistro)
            throw danificado(i + 1, "(Trailler) cortada: não possui 400 caracteres");
        if (l.startsWith('0')) {
            // One header only: a second one would go unchecked.
            if (header)
                throw RetornoRecusado(kNaoRetorno);
            confereHeader(l, conta, r);
            header = true;
        } else if (l.startsWith('1')) {
            if (!header)
                throw RetornoRecusado(kNaoRetorno);
            if (temControle(l))
                throw linhaInvalida(l);
            // numero would quietly turn a damaged student code into 0, so it is tested as text
            // first.
            if (!CampoDeDigitos(CampoRetorno(l, 43, 6)))
                throw danificado(i + 1, "com código do aluno não numérico (posição 43,6)");
            // The first 394 bytes leave out the sequence, so a line copied under a new number is
            // still found. Stored line numbers start at 1, which keeps -1 free for "not seen".
            const qsizetype repetida = detalhes.value(l.left(394), -1);
            if (repetida >= 0)
                throw danificado(i + 1, "repete a linha " + QString::number(repetida).rightJustified(6, '0'));
            detalhes.insert(l.left(394), i + 1);
            const QString ocorrencia = CampoRetorno(l, 109, 2);
            confereDetalhe(l, conta, r, ocorrencia);
            ++r.linhasDetalhe;
            separa(l, ocorrencia, r);
        }
        // Applies to every line, the trailer and other record types included. Coming last, it lets
        // a more telling fault of the same line, such as a repeated detail, be reported first.
        confereSequencia(l, i + 1, sequencia);
    }
    // With no lines the loop never ran, and the missing trailer is reported ahead of the missing
    // header.
    if (linhas.isEmpty())
        throw RetornoRecusado(kDanificadoTrailer);
    if (!header)
        throw RetornoRecusado(kNaoRetorno);
    return r;
}

}  // namespace tolbrin
