#include "classes/diary/FichaChamada.h"

#include "platform/db/Query.h"

#include <QHash>
#include <QStringList>

namespace fch {

namespace {

// An integer array as the server reads it from text.
QString vetor(const QList<int>& valores)
{
    QStringList itens;
    for (int v : valores)
        itens << QString::number(v);
    return QLatin1Char('{') + itens.join(',') + QLatin1Char('}');
}

}  // namespace

const char* const kFiltroTurma =
    "Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur";

db::Query& BindTurma(db::Query& q, const Turma& t)
{
    return q.bind("Num_Per", t.numPer).bind("Cod_Cur", t.codCur).bind("Num_Niv", t.numNiv).bind("Num_Tur", t.numTur);
}

void Marcacoes::Prepara(const QList<Dia>& dias, int alunos)
{
    inicio_ = {0};
    for (const Dia& d : dias)
        inicio_ << inicio_.constLast() + d.aulas;
    linhas_ = QList<QString>(alunos, QString(inicio_.constLast(), QLatin1Char('*')));
}

void Marcacoes::Falta(int aluno, int dia, int aula)
{
    if (aula >= 1 && aula <= inicio_.at(dia + 1) - inicio_.at(dia))
        linhas_[aluno][inicio_.at(dia) + aula - 1] = QLatin1Char('F');
}

QStringView Marcacoes::Celula(int aluno, int dia) const
{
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

// The header's columns and the class they come from: a regular or revision class, with its teacher, and with a
// student (not 0) only one he is enrolled in.
const char* const kCabecalho =
    "SELECT N.Sgl_Niv || '.' || T.Num_Tur, T.Cod_Pro, P.Nom_Hor, T.Flg_DiaAul, T.Num_Sal, "
    "to_char(T.Hor_Ini, 'HH24:MI') || '/' || to_char(T.Hor_Fim, 'HH24:MI')";
const char* const kTurma =
    " FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
    "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur IN ('R', 'V') "
    "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro ";
const char* const kOndeTurma =
    " WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur "
    "AND (CAST(:Cod_Alu AS integer) = 0 OR EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Num_Per = T.Num_Per "
    "AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur AND M.Cod_Alu = :Cod_Alu))";

Cabecalho cabecalhoDe(const db::Query& q)
{
    return Cabecalho{q.value(0).asString(), q.value(1).asInt(),    q.value(2).asString().trimmed(),
                     q.value(3).asString(), q.value(4).asString(), q.value(5).asString()};
}

// The header, then (when the class is there) its students listed by name, from one statement: the header's
// columns repeat on every student's row, and a class without students gives one row without one.
void leCabecalhoEAlunos(db::Connection& c, const Turma& t, const QString& sglUni, const QString& flgFch, int codAlu,
                        Ficha& f)
{
    db::Query q(c, QLatin1String(kCabecalho) +
                       QLatin1String(", A.Cod_Alu, A.Nom_Alu, M.Flg_Mat, M.Not_MPO, M.Not_MPE, M.Num_Fal, M.Cod_Coe") +
                       QLatin1String(kTurma) +
                       QLatin1String(
                           "LEFT JOIN (TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu) ON M.Num_Per = T.Num_Per "
                           "AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur "
                           "AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' "
                           "AND M.Flg_Mat = ANY (CAST(:Situacoes AS varchar[]))") +
                       QLatin1String(kOndeTurma) + QLatin1String(" ORDER BY A.Nom_Alu, A.Cod_Alu"));
    BindTurma(q, t)
        .bind("Cod_Alu", codAlu)
        .bind("Sgl_Uni", sglUni)
        .bind("Situacoes", QLatin1Char('{') + SituacoesListadas(flgFch).join(',') + '}')
        .exec();
    if (!q.first())
        return;
    f.cabecalho = cabecalhoDe(q);
    if (q.value(6).isNull())
        return;
    do
        f.alunos << Aluno{q.value(6).asInt(),     q.value(7).asString(),   q.value(8).asString().trimmed(),
                          q.value(9).variant(),   q.value(10).variant(),   q.value(11).variant(),
                          q.value(12).asString().trimmed()};
    while (q.next());
}

// The lesson days with their absences marked on the students listed. The lesson rows and the absences come in
// one statement, newest day first and each day's lessons before its absences: a lesson row (no student) counts a
// lesson of its day, an absence marks its student there.
void leDiasEFaltas(db::Connection& c, const Turma& t, Ficha& f)
{
    QHash<int, int> linhas;
    for (int i = 0; i < f.alunos.size(); ++i)
        linhas.insert(f.alunos.at(i).codAlu, i);

    db::Query q(c, QStringLiteral("SELECT CAST(Dat_Aul AS date), CAST(NULL AS integer), 0 FROM TbAulasDadas WHERE %1 "
                                  "UNION ALL SELECT CAST(Dat_Aul AS date), Cod_Alu, CAST(extract(hour FROM Dat_Aul) AS integer) "
                                  "FROM TbFaltaAlu WHERE %1 ORDER BY 1 DESC, 2 NULLS FIRST")
                       .arg(kFiltroTurma));
    BindTurma(q, t).exec();
    struct Falta {
        int aluno;
        int dia;
        int aula;
    };
    QList<Falta> faltas;
    while (q.next()) {
        const QDate data = q.value(0).asDate();
        const bool doDia = !f.dias.isEmpty() && f.dias.constLast().data == data;
        if (q.value(1).isNull()) {
            if (doDia)
                ++f.dias.last().aulas;
            else
                f.dias << Dia{data, 1};
            continue;
        }
        const int linha = linhas.value(q.value(1).asInt(), -1);
        if (doDia && linha >= 0)
            faltas << Falta{linha, int(f.dias.size()) - 1, AulaDaHora(q.value(2).asInt())};
    }
    f.marcas.Prepara(f.dias, int(f.alunos.size()));
    for (const Falta& x : faltas)
        f.marcas.Falta(x.aluno, x.dia, x.aula);
}

}  // namespace

std::optional<Cabecalho> LeCabecalho(db::Connection& c, const Turma& t, int codAlu)
{
    db::Query q(c, QLatin1String(kCabecalho) + QLatin1String(kTurma) + QLatin1String(kOndeTurma));
    BindTurma(q, t).bind("Cod_Alu", codAlu).exec();
    if (!q.first())
        return std::nullopt;
    return cabecalhoDe(q);
}

Ficha Le(db::Connection& c, const Turma& t, const QString& sglUni, const QString& flgFch, int codAlu)
{
    Ficha f;
    leCabecalhoEAlunos(c, t, sglUni, flgFch, codAlu, f);
    if (!f.cabecalho)
        return f;
    leDiasEFaltas(c, t, f);
    return f;
}

bool DataDeAula(db::Connection& c, const Turma& t, const QDate& data)
{
    const QSqlRecord r = db::callFunction(c, "SpDataAulaValida",
                                          {{"Num_Per", t.numPer}, {"Cod_Cur", t.codCur}, {"Num_Niv", t.numNiv},
                                           {"Num_Tur", t.numTur}, {"Data", data}, {"Dat_Ini", QVariant(QMetaType(QMetaType::QDate))},
                                           {"Dat_Fim", QVariant(QMetaType(QMetaType::QDate))}});
    return r.value("Pertence").toBool();
}

void Lanca(db::Connection& c, const Turma& t, const QDate& data, int aulas, const QList<QPair<int, int>>& faltas)
{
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
