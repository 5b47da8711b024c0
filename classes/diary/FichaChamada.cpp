#include "classes/diary/FichaChamada.h"

#include "platform/db/Query.h"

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

QString Ficha::Marcas(int codAlu, const Dia& dia) const
{
    QString s(dia.aulas, QLatin1Char('*'));
    for (int aula : faltas.value({codAlu, dia.data}))
        if (aula >= 1 && aula <= dia.aulas)
            s[aula - 1] = QLatin1Char('F');
    return s;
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

std::optional<Cabecalho> LeCabecalho(db::Connection& c, const Turma& t, int codAlu)
{
    db::Query q(c, QStringLiteral(
        "SELECT N.Sgl_Niv || '.' || T.Num_Tur, T.Cod_Pro, P.Nom_Hor, T.Flg_DiaAul, T.Num_Sal, "
        "to_char(T.Hor_Ini, 'HH24:MI') || '/' || to_char(T.Hor_Fim, 'HH24:MI') "
        "FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
        "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur IN ('R', 'V') "
        "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro "
        "WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur "
        "AND (CAST(:Cod_Alu AS integer) = 0 OR EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Num_Per = T.Num_Per "
        "AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur AND M.Cod_Alu = :Cod_Alu))"));
    BindTurma(q, t).bind("Cod_Alu", codAlu).exec();
    if (!q.first())
        return std::nullopt;
    return Cabecalho{q.value(0).asString(), q.value(1).asInt(),    q.value(2).asString().trimmed(),
                     q.value(3).asString(), q.value(4).asString(), q.value(5).asString()};
}

Ficha Le(db::Connection& c, const Turma& t, const QString& sglUni, const QString& flgFch, int codAlu)
{
    Ficha f;
    f.cabecalho = LeCabecalho(c, t, codAlu);
    if (!f.cabecalho)
        return f;
    db::Query alunos(c, QStringLiteral(
        "SELECT A.Cod_Alu, A.Nom_Alu, M.Flg_Mat, M.Not_MPO, M.Not_MPE, M.Num_Fal, M.Cod_Coe "
        "FROM TbAlunos A JOIN TbMatricula M ON M.Cod_Alu = A.Cod_Alu "
        "WHERE M.Num_Per = :Num_Per AND M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur "
        "AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' AND M.Flg_Mat = ANY (CAST(:Situacoes AS varchar[])) "
        "ORDER BY A.Nom_Alu, A.Cod_Alu"));
    BindTurma(alunos, t).bind("Sgl_Uni", sglUni).bind("Situacoes", QLatin1Char('{') + SituacoesListadas(flgFch).join(',') + '}');
    alunos.exec();
    while (alunos.next())
        f.alunos << Aluno{alunos.value(0).asInt(),   alunos.value(1).asString(), alunos.value(2).asString().trimmed(),
                          alunos.value(3).variant(), alunos.value(4).variant(),  alunos.value(5).variant(),
                          alunos.value(6).asString().trimmed()};

    db::Query dias(c, QStringLiteral("SELECT CAST(Dat_Aul AS date), count(*) FROM TbAulasDadas WHERE %1 "
                                     "GROUP BY 1 ORDER BY 1 DESC")
                          .arg(kFiltroTurma));
    BindTurma(dias, t).exec();
    while (dias.next())
        f.dias << Dia{dias.value(0).asDate(), dias.value(1).asInt()};

    db::Query faltas(c, QStringLiteral("SELECT Cod_Alu, CAST(Dat_Aul AS date), CAST(extract(hour FROM Dat_Aul) AS integer) "
                                       "FROM TbFaltaAlu WHERE %1")
                            .arg(kFiltroTurma));
    BindTurma(faltas, t).exec();
    while (faltas.next())
        f.faltas[{faltas.value(0).asInt(), faltas.value(1).asDate()}] << AulaDaHora(faltas.value(2).asInt());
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
