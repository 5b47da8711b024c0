/*
 * Lists the people born in a given month, by choosing one of four statements for the kind asked.
 * All four return the same five columns in the same order, so a single loop reads any of them.
 * Rows without a birth date do not match the month and are left out.
 */
#include "reports/lists/Aniversariantes.h"

#include "platform/db/Query.h"

namespace listas {

namespace {

// The class is the level acronym, a dot and the class number, as in "X.3"; in the period held in
// sNumPerLV it is the acronym alone. A student with two classes gets two rows.
const char* const kSqlAlunosAniversariantes = R"(
SELECT extract(day FROM A.Dat_Nas)::int AS Dia, A.Dat_Nas, A.Cod_Alu, A.Nom_Alu,
       CASE WHEN M.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN N.Sgl_Niv
            ELSE N.Sgl_Niv || '.' || M.Num_Tur END AS Turma
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Num_Per = :Num_Per AND M.Flg_Mat IN ('MP', 'MD') AND extract(month FROM A.Dat_Nas) = :Mes
 ORDER BY N.Sgl_Niv, M.Num_Tur, Dia, A.Nom_Alu
)";

// Grouping by student leaves one row each, and max picks the acronym that sorts last as text.
const char* const kSqlAlunosLV = R"(
SELECT extract(day FROM A.Dat_Nas)::int AS Dia, A.Dat_Nas, A.Cod_Alu, A.Nom_Alu, max(N.Sgl_Niv) AS Turma
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Num_Per = :Num_Per AND M.Flg_Mat IN ('MP', 'MD') AND extract(month FROM A.Dat_Nas) = :Mes
 GROUP BY A.Cod_Alu, A.Nom_Alu, A.Dat_Nas
 ORDER BY Turma, Dia, A.Nom_Alu
)";

// The constant 0 and empty text stand in the places of the student code and the class, which the
// common reader expects as third and fifth columns.
const char* const kSqlProfessores = R"(
SELECT extract(day FROM P.Dat_Nas)::int AS Dia, P.Dat_Nas, 0, P.Nom_Hor, ''
  FROM TbProfessor P
 WHERE P.Flg_Sta IN ('A', 'P') AND extract(month FROM P.Dat_Nas) = :Mes
 ORDER BY Dia, P.Nom_Hor
)";

const char* const kSqlAdministracao = R"(
SELECT extract(day FROM F.Dat_Nas)::int AS Dia, F.Dat_Nas, 0, F.Nom_Func, ''
  FROM TbFuncionarios F
 WHERE extract(month FROM F.Dat_Nas) = :Mes
 ORDER BY Dia, F.Nom_Func
)";

const char* Sql(TipoAniversariante tipo)
{
    switch (tipo) {
    case TipoAniversariante::Alunos:
        return kSqlAlunosAniversariantes;
    case TipoAniversariante::AlunosLV:
        return kSqlAlunosLV;
    case TipoAniversariante::Professor:
        return kSqlProfessores;
    // Leaves the switch for the return after it, so the function returns a statement on every
    // path.
    case TipoAniversariante::Administracao:
        break;
    }
    return kSqlAdministracao;
}

}  // namespace

QList<Aniversariante> QryAniversariantes(db::Connection& c, TipoAniversariante tipo, int mes, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(Sql(tipo)));
    q.bind("Mes", mes);
    // Only the two student statements have the :Num_Per parameter, so it is bound for them alone.
    if (tipo == TipoAniversariante::Alunos || tipo == TipoAniversariante::AlunosLV)
        q.bind("Num_Per", numPer);
    q.exec();
    QList<Aniversariante> linhas;
    while (q.next())
        linhas << Aniversariante{q.value(0).asInt(), q.value(1).asDate(), q.value(2).asInt(), q.value(3).asString(),
                                 q.value(4).asString()};
    return linhas;
}

}  // namespace listas
