/*
 * Reads the failed enrolments still waiting for a revision class and enrols a student in one. The
 * list is a single query; the enrolment is left to a database function, called with the origin
 * taken from a listed row and the class chosen for it.
 */
#include "reports/audits/RevisaoCCR.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace ccr {

QList<AlunoCCR> QryAlunosCCR(db::Connection& c, const QString& periodo)
{
    // The exclusion works per language, not per course: one enrolment of type V in a language
    // removes all of the student's failed rows of that language in the period.
    db::Query q(c, R"(
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Nom_Alu, btrim(N.Sgl_Niv) || '.' || M.Num_Tur, C.Cod_Idi
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
 WHERE M.Num_Per = :Per AND btrim(M.Flg_Fec) = 'CR' AND coalesce(M.Via_HE, 'N') = 'N'
   AND btrim(M.Sgl_Uni) = FnFilialPropria()
   AND NOT EXISTS (SELECT 1 FROM TbMatricula R JOIN TbCursos RC ON RC.Cod_Cur = R.Cod_Cur
                    WHERE R.Num_Per = M.Num_Per AND R.Cod_Alu = M.Cod_Alu AND RC.Cod_Idi = C.Cod_Idi
                      AND RC.Tip_Cur = 'V')
 ORDER BY M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu)");
    q.bind("Per", periodo).exec();
    QList<AlunoCCR> out;
    // Read by position, so the select list and this order must change together; columns 0 to 3
    // form origem.
    while (q.next())
        out << AlunoCCR{{q.value(0).asString(), q.value(1).asInt(), q.value(2).asInt(), q.value(3).asInt()},
                        q.value(4).asInt(), q.value(5).asString(), q.value(6).asString(), q.value(7).asString()};
    return out;
}

void MatriculaCR(db::Connection& c, const AlunoCCR& aluno, const Turma& revisao)
{
    db::Transaction t(c);
    db::Query q(c, "SELECT SpMatriculaCR(:Per, :Cur, :Niv, :Tur, :Alu, :CurCR, :NivCR, :TurCR)");
    // The period sent is that of the failed enrolment; revisao.Num_Per is not passed on.
    q.bind("Per", aluno.origem.Num_Per).bind("Cur", aluno.origem.Cod_Cur).bind("Niv", aluno.origem.Num_Niv);
    q.bind("Tur", aluno.origem.Num_Tur).bind("Alu", aluno.Cod_Alu).bind("CurCR", revisao.Cod_Cur);
    q.bind("NivCR", revisao.Num_Niv).bind("TurCR", revisao.Num_Tur).exec();
    t.commit();
}

}  // namespace ccr
