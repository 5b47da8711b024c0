/*
 * Reads the students of regular schools who are enrolled in a given period, for a screen's lists
 * and for a printed report. One query finds the first school with such students, one lists a
 * school's students, one gives a student's classes, and the last joins all of it into report rows
 * with counts. Each function runs one statement with bound values and copies the rows into plain
 * structs, keeping no state between calls.
 */
#include "reports/lists/AlunosEscola.h"

#include "platform/db/Query.h"
#include "reports/controls/ResultadoContato.h"

namespace listas {

namespace {

// EXISTS rather than a join to TbMatricula keeps a student with two classes on one row. The left
// join keeps students whose school year is not filled in.
const char* const kSqlAlunos = R"(
SELECT a.Cod_Alu, s.sDscSer, a.Nom_Alu, a.Dat_AtuEsc
  FROM TbAlunos a
  LEFT JOIN TbSeries s ON s.sCodSer = a.sCodSer
 WHERE a.iCodEsc = :iCodEsc
   AND EXISTS (SELECT 1 FROM TbMatricula m WHERE m.Cod_Alu = a.Cod_Alu AND m.Num_Per = :NumPer)
 ORDER BY s.sDscSer, a.Nom_Alu
)";

// The code after the name settles ties, so two schools of the same name give the same answer at
// each call.
const char* const kSqlPrimeiraEscola = R"(
SELECT Es.iCodEsc, Es.sNomEsc, B.sDscBai
  FROM TbEscolas Es
  LEFT JOIN TbBairros B ON B.iCodBai = Es.iCodBai
 WHERE EXISTS (SELECT 1 FROM TbAlunos a JOIN TbMatricula m ON m.Cod_Alu = a.Cod_Alu AND m.Num_Per = :NumPer
                WHERE a.iCodEsc = Es.iCodEsc)
 ORDER BY Es.sNomEsc, Es.iCodEsc
 LIMIT 1
)";

// The %1 is replaced by the SQL expression for the class acronym, written for the aliases M and N
// used here.
const char* const kSqlTurmas = R"(
SELECT %1 AS SGL_TUR, M.Flg_Mat
  FROM TbMatricula M
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Cod_Alu = :Cod_Alu AND M.Num_Per = :NumPer
 ORDER BY N.Ord_Seq, M.Num_Tur
)";

// The counts are of distinct students: one enrolled in two classes counts once.
const char* const kSqlRelatorio = R"(
WITH E AS (
    SELECT A.Cod_Alu, A.Nom_Alu, A.Sgl_Uni, A.iCodEsc, A.sCodSer, A.Dat_AtuEsc, M.Num_Per, M.Cod_Cur, M.Num_Niv,
           M.Num_Tur, M.Flg_Mat
      FROM TbAlunos A
      JOIN TbMatricula M ON M.Cod_Alu = A.Cod_Alu AND M.Num_Per = :NumPer
     WHERE A.iCodEsc IS NOT NULL
       AND (CAST(:SglUni AS varchar) IS NULL OR btrim(A.Sgl_Uni) = btrim(CAST(:SglUni AS varchar)))
       AND (CAST(:CodEsc AS integer) IS NULL OR A.iCodEsc = CAST(:CodEsc AS integer))
)
SELECT Es.sNomEsc, B.sDscBai, S.sDscSer,
       E.Nom_Alu || ' - ' || E.Cod_Alu || ' - ' || COALESCE(to_char(E.Dat_AtuEsc, 'DD/MM/YYYY'), '') || ' - '
           || btrim(E.Sgl_Uni) AS InfAlu,
       %1 AS SGL_TUR,
       CASE btrim(E.Flg_Mat) WHEN 'MP' THEN 'MATRICULADO PLENO' WHEN 'PM' THEN 'PRE-MATRICULADO'
            WHEN 'MD' THEN 'MATRÍCULA DEPENDENTE' WHEN 'TR' THEN 'TRANSFERIDO' WHEN 'MT' THEN 'MATRÍCULA TRANCADA'
       END AS Situacao,
       (SELECT count(DISTINCT E2.Cod_Alu) FROM E E2 WHERE E2.iCodEsc = E.iCodEsc) AS TotEsc,
       (SELECT count(DISTINCT E2.Cod_Alu) FROM E E2
         WHERE E2.iCodEsc = E.iCodEsc AND E2.sCodSer IS NOT DISTINCT FROM E.sCodSer) AS TotSer
  FROM E
  JOIN TbEscolas Es ON Es.iCodEsc = E.iCodEsc
  LEFT JOIN TbBairros B ON B.iCodBai = Es.iCodBai
  LEFT JOIN TbSeries S ON S.sCodSer = E.sCodSer
  JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv
 ORDER BY Es.sNomEsc, E.iCodEsc, S.sDscSer, E.sCodSer, InfAlu, N.Ord_Seq, E.Num_Tur
)";

}  // namespace

QList<AlunoEscola> QryAluEsc(db::Connection& c, const QString& numPer, int codEsc)
{
    db::Query q(c, QString::fromLatin1(kSqlAlunos));
    q.bind("NumPer", numPer).bind("iCodEsc", codEsc).exec();
    QList<AlunoEscola> alunos;
    while (q.next())
        alunos << AlunoEscola{q.value(0).asInt(), q.value(1).asString(), q.value(2).asString(),
                              q.value(3).asDateTime()};
    return alunos;
}

// The row limit makes a single next() enough; no row means that no school has a student in the
// period.
std::optional<Escola> PrimeiraEscola(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlPrimeiraEscola));
    q.bind("NumPer", numPer).exec();
    if (!q.next())
        return std::nullopt;
    return Escola{q.value(0).asInt(), q.value(1).asString(), q.value(2).asString()};
}

QList<TurmaAluno> QryTurmasAluEsc(db::Connection& c, const QString& numPer, int codAlu)
{
    db::Query q(c, QString::fromLatin1(kSqlTurmas).arg(controles::SqlSiglaTurma("M", "N")));
    q.bind("Cod_Alu", codAlu).bind("NumPer", numPer).exec();
    QList<TurmaAluno> turmas;
    while (q.next())
        turmas << TurmaAluno{q.value(0).asString(), q.value(1).asString().trimmed()};
    return turmas;
}

// The counts are taken over the rows already filtered by period, branch and school. If Ana has two
// classes and Bruno one, their school prints three rows, each with TotEsc 2. Students without a
// school year are counted together, because IS NOT DISTINCT FROM matches null with null where =
// would not. A status code outside the CASE list leaves Situacao null.
QList<LinhaAluEscSer> QryAluEscSer(db::Connection& c, const QString& numPer, const QString& sglUni, int codEsc)
{
    // Read as UTF-8 because the status texts in the statement carry accents.
    db::Query q(c, QString::fromUtf8(kSqlRelatorio).arg(controles::SqlSiglaTurma("E", "N")));
    // An empty branch or a school code 0 is bound as a typed null, which makes the statement's IS
    // NULL test true and switches that filter off.
    q.bind("NumPer", numPer)
        .bind("SglUni", sglUni.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(sglUni))
        .bind("CodEsc", codEsc == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(codEsc))
        .exec();
    QList<LinhaAluEscSer> linhas;
    while (q.next())
        linhas << LinhaAluEscSer{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                                 q.value(3).asString(), q.value(4).asString(), q.value(5).asString(),
                                 q.value(6).asInt(), q.value(7).asInt()};
    return linhas;
}

}  // namespace listas
