#include "classes/grades/MotorCDM.h"

#include "core/data/UtilitBD.h"
#include "core/session/App.h"
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>

namespace cdm {

namespace {

// Every column of an enrolment the engine reads.
const QString kColunasLidas =
    QStringLiteral("Cod_Alu, Not_MPE, Not_NovMPE, Not_MPO, Not_NovMPO, Not_FE, Not_NovFE, Not_FO, Not_NovFO, Num_Fal, "
                   "Not_ILP, Not_ASS, Not_ClassPart, Not_TermPaper, Not_CompAR, Not_LGP, Not_Did, Not_MedTra, "
                   "Not_MedPrv, Not_MF, Flg_Apr, Flg_Fec");

const QString kChave = QStringLiteral(" WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                                      "AND Num_Tur = :Num_Tur");
const QString kDaTurma = " FROM TbMatricula" + kChave;

QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }
QVariant real(Nota n) { return n ? QVariant(*n) : nulo(QMetaType::Double); }
QVariant texto(const QString& s) { return s.isEmpty() ? nulo(QMetaType::QString) : QVariant(s); }

Nota nota(const Linha& l, const char* coluna)
{
    const QVariant v = l.value(QString::fromLatin1(coluna));
    return v.isNull() ? std::nullopt : Nota(v.toDouble());
}

QString status(const Linha& l) { return l.value("FLG_FEC").toString().trimmed(); }

Linha linhaDe(const QSqlRecord& r)
{
    Linha l;
    for (int i = 0; i < r.count(); ++i)
        l.insert(r.fieldName(i).toUpper(), r.value(i));
    return l;
}

db::Query& chave(db::Query& q, const Turma& t)
{
    return q.bind("Num_Per", t.numPer).bind("Cod_Cur", t.codCur).bind("Num_Niv", t.numNiv).bind("Num_Tur", t.numTur);
}

// The columns the write touches besides the typed one: the kind's averages, the verdict and the status.
QString atribuicoes(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Regular:
        return QStringLiteral("Not_MedPrv = :Not_MedPrv, Not_MF = :Not_MF");
    case Tipo::DD:
        return QStringLiteral("Not_MF = :Not_MF");
    default:
        return QStringLiteral("Not_MedTra = :Not_MedTra, Not_MedPrv = :Not_MedPrv, Not_MF = :Not_MF");
    }
}

// A server array literal of the values; null as NULL, quotes and backslashes escaped.
QString vetor(const QList<QVariant>& valores)
{
    QStringList itens;
    for (const QVariant& v : valores) {
        if (v.isNull()) {
            itens << QStringLiteral("NULL");
            continue;
        }
        QString s = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
        s.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
        itens << '"' + s + '"';
    }
    return '{' + itens.join(',') + '}';
}

bool mesmo(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    return a.toString().trimmed() == b.toString().trimmed();
}

}  // namespace

Tipo TipoDoCurso(const QString& sglCur)
{
    const QString s = sglCur.trimmed().toUpper();
    if (s == "QVAACS")
        return Tipo::AACS;
    if (s == "QVDD")
        return Tipo::DD;
    if (s == "QVLG")
        return Tipo::LG;
    return Tipo::Regular;
}

const QStringList& ColunasDoTipo(Tipo tipo)
{
    static const QStringList regular = {"Not_MPE", "Not_NovMPE", "Not_MPO", "Not_NovMPO", "Not_FE",
                                        "Not_NovFE", "Not_FO",  "Not_NovFO",  "Num_Fal",    "Flg_Fec"};
    static const QStringList aacs = {"Not_ILP", "Not_ASS", "Not_ClassPart", "Not_TermPaper", "Not_MPE", "Not_FE", "Flg_Fec"};
    static const QStringList dd = {"Not_Did", "Flg_Fec"};
    static const QStringList lg = {"Not_CompAR", "Not_LGP", "Not_ClassPart", "Not_MPE", "Not_FE", "Flg_Fec"};
    switch (tipo) {
    case Tipo::AACS:
        return aacs;
    case Tipo::DD:
        return dd;
    case Tipo::LG:
        return lg;
    default:
        return regular;
    }
}

bool LeNota(const QString& texto, Nota* nota)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        *nota = std::nullopt;
        return true;
    }
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (!numero.match(t).hasMatch())
        return false;
    *nota = QString(t).replace(',', '.').toDouble();
    return true;
}

QString FormataNota(Nota nota)
{
    if (!nota)
        return {};
    return QString::number(*nota, 'f', 2).replace('.', App::instance().numberFormat.decimal);
}

Nota NotaEfetiva(Nota primeira, Nota nova)
{
    if (!nova)
        return primeira;
    if (!primeira)
        return nova;
    return std::max(*primeira, *nova);
}

Nota MediaTrabalhos(const QList<Nota>& componentes)
{
    double soma = 0;
    for (const Nota& n : componentes) {
        if (!n)
            return std::nullopt;
        soma += *n;
    }
    return componentes.isEmpty() ? std::nullopt : Nota(soma / componentes.size());
}

Turma Turma::Chave(const QString& numPer, int codCur, int numNiv, int numTur, const QString& sglUni)
{
    Turma t;
    t.numPer = numPer;
    t.codCur = codCur;
    t.numNiv = numNiv;
    t.numTur = numTur;
    t.sglUni = sglUni;
    return t;
}

Turma Turma::Carrega(db::Connection& c, const QString& numPer, int codCur, int numNiv, int numTur,
                     const QString& sglUni)
{
    Turma t = Chave(numPer, codCur, numNiv, numTur, sglUni);
    db::Query q(c, "SELECT C.Sgl_Cur, N.Not_Apr, D.Dsc_CDM FROM TbTurmas T "
                   "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                   "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur LEFT JOIN TbCDM D ON D.Cod_CDM = N.Cod_CDM "
                   "WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur");
    chave(q, t).exec();
    if (!q.first())
        return t;
    t.DefineFormula(q.value(0).asString(), q.value(1).asFloat(), q.value(2).asString());
    return t;
}

void Turma::DefineFormula(const QString& sgl, double aprovacao, const QString& dscCdm)
{
    sglCur = sgl.trimmed();
    notApr = aprovacao;
    formula = dscCdm;
    tipo = TipoDoCurso(sglCur);
    nomes.clear();
    erroFormula.clear();
    if (tipo == Tipo::DD)
        return;
    try {
        nomes = NomesDaFormula(formula);
    } catch (const db::DbError& e) {
        erroFormula = e.message();
    }
}

bool Turma::ProvaNaFormula(const QString& nome) const
{
    QString n = nome.toUpper();
    if (n == "NOT_MEDTRA" || n == "MEDTRA")
        return tipo == Tipo::AACS || tipo == Tipo::LG;
    if (n.startsWith("NOT_NOV"))
        n = n.mid(7);
    else if (n.startsWith("NOT_"))
        n = n.mid(4);
    return nomes.contains(n);
}

namespace {
const QString kMPE = QStringLiteral("MPE"), kMPO = QStringLiteral("MPO"), kFE = QStringLiteral("FE"),
              kFO = QStringLiteral("FO");
}  // namespace

Nota MediaProvas(const Turma& t, Nota mpe, Nota mpo, Nota fe, Nota fo)
{
    const std::pair<const QString&, Nota> provas[] = {{kMPE, mpe}, {kMPO, mpo}, {kFE, fe}, {kFO, fo}};
    double soma = 0;
    int n = 0;
    for (const auto& [nome, valor] : provas) {
        if (!t.nomes.contains(nome))
            continue;
        if (!valor)
            return std::nullopt;
        soma += *valor;
        ++n;
    }
    return n ? Nota(soma / n) : std::nullopt;
}

QString ResultadoAprovacao(const Turma& t, Nota mpe, Nota mpo, Nota fe, Nota fo, Nota medtra)
{
    const std::pair<const QString&, Nota> provas[] = {{kMPE, mpe}, {kMPO, mpo}, {kFE, fe}, {kFO, fo}};
    for (const auto& [nome, valor] : provas)
        if (t.nomes.contains(nome) && !valor)
            return {};
    if ((t.tipo == Tipo::AACS || t.tipo == Tipo::LG) && !medtra)
        return {};
    const double p = t.notApr;
    const auto passa = [&](const QString& nome, Nota v) { return !t.nomes.contains(nome) || *v >= p; };
    if (passa(kMPE, mpe) && passa(kMPO, mpo) && passa(kFE, fe) && passa(kFO, fo))
        return QStringLiteral("A");
    if (!passa(kFE, fe) || !passa(kFO, fo))
        return QStringLiteral("R");
    const auto compensa = [&](const QString& nome, Nota meio, Nota final) {
        return !t.nomes.contains(nome) || !meio || !final || *meio + *final >= 2 * p;
    };
    return compensa(kMPE, mpe, fe) && compensa(kMPO, mpo, fo) ? QStringLiteral("A") : QStringLiteral("R");
}

Resultado Calcula(const Turma& t, const Linha& l)
{
    Resultado r;
    if (t.tipo == Tipo::DD) {
        r.media = nota(l, "NOT_DID");
        if (r.media)
            r.veredito = *r.media < t.notApr ? QStringLiteral("R") : QStringLiteral("A");
        return r;
    }
    if (!t.erroFormula.isEmpty())
        throw db::DbError(t.erroFormula);
    Nota mpe, mpo, fe, fo;
    if (t.tipo == Tipo::Regular) {
        mpe = NotaEfetiva(nota(l, "NOT_MPE"), nota(l, "NOT_NOVMPE"));
        mpo = NotaEfetiva(nota(l, "NOT_MPO"), nota(l, "NOT_NOVMPO"));
        fe = NotaEfetiva(nota(l, "NOT_FE"), nota(l, "NOT_NOVFE"));
        fo = NotaEfetiva(nota(l, "NOT_FO"), nota(l, "NOT_NOVFO"));
    } else {
        mpe = nota(l, "NOT_MPE");
        fe = nota(l, "NOT_FE");
        r.medTra = t.tipo == Tipo::AACS
                       ? MediaTrabalhos({nota(l, "NOT_ILP"), nota(l, "NOT_ASS"), nota(l, "NOT_CLASSPART"),
                                         nota(l, "NOT_TERMPAPER")})
                       : MediaTrabalhos({nota(l, "NOT_COMPAR"), nota(l, "NOT_LGP"), nota(l, "NOT_CLASSPART")});
    }
    r.medPrv = MediaProvas(t, mpe, mpo, fe, fo);
    r.media = CalculaMediaFormula(t.formula, mpe, mpo, fe, fo, r.medTra);
    if (r.media)
        r.veredito = ResultadoAprovacao(t, mpe, mpo, fe, fo, r.medTra);
    return r;
}

bool StatusFinal(const QString& status)
{
    const QString s = status.trimmed();
    return s == "APR" || s == "MT" || s == "TROU";
}

bool PodeAlterarNota(const QString& status) { return !StatusFinal(status) && status.trimmed() != "REPR"; }

void GravaNota(db::Connection& c, const Turma& t, int codAlu, const QString& coluna, const QVariant& valor)
{
    QString col;
    for (const QString& permitida : ColunasDoTipo(t.tipo))
        if (permitida.compare(coluna, Qt::CaseInsensitive) == 0)
            col = permitida;
    if (col.isEmpty())
        throw db::DbError(QStringLiteral("A coluna %1 não é lançada nesta turma.").arg(coluna));
    const bool ehStatus = col == "Flg_Fec";

    db::Transaction tr(c);
    db::Query le(c, "SELECT " + kColunasLidas + kDaTurma + " AND Cod_Alu = :Cod_Alu FOR UPDATE");
    chave(le, t).bind("Cod_Alu", codAlu).exec();
    if (!le.first())
        throw db::DbError(QStringLiteral("Matrícula do aluno %1 não encontrada nesta turma.").arg(codAlu));
    Linha atual = linhaDe(le.record());
    const QString guardado = status(atual);
    if (ehStatus ? StatusFinal(guardado) : !PodeAlterarNota(guardado))
        throw db::DbError(QStringLiteral("Alteração não permitida para status %1.").arg(guardado));

    QVariant novo = valor;
    if (col == "Num_Fal")
        novo = valor.isNull() ? nulo(QMetaType::Int) : QVariant(valor.toInt());
    else if (!ehStatus)
        novo = valor.isNull() ? nulo(QMetaType::Double) : QVariant(valor.toDouble());
    atual.insert(col.toUpper(), novo);
    const Resultado r = Calcula(t, atual);

    QString fec = status(atual);
    Nota mf;
    QString apr;
    if (r.media) {
        mf = r.media;
        apr = r.veredito;
        if (apr == "A" && !ehStatus)
            fec = QStringLiteral("APR");
    }
    db::Query grava(c, "UPDATE TbMatricula SET " + (ehStatus ? QString() : col + " = :Valor, ") +
                           "Flg_Apr = :Flg_Apr, Flg_Fec = :Flg_Fec, " + atribuicoes(t.tipo) + kChave +
                           " AND Cod_Alu = :Cod_Alu");
    chave(grava, t).bind("Cod_Alu", codAlu).bind("Flg_Apr", texto(apr)).bind("Flg_Fec", texto(fec));
    grava.bind("Not_MF", real(mf));
    if (!ehStatus)
        grava.bind("Valor", novo);
    if (t.tipo != Tipo::DD)
        grava.bind("Not_MedPrv", real(r.medPrv));
    if (t.tipo == Tipo::AACS || t.tipo == Tipo::LG)
        grava.bind("Not_MedTra", real(r.medTra));
    grava.exec();
    tr.commit();
}

bool GravaNotaDigitada(db::Connection& c, const Turma& t, int codAlu, const QString& coluna, double valor)
{
    const double inteira = std::trunc(valor);
    if (inteira < -1)
        return false;
    GravaNota(c, t, codAlu, coluna, inteira == -1 ? QVariant() : QVariant(valor));
    return true;
}

int Recalcula(db::Connection& c, const Turma& k, Turma* lida)
{
    // The class's formula and rows are read together; the write then takes only the rows still as they were
    // read (their row version), so that a mark written meanwhile by another workstation is never overwritten with
    // an average of the old marks: such a row is read and computed again.
    static const QString versao = QStringLiteral("M.xmin::text");
    static const QString leitura =
        "SELECT C.Sgl_Cur, N.Not_Apr, D.Dsc_CDM, " + QString(kColunasLidas).replace(", ", ", M.").prepend("M.") + ", " +
        versao + " AS Versao FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
        "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur LEFT JOIN TbCDM D ON D.Cod_CDM = N.Cod_CDM "
        "LEFT JOIN TbMatricula M ON M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv "
        "AND M.Num_Tur = T.Num_Tur AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' AND coalesce(M.Flg_Mat, '') <> 'PM' "
        "WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur";
    static const QString gravacao = "WITH U AS (UPDATE TbMatricula M SET Not_MedTra = v.Tra, Not_MedPrv = v.Prv, "
                                    "Not_MF = v.MF, Flg_Apr = v.Apr, Flg_Fec = v.Fec "
                                    "FROM unnest($1::integer[], $2::double precision[], $3::double precision[], "
                                    "$4::double precision[], $5::text[], $6::text[], $7::text[]) "
                                    "AS v(Cod_Alu, Tra, Prv, MF, Apr, Fec, Versao) "
                                    "WHERE M.Num_Per = $8 AND M.Cod_Cur = $9 AND M.Num_Niv = $10 AND M.Num_Tur = $11 "
                                    "AND M.Cod_Alu = v.Cod_Alu AND " + versao + " = v.Versao RETURNING 1) "
                                    "SELECT count(*) FROM U";
    const QVariantList turma = {k.numPer, k.codCur, k.numNiv, k.numTur};
    int escritas = 0;
    for (int leituras = 0; leituras < 3; ++leituras) {
        db::Query le(c, leitura);
        chave(le, k).bind("Sgl_Uni", k.sglUni).exec();
        if (!le.first())
            return escritas;
        Turma t = k;
        t.DefineFormula(le.value(0).asString(), le.value(1).asFloat(), le.value(2).asString());
        if (lida)
            *lida = t;
        if (t.tipo != Tipo::DD && !t.erroFormula.isEmpty())
            throw db::DbError(t.erroFormula);
        QList<QVariant> alunos, medTra, medPrv, mf, apr, fec, versoes;
        QStringList nomes;
        const QSqlRecord campos = le.record();
        for (int i = 0; i < campos.count(); ++i)
            nomes << campos.fieldName(i).toUpper();
        for (bool ha = true; ha; ha = le.next()) {
            Linha l;
            for (int i = 0; i < nomes.size(); ++i)
                l.insert(nomes.at(i), le.value(i).variant());
            if (l.value("COD_ALU").isNull())
                continue;
            const QString s = status(l);
            if (s == "MT" || s == "TROU")
                continue;
            const Resultado res = Calcula(t, l);
            QVariant novoTra = t.tipo == Tipo::AACS || t.tipo == Tipo::LG ? real(res.medTra) : l.value("NOT_MEDTRA");
            QVariant novoPrv = t.tipo == Tipo::DD ? l.value("NOT_MEDPRV") : real(res.medPrv);
            QVariant novoMF = l.value("NOT_MF"), novoApr = l.value("FLG_APR"), novoFec = l.value("FLG_FEC");
            if (s == "APR" && !res.media) {
                novoMF = novoApr = novoFec = QVariant();
            } else if (s != "APR" && s != "REPR") {
                novoMF = real(res.media);
                novoApr = texto(res.veredito);
                if (s.isEmpty() && res.veredito == "A")
                    novoFec = QStringLiteral("APR");
            }
            if (mesmo(novoTra, l.value("NOT_MEDTRA")) && mesmo(novoPrv, l.value("NOT_MEDPRV")) &&
                mesmo(novoMF, l.value("NOT_MF")) && mesmo(novoApr, l.value("FLG_APR")) &&
                mesmo(novoFec, l.value("FLG_FEC")))
                continue;
            alunos << l.value("COD_ALU").toInt();
            medTra << novoTra;
            medPrv << novoPrv;
            mf << novoMF;
            apr << novoApr;
            fec << novoFec;
            versoes << l.value("VERSAO");
        }
        if (alunos.isEmpty())
            return escritas;
        const QSqlRecord u = c.execParams(gravacao, QVariantList{vetor(alunos), vetor(medTra), vetor(medPrv), vetor(mf),
                                                                 vetor(apr), vetor(fec), vetor(versoes)} + turma);
        const int n = u.value(0).toInt();
        escritas += n;
        if (n == alunos.size())
            return escritas;
    }
    return escritas;
}

}  // namespace cdm
