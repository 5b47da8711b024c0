/*
 * Lists a period's pre-enrolments with their contact result, lists the student's other enrolments,
 * and cancels a pre-enrolment through a stored function. Both lists are SQL templates whose %1 and
 * %2 take fragments from the Sql... helpers, while the caller's values are bound as parameters.
 * Rows are read by column position, so a change to a SELECT list must be matched in its reading
 * loop. The key put in each LinhaCPV has the form CancelaPreMatricula takes.
 */
#include "reports/controls/PreMatriculasCPV.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

// Kind: a returning student of a regular pre-enrolment has an earlier regular enrolment of the language; of a
// course-line one, another course-line level of the language in the pseudo-period. Validity: 3 every
// pre-enrolment, 0 none.
const char* const kSqlPreMatriculas = R"(
SELECT N.Sgl_Niv || '.' || M.Num_Tur AS SGL_TUR, M.Cod_Alu, A.Nom_Alu, A.Tel_Rsd, %1 AS Resp, A.Tel_RsdRes,
       M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, R.Rst_Con, R.Dat_Con, U.Nom_Usu, M.Dat_ValPreMat,
       CASE WHEN M.Num_Per = FnPeriodoLirvane() THEN '-' ELSE T.Num_VagDsp::text END AS Num_VagDsp
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbCursos Cr ON Cr.Cod_Cur = M.Cod_Cur
  LEFT JOIN TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv
                      AND T.Num_Tur = M.Num_Tur
  %2
 WHERE btrim(M.Flg_Mat) = 'PM' AND M.Num_Per = :Num_Per AND btrim(M.Sgl_Uni) = FnFilialPropria()
   AND (:Tipo = 2 OR (:Tipo = 1) = EXISTS (
        SELECT 1 FROM TbMatricula M1
          JOIN TbCursos C2 ON M1.Cod_Cur = C2.Cod_Cur
         WHERE M1.Cod_Alu = M.Cod_Alu AND C2.Cod_Idi = Cr.Cod_Idi
           AND CASE WHEN M.Num_Per = FnPeriodoLirvane()
                    THEN M1.Num_Per = M.Num_Per AND C2.Tip_Cur = 'F'
                         AND ((M1.Cod_Cur <> M.Cod_Cur) OR (M1.Num_Niv <> M.Num_Niv))
                    ELSE M1.Num_Per < M.Num_Per AND C2.Tip_Cur = 'R' END))
   AND (:Validade = 3
        OR (:Validade = 1 AND M.Dat_ValPreMat < current_date)
        OR (:Validade = 2 AND M.Dat_ValPreMat >= current_date))
 ORDER BY A.Nom_Alu, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur
)";

// Regular period: the earlier periods and the course line; the pseudo-period: the regular periods and the
// course-line levels that are none of the student's pre-enrolments there.
const char* const kSqlAnteriores = R"(
SELECT M.Num_Per, %1 AS SGL_TUR,
       CASE WHEN M.Num_Per = FnPeriodoLirvane()
            THEN CASE M.Flg_Apr WHEN 'A' THEN 'APROVADO' WHEN 'R' THEN 'REPROVADO' ELSE '' END
            ELSE btrim(M.Flg_Fec) END AS Flg_Fec,
       %2 AS Status, M.Cod_Cur, M.Num_Niv, M.Num_Tur, btrim(M.Flg_Mat),
       CASE WHEN M.Num_Per = FnPeriodoLirvane()
            THEN (SELECT D.DatMat FROM SpObtemDataMat(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, 1) D) END
  FROM TbMatricula M
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Cod_Alu = :Cod_Alu
   AND (M.Num_Per < :Num_Per
        OR (M.Num_Per = FnPeriodoLirvane()
            AND (:Num_Per <> FnPeriodoLirvane()
                 OR NOT EXISTS (SELECT 1 FROM TbMatricula P
                                 WHERE P.Cod_Alu = M.Cod_Alu AND P.Num_Per = M.Num_Per AND btrim(P.Flg_Mat) = 'PM'
                                   AND P.Cod_Cur = M.Cod_Cur AND P.Num_Niv = M.Num_Niv))))
 ORDER BY M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur
)";

}  // namespace

// The SQL compares (:Tipo = 1) with an EXISTS over the student's other enrolments: 1 keeps rows
// where it is true, 0 those where it is false, and 2 skips the test. A pre-enrolment without a
// validity date fails both date comparisons, so it shows only with validade 3.
QList<LinhaCPV> wwQryMatCPV(db::Connection& c, const QString& numPer, TipoCPV tipo, int validade)
{
    db::Query q(c, QString::fromUtf8(kSqlPreMatriculas).arg(SqlResponsavel("A"), SqlJuntaResultado("M")));
    // Tip_Ctr has no placeholder in the template itself; it comes in with the join from
    // SqlJuntaResultado. That join is a LEFT JOIN, so a pre-enrolment nobody has contacted yet is
    // still listed, with its contact columns null.
    q.bind("Num_Per", numPer)
        .bind("Tipo", static_cast<int>(tipo))
        .bind("Validade", validade)
        .bind("Tip_Ctr", QStringLiteral("CPV"))
        .exec();
    QList<LinhaCPV> linhas;
    while (q.next()) {
        LinhaCPV l;
        l.SGL_TUR = q.value(0).asString();
        l.Nom_Alu = q.value(2).asString();
        l.Tel_Rsd = q.value(3).asString();
        l.Resp = q.value(4).asString();
        l.Tel_RsdRes = q.value(5).asString();
        // The key takes columns 6 to 9 and then column 1, because the student code comes early in
        // the SELECT but last in the key.
        l.chave = {q.value(6).asString(), q.value(7).asInt(), q.value(8).asInt(), q.value(9).asInt(),
                   q.value(1).asInt()};
        l.Rst_Con = q.value(10).asString();
        l.Dat_Con = q.value(11).asDate();
        l.Nom_Usu = q.value(12).asString();
        l.Dat_ValPreMat = q.value(13).asDate();
        // Text and not a number, since the pseudo-period shows '-' in place of a count of places.
        l.Num_VagDsp = q.value(14).asString();
        linhas << l;
    }
    return linhas;
}

// For a regular period this gives the earlier periods plus all course-line levels. For the
// pseudo-period itself, a level with a 'PM' row of the student is left out entirely, so the
// pre-enrolment being looked at does not appear as its own history.
QList<MatriculaAnterior> wwQryFMAnt(db::Connection& c, int codAlu, const QString& numPer)
{
    db::Query q(c, QString::fromUtf8(kSqlAnteriores).arg(SqlSiglaTurma("M", "N"), SqlStatusMatricula("M")));
    q.bind("Cod_Alu", codAlu).bind("Num_Per", numPer).exec();
    QList<MatriculaAnterior> anteriores;
    while (q.next()) {
        MatriculaAnterior m;
        m.Num_Per = q.value(0).asString();
        m.SGL_TUR = q.value(1).asString();
        m.Flg_Fec = q.value(2).asString();
        m.Status = q.value(3).asString();
        m.Cod_Cur = q.value(4).asInt();
        m.Num_Niv = q.value(5).asInt();
        m.Num_Tur = q.value(6).asInt();
        m.Flg_Mat = q.value(7).asString();
        // The CASE behind this column has no ELSE, so regular enrolments give NULL here.
        m.Dat_Mat = q.value(8).asDate();
        anteriores << m;
    }
    return anteriores;
}

void CancelaPreMatricula(db::Connection& c, const ChaveMatricula& chave)
{
    // Nothing is fetched, as the function is called for its effects; committing is left to the
    // caller.
    db::Query q(c, QStringLiteral("SELECT SpCancelaPreMatCPV(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu)"));
    LigaChave(q, chave).exec();
}

}  // namespace controles
