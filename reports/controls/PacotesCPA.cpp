/*
 * Reads the enrolment packages of a period: first the students who have any, then the packages of
 * one student or of all with their enrolments, payment plan and discounted price. The server does
 * the pricing and the formatting, and the code here only maps rows. A missing plan or a pricing
 * error does not drop the enrolment; its row comes back with a text in Erro.
 */
#include "reports/controls/PacotesCPA.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

// DISTINCT is needed because TbPacMat has a row per enrolment, so a student with several would
// repeat. The code in the ORDER BY settles the order of students with equal names.
const char* const kSqlAlunos = R"(
SELECT DISTINCT P.Cod_Alu, A.Nom_Alu
  FROM TbPacMat P
  JOIN TbAlunos A ON A.Cod_Alu = P.Cod_Alu
 WHERE P.Num_Per = :Num_Per
 ORDER BY A.Nom_Alu, P.Cod_Alu
)";

// Packages are numbered per student: a package is the pair (student, code). The plan is the one of the
// enrolment's instalments; the price is the server's (FnPrecoParcela), the discount that of the first open
// instalment.
const char* const kSqlLinhas = R"(
SELECT P.Cod_Pac, 'Pacote ' || lpad(P.Cod_Pac::text, 2, '0') || ' - criado em ' || to_char(P.Dat_Cri, 'DD/MM/YYYY')
           AS Pacote,
       CASE WHEN M.Num_Per = (SELECT X.sNumPerLV FROM TbParametros X LIMIT 1) THEN 'LV'
            ELSE split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) END AS Periodo,
       %1 AS SGL_TUR, btrim(M.Flg_Mat) AS Flg_Mat,
       CASE M.Flg_Apr WHEN 'A' THEN 'APROVADO' WHEN 'R' THEN 'REPROVADO' ELSE '' END AS AprRepr,
       M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, F.Pla_Pgto, F.MatPag,
       to_char(P.Dat_VigIni, 'DD/MM/YYYY') AS DataVigencia, A.Nom_Alu,
       FnDatVenctos(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu) AS Dat_Venctos,
       CASE WHEN F.Pla_Pgto IS NOT NULL AND V.Erro = 0
            THEN V.VlrPar - round(V.VlrPar * D.PerDes / 100, 2) END AS VlrParPacDes,
       CASE WHEN F.Pla_Pgto IS NULL THEN 'Matrícula sem plano de pagamento.'
            WHEN V.Erro <> 0 THEN coalesce(V.Msg, 'Preço do nível não encontrado para o período.') END AS Erro
  FROM TbPacMat P
  JOIN TbAlunos A ON A.Cod_Alu = P.Cod_Alu
  JOIN TbMatricula M ON M.Num_Per = P.Num_Per AND M.Cod_Cur = P.Cod_Cur AND M.Num_Niv = P.Num_Niv
                    AND M.Num_Tur = P.Num_Tur AND M.Cod_Alu = P.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  CROSS JOIN LATERAL (
      SELECT max(X.Pla_Pgto) AS Pla_Pgto, max(X.Pla_Pgto) FILTER (WHERE X.Cod_Bxa IS NOT NULL) AS MatPag
        FROM TbFF X
       WHERE X.Num_Per = M.Num_Per AND X.Cod_Cur = M.Cod_Cur AND X.Num_Niv = M.Num_Niv AND X.Num_Tur = M.Num_Tur
         AND X.Cod_Alu = M.Cod_Alu) F
  CROSS JOIN LATERAL (
      SELECT coalesce((SELECT greatest(X.Per_Des, 0) FROM TbFF X
                        WHERE X.Num_Per = M.Num_Per AND X.Cod_Cur = M.Cod_Cur AND X.Num_Niv = M.Num_Niv
                          AND X.Num_Tur = M.Num_Tur AND X.Cod_Alu = M.Cod_Alu AND X.Cod_Bxa IS NULL
                        ORDER BY X.Pla_Pgto, X.Num_Par LIMIT 1), 0) AS PerDes) D
  LEFT JOIN LATERAL FnPrecoParcela(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, F.Pla_Pgto) V ON true
 WHERE (P.Cod_Alu, P.Cod_Pac) IN (SELECT Q.Cod_Alu, Q.Cod_Pac FROM TbPacMat Q
                                   WHERE Q.Num_Per = :NumPer AND (:CodAlu = 0 OR Q.Cod_Alu = :CodAlu))
 ORDER BY A.Nom_Alu, P.Cod_Pac DESC, P.Num_Per, N.Ord_Seq
)";

// Keeps NULL apart from a number, so that an enrolment without a plan, or with no instalment
// settled, is not taken for one with plan 0.
std::optional<int> inteiro(const db::Value& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.asInt()); }

}  // namespace

QList<AlunoCPA> QryCPMAlunos(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlAlunos));
    q.bind("Num_Per", numPer).exec();
    QList<AlunoCPA> alunos;
    while (q.next())
        alunos << AlunoCPA{q.value(0).asInt(), q.value(1).asString()};
    return alunos;
}

// A codAlu of 0 means all students. The period selects packages, not rows: a package with one
// enrolment in the period comes back whole, including its enrolments of other periods. The price
// takes off the discount rounded to cents, so 200.00 at 10 percent gives 180.00.
QList<LinhaCPA> QryCPMPacMat(db::Connection& c, int codAlu, const QString& numPer)
{
    db::Query q(c, QString::fromUtf8(kSqlLinhas).arg(SqlSiglaTurma("M", "N")));
    q.bind("NumPer", numPer).bind("CodAlu", codAlu).exec();
    QList<LinhaCPA> linhas;
    // The record is taken once, after exec, and serves only to turn names into column positions.
    // QSqlRecord ignores case in names, which matters because PostgreSQL returns unquoted names in
    // lower case.
    const QSqlRecord r = q.record();
    // Holds the query by reference, so each call reads the row that next last moved to.
    const auto campo = [&](const char* nome) { return q.value(r.indexOf(QLatin1String(nome))); };
    while (q.next()) {
        LinhaCPA l;
        l.chave = {campo("Num_Per").asString(), campo("Cod_Cur").asInt(), campo("Num_Niv").asInt(),
                   campo("Num_Tur").asInt(), campo("Cod_Alu").asInt()};
        l.Cod_Pac = campo("Cod_Pac").asInt();
        l.Nom_Alu = campo("Nom_Alu").asString();
        l.Pacote = campo("Pacote").asString();
        l.Periodo = campo("Periodo").asString();
        l.SGL_TUR = campo("SGL_TUR").asString().trimmed();
        l.Flg_Mat = campo("Flg_Mat").asString();
        l.AprRepr = campo("AprRepr").asString();
        l.DataVigencia = campo("DataVigencia").asString();
        l.Dat_Venctos = campo("Dat_Venctos").asString();
        // The highest plan among the enrolment's instalments, while MatPag on the next line is the
        // highest among those with Cod_Bxa filled.
        l.Pla_Pgto = inteiro(campo("Pla_Pgto"));
        l.MatPag = inteiro(campo("MatPag"));
        // The query gives no price when the enrolment has no plan or the pricing reports an error.
        // The field then keeps its initial state instead of receiving a zero that would look like
        // a price.
        if (!campo("VlrParPacDes").isNull())
            l.VlrParPacDes = campo("VlrParPacDes").asMoney();
        l.Erro = campo("Erro").asString();
        linhas << l;
    }
    return linhas;
}

}  // namespace controles
