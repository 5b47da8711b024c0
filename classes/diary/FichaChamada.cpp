/*
 * Reads a class's attendance sheet and sends its changes to server functions. Le runs one query
 * whose rows differ in kind; Leitor sorts them into header, students and days, holds the absences
 * back, and lays the marks out once the reading ends. Marcacoes stores those marks as one string
 * per student, with a shared table of day offsets. LeCabecalho and PrimeiraTurma answer smaller
 * questions without loading a sheet, while Lanca and ExcluiDia change a day. The class key goes
 * through BindTurma wherever named placeholders are used, and by position in the writes.
 */
#include "classes/diary/FichaChamada.h"

#include "platform/db/Query.h"

#include <QHash>
#include <QStringList>

namespace fch {

namespace {

// An integer array as the server reads it from text.
QString vetor(const QList<int>& valores)
{
    // Codes 12 and 15 give "{12,15}"; an empty list gives "{}", which the server reads as an array
    // without elements.
    QStringList itens;
    for (int v : valores)
        itens << QString::number(v);
    return QLatin1Char('{') + itens.join(',') + QLatin1Char('}');
}

}  // namespace

// The column names carry no table alias, so this condition suits queries where a single table has
// them; joined queries must spell out their own.
const char* const kFiltroTurma =
    "Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur";

db::Query& BindTurma(db::Query& q, const Turma& t)
{
    return q.bind("Num_Per", t.numPer).bind("Cod_Cur", t.codCur).bind("Num_Niv", t.numNiv).bind("Num_Tur", t.numTur);
}

void Marcacoes::Prepara(const QList<Dia>& dias, int alunos)
{
    // Each entry is the sum of the lessons before that day. Days with 2 and 1 lessons give {0, 2,
    // 3}, so every student's row starts as "***". The extra last entry lets the length of the
    // final day be computed like the others.
    inicio_ = {0};
    for (const Dia& d : dias)
        inicio_ << inicio_.constLast() + d.aulas;
    linhas_ = QList<QString>(alunos, QString(inicio_.constLast(), QLatin1Char('*')));
}

void Marcacoes::Falta(int aluno, int dia, int aula)
{
    // Just the lesson number is checked here; the student and day positions must already be valid.
    // With offsets {0, 2, 3}, lesson 2 of day 0 writes index 0 + 2 - 1 = 1, while lesson 3 of that
    // day is dropped instead of spilling into day 1.
    if (aula >= 1 && aula <= inicio_.at(dia + 1) - inicio_.at(dia))
        linhas_[aluno][inicio_.at(dia) + aula - 1] = QLatin1Char('F');
}

QStringView Marcacoes::Celula(int aluno, int dia) const
{
    // The result is a view into the stored row, not a copy, so it must not outlive the marks or be
    // kept across another Prepara.
    return QStringView(linhas_.at(aluno)).mid(inicio_.at(dia), inicio_.at(dia + 1) - inicio_.at(dia));
}

int AulaDaHora(int hora)
{
    if (hora == 14)
        return 2;
    return hora == 16 ? 3 : 1;
}

QStringList SituacoesListadas(const QString& flgFch)
{
    if (flgFch.trimmed() == "S")
        return {QStringLiteral("MP"), QStringLiteral("MD")};
    return {QStringLiteral("MP"), QStringLiteral("MD"), QStringLiteral("TR"), QStringLiteral("MT")};
}

namespace {

// The columns of FnFichaChamada: the kind of row, the header's, the student's, then the day's.
enum Coluna { kTipo, kSglTur, kCodPro, kNomHor, kFlgDiaAul, kNumSal, kStrHor, kCodAlu, kNomAlu, kFlgMat, kNotMPO,
              kNotMPE, kNumFal, kCodCoe, kDatAul, kNumAul };
// The numbers are compared with the first column of each row, so the order of these names matters
// too.
enum Tipo { kCabecalhoTurma, kAluno, kDiaDeAula, kFalta };

// Six consecutive columns starting at the given position: the sheet's rows have the kind in front
// and start at kSglTur, while LeCabecalho's start at 0.
Cabecalho cabecalhoDe(const db::Query& q, int primeira)
{
    return Cabecalho{q.value(primeira).asString(),     q.value(primeira + 1).asInt(),
                     q.value(primeira + 2).asString().trimmed(), q.value(primeira + 3).asString(),
                     q.value(primeira + 4).asString(), q.value(primeira + 5).asString()};
}

Aluno alunoDe(const db::Query& q)
{
    return Aluno{q.value(kCodAlu).asInt(),   q.value(kNomAlu).asString(), q.value(kFlgMat).asString().trimmed(),
                 q.value(kNotMPO).variant(), q.value(kNotMPE).variant(), q.value(kNumFal).variant(),
                 q.value(kCodCoe).asString().trimmed()};
}

// The rows of FnFichaChamada in their order: the header, the students, then each day followed by its absences;
// an absence of a student not listed, or on a date without lessons, is left out.
class Leitor {
public:
    explicit Leitor(Ficha& f) : f_(f) {}

    void Le(const db::Query& q)
    {
        switch (q.value(kTipo).asInt()) {
        case kCabecalhoTurma: f_.cabecalho = cabecalhoDe(q, kSglTur); break;
        case kAluno:
            // The row number is taken before the student is appended, so it equals his position in
            // alunos.
            linhas_.insert(q.value(kCodAlu).asInt(), int(f_.alunos.size()));
            f_.alunos << alunoDe(q);
            break;
        case kDiaDeAula: f_.dias << Dia{q.value(kDatAul).asDate(), q.value(kNumAul).asInt()}; break;
        default:
            // In an absence row kNumAul holds the hour, not a lesson count. The absence is tied to
            // the last day read, which is why each day must arrive before its absences; an hour of
            // 16 on the second day is kept as day 1, lesson 3.
            const int linha = linhas_.value(q.value(kCodAlu).asInt(), -1);
            if (linha >= 0 && !f_.dias.isEmpty() && f_.dias.constLast().data == q.value(kDatAul).asDate())
                faltas_ << Falta{linha, int(f_.dias.size()) - 1, AulaDaHora(q.value(kNumAul).asInt())};
        }
    }

    // The marks of every student once the days are known.
    void Marca()
    {
        // Needs the full lists of days and students, as they fix the length and number of the
        // rows. Absences are held in faltas_ until then because Prepara resets all marks to
        // present.
        f_.marcas.Prepara(f_.dias, int(f_.alunos.size()));
        for (const Falta& x : faltas_)
            f_.marcas.Falta(x.aluno, x.dia, x.aula);
    }

private:
    struct Falta {
        int aluno;
        int dia;
        int aula;
    };
    Ficha& f_;
    QHash<int, int> linhas_;  // student → row
    QList<Falta> faltas_;
};

}  // namespace

std::optional<Cabecalho> LeCabecalho(db::Connection& c, const Turma& t, int codAlu)
{
    db::Query q(c, QStringLiteral("SELECT * FROM FnCabecalhoFch(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu)"));
    BindTurma(q, t).bind("Cod_Alu", codAlu).exec();
    if (!q.first())
        return std::nullopt;
    return cabecalhoDe(q, 0);
}

std::optional<Turma> PrimeiraTurma(db::Connection& c, const QString& numPer, int codAlu)
{
    // A student code of 0 switches the enrolment test off. The level is joined for its order, so
    // the first class follows Ord_Seq and then the class number.
    db::Query q(c, QStringLiteral(
                       "SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur FROM TbTurmas T "
                       "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                       "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur "
                       "WHERE T.Num_Per = :Num_Per AND C.Tip_Cur IN ('R', 'V') AND (:Cod_Alu = 0 OR EXISTS ("
                       "      SELECT 1 FROM TbMatricula M WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur "
                       "         AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur AND M.Cod_Alu = :Cod_Alu)) "
                       "ORDER BY N.Ord_Seq, T.Num_Tur LIMIT 1"));
    q.bind("Num_Per", numPer).bind("Cod_Alu", codAlu).exec();
    if (!q.next())
        return std::nullopt;
    return Turma{numPer, q.value(0).asInt(), q.value(1).asInt(), q.value(2).asInt()};
}

Ficha Le(db::Connection& c, const Turma& t, const QString& sglUni, const QString& flgFch, int codAlu)
{
    db::Query q(c, QStringLiteral("SELECT * FROM FnFichaChamada(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Sgl_Uni, "
                                  ":Situacoes, :Cod_Alu)"));
    // The statuses travel as array text: "S" gives "{MP,MD}", other values "{MP,MD,TR,MT}".
    BindTurma(q, t)
        .bind("Sgl_Uni", sglUni)
        .bind("Situacoes", QLatin1Char('{') + SituacoesListadas(flgFch).join(',') + '}')
        .bind("Cod_Alu", codAlu)
        .exec();
    Ficha f;
    Leitor leitor(f);
    while (q.next())
        leitor.Le(q);
    leitor.Marca();
    return f;
}

bool DataDeAula(db::Connection& c, const Turma& t, const QDate& data)
{
    // The two date limits go as nulls that still carry the date type. Of the returned record,
    // Pertence alone decides the answer.
    const QSqlRecord r = db::callFunction(c, "SpDataAulaValida",
                                          {{"Num_Per", t.numPer}, {"Cod_Cur", t.codCur}, {"Num_Niv", t.numNiv},
                                           {"Num_Tur", t.numTur}, {"Data", data}, {"Dat_Ini", QVariant(QMetaType(QMetaType::QDate))},
                                           {"Dat_Fim", QVariant(QMetaType(QMetaType::QDate))}});
    return r.value("Pertence").toBool();
}

void Lanca(db::Connection& c, const Turma& t, const QDate& data, int aulas, const QList<QPair<int, int>>& faltas)
{
    // The pairs are split into two parallel arrays in the same order: (10, 1) and (10, 2) become
    // "{10,10}" and "{1,2}". Both must keep equal length, since an element of one belongs with the
    // same position in the other.
    QList<int> alunos;
    QList<int> numeros;
    for (const auto& [aluno, aula] : faltas) {
        alunos << aluno;
        numeros << aula;
    }
    c.execParams(QStringLiteral("SELECT SpLancaPresencas($1, $2, $3, $4, $5, $6, $7, $8)"),
                 {t.numPer, t.codCur, t.numNiv, t.numTur, data, aulas, vetor(alunos), vetor(numeros)});
}

void ExcluiDia(db::Connection& c, const Turma& t, const QDate& data)
{
    c.execParams(QStringLiteral("SELECT SpExcluiAulaDia($1, $2, $3, $4, $5)"),
                 {t.numPer, t.codCur, t.numNiv, t.numTur, data});
}

}  // namespace fch
