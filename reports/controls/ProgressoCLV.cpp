#include "reports/controls/ProgressoCLV.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

// Lessons are the enrolment's own (a course-line level has the single class 1 of the pseudo-period). Pace: days
// from the enrolment to the deadline per lesson left to conclude (not released), halves to the even
// neighbour; ideal count: whole paces since the enrolment, capped by the level's lessons. The enrolment date is
// 1900-01-01 when none is found. Each figure is computed once per row (OFFSET 0 keeps the planner from copying
// the procedure's call into every expression that uses its result).
const char* const kSql = R"(
SELECT %1 AS SGL_TUR, M.Cod_Alu, A.Nom_Alu, A.Tel_Rsd, A.Tel_RsdRes, %2 AS Resp, M.Num_Per, M.Cod_Cur, M.Num_Niv,
       M.Num_Tur, M.dDatMaxLV, M.Not_MF, R.Dat_Con, R.Rst_Con, U.Nom_Usu, L.QtdLicCon, D.Dat_Mat, F.Ritmo,
       CASE WHEN F.Ritmo IS NULL THEN NULL WHEN F.Ritmo = 0 THEN 0
            ELSE least(floor(extract(epoch FROM localtimestamp - D.Dat_Mat) / 86400 / F.Ritmo),
                       coalesce(N.iQtdLicLV, 0)) END AS Desejavel
  FROM TbMatricula M
  JOIN TbParametros P ON P.sNumPerLV = M.Num_Per AND btrim(P.Sgl_Uni) = btrim(M.Sgl_Uni)
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  %3
  CROSS JOIN LATERAL (
      SELECT count(*) FILTER (WHERE X.sFlgSit IS NOT NULL) AS QtdLicCon,
             count(*) FILTER (WHERE X.sFlgSit IS DISTINCT FROM 'L') AS Licoes
        FROM TbLicMatLV X
       WHERE X.Num_Per = M.Num_Per AND X.Cod_Cur = M.Cod_Cur AND X.Num_Niv = M.Num_Niv AND X.Num_Tur = M.Num_Tur
         AND X.Cod_Alu = M.Cod_Alu) L
  CROSS JOIN LATERAL (
      SELECT coalesce(SpObtemDataMat(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, 1), '1900-01-01') AS Dat_Mat
      OFFSET 0) D
  CROSS JOIN LATERAL (
      SELECT extract(epoch FROM M.dDatMaxLV - D.Dat_Mat) / 86400 / nullif(L.Licoes, 0) AS q OFFSET 0) Q
  CROSS JOIN LATERAL (
      SELECT CASE WHEN M.dDatMaxLV IS NULL THEN NULL WHEN L.Licoes = 0 THEN 0
                  WHEN Q.q - floor(Q.q) = 0.5 THEN 2 * round(Q.q / 2) ELSE round(Q.q) END AS Ritmo OFFSET 0) F
 WHERE M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N' AND (:TipMat = 'G' OR M.Flg_Apr IS NULL)
 ORDER BY M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu
)";

// Another unit of the folder has a name like this: this one is the unit's own.
namespace RADEZE_UNIDADE {
std::optional<int> inteiro(const db::Value& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.asInt()); }
}  // namespace RADEZE_UNIDADE

QString andamento(const LinhaCLV& l)
{
    if (l.Not_MF)
        return QStringLiteral("CONCLUÍDO");
    return l.Desejavel && l.QtdLicCon < *l.Desejavel ? QStringLiteral("ATRASADO") : QStringLiteral("EM DIA");
}

}  // namespace

QList<LinhaCLV> wwQryMatCLV(db::Connection& c, const QString& tipMat)
{
    db::Query q(c, QString::fromLatin1(kSql).arg(SqlSiglaTurma("M", "N"), SqlResponsavel("A"), SqlJuntaResultado("M")));
    q.bind("Tip_Ctr", QStringLiteral("CLV")).bind("TipMat", tipMat).exec();
    QList<LinhaCLV> linhas;
    const QSqlRecord r = q.record();
    const auto campo = [&](const char* nome) { return q.value(r.indexOf(QLatin1String(nome))); };
    while (q.next()) {
        LinhaCLV l;
        l.chave = {campo("Num_Per").asString(), campo("Cod_Cur").asInt(), campo("Num_Niv").asInt(),
                   campo("Num_Tur").asInt(), campo("Cod_Alu").asInt()};
        l.SGL_TUR = campo("SGL_TUR").asString().trimmed();
        l.Nom_Alu = campo("Nom_Alu").asString();
        l.Tel_Rsd = campo("Tel_Rsd").asString();
        l.Tel_RsdRes = campo("Tel_RsdRes").asString();
        l.Resp = campo("Resp").asString();
        l.dDatMaxLV = campo("dDatMaxLV").asDateTime();
        l.Dat_Mat = campo("Dat_Mat").asDateTime();
        l.Dat_Con = campo("Dat_Con").asDateTime();
        if (!campo("Not_MF").isNull())
            l.Not_MF = campo("Not_MF").asFloat();
        l.Nom_Usu = campo("Nom_Usu").asString();
        l.Rst_Con = campo("Rst_Con").asString();
        l.QtdLicCon = campo("QtdLicCon").asInt();
        l.Ritmo = RADEZE_UNIDADE::inteiro(campo("Ritmo"));
        l.Desejavel = RADEZE_UNIDADE::inteiro(campo("Desejavel"));
        l.Andamento = andamento(l);
        linhas << l;
    }
    return linhas;
}

int LocalizaCLV(const QList<LinhaCLV>& linhas, const QString& sglTur, int codAlu)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).SGL_TUR == sglTur && linhas.at(i).chave.Cod_Alu == codAlu)
            return i;
    return -1;
}

}  // namespace controles
