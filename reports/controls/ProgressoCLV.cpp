#include "reports/controls/ProgressoCLV.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

// Pace: days from the enrolment to the deadline per lesson left to conclude (not released), halves to the even
// neighbour; ideal count: whole paces since the enrolment, capped by the level's lessons. The enrolment date is
// 1900-01-01 when none is found.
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
      SELECT count(*) FILTER (WHERE X.Num_Per = M.Num_Per AND X.Num_Tur = M.Num_Tur AND X.sFlgSit IS NOT NULL)
                 AS QtdLicCon,
             count(*) FILTER (WHERE X.sFlgSit IS DISTINCT FROM 'L') AS Licoes
        FROM TbLicMatLV X
       WHERE X.Cod_Alu = M.Cod_Alu AND X.Cod_Cur = M.Cod_Cur AND X.Num_Niv = M.Num_Niv) L
  CROSS JOIN LATERAL (
      SELECT coalesce(SpObtemDataMat(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, 1), '1900-01-01') AS Dat_Mat) D
  CROSS JOIN LATERAL (
      SELECT CASE WHEN M.dDatMaxLV IS NULL THEN NULL WHEN L.Licoes = 0 THEN 0
                  ELSE (SELECT CASE WHEN q - floor(q) = 0.5 THEN 2 * round(q / 2) ELSE round(q) END
                          FROM (SELECT extract(epoch FROM M.dDatMaxLV - D.Dat_Mat) / 86400 / L.Licoes AS q) Q)
             END AS Ritmo) F
 WHERE M.Flg_Mat IN ('MP', 'MD') AND M.Via_HE = 'N' AND (:TipMat = 'G' OR M.Flg_Apr IS NULL)
 ORDER BY M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu
)";

std::optional<int> inteiro(const db::Value& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.asInt()); }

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
    while (q.next()) {
        LinhaCLV l;
        l.chave = {q.value("Num_Per").asString(), q.value("Cod_Cur").asInt(), q.value("Num_Niv").asInt(),
                   q.value("Num_Tur").asInt(), q.value("Cod_Alu").asInt()};
        l.SGL_TUR = q.value("SGL_TUR").asString().trimmed();
        l.Nom_Alu = q.value("Nom_Alu").asString();
        l.Tel_Rsd = q.value("Tel_Rsd").asString();
        l.Tel_RsdRes = q.value("Tel_RsdRes").asString();
        l.Resp = q.value("Resp").asString();
        l.dDatMaxLV = q.value("dDatMaxLV").asDateTime();
        l.Dat_Mat = q.value("Dat_Mat").asDateTime();
        l.Dat_Con = q.value("Dat_Con").asDateTime();
        if (!q.value("Not_MF").isNull())
            l.Not_MF = q.value("Not_MF").asFloat();
        l.Nom_Usu = q.value("Nom_Usu").asString();
        l.Rst_Con = q.value("Rst_Con").asString();
        l.QtdLicCon = q.value("QtdLicCon").asInt();
        l.Ritmo = inteiro(q.value("Ritmo"));
        l.Desejavel = inteiro(q.value("Desejavel"));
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
