/*
 * Finds the holders of one scholarship type in a period and adds up what they paid per language.
 * SqlAlunos builds the holder select; QryAlunosCAB adds the order to it, while QryCABTotIdi wraps
 * it as a subquery and groups it. Both bind through Liga, so the list and the totals rest on the
 * same filter as long as they get the same arguments.
 */
#include "reports/lists/ControleCAB.h"

#include "platform/db/Query.h"
#include "reports/controls/ResultadoContato.h"

namespace listas {

namespace {

const char* const kSqlTipos = R"(
SELECT T.Cod_TipBol, T.Nom_Cam FROM TbTipBolsa T WHERE T.Num_Per = :Num_Per ORDER BY T.Num_Per, T.Nom_Cam
)";

// One row per enrolment holding a proof of the type; its payments summed apart so that nothing counts twice.
// Another unit of the folder has a name like this: this one is the unit's own.
namespace RADEZE_UNIDADE {
// Tot_Pgt sums only instalments with Cod_Bxa 1 or 3, and COALESCE turns the null sum of no such
// instalment into 0. Absences are cast to text because the period held in TbParametros shows '-'
// instead of a number, and both CASE branches need one type. Each date limit is inclusive and
// drops out when its parameter is null.
const char* const kSqlAlunos = R"(
SELECT F.Nom_EmpEsc, M.Cod_Alu, A.Nom_Alu, %1 AS SGL_TUR,
       CASE WHEN M.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN '-'
            ELSE CAST(M.Num_Fal AS varchar) END AS Num_Fal,
       M.Flg_Fec, F.Per_FCB,
       COALESCE((SELECT sum(I.Vlr_Pgt) FROM TbFF I
                  WHERE I.Num_Per = M.Num_Per AND I.Cod_Alu = M.Cod_Alu AND I.Cod_Cur = M.Cod_Cur
                    AND I.Num_Niv = M.Num_Niv AND I.Num_Tur = M.Num_Tur AND I.Cod_Bxa IN (1, 3)), 0) AS Tot_Pgt,
       M.Cod_Cur, M.Num_Per, N.Ord_Seq, M.Num_Tur
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbFCB F ON F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
              AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur
 WHERE M.Num_Per = :Num_Per AND F.Cod_TipBol = :Cod_TipBol
   AND (CAST(:Dat_Ini AS date) IS NULL OR F.Dat_FCB >= CAST(:Dat_Ini AS date))
   AND (CAST(:Dat_Fim AS date) IS NULL OR F.Dat_FCB <= CAST(:Dat_Fim AS date))
)";
}  // namespace RADEZE_UNIDADE

// Separate from the select, since the totals use that select as a subquery, where an order has no
// effect on the sums.
const char* const kOrdem = " ORDER BY F.Nom_EmpEsc, M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu";

const char* const kSqlTotais = R"(
SELECT C.Cod_Idi, sum(L.Tot_Pgt) FROM (%1) L JOIN TbCursos C ON C.Cod_Cur = L.Cod_Cur GROUP BY C.Cod_Idi
)";

QString SqlAlunos() { return QString::fromUtf8(RADEZE_UNIDADE::kSqlAlunos).arg(controles::SqlSiglaTurma("M", "N")); }

// Another unit of the folder has a name like this: this one is the unit's own.
namespace RADEZE_UNIDADE {
// An invalid date becomes a null that still has the date type, so the IS NULL test passes and that
// side stays open. With no start and an end of 30/06/2024, only the upper limit applies.
QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }
}  // namespace RADEZE_UNIDADE

void Liga(db::Query& q, const QString& numPer, int codTipBol, const QDate& inicio, const QDate& fim)
{
    q.bind("Num_Per", numPer).bind("Cod_TipBol", codTipBol).bind("Dat_Ini", RADEZE_UNIDADE::Data(inicio)).bind("Dat_Fim", RADEZE_UNIDADE::Data(fim));
    q.exec();
}

}  // namespace

QList<TipoBolsa> QryTipBolsa(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlTipos));
    q.bind("Num_Per", numPer).exec();
    QList<TipoBolsa> tipos;
    while (q.next())
        tipos << TipoBolsa{q.value(0).asInt(), q.value(1).asString()};
    return tipos;
}

QList<LinhaCAB> QryAlunosCAB(db::Connection& c, const QString& numPer, int codTipBol, const QDate& inicio,
                             const QDate& fim)
{
    db::Query q(c, SqlAlunos() + QString::fromLatin1(kOrdem));
    Liga(q, numPer, codTipBol, inicio, fim);
    QList<LinhaCAB> linhas;
    while (q.next()) {
        LinhaCAB l;
        l.Nom_EmpEsc = q.value(0).asString();
        l.Cod_Alu = q.value(1).asInt();
        l.Nom_Alu = q.value(2).asString();
        l.SGL_TUR = q.value(3).asString();
        l.Num_Fal = q.value(4).asString();
        l.Flg_Fec = q.value(5).asString().trimmed();
        l.Per_FCB = q.value(6).asFloat();
        l.Tot_Pgt = q.value(7).asMoney();
        l.Cod_Cur = q.value(8).asInt();
        linhas << l;
    }
    return linhas;
}

std::array<db::Money, 3> QryCABTotIdi(db::Connection& c, const QString& numPer, int codTipBol, const QDate& inicio,
                                      const QDate& fim)
{
    db::Query q(c, QString::fromLatin1(kSqlTotais).arg(SqlAlunos()));
    Liga(q, numPer, codTipBol, inicio, fim);
    std::array<db::Money, 3> totais{};
    static const QString idiomas = QStringLiteral("IEP");
    while (q.next()) {
        // The position in "IEP" is the index in the result: a row with 'E' and 300.00 sets
        // totais[1]. A letter outside it gives -1 and is passed over. GROUP BY has already summed
        // each code, so the value is assigned, not added, and a language without rows keeps its
        // initial value.
        const qsizetype i = idiomas.indexOf(q.value(0).asString().trimmed());
        if (i >= 0)
            totais[i] = q.value(1).asMoney();
    }
    return totais;
}

}  // namespace listas
