/*
 * Computes an enrolment's work average, exam average, final average and verdict, and stores them
 * in TbMatricula. The two write paths share one calculation, Calcula: GravaNota changes a single
 * typed value under a row lock, while Recalcula brings a whole class up to date from rows read by
 * a server function. The kind of the class, taken from its course acronym, decides which columns
 * may be typed, which marks count and which averages are written. A missing mark travels as an
 * empty optional, so an incomplete row ends without an exam average instead of counting a zero.
 */
#include "classes/grades/MotorCDM.h"

#include "core/data/UtilitBD.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/Query.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace cdm {

namespace {

// Every column of an enrolment the engine reads, in the order of Coluna.
const QString kColunasLidas =
    QStringLiteral("Cod_Alu, Not_MPE, Not_NovMPE, Not_MPO, Not_NovMPO, Not_FE, Not_NovFE, Not_FO, Not_NovFO, Num_Fal, "
                   "Not_ILP, Not_ASS, Not_ClassPart, Not_TermPaper, Not_CompAR, Not_LGP, Not_Did, Not_MedTra, "
                   "Not_MedPrv, Not_MF, Flg_Apr, Flg_Fec");
// The values serve both as positions in the select list and as indexes of Registro::nota. MPE to
// MF are read as numbers and Apr closes that range, so a new numeric column has to go before Apr,
// and at the same place in kColunasLidas. kColunas is the count, from which Recalcula finds the
// row version.
enum Coluna {
    CodAlu, MPE, NovMPE, MPO, NovMPO, FE, NovFE, FO, NovFO, NumFal, ILP, ASS, ClassPart, TermPaper, CompAR, LGP, Did,
    MedTra, MedPrv, MF, Apr, Fec, kColunas
};

const QString kChave = QStringLiteral(" WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                                      "AND Num_Tur = :Num_Tur");
// Has to stay below kChave: constants of one source file are initialised in order of definition,
// and this one copies the other's text.
const QString kDaTurma = " FROM TbMatricula" + kChave;

// A QVariant made from a type alone is null but keeps that type, unlike a default-constructed one.
QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }
QVariant real(Nota n) { return n ? QVariant(*n) : nulo(QMetaType::Double); }
// Empty text is stored as NULL, so a row without verdict or status never gets an empty string from
// GravaNota.
QVariant texto(const QString& s) { return s.isEmpty() ? nulo(QMetaType::QString) : QVariant(s); }

using Texto = std::optional<QString>;

// One enrolment as read: its marks and averages by Coluna (Num_Fal among them), its verdict and status.
struct Registro {
    int codAlu = 0;
    // Indexed directly by Coluna. Slot 0 stays empty, because the student's code is held in
    // codAlu.
    std::array<Nota, Apr> nota;
    Texto apr, fec;

    // Null and blank both come out empty, which is how an open row is recognised.
    QString status() const { return fec ? fec->trimmed() : QString(); }
};

// The enrolment's columns from the position where they start in the query's row.
Registro leRegistro(const db::Query& q, int inicio)
{
    Registro r;
    r.codAlu = q.value(inicio + CodAlu).asInt();
    for (int c = MPE; c < Apr; ++c)
        r.nota[c] = q.real(inicio + c);
    // A null leaves the optional empty, so null and an empty text can still be told apart when
    // mesmo compares old and new values.
    for (const auto& [c, t] : {std::pair{Apr, &r.apr}, std::pair{Fec, &r.fec}}) {
        const db::Value v = q.value(inicio + c);
        if (!v.isNull())
            *t = v.asString();
    }
    return r;
}

struct Resultado {
    Nota medTra;
    Nota medPrv;
    Nota media;
    QString veredito;  // "A", "R" or empty
};

// Averages and verdict of a row's current values; a formula the parser refuses or a division by zero throws
// db::DbError.
Resultado Calcula(const Turma& t, const Registro& l)
{
    Resultado r;
    const auto& n = l.nota;
    // In DD the single mark Not_Did is the average and no formula takes part. Reaching the pass
    // mark is enough: with notApr 7, a 7 gives "A" and 6.9 gives "R".
    if (t.tipo == Tipo::DD) {
        r.media = n[Did];
        if (r.media)
            r.veredito = *r.media < t.notApr ? QStringLiteral("R") : QStringLiteral("A");
        return r;
    }
    // DefineFormula only stores a refusal. It is raised here, so a class with a bad formula can be
    // loaded but not computed.
    if (!t.erroFormula.isEmpty())
        throw db::DbError(t.erroFormula);
    Nota mpe, mpo, fe, fo;
    if (t.tipo == Tipo::Regular) {
        mpe = NotaEfetiva(n[MPE], n[NovMPE]);
        mpo = NotaEfetiva(n[MPO], n[NovMPO]);
        fe = NotaEfetiva(n[FE], n[NovFE]);
        fo = NotaEfetiva(n[FO], n[NovFO]);
    } else {
        // AACS and LG have no Nov columns to type, so the first mark is taken as it stands. mpo
        // and fo stay empty in these kinds.
        mpe = n[MPE];
        fe = n[FE];
        r.medTra = t.tipo == Tipo::AACS ? MediaTrabalhos({n[ILP], n[ASS], n[ClassPart], n[TermPaper]})
                                        : MediaTrabalhos({n[CompAR], n[LGP], n[ClassPart]});
    }
    r.medPrv = MediaProvas(t, mpe, mpo, fe, fo);
    // A class whose level was never read has no parsed formula: its text is parsed here, and refused when empty.
    r.media = t.calculo ? t.calculo->avalia({mpe, mpo, fe, fo, r.medTra})
                        : CalculaMediaFormula(t.formula, mpe, mpo, fe, fo, r.medTra);
    // The verdict depends on there being an average; without one it stays empty.
    if (r.media)
        r.veredito = ResultadoAprovacao(t, mpe, mpo, fe, fo, r.medTra);
    return r;
}

db::Query& chave(db::Query& q, const Turma& t)
{
    return q.bind("Num_Per", t.numPer).bind("Cod_Cur", t.codCur).bind("Num_Niv", t.numNiv).bind("Num_Tur", t.numTur);
}

// The columns the write touches besides the typed one: the kind's averages, the verdict and the status.
QString atribuicoes(Tipo tipo)
{
    // Each parameter named here must be bound by GravaNota under the same condition: Not_MF in
    // every kind, Not_MedPrv in all but DD, Not_MedTra in AACS and LG.
    switch (tipo) {
    case Tipo::Regular:
        return QStringLiteral("Not_MedPrv = :Not_MedPrv, Not_MF = :Not_MF");
    case Tipo::DD:
        return QStringLiteral("Not_MF = :Not_MF");
    default:
        return QStringLiteral("Not_MedTra = :Not_MedTra, Not_MedPrv = :Not_MedPrv, Not_MF = :Not_MF");
    }
}

// A server array literal built value by value; null as NULL, texts quoted with quotes and backslashes escaped.
class Vetor {
public:
    void poe(int v) { separa() += QString::number(v); }
    void poe(Nota v)
    {
        if (!v) {
            separa() += QStringLiteral("NULL");
            return;
        }
        // Shortest text that reads back as the same double, without QString::number's locale machinery: a class
        // opening writes a few numbers per student.
        char b[32];
        // The shortest form of a double needs at most 24 characters, so the 32 of the buffer
        // suffice and the error code is not examined.
        const auto fim = std::to_chars(b, b + sizeof b, *v).ptr;
        separa() += QLatin1StringView(b, fim - b);
    }
    void poe(const Texto& v)
    {
        if (!v) {
            separa() += QStringLiteral("NULL");
            return;
        }
        QString t = *v;
        // Backslashes are doubled first. In the reverse order, those just added in front of the
        // quotes would be doubled as well and the quotes would end the element early.
        if (t.contains('\\') || t.contains('"'))
            t.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
        separa() += '"' + t + '"';
    }
    // The closing brace goes on a copy, so s_ stays open for more values; with none added the
    // result is {}.
    QString texto() const { return s_ + '}'; }

private:
    // s_ begins as the lone opening brace, so a length above one means an element is already there
    // and a comma is due: {7 becomes {7, before the next value.
    QString& separa()
    {
        if (s_.size() > 1)
            s_ += ',';
        return s_;
    }

    QString s_ = QStringLiteral("{");
};

// Padding is ignored, so a stored "A " is no change from "A". Null and an empty text do differ.
bool mesmo(const Texto& a, const Texto& b)
{
    return a && b ? a->trimmed() == b->trimmed() : a.has_value() == b.has_value();
}

Texto textoOuNulo(const QString& s) { return s.isEmpty() ? Texto() : Texto(s); }

}  // namespace

// An acronym other than these three, an empty one included, makes the class Regular.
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

// The spelling must match kColunasLidas exactly, letter case included: GravaNota looks up the name
// taken from here in that list, and the position found becomes an array index.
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
    return FormataNumero(*nota);
}

// The higher mark counts when both exist, otherwise the one there is: 6 and 4 give 6, null and 4
// give 4.
Nota NotaEfetiva(Nota primeira, Nota nova)
{
    if (!nova)
        return primeira;
    if (!primeira)
        return nova;
    return std::max(*primeira, *nova);
}

// One missing component leaves no average: 8, 6 and null give null, while 8, 6, 7 and 9 give 30 /
// 4 = 7.5. An empty list is null too, which avoids dividing by zero.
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
    // The LEFT JOIN keeps a level that has no row in TbCDM, so its acronym and pass mark are still
    // read.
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
    // Cleared before the return for DD, so an object defined a second time keeps neither the parse
    // nor the refusal of its former formula.
    calculo.reset();
    erroFormula.clear();
    if (tipo == Tipo::DD)
        return;
    try {
        // When the parser throws, emplace leaves calculo empty and Usa then answers false for
        // every name.
        calculo.emplace(formula);
    } catch (const db::DbError& e) {
        erroFormula = e.message();
    }
}

bool Turma::ProvaNaFormula(const QString& nome) const
{
    QString n = nome.toUpper();
    // The work average is decided by the kind alone; the formula is not consulted.
    if (n == "NOT_MEDTRA" || n == "MEDTRA")
        return tipo == Tipo::AACS || tipo == Tipo::LG;
    // The longer prefix is tested first. Otherwise Not_NovFE would be cut to NOVFE, which is not
    // in the map; as it is, Not_NovFE, Not_FE and FE all lead to FE.
    if (n.startsWith("NOT_NOV"))
        n = n.mid(7);
    else if (n.startsWith("NOT_"))
        n = n.mid(4);
    static const QMap<QString, FormulaMedia::Nome> provas = {
        {"MPE", FormulaMedia::MPE}, {"MPO", FormulaMedia::MPO}, {"FE", FormulaMedia::FE}, {"FO", FormulaMedia::FO}};
    return provas.contains(n) && Usa(provas.value(n));
}

// A plain mean of the exams the formula uses, whatever it does with them. With MPE and FE in use,
// 6 and 9 give 7.5 and an empty MPO is ignored, but an empty FE gives null. So does a formula that
// names no exam.
Nota MediaProvas(const Turma& t, Nota mpe, Nota mpo, Nota fe, Nota fo)
{
    const std::pair<FormulaMedia::Nome, Nota> provas[] = {
        {FormulaMedia::MPE, mpe}, {FormulaMedia::MPO, mpo}, {FormulaMedia::FE, fe}, {FormulaMedia::FO, fo}};
    double soma = 0;
    int n = 0;
    for (const auto& [nome, valor] : provas) {
        if (!t.Usa(nome))
            continue;
        if (!valor)
            return std::nullopt;
        soma += *valor;
        ++n;
    }
    return n ? Nota(soma / n) : std::nullopt;
}

// The verdict is drawn from the individual exams, not from the final average. In AACS and LG the
// work average only has to exist; its value is not compared with the pass mark.
QString ResultadoAprovacao(const Turma& t, Nota mpe, Nota mpo, Nota fe, Nota fo, Nota medtra)
{
    using F = FormulaMedia;
    const std::pair<F::Nome, Nota> provas[] = {{F::MPE, mpe}, {F::MPO, mpo}, {F::FE, fe}, {F::FO, fo}};
    for (const auto& [nome, valor] : provas)
        if (t.Usa(nome) && !valor)
            return {};
    if ((t.tipo == Tipo::AACS || t.tipo == Tipo::LG) && !medtra)
        return {};
    const double p = t.notApr;
    // Dereferences the mark untested, relying on the loop above having returned already for a used
    // exam without one.
    const auto passa = [&](F::Nome nome, Nota v) { return !t.Usa(nome) || *v >= p; };
    if (passa(F::MPE, mpe) && passa(F::MPO, mpo) && passa(F::FE, fe) && passa(F::FO, fo))
        return QStringLiteral("A");
    // FE and FO cannot be made up for. Past this point only MPE or MPO can be short.
    if (!passa(F::FE, fe) || !passa(F::FO, fo))
        return QStringLiteral("R");
    // A short MPE can be made up by FE, and a short MPO by FO, when the pair averages at least p.
    // With p = 7, 6 and 8 add up to 14 and pass, while 5 and 8 give 13 and fail.
    const auto compensa = [&](F::Nome nome, Nota meio, Nota final) {
        return !t.Usa(nome) || !meio || !final || *meio + *final >= 2 * p;
    };
    return compensa(F::MPE, mpe, fe) && compensa(F::MPO, mpo, fo) ? QStringLiteral("A") : QStringLiteral("R");
}

bool StatusFinal(const QString& status)
{
    const QString s = status.trimmed();
    return s == "APR" || s == "MT" || s == "TROU";
}

// REPR blocks marks but is not final, so GravaNota still lets Flg_Fec itself be changed on such a
// row.
bool PodeAlterarNota(const QString& status) { return !StatusFinal(status) && status.trimmed() != "REPR"; }

void GravaNota(db::Connection& c, const Turma& t, int codAlu, const QString& coluna, const QVariant& valor)
{
    // Takes the spelling of the permitted list, and it is this text that goes into the UPDATE, not
    // the caller's.
    QString col;
    for (const QString& permitida : ColunasDoTipo(t.tipo))
        if (permitida.compare(coluna, Qt::CaseInsensitive) == 0)
            col = permitida;
    if (col.isEmpty())
        throw db::DbError(QStringLiteral("A coluna %1 não é lançada nesta turma.").arg(coluna));
    const bool ehStatus = col == "Flg_Fec";

    // The lock of FOR UPDATE lasts as long as the transaction, so the status checked and the marks
    // averaged are still the stored ones when the UPDATE runs.
    db::Transaction tr(c);
    db::Query le(c, "SELECT " + kColunasLidas + kDaTurma + " AND Cod_Alu = :Cod_Alu FOR UPDATE");
    chave(le, t).bind("Cod_Alu", codAlu).exec();
    if (!le.first())
        throw db::DbError(QStringLiteral("Matrícula do aluno %1 não encontrada nesta turma.").arg(codAlu));
    Registro atual = leRegistro(le, 0);
    const QString guardado = atual.status();
    if (ehStatus ? StatusFinal(guardado) : !PodeAlterarNota(guardado))
        throw db::DbError(QStringLiteral("Alteração não permitida para status %1.").arg(guardado));

    QVariant novo = valor;
    if (ehStatus) {
        atual.fec = valor.isNull() ? Texto() : Texto(valor.toString());
    } else {
        // The split follows the order of Coluna, so the index found is also the slot in nota. The
        // new value has to be in place before Calcula runs.
        static const QStringList lidas = kColunasLidas.split(QStringLiteral(", "));
        const int posicao = lidas.indexOf(col);
        atual.nota[posicao] = valor.isNull() ? std::nullopt : Nota(valor.toDouble());
        if (posicao == NumFal)
            novo = valor.isNull() ? nulo(QMetaType::Int) : QVariant(valor.toInt());
        else
            novo = real(atual.nota[posicao]);
    }
    const Resultado r = Calcula(t, atual);

    // For a typed status this is already the new one; for a mark it is the stored one. Flg_Fec is
    // written in both cases.
    QString fec = atual.status();
    Nota mf;
    QString apr;
    if (r.media) {
        mf = r.media;
        apr = r.veredito;
        // An approval closes the row, after which PodeAlterarNota refuses further marks. A status
        // the user typed is not replaced by APR.
        if (apr == "A" && !ehStatus)
            fec = QStringLiteral("APR");
    }
    // For a status the :Valor assignment is left out, since Flg_Fec is already in the fixed part
    // and a column may not be assigned twice in one UPDATE.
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
    // Truncation goes towards zero, so -1.5 clears the column just as -1 does, and -2 writes
    // nothing. TFrmDigNota::DigitaNota returns -1 to clear and -2 on cancel.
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
    // an average of the old marks: such a row is read and computed again. Both are server functions whose
    // statements keep their plans, called through statements prepared once per session: a class opens without
    // parsing or planning.
    static const QString leitura =
        QStringLiteral("SELECT * FROM dbo.FnNotasTurmaCDM(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur)");
    static const QString gravacao =
        QStringLiteral("SELECT dbo.SpGravaMediasCDM(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Alunos, :MedTra, :MedPrv, "
                       ":MF, :Apr, :Fec, :Versoes)");
    // Each row holds the acronym, pass mark and formula at 0 to 2, the 22 columns of Coluna at 3
    // to 24 and the row version at 25.
    constexpr int inicio = 3, posVersao = inicio + kColunas;
    int escritas = 0;
    for (int leituras = 0; leituras < 3; ++leituras) {
        db::Query le(c, leitura);
        chave(le, k).execPrepared();
        if (!le.first())
            return escritas;
        Turma t = k;
        t.DefineFormula(le.value(0).asString(), le.value(1).asFloat(), le.value(2).asString());
        // Handed over before a refusal is thrown, so a caller that catches the error still has the
        // class and its erroFormula.
        if (lida)
            *lida = t;
        if (t.tipo != Tipo::DD && !t.erroFormula.isEmpty())
            throw db::DbError(t.erroFormula);
        const bool trabalhos = t.tipo == Tipo::AACS || t.tipo == Tipo::LG;
        Vetor alunos, medTra, medPrv, mf, apr, fec, versoes;
        int mudadas = 0;
        for (bool ha = true; ha; ha = le.next()) {
            if (le.value(inicio + CodAlu).isNull())
                continue;
            const Registro l = leRegistro(le, inicio);
            const QString s = l.status();
            // Rows in MT or TROU are left wholly as stored, averages included.
            if (s == "MT" || s == "TROU")
                continue;
            const Resultado res = Calcula(t, l);
            // An average the kind does not have keeps its stored value, so it never counts as a
            // change.
            const Nota novoTra = trabalhos ? res.medTra : l.nota[MedTra];
            const Nota novoPrv = t.tipo == Tipo::DD ? l.nota[MedPrv] : res.medPrv;
            Nota novoMF = l.nota[MF];
            Texto novoApr = l.apr, novoFec = l.fec;
            // An approved row whose average can no longer be computed is opened again. With an
            // average, APR and REPR rows keep their final average, verdict and status, and only
            // the partial averages follow the marks.
            if (s == "APR" && !res.media) {
                novoMF.reset();
                novoApr.reset();
                novoFec.reset();
            } else if (s != "APR" && s != "REPR") {
                novoMF = res.media;
                novoApr = textoOuNulo(res.veredito);
                // Only an empty status is closed as APR; another one that reaches this point is
                // kept.
                if (s.isEmpty() && res.veredito == "A")
                    novoFec = QStringLiteral("APR");
            }
            if (novoTra == l.nota[MedTra] && novoPrv == l.nota[MedPrv] && novoMF == l.nota[MF] && mesmo(novoApr, l.apr) &&
                mesmo(novoFec, l.fec))
                continue;
            // The seven arrays run in parallel: each row sent adds one element to every one of
            // them, so a position means the same student throughout.
            alunos.poe(l.codAlu);
            medTra.poe(novoTra);
            medPrv.poe(novoPrv);
            mf.poe(novoMF);
            apr.poe(novoApr);
            fec.poe(novoFec);
            versoes.poe(Texto(le.value(posVersao).asString()));
            ++mudadas;
        }
        if (mudadas == 0)
            return escritas;
        db::Query grava(c, gravacao);
        chave(grava, k).bind("Alunos", alunos.texto()).bind("MedTra", medTra.texto()).bind("MedPrv", medPrv.texto());
        grava.bind("MF", mf.texto()).bind("Apr", apr.texto()).bind("Fec", fec.texto()).bind("Versoes", versoes.texto());
        grava.execPrepared().first();
        const int n = grava.value(0).asInt();
        escritas += n;
        // A count below the number sent means some rows were not written, so the class is read and
        // computed again, three rounds at most.
        if (n == mudadas)
            return escritas;
    }
    return escritas;
}

}  // namespace cdm
