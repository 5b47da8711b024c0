/*
 * Writes and reads the text file that takes a student from one branch to another, and stores a
 * received one. The field lists kFI, kFF, kHE and kCP drive both directions, so changing one
 * changes the file format. EscritorTransferencia turns query rows into quoted lines in code page
 * 1252, closed by a record count; LeitorTransferencia checks such a file line by line and refuses
 * it at the first error. The function grava then inserts, in one transaction, the student under a
 * new code and his earlier enrolments, and returns the enrolment he is to continue.
 */
#include "enrolment/changes/ArquivoTransferencia.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace transferencia {
namespace {

// The width is checked on reading only, and 0 means no limit, as for Dsc_Cmt; the writer does not
// cut text to it.
Campo texto(const char* nome, int largura) { return {QString::fromLatin1(nome), Tipo::Texto, largura}; }
Campo inteiro(const char* nome) { return {QString::fromLatin1(nome), Tipo::Inteiro}; }
Campo numero(const char* nome) { return {QString::fromLatin1(nome), Tipo::Numero}; }
Campo data(const char* nome) { return {QString::fromLatin1(nome), Tipo::Data}; }
// Holds a position in the line: it is written as NULL and read as null whatever the file has
// there.
Campo nulo(const char* nome) { return {QString::fromLatin1(nome), Tipo::SempreNulo}; }

// Values are matched by position and a line with another number of values is refused, so adding,
// removing or moving an entry breaks the exchange with a branch that uses the former list. sNomEsc
// and sDscSer come from joined tables and travel so that the receiver can check the school and
// grade codes.
const QVector<Campo> kFI = {
    inteiro("Cod_Alu"), texto("Nom_Alu", 50), texto("Flg_Sxo", 1), data("Dat_Nas"), texto("Sgl_Uni", 3),
    texto("Flg_Sit", 1), texto("Tel_Rsd", 25), texto("Tel_Tra", 25), texto("Nom_Pai", 25), texto("Nom_Mae", 25),
    texto("Flg_Res", 1), texto("Nom_Res", 40), texto("Flg_SxoRes", 1), texto("End_Res", 50), texto("Bai_Res", 20),
    texto("Cid_Res", 20), texto("UF_Res", 2), texto("CEP_Res", 9), texto("Tel_RsdRes", 25), texto("Tel_TraRes", 25),
    texto("Num_CPFRes", 18), nulo("Dat_Cri"), nulo("Num_Alt"), texto("Email_Res", 50), texto("Email_Alu", 50),
    inteiro("iCodEsc"), texto("sCodSer", 2), data("Dat_AtuEsc"), texto("Flg_Cob", 1), texto("Dsc_Cmt", 0),
    texto("sNomEsc", 50), texto("sDscSer", 20), texto("sIdnAso", 50),
    // The access password never leaves the branch.
    nulo("sSnhAso")};

// The function grava stores none of these records; after reading they stay in ArquivoLido::ff.
const QVector<Campo> kFF = {
    texto("Num_Per", 8), inteiro("Cod_Alu"), inteiro("Cod_Cur"), inteiro("Num_Niv"), inteiro("Num_Tur"),
    inteiro("Pla_Pgto"), inteiro("Num_Par"), texto("Sgl_Uni", 3), inteiro("Num_BCX"), inteiro("Cod_Bxa"),
    numero("Vlr_Par"), numero("Per_Des"), numero("Vlr_Mul"), numero("Vlr_Pgt"), data("Dat_Pgt"), data("Dat_Ven"),
    inteiro("Cod_Usu"), texto("Flg_Mul", 1), texto("Flg_DesCPB", 1)};

// Apart from Marca, the names are also column names of TbMatricula, used to build its INSERT.
// Marca is no column: adicionaLinhas fills it in, and it tells the receiver which enrolment is
// being transferred.
const QVector<Campo> kHE = {
    texto("Num_Per", 8), inteiro("Cod_Cur"), inteiro("Num_Niv"), inteiro("Num_Tur"), inteiro("Cod_Alu"),
    texto("Flg_Uni", 1), texto("Sgl_Uni", 3), texto("Nom_Fra", 15), texto("Flg_Mat", 2), texto("Flg_Fec", 5),
    texto("Flg_Apr", 1), numero("Not_MF"), texto("Cod_Coe", 1), inteiro("Pla_Pgto"), texto("Dsc_TPM", 20),
    numero("Per_Des"), numero("Per_DesAdc1"), numero("Per_DesAdc2"), numero("Per_DesAdc3"), data("Dat_ValPreMat"),
    texto("Flg_MatDep", 2), inteiro("Num_Fal"), inteiro("Num_FalCos"), numero("Not_MedLic"), numero("Not_MPE"),
    numero("Not_MPO"), numero("Not_FE"), numero("Not_FO"), numero("Not_NovMPO"), numero("Not_NovMPE"),
    numero("Not_NovFE"), numero("Not_ILP"), numero("Not_ASS"), numero("Not_ClassPart"), numero("Not_TermPaper"),
    numero("Not_CompAR"), numero("Not_LGP"), numero("Not_Did"), numero("Not_MedTra"), numero("Not_MedPrv"),
    numero("Not_NovFO"), texto("Flg_ExeMP", 1), texto("Flg_ExeF", 1), texto("Flg_PlnMP", 1), texto("Flg_PlnF", 1),
    texto("Cod_CoeLic", 1), texto("Flg_CGR", 1), texto("Flg_FF", 1), texto("Flg_CAA", 1), texto("Sgl_UniAnt", 20),
    texto("Sgl_UniPro", 20), nulo("Dat_Cri"), nulo("Num_Alt"), numero("Not_CCLSEsc"), numero("Not_CCLSOra"),
    texto("Via_HE", 1), texto("Flg_OriCAA", 1), {QStringLiteral("Marca"), Tipo::Marca}};

const QVector<Campo> kCP = {
    texto("Num_Per", 8), inteiro("Cod_Cur"), inteiro("Num_Niv"), inteiro("Num_Tur"), inteiro("Cod_Alu"),
    inteiro("iNumLic"), texto("sFlgSit", 1), data("dDatIni"), data("dDatFim"), numero("nNotBP"), numero("nNotRT"),
    numero("nNotAO"), numero("nNotAD"), texto("sFlgEX", 1), numero("nNotEX"), texto("sFlgLC", 1), numero("nNotFin")};

// Columns the receiving branch writes; everything else in a line is only read. The web-site login is given again
// at the receiving branch: its identification travels without the password, and only the individual record's
// access function writes the two.
const QStringList kInsFI = {
    "Cod_Alu", "Nom_Alu", "Flg_Sxo", "Dat_Nas", "Sgl_Uni", "Flg_Sit", "Tel_Rsd", "Tel_Tra", "Nom_Pai", "Nom_Mae",
    "Flg_Res", "Nom_Res", "Flg_SxoRes", "End_Res", "Bai_Res", "Cid_Res", "UF_Res", "CEP_Res", "Tel_RsdRes",
    "Tel_TraRes", "Num_CPFRes", "Email_Res", "Email_Alu", "iCodEsc", "sCodSer", "Dat_AtuEsc"};

// Fields that are always null are left out of the INSERT instead of being bound as null, so the
// table's own defaults apply to columns such as Dat_Cri. Marca is left out because the table has
// no such column.
QStringList colunasDe(const QVector<Campo>& campos)
{
    QStringList r;
    for (const Campo& c : campos)
        if (c.tipo != Tipo::SempreNulo && c.tipo != Tipo::Marca)
            r << c.nome;
    return r;
}

// The 32 positions 0x80..0x9F of code page 1252; 0 where the code page has no character.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

// Line numbers count from 1 and include the header line, as a text editor shows them.
[[noreturn]] void recusa(int linha, const QString& motivo)
{
    throw db::DbError(QStringLiteral("Arquivo de transferência inválido: linha %1: %2.").arg(linha).arg(motivo));
}

// The position counts the values of the record from 1, without the tag.
[[noreturn]] void recusaCampo(int linha, int posicao, const Campo& campo, const QString& motivo)
{
    recusa(linha, QStringLiteral("campo %1 (%2): %3").arg(posicao).arg(campo.nome, motivo));
}

// The format has no escape, so a value must not contain what delimits it: a line break would end
// the record and a double quote could end the value. The pair "\r\n" goes first so that it becomes
// one blank and not two.
QString limpaTexto(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    return s;
}

// An exact decimal text ("12.5000") or a floating value in the general format: up to 15 significant digits,
// no trailing zeros, the decimal comma.
QString textoNumero(const QVariant& v)
{
    QString s;
    if (v.typeId() == QMetaType::QString) {
        s = v.toString().trimmed();
        // Zeros are dropped only after a decimal point, otherwise "100" would shrink to "1".
        // "12.5000" becomes "12.5" and finally "12,5"; "3.000" becomes "3." and then "3"; "-0.00"
        // is reduced to "-0", which the next test turns into "0".
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
    } else {
        s = QString::number(v.toDouble(), 'g', 15);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The two special types come before the null test. A missing mark has to be written as empty text,
// because leValor accepts only empty or "X" there and would refuse NULL.
QString textoValor(const Campo& campo, const QVariant& v)
{
    if (campo.tipo == Tipo::SempreNulo)
        return QStringLiteral("NULL");
    if (campo.tipo == Tipo::Marca)
        return v.toString();
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (campo.tipo) {
    case Tipo::Inteiro:
        return QString::number(v.toLongLong());
    case Tipo::Numero:
        return textoNumero(v);
    case Tipo::Data: {
        // Midnight counts as no time: 5 March 2020 at 0:00 is written "05/03/2020", 10 characters,
        // and at 14:30 "05/03/2020 14:30:00", 19 characters. leValor tells the two forms apart by
        // these lengths.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        QString s = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (dt.time() != QTime(0, 0))
            s += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return s;
    }
    default:
        return limpaTexto(v.toString());
    }
}

// The inverse of textoValor, given the value without its quotes. A value that doesn't fit its
// field's type throws with its line and position; nothing is corrected. A text that consists of
// exactly NULL comes back as null.
QVariant leValor(int linha, int posicao, const Campo& campo, const QString& s)
{
    if (campo.tipo == Tipo::Marca) {
        if (!s.isEmpty() && s != QLatin1String("X"))
            recusaCampo(linha, posicao, campo, QStringLiteral("marca diferente de X"));
        return s;
    }
    // Written as NULL here; a sender on an earlier release fills them, and the receiving branch keeps none.
    if (s == QLatin1String("NULL") || campo.tipo == Tipo::SempreNulo)
        return QVariant();
    switch (campo.tipo) {
    case Tipo::Inteiro: {
        // The pattern shuts out the surrounding blanks that toLongLong would accept, and the range
        // test covers what ten digits still allow: 9999999999 matches the pattern but exceeds 32
        // bits.
        static const QRegularExpression re(QStringLiteral("^-?\\d{1,10}$"));
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (!re.match(s).hasMatch() || !ok || n > 2147483647LL || n < -2147483648LL)
            recusaCampo(linha, posicao, campo, QStringLiteral("número inteiro inválido \"%1\"").arg(s));
        return n;
    }
    case Tipo::Numero: {
        static const QRegularExpression re(QStringLiteral("^-?\\d{1,15}(,\\d{1,15})?$|^-?\\d(,\\d+)?E[-+]\\d{1,3}$"));
        if (!re.match(s).hasMatch())
            recusaCampo(linha, posicao, campo, QStringLiteral("número inválido \"%1\"").arg(s));
        // The number stays text, with a point for the comma, so "12,5" goes on as "12.5" and no
        // digit is lost in a conversion to binary.
        return QString(s).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    case Tipo::Data: {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid() || (s.size() != 10 && s.size() != 19))
            recusaCampo(linha, posicao, campo, QStringLiteral("data inválida \"%1\"").arg(s));
        if (s.size() == 10)
            return d;
        // mid(10) keeps the blank between date and time, and the format begins with a blank to
        // match it.
        const QTime t = QTime::fromString(s.mid(10), QStringLiteral(" HH:mm:ss"));
        if (!t.isValid())
            recusaCampo(linha, posicao, campo, QStringLiteral("data inválida \"%1\"").arg(s));
        return QDateTime(d, t);
    }
    default:
        if (campo.largura > 0 && s.size() > campo.largura)
            recusaCampo(linha, posicao, campo, QStringLiteral("texto maior que %1 caracteres").arg(campo.largura));
        return s;
    }
}

// An unknown tag returns false and leaves r untouched, so r may be read only after a true result.
bool registroDaEtiqueta(const QString& tag, Registro& r)
{
    for (Registro c : {Registro::FI, Registro::FF, Registro::HE, Registro::CP})
        if (etiqueta(c) == tag) {
            r = c;
            return true;
        }
    return false;
}

// Names go in lower case, so it doesn't matter in which case the database returns them; adiciona
// looks them up the same way.
Valores valoresDoRegistro(const QSqlRecord& rec)
{
    Valores v;
    for (int i = 0; i < rec.count(); ++i)
        v.insert(rec.fieldName(i).toLower(), rec.value(i));
    return v;
}

// Runs a statement and adds one line per row.
int adicionaLinhas(EscritorTransferencia& escritor, Registro r, db::Query& q, const DadosTransferencia* marca)
{
    q.exec();
    int n = 0;
    while (q.next()) {
        Valores v = valoresDoRegistro(q.record());
        if (marca) {
            // The query already fixes the student, so period, course, level and class suffice to
            // recognise the transferred enrolment. The others of the period get an empty mark.
            const bool transferida = v.value("num_per").toString() == marca->numPer
                                     && v.value("cod_cur").toInt() == marca->codCur
                                     && v.value("num_niv").toInt() == marca->numNiv
                                     && v.value("num_tur").toInt() == marca->numTur;
            v.insert(QStringLiteral("marca"), transferida ? QStringLiteral("X") : QString());
        }
        escritor.adiciona(r, v);
        ++n;
    }
    return n;
}

// Table and column names are put into the statement as text, because a bound parameter can stand
// only for a value. The callers take them from literals and the lists above, while the received
// data is bound. A column absent from valores is inserted as null.
void insere(db::Connection& c, const QString& tabela, const QStringList& colunas, const Valores& valores)
{
    QStringList marcadores;
    for (int i = 0; i < colunas.size(); ++i)
        marcadores << QStringLiteral(":v%1").arg(i);
    db::Query q(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabela, colunas.join(QLatin1String(", ")), marcadores.join(QLatin1String(", "))));
    for (int i = 0; i < colunas.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), valores.value(colunas[i]));
    q.exec();
}

// A code of the file kept only where this branch has it under the same name.
QVariant codigoConferido(db::Connection& c, const QString& sql, const QVariant& codigo, const QVariant& nome)
{
    // Without both code and name there is nothing to compare, and the code is dropped. This keeps
    // a student from being tied to a different school that happens to have the same number at this
    // branch.
    if (codigo.isNull() || nome.isNull())
        return QVariant();
    db::Query q(c, sql);
    q.bind("c", codigo).bind("n", nome).exec();
    return q.first() ? codigo : QVariant();
}

}  // namespace

// A tag must stay two characters long: LeitorTransferencia::le cuts it with left(2) and takes the
// values from the fifth character on.
QString etiqueta(Registro r)
{
    switch (r) {
    case Registro::FI: return QStringLiteral("FI");
    case Registro::FF: return QStringLiteral("FF");
    case Registro::HE: return QStringLiteral("HE");
    case Registro::CP: return QStringLiteral("CP");
    }
    return {};
}

const QVector<Campo>& campos(Registro r)
{
    switch (r) {
    case Registro::FI: return kFI;
    case Registro::FF: return kFF;
    case Registro::HE: return kHE;
    case Registro::CP: break;
    }
    return kCP;
}

// Below 0x80 and from 0xA0 to 0xFF the code page equals Unicode, so the unit is copied. Otherwise
// its place in the table gives the byte: the euro sign, 0x20AC, is at index 0 and becomes 0x80.
// What isn't found becomes '?', one for each UTF-16 unit.
QByteArray paraCp1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar ch : texto) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252Alto[i] == u && u != 0)
                b = static_cast<char>(0x80 + i);
        r.append(b);
    }
    return r;
}

QString deCp1252(const QByteArray& bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A zero in the table marks a byte without a character, which becomes '?' below; a zero
        // byte in the input ends up the same way.
        const char16_t u = (b >= 0x80 && b < 0xA0) ? kCp1252Alto[b - 0x80] : char16_t(b);
        r.append(u ? QChar(u) : QChar(u'?'));
    }
    return r;
}

// The header line has no quotes and isn't counted in linhas_. Its texts go in by a single arg
// call, so a "%1" inside one of them isn't taken for a marker.
EscritorTransferencia::EscritorTransferencia(const DadosTransferencia& dados)
{
    texto_ = paraCp1252(QStringLiteral("%1,%2,%3\r\n")
                            .arg(limpaTexto(dados.sglUniOri.trimmed()), limpaTexto(dados.destino),
                                 dados.data.toString(QStringLiteral("dd/MM/yyyy"))));
}

void EscritorTransferencia::adiciona(Registro r, const Valores& valores)
{
    QStringList textos;
    // Rows from the database carry lower-case names, while values read by LeitorTransferencia keep
    // the names of the field lists; trying both lets either kind be written. A field found under
    // neither name is written as NULL, and extra columns of a "SELECT *" are ignored.
    for (const Campo& c : campos(r))
        textos << textoValor(c, valores.value(c.nome.toLower(), valores.value(c.nome)));
    texto_ += paraCp1252(etiqueta(r) + QStringLiteral(",\"") + textos.join(QLatin1String("\",\"")) + QStringLiteral("\"\r\n"));
    ++linhas_;
}

// The closing count covers the records only, neither the header nor itself, and le compares it
// with what it read to notice a cut file.
QByteArray EscritorTransferencia::conteudo() const
{
    return texto_ + QByteArray::number(linhas_) + "\r\n";
}

// The records go out as FI, FF, HE, CP, and the reader insists on FI before HE and CP. FF and CP
// are limited to the transferred class, but HE takes all the student's enrolments of the period,
// which is why only that call passes &d for the mark.
QByteArray EscritorTransferencia::geraDoBanco(db::Connection& c, const DadosTransferencia& d)
{
    EscritorTransferencia e(d);
    db::Query fi(c, "SELECT A.Cod_Alu, A.Nom_Alu, A.Flg_Sxo, A.Dat_Nas, A.Sgl_Uni, A.Flg_Sit, A.Tel_Rsd, A.Tel_Tra, "
                    "A.Nom_Pai, A.Nom_Mae, A.Flg_Res, A.Nom_Res, A.Flg_SxoRes, A.End_Res, A.Bai_Res, A.Cid_Res, A.UF_Res, "
                    "A.CEP_Res, A.Tel_RsdRes, A.Tel_TraRes, A.Num_CPFRes, A.Email_Res, A.Email_Alu, A.iCodEsc, A.sCodSer, "
                    "A.Dat_AtuEsc, A.Flg_Cob, A.Dsc_Cmt, E.sNomEsc, S.sDscSer, dbo.FnIdAcessoAluno(A.Cod_Alu) AS sIdnAso "
                    "FROM TbAlunos A "
                    "LEFT JOIN TbEscolas E ON E.iCodEsc = A.iCodEsc LEFT JOIN TbSeries S ON S.sCodSer = A.sCodSer "
                    "WHERE A.Cod_Alu = :a");
    fi.bind("a", d.codAlu);
    adicionaLinhas(e, Registro::FI, fi, nullptr);
    db::Query ff(c, "SELECT * FROM TbFF WHERE Cod_Alu = :a AND Num_Per = :p AND Cod_Cur = :c AND Num_Niv = :n "
                    "AND Num_Tur = :t ORDER BY Pla_Pgto, Num_Par");
    ff.bind("a", d.codAlu).bind("p", d.numPer).bind("c", d.codCur).bind("n", d.numNiv).bind("t", d.numTur);
    adicionaLinhas(e, Registro::FF, ff, nullptr);
    db::Query he(c, "SELECT * FROM TbMatricula WHERE Cod_Alu = :a AND Num_Per = :p ORDER BY Num_Per, Cod_Cur, Num_Niv");
    he.bind("a", d.codAlu).bind("p", d.numPer);
    adicionaLinhas(e, Registro::HE, he, &d);
    db::Query cp(c, "SELECT * FROM TbLicMatLV WHERE Cod_Alu = :a AND Num_Per = :p AND Cod_Cur = :c AND Num_Niv = :n "
                    "AND Num_Tur = :t ORDER BY iNumLic");
    cp.bind("a", d.codAlu).bind("p", d.numPer).bind("c", d.codCur).bind("n", d.numNiv).bind("t", d.numTur);
    adicionaLinhas(e, Registro::CP, cp, nullptr);
    return e.conteudo();
}

// Replaces the characters Windows forbids in file names, and control characters, by "_": "Ana/Bia"
// gives "TROU-Ana_Bia.TXT".
QString EscritorTransferencia::nomeArquivo(const QString& nomeAluno)
{
    QString nome = nomeAluno;
    for (QChar& ch : nome)
        if (QStringLiteral("\\/:*?\"<>|").contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    return QStringLiteral("TROU-") + nome + QStringLiteral(".TXT");
}

// A file of the same name is overwritten. The flush is tested as well because write may only fill
// the buffer, and a full disk would then show up only there.
QString EscritorTransferencia::grava(const QString& pasta, const QString& nomeAluno, const QByteArray& conteudo)
{
    const QString caminho = QDir(pasta).filePath(nomeArquivo(nomeAluno));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        throw db::DbError(QStringLiteral("Não foi possível gravar o arquivo de transferência \"%1\": %2")
                              .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    return caminho;
}

ArquivoLido LeitorTransferencia::le(const QByteArray& bytes)
{
    // Splitting at "\n" and dropping a final "\r" accepts both kinds of line end. Empty lines at
    // the end are removed, so they don't count as content after the total.
    QStringList linhas = deCp1252(bytes).split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    if (linhas.isEmpty())
        throw db::DbError(QStringLiteral("O arquivo de transferência está vazio."));

    ArquivoLido a;
    // Only the origin is taken from the header; the destination and the date are not looked at.
    a.origem = linhas.first().section(QLatin1Char(','), 0, 0).trimmed().left(20);
    bool temFI = false;
    bool temDepoisDoFI = false;
    int registros = 0;
    // -1 means the total line hasn't been met yet, which keeps a stated total of 0 distinct from a
    // missing one.
    int totalInformado = -1;
    for (int i = 1; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const int numero = i + 1;
        if (totalInformado >= 0)
            recusa(numero, QStringLiteral("há conteúdo depois da linha do total de registros"));
        // A line without any quote can only be the total. Once it is read, the test above refuses
        // whatever follows.
        if (!l.contains(QLatin1Char('"'))) {
            bool ok = false;
            totalInformado = l.trimmed().toInt(&ok);
            if (!ok || totalInformado < 0)
                recusa(numero, QStringLiteral("linha sem valores entre aspas que não é o total de registros"));
            continue;
        }
        // A quoted line with an unknown tag is passed over and not counted in registros.
        Registro r;
        if (!registroDaEtiqueta(l.left(2), r))
            continue;
        // The minimum of 5 makes sure that the opening and closing quotes are two characters: FI,"
        // alone has 4 and would pass both of the other tests.
        if (!l.startsWith(l.left(2) + QStringLiteral(",\"")) || !l.endsWith(QLatin1Char('"')) || l.size() < 5)
            recusa(numero, QStringLiteral("registro %1 fora do formato").arg(l.left(2)));
        // Removes the tag, the comma and the outer quotes. FI,"15","Ana" has 13 characters, so
        // mid(4, 8) leaves 15","Ana, which splits into 15 and Ana. Empty values keep their place
        // in the list.
        const QStringList textos = l.mid(4, l.size() - 5).split(QStringLiteral("\",\""));
        const QVector<Campo>& lista = campos(r);
        if (textos.size() != lista.size())
            recusa(numero, QStringLiteral("o registro %1 tem %2 valores; são esperados %3")
                               .arg(l.left(2)).arg(textos.size()).arg(lista.size()));
        Valores v;
        for (int k = 0; k < lista.size(); ++k)
            v.insert(lista[k].nome, leValor(numero, k + 1, lista[k], textos[k]));
        ++registros;
        switch (r) {
        case Registro::FI:
            if (temFI)
                recusa(numero, QStringLiteral("o registro FI aparece mais de uma vez"));
            // Only HE and CP set this flag, so an FF record before the FI is accepted.
            if (temDepoisDoFI)
                recusa(numero, QStringLiteral("o registro FI deve vir antes dos registros HE e CP"));
            temFI = true;
            a.fi = v;
            break;
        case Registro::FF: a.ff << v; break;
        case Registro::HE: temDepoisDoFI = true; a.he << v; break;
        case Registro::CP: temDepoisDoFI = true; a.cp << v; break;
        }
    }
    // These tests have to wait for the end of the file, since only then is it certain that the FI
    // or the total is missing. A file cut at the end fails for lack of its total line.
    if (!temFI)
        throw db::DbError(QStringLiteral("Arquivo de transferência inválido: falta o registro FI do aluno."));
    if (totalInformado < 0)
        throw db::DbError(QStringLiteral("Arquivo de transferência incompleto: falta a linha do total de registros."));
    if (totalInformado != registros)
        throw db::DbError(QStringLiteral("Arquivo de transferência incompleto: o total informado (%1) difere das %2 "
                                         "linhas de registro.")
                              .arg(totalInformado)
                              .arg(registros));
    return a;
}

ArquivoLido LeitorTransferencia::leArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Não foi possível ler o arquivo de transferência \"%1\": %2")
                              .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    return le(f.readAll());
}

Recebimento grava(db::Connection& c, const ArquivoLido& arquivo, const ContextoRecebimento& ctx)
{
    Recebimento r;
    r.origem = arquivo.origem;
    const QVariant nome = arquivo.fi.value(QStringLiteral("Nom_Alu"));
    // The name typed at the receiving branch must equal the one in the file, letter case included;
    // only blanks at the ends are forgiven. A file with a null name skips the test and leaves
    // nomeRecebido empty. The check comes before the transaction, so a refused name uses up no
    // student code.
    if (!nome.isNull() && nome.toString().trimmed() != ctx.nomeDigitado.trimmed())
        throw db::DbError(QStringLiteral("Nome do aluno não confere."));
    r.nomeRecebido = nome.toString();

    // The new code and all inserts lie between this line and the single commit at the end, so an
    // exception on the way leaves the function before anything is committed.
    db::Transaction t(c);
    db::Query seq(c, "SELECT Seq FROM SpCalculaSequencia('Cod_Alu', 'S')");
    seq.exec();
    seq.first();
    r.codAlu = seq.value(0).asInt();

    // The student's code and the branch in the file belong to the sender; both are replaced here,
    // and the new code goes into the enrolments and CP records below as well.
    Valores fi = arquivo.fi;
    fi.insert(QStringLiteral("Cod_Alu"), r.codAlu);
    fi.insert(QStringLiteral("Sgl_Uni"), ctx.sglUni);
    fi.insert(QStringLiteral("iCodEsc"), codigoConferido(c, "SELECT 1 FROM TbEscolas WHERE iCodEsc = :c AND sNomEsc = :n",
                                                         fi.value("iCodEsc"), fi.value("sNomEsc")));
    fi.insert(QStringLiteral("sCodSer"), codigoConferido(c, "SELECT 1 FROM TbSeries WHERE sCodSer = :c AND sDscSer = :n",
                                                         fi.value("sCodSer"), fi.value("sDscSer")));
    insere(c, QStringLiteral("TbAlunos"), kInsFI, fi);

    static const QStringList colunasHE = colunasDe(kHE);
    bool marcada = false;
    for (Valores he : arquivo.he) {
        const QString numPer = he.value("Num_Per").toString();
        // Periods are compared as text, which orders them correctly because the year comes first.
        // With a bar of "2024/2", "2024/1" is stored as history, while "2024/2" and later ones are
        // held back for the caller. The Lirvane period is stored whatever its place in that order.
        if (numPer >= ctx.numPerBarra && numPer != ctx.numPerLV) {
            // Of the enrolments the student continues, the one the sender marked, else the last.
            const bool estaMarcada = he.value("Marca").toString() == QLatin1String("X");
            // Until a mark turns up, each enrolment replaces the one before, so the last wins;
            // afterwards only another marked one can. For A, B marked and C, the result is B;
            // without the mark it is C. The row is returned as read, still with the sender's
            // Cod_Alu.
            if (estaMarcada || !marcada) {
                r.linhaHE = he;
                marcada = marcada || estaMarcada;
            }
            continue;
        }
        he.insert(QStringLiteral("Cod_Alu"), r.codAlu);
        // Overrides whatever the file says: each enrolment stored here is flagged "S" in Via_HE.
        he.insert(QStringLiteral("Via_HE"), QStringLiteral("S"));
        // The student's code is new, so a match can come only from a line repeated in the file;
        // the first one is kept.
        db::Query existe(c, "SELECT 1 FROM TbMatricula WHERE Num_Per = :p AND Cod_Cur = :c AND Num_Niv = :n "
                            "AND Num_Tur = :t AND Cod_Alu = :a");
        existe.bind("p", numPer).bind("c", he.value("Cod_Cur")).bind("n", he.value("Num_Niv"));
        existe.bind("t", he.value("Num_Tur")).bind("a", r.codAlu).exec();
        if (!existe.first())
            insere(c, QStringLiteral("TbMatricula"), colunasHE, he);
    }
    static const QStringList colunasCP = colunasDe(kCP);
    // Only the student's code is replaced; the period, course, level and class stay as sent, and
    // no test for repeated lines is made here.
    for (Valores cp : arquivo.cp) {
        cp.insert(QStringLiteral("Cod_Alu"), r.codAlu);
        insere(c, QStringLiteral("TbLicMatLV"), colunasCP, cp);
    }
    t.commit();
    return r;
}

}  // namespace transferencia
