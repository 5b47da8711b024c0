/*
 * Builds a collection remittance as one byte array of 400-byte records and holds the character,
 * digit and amount helpers that go with it. GeraArquivoRemessa first turns the account into
 * fixed-width bytes, then has header, detalhe and mensagem append their records through Registro,
 * and closes with the trailer. Every Registro shares that array and remembers where its own record
 * began, so one must be closed with fim before the next is opened. A refused value raises
 * db::DbError, and as the array is local, the caller never receives a partial file.
 */
#include "collection/ArquivoRemessa.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace tolbrin {

namespace {

// The code points of the bytes 0x80-0x9F of Windows-1252; 0 where the byte is a control character.
constexpr char16_t k1252[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
                                0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The byte 0x80-0x9F of a character that is not a control character, "?" when the code page lacks it.
char especial1252(char32_t c)
{
    // The index is the byte's offset from 0x80: U+20AC at index 0 gives 0x80 and U+0178 at index
    // 31 gives 0x9F.
    for (int i = 0; i < 32; ++i)
        if (k1252[i] != 0 && k1252[i] == c)
            return char(0x80 + i);
    return '?';
}

QString descreveTitulo(const TituloRemessa& t)
{
    // All seven parts of the key are named so that the message points to one instalment, not just
    // to a student.
    return QStringLiteral("Título do aluno %1 (período %2, curso %3, nível %4, turma %5, plano %6, parcela %7)")
        .arg(t.Cod_Alu)
        .arg(t.Num_Per)
        .arg(t.Cod_Cur)
        .arg(t.Num_Niv)
        .arg(t.Num_Tur)
        .arg(t.Pla_Pgto)
        .arg(t.Num_Par);
}

[[noreturn]] void recusa(const QString& mensagem)
{
    throw db::DbError(mensagem);
}

// The Windows-1252 byte of a character of the remittance: accented capitals without their accents.
char byte1252(char32_t c)
{
    // Controls are blanked before anything else, so a line break or tab inside a name can't split
    // a record. Code points 0x80-0x9F are controls in Unicode, unlike the Windows-1252 bytes of
    // the same numbers.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return ' ';
    if (c < 0x80)
        return char(c);
    if (c < 0x100) {
        // RemoveAcentos gives one character back for one, so front() is the whole result: Ç is
        // written as C, while ç passes unchanged as byte 0xE7.
        const QChar semAcento = RemoveAcentos(QString(QChar(char16_t(c)))).front();
        return char(semAcento.unicode());
    }
    return especial1252(c);
}

// The account as bytes ready to write, in the widths 20, 3, 5, 7 and 1 that validaConta gives
// them. They are appended without another check, so a Conta filled elsewhere must keep these
// widths.
struct Conta {
    QByteArray empresa, carteira, agencia, conta, digito;
};

// One record being written at the end of the file: fields are appended in their order, each exactly its width;
// what does not fit is refused, naming the title (or the batch) it belongs to.
class Registro {
public:
    // The start is taken before anything is appended, because fim measures the record from it. The
    // title may be null, as in the header and trailer; chave reads it unchecked and needs a real
    // one.
    Registro(QByteArray& arquivo, const TituloRemessa* titulo) : a_(arquivo), inicio_(arquivo.size()), t_(titulo) {}

    Registro& fixo(const char* texto) { a_.append(texto); return *this; }
    Registro& repete(char c, int n) { a_.append(n, c); return *this; }
    // A text, blank-filled on the right and cut to n.
    Registro& texto(QStringView t, int n)
    {
        // Counts positions written, not UTF-16 units read: a surrogate pair is joined into one
        // character, takes one position as "?" and so leaves the width at n.
        int escritos = 0;
        for (auto it = t.begin(); it != t.end() && escritos < n; ++it, ++escritos) {
            char32_t c = it->unicode();
            if (it->isHighSurrogate() && it + 1 != t.end() && (it + 1)->isLowSurrogate()) {
                c = QChar::surrogateToUcs4(*it, *(it + 1));
                ++it;
            }
            a_.append(byte1252(c));
        }
        return repete(' ', n - escritos);
    }
    // Right-aligned in n positions, blank-filled.
    Registro& textoDireita(QStringView t, int n)
    {
        // The text is cut to n before the left padding is worked out, so a long one loses its end
        // and n - k can't go negative.
        const int k = int(std::min<qsizetype>(t.size(), n));
        return repete(' ', n - k).texto(t.left(k), k);
    }
    // A number of exactly n digits, zero-filled; refused when it does not fit.
    Registro& numero(qint64 v, int n, const char* campo)
    {
        char buf[24];
        // With n = 7, 42 gives tam = 2, five zeros and then "42". The buffer holds the longest
        // 64-bit number with its sign and terminator.
        const int tam = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        if (v < 0 || tam > n)
            recusa(QStringLiteral("%1: %2 não cabe em %3 dígitos.").arg(dono(), QString::fromUtf8(campo)).arg(n));
        return repete('0', n - tam).fixo(buf);
    }
    Registro& exato(const QString& t, int n, const char* campo)
    {
        // Checks the length alone, not that the characters are digits. A short number is refused
        // instead of padded, since padding would make it a different number.
        if (t.size() != n)
            recusa(QStringLiteral("%1: %2 \"%3\" deve ter %4 caracteres.").arg(dono(), QString::fromUtf8(campo), t).arg(n));
        return texto(t, n);
    }
    Registro& data(QDate d)
    {
        if (!d.isValid())
            recusa(QStringLiteral("%1: sem data de vencimento.").arg(dono()));
        char buf[8];
        // 5 March 2024 becomes "050324"; the six digits and the terminator fit in the eight bytes.
        std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.day(), d.month(), d.year() % 100);
        return fixo(buf);
    }
    Registro& centavos(db::Money valor)
    {
        // Tested ahead of numero so that the message shows the amount in its usual form, not in
        // cents. 1.234,50 is 123450 cents and is written as 0000000123450.
        if (valor.cents() < 0 || valor.cents() > 9999999999999LL)
            recusa(QStringLiteral("%1: o valor %2 não cabe em 13 dígitos positivos.").arg(dono(), FormataValorBanco(valor)));
        return numero(valor.cents(), 13, "o valor");
    }
    Registro& conta(const Conta& c)
    {
        // Sixteen bytes in this fixed order; the company code is left out because the header alone
        // carries it.
        a_.append(c.carteira).append(c.agencia).append(c.conta).append(c.digito);
        return *this;
    }
    // The key of the title: the digits of its period (YYYY/N) and its parts.
    Registro& chave()
    {
        const QString& per = t_->Num_Per;
        // The size is tested first, so per[4] and the single character from position 5 exist.
        // "2024/1" is then written as "20241", and the whole key takes 25 positions.
        if (per.size() != 6 || per[4] != '/' || !SoAlgarismos(QStringView(per).left(4)) || !SoAlgarismos(QStringView(per).mid(5)))
            recusa(QStringLiteral("%1: o período \"%2\" não tem a forma AAAA/N.").arg(dono(), per));
        return texto(QStringView(per).left(4), 4)
            .texto(QStringView(per).mid(5), 1)
            .numero(t_->Cod_Alu, 6, "o código do aluno")
            .numero(t_->Cod_Cur, 3, "o curso")
            .numero(t_->Num_Niv, 3, "o nível")
            .numero(t_->Num_Tur, 3, "a turma")
            .numero(t_->Pla_Pgto, 3, "o plano")
            .numero(t_->Num_Par, 2, "a parcela");
    }
    void fim(int sequencia)
    {
        numero(sequencia, 6, "a sequência");
        // Catches a change to a record's fields that alters their total width, which would shift
        // every later position. The line end is added after the test, as it doesn't count in the
        // 400.
        if (a_.size() - inicio_ != kTamanhoRegistro)
            recusa(QStringLiteral("Registro da remessa com %1 posições em vez de %2.")
                       .arg(a_.size() - inicio_)
                       .arg(kTamanhoRegistro));
        a_.append("\r\n");
    }

private:
    QString dono() const { return t_ ? descreveTitulo(*t_) : QStringLiteral("Remessa"); }

    QByteArray& a_;
    qsizetype inicio_;
    const TituloRemessa* t_;
};

// A field of digits of the account, at most n of them and at least one, zero-filled on the left.
QByteArray digitosConta(const QString& texto, int n, const QString& campo)
{
    // Surrounding blanks are dropped before the length is judged: " 12 " with n = 3 gives "012".
    // The empty text needs its own test because SoAlgarismos accepts it.
    const QString t = texto.trimmed();
    if (!SoAlgarismos(t) || t.size() > n || t.isEmpty())
        recusa(QStringLiteral("Conta de cobrança da filial: %1 \"%2\" deve ter até %3 dígitos.").arg(campo, t).arg(n));
    return t.toLatin1().rightJustified(n, '0');
}

Conta validaConta(const ContaCobranca& c)
{
    Conta r;
    const QString empresa = c.CodEmpBco.trimmed();
    if (!SoAlgarismos(empresa) || empresa.isEmpty() || empresa.size() > 20)
        recusa(QStringLiteral("Conta de cobrança da filial: o código da empresa no banco \"%1\" deve ter de 1 a 20 dígitos.")
                   .arg(empresa));
    r.empresa = empresa.toLatin1().rightJustified(20, '0');
    r.carteira = digitosConta(c.CartCobBco, 3, "a carteira");
    r.agencia = digitosConta(c.AgCobBco, 5, "a agência");
    r.conta = digitosConta(c.CntCobBco, 7, "a conta");
    // Upper case only, so "p" is refused while "P" passes. The "?" lets the digit be absent.
    static const QRegularExpression digito("^[0-9A-Z]?$");
    const QString d = c.DigCobBco.trimmed();
    if (!digito.match(d).hasMatch())
        recusa(QStringLiteral("Conta de cobrança da filial: o dígito da conta \"%1\" deve ser um algarismo ou uma letra.").arg(d));
    // An absent digit becomes a blank to hold its position; an empty one would make every record
    // that carries the account a byte short.
    r.digito = d.isEmpty() ? QByteArray(" ") : d.toLatin1();
    return r;
}

void header(QByteArray& a, const Conta& conta, const ContaCobranca& c, int lote, QDate data)
{
    // The widths add up to 394 before the sequence, which fim completes to 400. A change to one
    // field has to be made up in the blank filler.
    Registro(a, nullptr)
        .fixo("01REMESSA01")
        .texto(u"COBRANCA", 15)
        .fixo(conta.empresa.constData())
        .textoDireita(QString("(" + c.Sgl_Uni + ")" + c.Raz_Soc).left(30), 30)
        .fixo("237")
        .texto(u"BRADESCO", 15)
        .data(data)
        .repete(' ', 8)
        .fixo("MX")
        .numero(lote, 7, "o número do lote")
        .repete(' ', 277)
        .fim(1);
}

void detalhe(QByteArray& a, const Conta& conta, const TituloRemessa& t, QDate data, int seq)
{
    // Keeps the first eight digits and drops the rest of the text: "01310-100" gives "01310100".
    // Positions without a digit stay "0", and the ninth byte stays the terminator that fixo relies
    // on.
    char cep[9] = "00000000";
    int n = 0;
    for (QChar c : t.CEP_Res)
        if (c >= '0' && c <= '9' && n < 8)
            cep[n++] = char(c.unicode());
    // The account falls on positions 22-37 and the key on 38-62, the same places from which the
    // return reader takes them, so moving either here breaks the match with the titles when the
    // return is read.
    Registro(a, &t)
        .fixo("1")
        .repete(' ', 19)
        .fixo("0")
        .conta(conta)
        .chave()
        .fixo("000" "0" "0000")
        .exato(t.NNumBco, 11, "o nosso número")
        .exato(t.DigNNumBco, 1, "o dígito do nosso número")
        .repete('0', 10)
        .fixo("1 ")
        .repete(' ', 11)
        .fixo("2  01")
        .exato(t.NNumDoc, 10, "o número do documento")
        .data(t.Dat_Ven)
        .centavos(t.Vlr_APagar + t.VlrTarCob)
        .repete(' ', 3)
        .fixo("0000012N")
        .data(data)
        .fixo("0000")
        .repete('0', 13)
        .fixo("000000")
        .repete('0', 39)
        .fixo("98")
        .repete('0', 14)
        .texto(t.Nom_Alu, 40)
        .texto(t.End_Res, 40)
        .repete(' ', 12)
        .fixo(cep)
        .repete(' ', 60)
        .fim(seq);
}

void mensagem(QByteArray& a, const Conta& conta, const TituloRemessa& t, int seq)
{
    if (t.Multa.cents() < 0)
        recusa(QStringLiteral("%1: a multa não pode ser negativa.").arg(descreveTitulo(t)));
    // The empty text still fills its 80 positions with blanks, so the record keeps its shape when
    // there is no balance to mention. With a balance, anything other than "D" is worded as a
    // credit.
    const char* saldo = "";
    if (t.Per_DebCreAcu > 0)
        saldo = t.Flg_DebCre == "D" ? "HA DEBITO INCORPORADO AO VAL. DO DOCUMENTO" : "HA CREDITO INCORPORADO AO VAL. DO DOCTO";
    // The amount after the due date is the detail's amount plus the fine: 100,00 with a charge of
    // 2,50 and a fine of 2,00 reads 104,50. Its accented capital is written plain by texto.
    Registro(a, &t)
        .fixo("2")
        .texto(QStringLiteral("SR.CAIXA APÓS O VENCIMENTO COBRAR R$ ") + FormataValorBanco(t.Vlr_APagar + t.VlrTarCob + t.Multa), 80)
        .texto(QString("TARIFA DE COBRANCA DE " + FormataValorBanco(t.VlrTarCob) + " INCLUSA"), 80)
        .texto(QString::fromLatin1(t.Per_Des > 0 ? "HA DESCONTO PROMOCIONAL, JA INCORPORADO" : ""), 80)
        .texto(QString::fromLatin1(saldo), 80)
        .repete(' ', 45)
        .conta(conta)
        .exato(t.NNumBco, 11, "o nosso número")
        .exato(t.DigNNumBco, 1, "o dígito do nosso número")
        .fim(seq);
}

}  // namespace

QString RemoveAcentos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        // Replaces character for character, so the length never changes and field widths computed
        // earlier still hold. Letters outside these cases, such as Ä or Ñ, pass as they are.
        switch (c.unicode()) {
        case u'Ã': case u'Â': case u'À': case u'Á': c = 'A'; break;
        case u'Ê': case u'È': case u'É': c = 'E'; break;
        case u'Î': case u'Ì': case u'Í': c = 'I'; break;
        case u'Ô': case u'Õ': case u'Ò': case u'Ó': c = 'O'; break;
        case u'Û': case u'Ù': case u'Ú': c = 'U'; break;
        case u'Ç': c = 'C'; break;
        case u'ª': case u'º': c = '.'; break;
        default: break;
        }
    }
    return r;
}

bool SoAlgarismos(QStringView t)
{
    // Compares with ASCII digits on purpose: digits of other scripts would pass a Unicode test and
    // then have no place in a Latin-1 field.
    for (QChar c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QString Decodifica1252(QByteArrayView bytes)
{
    // Latin-1 but for 0x80-0x9F, where the code page has its own signs (the unassigned keep their code).
    QString r = QString::fromLatin1(bytes);
    // fromLatin1 gives one character per byte with the same number, so only this range needs
    // replacing and positions in the text still equal positions in the bytes.
    for (QChar& c : r)
        if (const char16_t u = c.unicode(); u >= 0x80 && u < 0xA0 && k1252[u - 0x80] != 0)
            c = QChar(k1252[u - 0x80]);
    return r;
}

QByteArray Codifica1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    // Going through UCS-4 makes a surrogate pair one "?" instead of two. Bytes 0xA0-0xFF bypass
    // byte1252, which would strip the accents: Ã stays 0xC3 here.
    for (const char32_t c : texto.toUcs4())
        r += c < 0x100 && c >= 0xA0 ? char(c) : byte1252(c);
    return r;
}

QString FormataValorBanco(db::Money valor)
{
    const qint64 c = valor.cents();
    // The sign is set aside because the remainder of a negative number is negative too; -5 cents
    // must read "-0,05".
    const qint64 absoluto = c < 0 ? -c : c;
    QString inteiro = QString::number(absoluto / 100);
    // Working from the right keeps the remaining insertion points valid: "1234567" becomes
    // "1234.567" and then "1.234.567".
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, '.');
    return (c < 0 ? "-" : "") + inteiro + "," + QString::number(absoluto % 100).rightJustified(2, '0');
}

QString NomeArquivoRemessa(QDate data, int remessasDoDia)
{
    // Count 7 on 5 March gives CB050307.REM; a count of 112 contributes "12".
    return "CB" + data.toString("ddMM") + QString::number(remessasDoDia).rightJustified(2, '0').right(2) + ".REM";
}

QByteArray GeraArquivoRemessa(const ContaCobranca& c, int lote, QDate data, const QList<TituloRemessa>& titulos)
{
    // Two records per title plus header and trailer must fit the six-digit sequence, which allows
    // 499998 titles. Done in 64 bits and before any work.
    if (2 * qint64(titulos.size()) + 2 > 999999)
        recusa(QStringLiteral("A remessa tem títulos demais para um arquivo: %1.").arg(titulos.size()));
    const Conta conta = validaConta(c);
    QByteArray arquivo;
    arquivo.reserve((kTamanhoRegistro + 2) * (2 * titulos.size() + 2));
    header(arquivo, conta, c, lote, data);
    // The header took 1, so title k gets 2k and 2k + 1. Three titles use 2 to 7 and the trailer is
    // 8; with no titles the trailer is 2.
    int s = 1;
    for (const TituloRemessa& t : titulos) {
        detalhe(arquivo, conta, t, data, ++s);
        mensagem(arquivo, conta, t, ++s);
    }
    Registro(arquivo, nullptr).fixo("9").repete(' ', 393).fim(s + 1);
    return arquivo;
}

}  // namespace tolbrin
