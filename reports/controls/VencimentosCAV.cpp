/*
 * Reads the payment plans of a period and the enrolled students of one plan or of all, with their
 * due dates. Both queries copy their rows by column position into plain structs, so the SELECT
 * lists and the value indexes must change together. TipoCurso stands apart and turns a plan's
 * course flags into display text.
 */
#include "reports/controls/VencimentosCAV.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

const char* const kSqlPlanos = R"(
SELECT P.Num_Per, P.Pla_Pgto, P.Per_Acr, P.Flg_TipCur, P.iDiaVntLV
  FROM TbPlanoPgto P
 WHERE P.Num_Per = :Num_Per
 ORDER BY P.Pla_Pgto
)";

// %1 and %2 receive SQL fragments written for the aliases M and N, which therefore cannot be
// renamed here alone. With :PlaPgto = 0 the plan filter lets every plan through, but enrolments
// with no plan stay out in both cases.
const char* const kSqlAlunos = R"(
SELECT M.Pla_Pgto, %1 AS SGL_TUR, M.Cod_Alu, A.Nom_Alu, M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur,
       CASE WHEN M.Num_Per = '9999/9' THEN '      -      '
            ELSE CASE btrim(M.Flg_DatVen) WHEN 'PA' THEN 'PADRÃO' WHEN 'A1' THEN 'ALTERNATIVO 1'
                      WHEN 'A2' THEN 'ALTERNATIVO 2' WHEN 'A3' THEN 'ALTERNATIVO 3' ELSE '' END END AS Vencto,
       %2 AS Status,
       FnDatVenctos(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) AS Dat_Venctos
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Num_Per = :NumPer AND btrim(M.Sgl_Uni) = FnFilialPropria()
   AND ((:PlaPgto = 0) OR ((:PlaPgto <> 0) AND (M.Pla_Pgto = :PlaPgto)))
   AND M.Pla_Pgto IS NOT NULL
 ORDER BY M.Pla_Pgto, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu
)";

}  // namespace

// The order of the result is fixed, whatever the order of the flags: "ER" gives "REG/ATV. EXTRA".
// Text with none of the three letters gives an empty string.
QString TipoCurso(const QString& flgTipCur)
{
    QStringList tipos;
    if (flgTipCur.contains(QLatin1Char('R')))
        tipos << QStringLiteral("REG");
    if (flgTipCur.contains(QLatin1Char('V')))
        tipos << QStringLiteral("REV");
    if (flgTipCur.contains(QLatin1Char('E')))
        tipos << QStringLiteral("ATV. EXTRA");
    return tipos.join(QLatin1Char('/'));
}

QList<PlanoPgto> QryPlanosPagto(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlPlanos));
    q.bind("Num_Per", numPer).exec();
    // A null Per_Acr or iDiaVntLV becomes 0, so the caller cannot tell it from a stored zero.
    QList<PlanoPgto> planos;
    while (q.next())
        planos << PlanoPgto{q.value(0).asString(), q.value(1).asInt(), q.value(2).isNull() ? 0 : q.value(2).asFloat(),
                            q.value(3).asString().trimmed(), q.value(4).isNull() ? 0 : q.value(4).asInt()};
    return planos;
}

QList<AlunoCAV> QryAlunosCAV(db::Connection& c, const QString& numPer, int plaPgto)
{
    // The text holds "PADRÃO", so it must be read as UTF-8; Latin-1 would garble the label.
    db::Query q(c, QString::fromUtf8(kSqlAlunos).arg(SqlSiglaTurma("M", "N"), SqlStatusMatricula("M")));
    q.bind("NumPer", numPer).bind("PlaPgto", plaPgto).exec();
    QList<AlunoCAV> alunos;
    while (q.next()) {
        AlunoCAV a;
        a.Pla_Pgto = q.value(0).asInt();
        a.SGL_TUR = q.value(1).asString().trimmed();
        a.Nom_Alu = q.value(3).asString();
        // The key takes period, course, level and class from columns 4 to 7 and the student from
        // column 2.
        a.chave = {q.value(4).asString(), q.value(5).asInt(), q.value(6).asInt(), q.value(7).asInt(),
                   q.value(2).asInt()};
        a.Vencto = q.value(8).asString();
        a.Status = q.value(9).asString();
        a.Dat_Venctos = q.value(10).asString();
        alunos << a;
    }
    return alunos;
}

}  // namespace controles
