#include "collection/ArquivoRemessa.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace tolbrin {

namespace {

constexpr int kTamanhoRegistro = 400;

// The code points 0x80-0x9F of Windows-1252 that are not control characters.
char especial1252(char32_t c)
{
    switch (c) {
    case 0x20AC: return char(0x80);
    case 0x201A: return char(0x82);
    case 0x0192: return char(0x83);
    case 0x201E: return char(0x84);
    case 0x2026: return char(0x85);
    case 0x2020: return char(0x86);
    case 0x2021: return char(0x87);
    case 0x02C6: return char(0x88);
    case 0x2030: return char(0x89);
    case 0x0160: return char(0x8A);
    case 0x2039: return char(0x8B);
    case 0x0152: return char(0x8C);
    case 0x017D: return char(0x8E);
    case 0x2018: return char(0x91);
    case 0x2019: return char(0x92);
    case 0x201C: return char(0x93);
    case 0x201D: return char(0x94);
    case 0x2022: return char(0x95);
    case 0x2013: return char(0x96);
    case 0x2014: return char(0x97);
    case 0x02DC: return char(0x98);
    case 0x2122: return char(0x99);
    case 0x0161: return char(0x9A);
    case 0x203A: return char(0x9B);
    case 0x0153: return char(0x9C);
    case 0x017E: return char(0x9E);
    case 0x0178: return char(0x9F);
    default: return '?';
    }
}

QString descreveTitulo(const TituloRemessa& t)
{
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

// A text field: the bytes of the text, blank-filled on the right and cut to n.
QByteArray brancosDireita(const QString& texto, int n)
{
    QByteArray b = Codifica1252(RemoveAcentos(texto)).left(n);
    return b + QByteArray(n - b.size(), ' ');
}

// Right-aligned in n positions, blank-filled (the text already cut to n).
QByteArray brancosEsquerda(const QString& texto, int n)
{
    QByteArray b = Codifica1252(RemoveAcentos(texto)).left(n);
    return QByteArray(n - b.size(), ' ') + b;
}

QByteArray zeros(qint64 valor, int n) { return QByteArray::number(valor).rightJustified(n, '0'); }

// A number that must fit n digits: refused, naming what it is, when it does not.
QByteArray numero(qint64 valor, int n, const QString& dono, const QString& campo)
{
    if (valor < 0 || QByteArray::number(valor).size() > n)
        recusa(QStringLiteral("%1: %2 não cabe em %3 dígitos.").arg(dono, campo).arg(n));
    return zeros(valor, n);
}

// A field of digits of the account, at most n of them (at least one when required), zero-filled on the left.
QByteArray digitosConta(const QString& texto, int n, const QString& campo, bool obrigatorio = false)
{
    static const QRegularExpression soDigitos("^[0-9]*$");
    const QString t = texto.trimmed();
    if (!soDigitos.match(t).hasMatch() || t.size() > n || (obrigatorio && t.isEmpty()))
        recusa(QStringLiteral("Conta de cobrança da filial: %1 \"%2\" deve ter até %3 dígitos.").arg(campo, t).arg(n));
    return t.toLatin1().rightJustified(n, '0');
}

QByteArray exato(const QString& texto, int n, const QString& dono, const QString& campo)
{
    if (texto.size() != n)
        recusa(QStringLiteral("%1: %2 \"%3\" deve ter %4 caracteres.").arg(dono, campo, texto).arg(n));
    return Codifica1252(texto);
}

QByteArray ddmmyy(QDate d) { return d.toString("ddMMyy").toLatin1(); }

QByteArray centavos(db::Money valor, const QString& dono)
{
    if (valor.cents() < 0 || valor.cents() > 9999999999999LL)
        recusa(QStringLiteral("%1: o valor %2 não cabe em 13 dígitos positivos.").arg(dono, FormataValorBanco(valor)));
    return zeros(valor.cents(), 13);
}

QByteArray soDigitos(const QString& texto)
{
    QByteArray d;
    for (QChar c : texto)
        if (c >= '0' && c <= '9')
            d += char(c.unicode());
    return d;
}

struct Conta {
    QByteArray empresa, carteira, agencia, conta, digito;
};

Conta validaConta(const ContaCobranca& c)
{
    Conta r;
    const QString empresa = c.CodEmpBco.trimmed();
    static const QRegularExpression codigoEmpresa("^[0-9]{1,20}$");
    if (!codigoEmpresa.match(empresa).hasMatch())
        recusa(QStringLiteral("Conta de cobrança da filial: o código da empresa no banco \"%1\" deve ter de 1 a 20 dígitos.")
                   .arg(empresa));
    r.empresa = empresa.toLatin1().rightJustified(20, '0');
    r.carteira = digitosConta(c.CartCobBco, 3, "a carteira", true);
    r.agencia = digitosConta(c.AgCobBco, 5, "a agência", true);
    r.conta = digitosConta(c.CntCobBco, 7, "a conta", true);
    static const QRegularExpression digito("^[0-9A-Z]?$");
    if (!digito.match(c.DigCobBco.trimmed()).hasMatch())
        recusa(QStringLiteral("Conta de cobrança da filial: o dígito da conta \"%1\" deve ser um algarismo ou uma letra.")
                   .arg(c.DigCobBco.trimmed()));
    r.digito = brancosEsquerda(c.DigCobBco.trimmed(), 1);
    return r;
}

QByteArray chaveTitulo(const TituloRemessa& t, const QString& dono)
{
    static const QRegularExpression periodo("^[0-9]{4}/[0-9]$");
    if (!periodo.match(t.Num_Per).hasMatch())
        recusa(QStringLiteral("%1: o período \"%2\" não tem a forma AAAA/N.").arg(dono, t.Num_Per));
    return soDigitos(t.Num_Per) + numero(t.Cod_Alu, 6, dono, "o código do aluno") + numero(t.Cod_Cur, 3, dono, "o curso")
           + numero(t.Num_Niv, 3, dono, "o nível") + numero(t.Num_Tur, 3, dono, "a turma")
           + numero(t.Pla_Pgto, 3, dono, "o plano") + numero(t.Num_Par, 2, dono, "a parcela");
}

QByteArray sequencia(int s) { return zeros(s, 6); }

QByteArray header(const Conta& conta, const ContaCobranca& c, int lote, QDate data)
{
    QByteArray r = "01REMESSA01" + brancosDireita("COBRANCA", 15) + conta.empresa
                   + brancosEsquerda(("(" + c.Sgl_Uni + ")" + c.Raz_Soc).left(30), 30) + "237"
                   + brancosDireita("BRADESCO", 15) + ddmmyy(data) + QByteArray(8, ' ') + "MX"
                   + numero(lote, 7, "Remessa", "o número do lote") + QByteArray(277, ' ') + sequencia(1);
    return r;
}

QByteArray detalhe(const Conta& conta, const TituloRemessa& t, QDate data, int seq)
{
    const QString dono = descreveTitulo(t);
    if (!t.Dat_Ven.isValid())
        recusa(QStringLiteral("%1: sem data de vencimento.").arg(dono));
    const QByteArray cep = soDigitos(t.CEP_Res);
    return "1" + QByteArray(19, ' ') + "0" + conta.carteira + conta.agencia + conta.conta + conta.digito
           + chaveTitulo(t, dono) + "000" + "0" + "0000" + exato(t.NNumBco, 11, dono, "o nosso número")
           + exato(t.DigNNumBco, 1, dono, "o dígito do nosso número") + QByteArray(10, '0') + "1" + " "
           + QByteArray(11, ' ') + "2" + "  " + "01" + exato(t.NNumDoc, 10, dono, "o número do documento")
           + ddmmyy(t.Dat_Ven) + centavos(t.Vlr_APagar + t.VlrTarCob, dono) + QByteArray(3, ' ') + "00000" + "12"
           + "N" + ddmmyy(data) + "00" + "00" + QByteArray(13, '0') + "000000" + QByteArray(13, '0')
           + QByteArray(13, '0') + QByteArray(13, '0') + "98" + QByteArray(14, '0') + brancosDireita(t.Nom_Alu, 40)
           + brancosDireita(t.End_Res, 40) + QByteArray(12, ' ') + cep.left(5).leftJustified(5, '0')
           + cep.mid(5, 3).leftJustified(3, '0') + QByteArray(60, ' ') + sequencia(seq);
}

QByteArray mensagem(const Conta& conta, const TituloRemessa& t, int seq)
{
    const QString dono = descreveTitulo(t);
    if (t.Multa.cents() < 0)
        recusa(QStringLiteral("%1: a multa não pode ser negativa.").arg(dono));
    QString saldo;
    if (t.Per_DebCreAcu > 0)
        saldo = t.Flg_DebCre == "D" ? "HA DEBITO INCORPORADO AO VAL. DO DOCUMENTO" : "HA CREDITO INCORPORADO AO VAL. DO DOCTO";
    return "2"
           + brancosDireita("SR.CAIXA APÓS O VENCIMENTO COBRAR R$ " + FormataValorBanco(t.Vlr_APagar + t.VlrTarCob + t.Multa), 80)
           + brancosDireita("TARIFA DE COBRANCA DE " + FormataValorBanco(t.VlrTarCob) + " INCLUSA", 80)
           + brancosDireita(t.Per_Des > 0 ? "HA DESCONTO PROMOCIONAL, JA INCORPORADO" : "", 80) + brancosDireita(saldo, 80)
           + QByteArray(45, ' ') + conta.carteira + conta.agencia + conta.conta + conta.digito
           + exato(t.NNumBco, 11, dono, "o nosso número") + exato(t.DigNNumBco, 1, dono, "o dígito do nosso número")
           + sequencia(seq);
}

void acrescenta(QByteArray& arquivo, const QByteArray& registro)
{
    if (registro.size() != kTamanhoRegistro)
        recusa(QStringLiteral("Registro da remessa com %1 posições em vez de %2.").arg(registro.size()).arg(kTamanhoRegistro));
    arquivo += registro;
    arquivo += "\r\n";
}

}  // namespace

QString RemoveAcentos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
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

QByteArray Codifica1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (const char32_t c : texto.toUcs4()) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            r += ' ';
        else if (c < 0x100)
            r += char(c);
        else
            r += especial1252(c);
    }
    return r;
}

QString FormataValorBanco(db::Money valor)
{
    const qint64 c = valor.cents();
    const qint64 absoluto = c < 0 ? -c : c;
    QString inteiro = QString::number(absoluto / 100);
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, '.');
    return (c < 0 ? "-" : "") + inteiro + "," + QString::number(absoluto % 100).rightJustified(2, '0');
}

QString NomeArquivoRemessa(QDate data, int remessasDoDia)
{
    return "CB" + data.toString("ddMM") + QString::number(remessasDoDia).rightJustified(2, '0').right(2) + ".REM";
}

QByteArray GeraArquivoRemessa(const ContaCobranca& c, int lote, QDate data, const QList<TituloRemessa>& titulos)
{
    if (2 * qint64(titulos.size()) + 2 > 999999)
        recusa(QStringLiteral("A remessa tem títulos demais para um arquivo: %1.").arg(titulos.size()));
    const Conta conta = validaConta(c);
    QByteArray arquivo;
    arquivo.reserve((kTamanhoRegistro + 2) * (2 * titulos.size() + 2));
    acrescenta(arquivo, header(conta, c, lote, data));
    int s = 1;
    for (const TituloRemessa& t : titulos) {
        acrescenta(arquivo, detalhe(conta, t, data, ++s));
        acrescenta(arquivo, mensagem(conta, t, ++s));
    }
    acrescenta(arquivo, "9" + QByteArray(393, ' ') + sequencia(s + 1));
    return arquivo;
}

}  // namespace tolbrin
