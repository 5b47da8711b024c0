/*
 * Reads the enrolments of a period with their discounts, its new students, the former students,
 * and two lookups on a single student. The new and former lists share the column head built by
 * Colunas and the reader LeLista; each adds its own FROM part, which must define the alias A and
 * the period column passed. Several statements treat the period held in TbParametros.sNumPerLV
 * apart from the others. Earlier periods are found by comparing Num_Per, so the codes must sort in
 * time order.
 */
#include "reports/lists/ListasAlunos.h"

#include "platform/db/Query.h"
#include "reports/controls/ResultadoContato.h"

namespace listas {

namespace {

// The discounts come with each enrolment: its scholarship proofs above 0% and the relatives' discount when the
// enrolment's instalments carry it, one line each ("percentage<TAB>name").
const char* const kSqlAluMat = R"(
SELECT M.Cod_Alu, A.Nom_Alu,
       CASE WHEN A.Flg_Res = 'A' THEN A.Tel_Rsd ELSE A.Tel_RsdRes END AS Tel_Rsd,
       %1 AS Sgl_Tur,
       CASE btrim(M.Flg_Mat) WHEN 'MP' THEN 'Matriculado Pleno' WHEN 'PM' THEN 'Pre-Matriculado'
            WHEN 'MD' THEN CASE btrim(M.Flg_MatDep) WHEN 'A' THEN 'Matric. Dep. de Aprovação'
                                WHEN 'O' THEN 'Matric. Dep. de Outra FF Aberta'
                                WHEN 'AO' THEN 'Matric. Dep. de Aprovação e Outra FF Aberta' END
            WHEN 'TR' THEN 'Transferido' WHEN 'MT' THEN 'Matrícula Trancada' END AS Matricula,
       (SELECT F.Num_Par || '/' || F.Pla_Pgto FROM TbFF F
         WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
           AND F.Num_Tur = M.Num_Tur AND F.Cod_Bxa IS NOT NULL
         ORDER BY F.Num_Par DESC LIMIT 1) AS Parcela,
       A.Nom_Alu || M.Cod_Alu AS Quebra,
       CASE M.sFlgAvlLV WHEN 'I' THEN 'INFORMATIZADA' WHEN 'P' THEN 'PERSONALIZADA' ELSE '' END AS TipoAvalLV,
       to_char(M.dDatMaxLV, 'DD/MM/YYYY') AS DatMaxLV,
       (SELECT string_agg(D.Per || E'\t' || D.Nome, E'\n' ORDER BY D.Per DESC)
          FROM (SELECT B.Per_FCB AS Per, T.Nom_Cam AS Nome FROM TbFCB B
                  LEFT JOIN TbTipBolsa T ON T.Num_Per = B.Num_Per AND T.Cod_TipBol = B.Cod_TipBol
                 WHERE B.Num_Per = M.Num_Per AND B.Cod_Alu = M.Cod_Alu AND B.Cod_Cur = M.Cod_Cur
                   AND B.Num_Niv = M.Num_Niv AND B.Num_Tur = M.Num_Tur AND B.Per_FCB > 0
                UNION ALL
                SELECT P.Per_Des, 'DESCONTO PARENTES' FROM TbCPB P
                 WHERE P.Num_Per = M.Num_Per AND P.Cod_Alu = M.Cod_Alu AND P.Per_Des > 0
                   AND EXISTS (SELECT 1 FROM TbFF F
                                WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
                                  AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Flg_DesCPB = 'S')) D)
           AS Descontos
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Num_Per = :Num_Per
   AND (M.Num_Per <> (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1)
        OR (M.Flg_Mat IN ('MP', 'PM') AND M.Flg_Apr IS NULL))
 ORDER BY A.Nom_Alu, M.Cod_Alu, Sgl_Tur
)";

// LeLista reads these columns by position, so a change of order here must be made there too.
// Quebra joins name and code to keep namesakes apart: two students named ANA with codes 12 and 15
// give ANA12 and ANA15.
const char* const kColunasLista = R"(
SELECT %1, A.Cod_Alu, A.Nom_Alu, A.End_Res, A.Bai_Res, A.Cid_Res, A.UF_Res, A.Tel_Rsd, A.CEP_Res, %2 AS Responsavel,
       A.Nom_Alu || A.Cod_Alu AS Quebra
)";

// One row comes per qualifying enrolment, so a student new in two languages appears twice. In the
// period of sNumPerLV the course type must be 'F', with no other course or level of the language
// in that same period. In other periods it must be 'R', and an earlier enrolment counts against
// the student only with the same language and course type: past Spanish leaves a first English
// course new.
const char* const kSqlNovos = R"(
  FROM TbMatricula M1
  JOIN TbAlunos A ON A.Cod_Alu = M1.Cod_Alu
  JOIN TbCursos C ON C.Cod_Cur = M1.Cod_Cur
 WHERE M1.Num_Per = :Num_Per AND M1.Flg_Mat IN ('MP', 'MD') AND btrim(M1.Sgl_Uni) = FnFilialPropria()
   AND M1.Via_HE = 'N'
   AND CASE WHEN M1.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN
                 C.Tip_Cur = 'F'
                 AND NOT EXISTS (SELECT 1 FROM TbMatricula M2 JOIN TbCursos C2 ON C2.Cod_Cur = M2.Cod_Cur
                                  WHERE M2.Num_Per = M1.Num_Per AND M2.Cod_Alu = M1.Cod_Alu AND C2.Cod_Idi = C.Cod_Idi
                                    AND (M2.Cod_Cur <> M1.Cod_Cur OR M2.Num_Niv <> M1.Num_Niv))
            ELSE C.Tip_Cur = 'R'
                 AND NOT EXISTS (SELECT 1 FROM TbMatricula M2 JOIN TbCursos C2 ON C2.Cod_Cur = M2.Cod_Cur
                                  WHERE M2.Num_Per < M1.Num_Per AND M2.Cod_Alu = M1.Cod_Alu AND C2.Cod_Idi = C.Cod_Idi
                                    AND C2.Tip_Cur = C.Tip_Cur) END
 ORDER BY A.Nom_Alu, A.Cod_Alu
)";

// The latest period before the previous one in which the student studied, when it was not all transfers.
const char* const kSqlEx = R"(
  FROM (SELECT M.Cod_Alu, max(M.Num_Per) AS Num_Per FROM TbMatricula M
         WHERE M.Num_Per < :Num_PerAnt AND M.Num_Per <> (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1)
         GROUP BY M.Cod_Alu) U
  JOIN TbAlunos A ON A.Cod_Alu = U.Cod_Alu
 WHERE NOT EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Cod_Alu = U.Cod_Alu AND M.Num_Per IN (:Num_Per, :Num_PerAnt))
   AND EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Cod_Alu = U.Cod_Alu AND M.Num_Per = U.Num_Per
                                            AND btrim(M.Flg_Mat) <> 'TR')
 ORDER BY A.Nom_Alu, A.Cod_Alu
)";

// Another unit of the folder has a name like this: this one is the unit's own.
namespace RADEZE_UNIDADE {
const char* const kSqlTurmas = R"(
SELECT %1 AS Turma, M.Flg_Mat
  FROM TbMatricula M
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Num_Per = :Num_Per AND M.Cod_Alu = :Cod_Alu
 ORDER BY Turma
)";
}  // namespace RADEZE_UNIDADE

QList<AlunoLista> LeLista(db::Query& q)
{
    QList<AlunoLista> alunos;
    while (q.next()) {
        AlunoLista a;
        a.Num_Per = q.value(0).asString();
        a.Cod_Alu = q.value(1).asInt();
        a.Nom_Alu = q.value(2).asString();
        a.End_Res = q.value(3).asString();
        a.Bai_Res = q.value(4).asString();
        a.Cid_Res = q.value(5).asString();
        a.UF_Res = q.value(6).asString();
        a.Tel_Rsd = q.value(7).asString();
        a.CEP_Res = q.value(8).asString();
        a.Responsavel = q.value(9).asString();
        a.Quebra = q.value(10).asString();
        alunos << a;
    }
    return alunos;
}

// periodo goes into the statement as SQL text, not as a bound value, so it must be a column that
// the caller's FROM part defines, as M1.Num_Per and U.Num_Per are.
QString Colunas(const QString& periodo)
{
    return QString::fromLatin1(kColunasLista).arg(periodo, controles::SqlResponsavel("A"));
}

}  // namespace

QList<AlunoMatriculado> QryAluMat(db::Connection& c, const QString& numPer)
{
    // The statement holds accented literals, hence fromUtf8. Parcela takes the highest instalment
    // with Cod_Bxa set: with 1 to 3 set and Pla_Pgto 6 it reads 3/6. The telephone is Tel_Rsd when
    // Flg_Res is 'A', else Tel_RsdRes. A status outside the CASE gives null.
    db::Query q(c, QString::fromUtf8(kSqlAluMat).arg(controles::SqlSiglaTurma("M", "N")));
    q.bind("Num_Per", numPer).exec();
    QList<AlunoMatriculado> alunos;
    while (q.next()) {
        AlunoMatriculado a;
        a.Cod_Alu = q.value(0).asInt();
        a.Nom_Alu = q.value(1).asString();
        a.Tel_Rsd = q.value(2).asString();
        a.Sgl_Tur = q.value(3).asString();
        a.Matricula = q.value(4).asString();
        a.Parcela = q.value(5).asString();
        a.Quebra = q.value(6).asString();
        a.TipoAvalLV = q.value(7).asString();
        a.DatMaxLV = q.value(8).asString();
        for (const QString& linha : q.value(9).asString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList partes = linha.split(QLatin1Char('\t'));
            a.descontos << qMakePair(partes.value(0).toDouble(), partes.value(1));
        }
        alunos << a;
    }
    return alunos;
}

QList<AlunoLista> QryNovosAlunos(db::Connection& c, const QString& numPer)
{
    db::Query q(c, Colunas(QStringLiteral("M1.Num_Per")) + QString::fromLatin1(kSqlNovos));
    q.bind("Num_Per", numPer).exec();
    return LeLista(q);
}

QList<AlunoLista> QryExAlunos(db::Connection& c, const QString& numPer, const QString& numPerAnt)
{
    db::Query q(c, Colunas(QStringLiteral("U.Num_Per")) + QString::fromLatin1(kSqlEx));
    // Num_PerAnt stands twice in the statement under one name. With periods P1 to P4 in order,
    // numPer P4 and numPerAnt P3, a student last enrolled in P2 is listed with P2, unless all his
    // enrolments there are 'TR'; P1 is then not tried instead. An enrolment in P3 or P4 rules him
    // out.
    q.bind("Num_Per", numPer).bind("Num_PerAnt", numPerAnt).exec();
    return LeLista(q);
}

bool PodeReceberCartaReuniao(db::Connection& c, int codAlu, const QString& numPer)
{
    // Both conditions come back as one value in one row. IS DISTINCT FROM lets a null Flg_Res
    // count as "not the student himself", where a plain <> would give null and fail. An unknown
    // student fails the first EXISTS, so the answer is false; an enrolment in numPer itself does
    // not block the letter.
    db::Query q(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM TbAlunos A WHERE A.Cod_Alu = :Cod_Alu "
                                  "AND A.Flg_Res IS DISTINCT FROM 'A') AND NOT EXISTS (SELECT 1 FROM TbMatricula M "
                                  "WHERE M.Cod_Alu = :Cod_Alu AND M.Num_Per < :Num_Per)"));
    q.bind("Cod_Alu", codAlu).bind("Num_Per", numPer).exec();
    return q.next() && q.value(0).asInt() != 0;
}

QList<QPair<QString, QString>> QryTurmasAlu(db::Connection& c, const QString& numPer, int codAlu)
{
    db::Query q(c, QString::fromLatin1(RADEZE_UNIDADE::kSqlTurmas).arg(controles::SqlSiglaTurma("M", "N")));
    q.bind("Num_Per", numPer).bind("Cod_Alu", codAlu).exec();
    QList<QPair<QString, QString>> turmas;
    // The status is trimmed so that callers can compare it with bare codes such as 'MP' or 'TR'.
    while (q.next())
        turmas << qMakePair(q.value(0).asString(), q.value(1).asString().trimmed());
    return turmas;
}

}  // namespace listas
