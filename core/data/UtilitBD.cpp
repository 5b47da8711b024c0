/*
 * Turns the text of a grade-average formula into postfix steps and computes it for given marks,
 * and gathers small look-ups on levels, classes, plans and products. Building a FormulaMedia runs
 * Leitor once, which fills the steps, the set of names used and the stack depth; avalia then
 * replays the steps and can be called repeatedly for different marks. Missing marks travel as
 * empty optionals through both passes. The remaining functions are independent of each other and
 * mostly run one statement, with a fixed answer for the case where no row is found.
 */
#include "core/data/UtilitBD.h"

#include "core/data/Listas.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

#include <QJsonObject>
#include <QMap>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <cmath>

namespace {

// The position is the key everywhere: it is the bit in usados_, the index avalia uses into its
// values and the number behind Nome. The order must therefore match that enum and the list
// CalculaMediaFormula passes.
const char* const kNomesFormula[] = {"MPE", "MPO", "FE", "FO", "MEDTRA"};

}  // namespace

// Recursive descent that writes the formula as postfix steps. Alongside it evaluates the formula with every name
// null, so a division by a constant zero is refused here as it would be on every evaluation.
class FormulaMedia::Leitor {
public:
    explicit Leitor(FormulaMedia& f) : f_(f), t_(f.texto_) {}

    void le()
    {
        // The value is present only for a formula made of constants alone. Text left after a
        // complete expression is refused, so "MPE FE" fails at the second name, as does a constant
        // result that overflows.
        const auto v = expressao();
        espacos();
        if (p_ != t_.size() || (v && !std::isfinite(*v)))
            f_.falha();
    }

private:
    void emite(Passo::Op op, double valor = 0, int nome = 0)
    {
        f_.passos_.push_back({op, nome, valor});
        // Tracks how many values the stack holds after each step: an operand adds one, a negation
        // keeps the count, a binary operator turns two into one. MPE+FE*2 goes 1, 2, 3, 2, 1, so
        // the maximum that sizes avalia's stack is 3.
        profundidade_ += op == Passo::Valor || op == Passo::Nome ? 1 : op == Passo::Neg ? 0 : -1;
        f_.profundidade_ = std::max(f_.profundidade_, profundidade_);
    }

    void espacos()
    {
        while (p_ < t_.size() && t_.at(p_).isSpace())
            ++p_;
    }

    // Spaces are skipped even when the character does not match, but nothing else is consumed, so
    // the caller can try another operator next.
    bool aceita(QChar c)
    {
        espacos();
        if (p_ < t_.size() && t_.at(p_) == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // The loop makes equal operators group from the left: 10-4-3 is (10-4)-3 = 3. Each operator is
    // emitted after both its operands, which is what postfix order needs.
    std::optional<double> expressao()
    {
        auto v = termo();
        for (;;) {
            if (aceita('+')) {
                const auto d = termo();
                emite(Passo::Soma);
                v = v && d ? std::optional(*v + *d) : std::nullopt;
            } else if (aceita('-')) {
                const auto d = termo();
                emite(Passo::Subtrai);
                v = v && d ? std::optional(*v - *d) : std::nullopt;
            } else {
                return v;
            }
        }
    }

    std::optional<double> termo()
    {
        auto v = fator();
        for (;;) {
            if (aceita('*')) {
                const auto d = fator();
                emite(Passo::Multiplica);
                v = v && d ? std::optional(*v * *d) : std::nullopt;
            } else if (aceita('/')) {
                const auto d = fator();
                emite(Passo::Divide);
                // 8/0 is refused while the formula is read. MPE/0 reads through, because its
                // dividend is empty here, and throws in avalia once MPE has a value.
                v = FormulaMedia::divide(v, d, f_.texto_);
            } else {
                return v;
            }
        }
    }

    // A sign applies to the next factor only and may be repeated, so 2*-3 is accepted and -MPE*2
    // negates MPE before multiplying. A leading plus emits no step.
    std::optional<double> fator()
    {
        if (aceita('+'))
            return fator();
        if (aceita('-')) {
            const auto v = fator();
            emite(Passo::Neg);
            return v ? std::optional(-*v) : std::nullopt;
        }
        if (aceita('(')) {
            const auto v = expressao();
            if (!aceita(')'))
                f_.falha();
            return v;
        }
        espacos();
        const int inicio = p_;
        // Digits and points are taken as one run, so "1.2.3" is refused as a whole. A decimal
        // comma ends the number, and "0,5" then fails on the text left over.
        if (p_ < t_.size() && (t_.at(p_).isDigit() || t_.at(p_) == '.')) {
            while (p_ < t_.size() && (t_.at(p_).isDigit() || t_.at(p_) == '.'))
                ++p_;
            bool ok = false;
            const double v = t_.mid(inicio, p_ - inicio).toDouble(&ok);
            if (!ok)
                f_.falha();
            emite(Passo::Valor, v);
            return v;
        }
        while (p_ < t_.size() && (t_.at(p_).isLetterOrNumber() || t_.at(p_) == '_'))
            ++p_;
        // Names match exactly, including case. The name is empty when an operand is missing, as in
        // "MPE+", and that also ends in falha, which throws, so no value has to follow it.
        const QStringView nome = QStringView(t_).mid(inicio, p_ - inicio);
        for (int i = 0; i < int(std::size(kNomesFormula)); ++i) {
            if (nome == QLatin1String(kNomesFormula[i])) {
                f_.usados_ |= 1u << i;
                emite(Passo::Nome, 0, i);
                return std::nullopt;
            }
        }
        f_.falha();
    }

    FormulaMedia& f_;
    const QString& t_;
    int p_ = 0;
    int profundidade_ = 0;
};

// An unreadable formula throws out of the constructor, so an existing object has a complete list
// of steps.
FormulaMedia::FormulaMedia(const QString& texto) : texto_(texto) { Leitor(*this).le(); }

void FormulaMedia::falha() const { throw db::DbError("Fórmula de média inválida: " + texto_); }

std::optional<double> FormulaMedia::divide(std::optional<double> a, std::optional<double> b, const QString& texto)
{
    if (!a || !b)
        return std::nullopt;
    if (*b == 0)
        throw db::DbError("Divisão por zero na fórmula de média: " + texto);
    return *a / *b;
}

// One bit per name: FE, at position 2, is tested with 1 << 2 = 4.
bool FormulaMedia::usa(Nome nome) const { return usados_ & (1u << nome); }

QSet<QString> FormulaMedia::nomes() const
{
    QSet<QString> s;
    for (int i = 0; i < int(std::size(kNomesFormula)); ++i)
        if (usa(Nome(i)))
            s.insert(QString::fromLatin1(kNomesFormula[i]));
    return s;
}

std::optional<double> FormulaMedia::avalia(const Valores& valores) const
{
    // Leitor's depth is enough for every step, so the loop needs no bounds check. For (MPE+MPO)/2
    // with 7 and 8 the stack holds 7, then 7 and 8, then 15, then 15 and 2, and ends with 7.5.
    QVarLengthArray<std::optional<double>, 16> pilha(profundidade_);
    int topo = 0;
    for (const Passo& p : passos_) {
        switch (p.op) {
        case Passo::Valor:
            pilha[topo++] = p.valor;
            continue;
        case Passo::Nome:
            pilha[topo++] = valores[p.nome];
            continue;
        case Passo::Neg:
            if (pilha[topo - 1])
                pilha[topo - 1] = -*pilha[topo - 1];
            continue;
        default:
            break;
        }
        // The right operand was pushed last and lies on top; swapping the two would break
        // subtraction and division.
        const std::optional<double> a = pilha[topo - 2], b = pilha[topo - 1];
        --topo;
        // Division goes first because divide does its own test for missing operands and also
        // refuses a zero divisor.
        if (p.op == Passo::Divide) {
            pilha[topo - 1] = divide(a, b, texto_);
            continue;
        }
        // One missing mark empties every result built on it, even when it is multiplied by zero.
        // Marks the formula does not name have no effect.
        if (!a || !b) {
            pilha[topo - 1] = std::nullopt;
            continue;
        }
        pilha[topo - 1] = p.op == Passo::Soma ? *a + *b : p.op == Passo::Subtrai ? *a - *b : *a * *b;
    }
    const std::optional<double> v = pilha[0];
    // Finite marks can still overflow in the arithmetic; such a result is refused instead of being
    // returned as infinity.
    if (v && !std::isfinite(*v))
        falha();
    return v;
}

QString ObtemSiglaNivel(int codCur, int numNiv)
{
    db::Query q(conexao(), "SELECT Sgl_Niv FROM TbNiveis WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv");
    q.bind("Cod_Cur", codCur).bind("Num_Niv", numNiv).exec();
    return q.first() ? q.value(0).asString() : QString();
}

std::pair<int, int> ObtemCursoNivel(const QString& sglNiv)
{
    db::Query q(conexao(), "SELECT Cod_Cur, Num_Niv FROM TbNiveis WHERE Sgl_Niv = :Sgl_Niv");
    q.bind("Sgl_Niv", sglNiv).exec();
    // {0, 0} stands for an unknown acronym, so callers have to test for it before using the pair
    // as a key.
    if (!q.first())
        return {0, 0};
    return {q.value(0).asInt(), q.value(1).asInt()};
}

QString FiltraSiglaNivel(db::DataSet& niveis, int& filtroCurso, int& filtroNivel, int codCur, int numNiv)
{
    // Both filters are set before the search and keep the requested pair even when no level
    // matches.
    filtroCurso = codCur;
    filtroNivel = numNiv;
    if (!niveis.isOpen())
        niveis.open();
    const QVariant onde = niveis.bookmark();
    for (niveis.first(); !niveis.eof(); niveis.next()) {
        // On a match the cursor stays on the row found; only a failed search goes back to the row
        // the data set was on.
        if (niveis.value("COD_CUR").toInt() == codCur && niveis.value("NUM_NIV").toInt() == numNiv)
            return niveis.text("SGL_NIV");
    }
    if (!niveis.isEmpty())
        niveis.gotoBookmark(onde);
    return {};
}

int ObtemVagasTurma(const QString& numPer, int codCur, int numNiv, int numTur)
{
    db::Query q(conexao(), "SELECT Num_VagDsp FROM TbTurmas WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur "
                           "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur");
    q.bind("Num_Per", numPer).bind("Cod_Cur", codCur).bind("Num_Niv", numNiv).bind("Num_Tur", numTur).exec();
    // A full class and a class that does not exist both give 0.
    return q.first() ? q.value(0).asInt() : 0;
}

int ObtemSequencia(const QString& nome)
{
    const QSqlRecord r = db::callFunction(conexao(), "SpCalculaSequencia", {{"Nome", nome}, {"RB", QStringLiteral("S")}});
    return r.value(0).toInt();
}

QDateTime ObtemDataMatricula(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur)
{
    const QSqlRecord r = db::callFunction(conexao(), "SpObtemDataMat",
                                          {{"NumPer", numPer}, {"CodAlu", codAlu}, {"CodCur", codCur},
                                           {"NumNiv", numNiv}, {"NumTur", numTur}});
    const QVariant v = r.value(0);
    // A null date becomes 1 January 1900, which sorts before real enrolments; callers must take it
    // as "no date".
    return v.isNull() ? QDateTime(QDate(1900, 1, 1), QTime(0, 0)) : v.toDateTime();
}

int ObtemQtdLicencasLV(int codCur, int numNiv, int codAlu)
{
    // The test for null is needed because a comparison with null is not true in SQL, and licences
    // without a situation would drop out of the count.
    db::Query q(conexao(), "SELECT count(iNumLic) AS QtdLic FROM TbLicMatLV WHERE Cod_Cur = :CodCur "
                           "AND Num_Niv = :NumNiv AND Cod_Alu = :CodAlu AND (sFlgSit IS NULL OR sFlgSit <> 'L')");
    q.bind("CodCur", codCur).bind("NumNiv", numNiv).bind("CodAlu", codAlu).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

bool PlanoTemVencimentos(const QString& numPer, int plaPgto, const QString& conjunto)
{
    // The set code chooses one of these columns; nothing typed reaches the statement.
    static const QMap<QString, QString> colunas = {{"", "Dat_Ven"},       {"PA", "Dat_Ven"},   {"A1", "Dat_Alt1"},
                                                   {"A2", "Dat_Alt2"},    {"A3", "Dat_Alt3"},  {"A4", "Dat_Alt4"}};
    // A blank code is trimmed to the empty key and so uses the same column as "PA".
    const QString codigo = conjunto.trimmed();
    if (!colunas.contains(codigo))
        throw db::DbError("Conjunto de vencimentos inválido: " + conjunto);
    // Every instalment from the second on needs its row with a date; a plan without rows has none.
    if (plaPgto <= 1)
        return true;
    // A column name cannot be a bound value, hence the insertion from the fixed map. DISTINCT
    // counts an instalment once even if it has several rows: plan 4 needs 2, 3 and 4, so the count
    // must be 3.
    db::Query q(conexao(), QStringLiteral("SELECT count(DISTINCT Num_Par) FROM TbDatVen WHERE Num_Per = :Num_Per "
                                          "AND Pla_Pgto = :Pla_Pgto AND Num_Par BETWEEN 2 AND :Pla_Pgto AND %1 IS NOT NULL")
                               .arg(colunas.value(codigo)));
    q.bind("Num_Per", numPer).bind("Pla_Pgto", plaPgto).exec();
    return q.first() && q.value(0).asInt() == plaPgto - 1;
}

bool TemParcelaPaga(const QString& numPer, int codCur, int numNiv, int numTur, int codAlu)
{
    db::Query q(conexao(), "SELECT Num_Par FROM TbFF WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur "
                           "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu "
                           "AND Cod_Bxa IS NOT NULL LIMIT 1");
    q.bind("Num_Per", numPer).bind("Cod_Cur", codCur).bind("Num_Niv", numNiv).bind("Num_Tur", numTur)
        .bind("Cod_Alu", codAlu).exec();
    return q.first();
}

void RecalculaPrecoConjunto(int codCur, int numNiv)
{
    // Sums the active 'L' products marked as part of a set and writes the total to the level's 'C'
    // product: 30.00 and 45.50 give 75.50. Without such products the sum is null and the price
    // becomes 0. It has to run again after any of those prices or situations changes.
    db::Query q(conexao(),
                "UPDATE TbProdutos SET Prc_Vis = COALESCE((SELECT sum(L.Prc_Vis) FROM TbProdutos L "
                "WHERE L.Flg_TipPrd = 'L' AND L.Flg_Cjt = 'C' AND L.Flg_Sit = 'A' "
                "AND L.Cod_Cur = :CodCur AND L.Num_Niv = :NumNiv), 0) "
                "WHERE Cod_Cur = :CodCur AND Num_Niv = :NumNiv AND Flg_TipPrd = 'C'");
    q.bind("CodCur", codCur).bind("NumNiv", numNiv).exec();
}

QJsonObject AtualizaMovEstoque(const TDadosMov& mov)
{
    // Only builds the JSON row; nothing is written to the database here. The price goes as text,
    // which keeps its decimals exact.
    return {{"Cod_Prd", mov.Cod_Prd}, {"Qde_Mov", mov.Qde_Mov}, {"Prc_Cmp", mov.PrcCmp.toString()}};
}

QString ObtemCampoPorColuna(const QString& linha, const QString& tabela, const QString& coluna)
{
    // The column's position among the table's live columns, as the transfer file lists them.
    db::Query q(conexao(),
                "SELECT Posicao FROM (SELECT a.attname, row_number() OVER (ORDER BY a.attnum) AS Posicao "
                "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                "JOIN pg_namespace s ON s.oid = c.relnamespace "
                "WHERE s.nspname = 'dbo' AND c.relkind = 'r' AND lower(c.relname) = lower(:NomeTab) "
                "AND a.attnum > 0 AND NOT a.attisdropped) x WHERE lower(attname) = lower(:NomeCol)");
    // Numbering the live columns matters because PostgreSQL keeps the numbers of dropped ones: if
    // the second of three columns was dropped, the third has attnum 3 but position 2.
    q.bind("NomeTab", tabela).bind("NomeCol", coluna).exec();
    if (!q.first())
        throw db::DbError(QStringLiteral("Coluna %1 não existe na tabela %2.").arg(coluna, tabela));
    const int n = q.value(0).asInt();
    // Field n lies between the (2n-1)th and the 2n-th double quote.
    const QStringList partes = linha.split('"');
    // Splitting "10","ANA" at the quotes gives an empty text, 10, a comma, ANA and an empty text,
    // so field 2 is at index 3. This counting needs values without double quotes inside. A line
    // with too few fields gives an empty text.
    return 2 * n - 1 < partes.size() ? partes.at(2 * n - 1) : QString();
}

std::optional<double> CalculaMediaFormula(const QString& formula, std::optional<double> mpe, std::optional<double> mpo,
                                          std::optional<double> fe, std::optional<double> fo,
                                          std::optional<double> medtra)
{
    // Each call reads the formula anew; for many students, keep one FormulaMedia and call avalia
    // on it.
    return FormulaMedia(formula).avalia({mpe, mpo, fe, fo, medtra});
}

// Throws db::DbError for a formula that cannot be read, just as computing it would.
QSet<QString> NomesDaFormula(const QString& formula) { return FormulaMedia(formula).nomes(); }
