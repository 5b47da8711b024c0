/*
 * Supplies the audit lists of a period: locked enrolments, transfers sent to and received from
 * other branches, and changes of class, with a count of the enrolments marked 'MT'. Two helpers
 * first turn the text typed in the date filters into dates, telling an empty field from an
 * unusable one. The queries then take those dates, or an optional year, as parameters that may be
 * null, and a null switches its filter off inside the SQL. Each query copies its rows into structs
 * and keeps nothing between calls.
 */
#include "reports/lists/Auditorias.h"

#include "core/data/Datas.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/ResultadoContato.h"

namespace listas {

namespace {

// The lock's day is compared with the end day plus one: a lock stamped at midnight after the end is not listed.
const char* const kSqlFTM = R"(
SELECT F.Cod_Alu, A.Nom_Alu, M.Flg_Mat, %1 AS SGL_TUR, F.Dat_Tra,
       CASE WHEN F.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN '-'
            ELSE to_char(F.Dat_UltAul, 'DD/MM/YYYY') END AS UltAula,
       CASE F.Flg_Jtf WHEN 'A' THEN 'Abandono' WHEN 'O' THEN F.Dsc_Mot END AS Justificativa, U.Nom_Usu
  FROM TbFTM F
  JOIN TbAlunos A ON A.Cod_Alu = F.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
  JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                    AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu
 WHERE F.Num_Per = :Num_Per
   AND (CAST(:Dat_Ini AS date) IS NULL OR F.Dat_Tra >= CAST(:Dat_Ini AS date))
   AND (CAST(:Dat_Fim AS date) IS NULL OR F.Dat_Tra < CAST(:Dat_Fim AS date) + 1)
)";

// One of these two is appended to kSqlFTM, which ends with a line break after its WHERE and so
// needs no separator.
const char* const kOrdemCronologica = "ORDER BY F.Dat_Tra, F.Cod_Cur, N.Ord_Seq, F.Num_Tur, A.Nom_Alu";
const char* const kOrdemAlfabetica = "ORDER BY A.Nom_Alu, F.Cod_Cur, N.Ord_Seq, F.Num_Tur, F.Dat_Tra";

// Counts the own branch only, and only courses of the type that goes with the period: 'F' when it
// is the one in sNumPerLV, else 'R'.
const char* const kSqlQtdMT = R"(
SELECT count(*)
  FROM TbMatricula M
  JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur
 WHERE M.Num_Per = :Num_Per AND M.Flg_Mat = 'MT' AND btrim(M.Sgl_Uni) = FnFilialPropria() AND M.Via_HE = 'N'
   AND C.Tip_Cur = CASE WHEN M.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN 'F' ELSE 'R' END
)";

// Whether the student is new in the language: in the course line, no other level or course of the line in the
// pseudo-period; in a regular period, no regular enrolment of the language in an earlier period.
const char* const kSqlTrouEnv = R"(
SELECT F.Cod_Alu, A.Nom_Alu, F.Sgl_UniDst, M.Flg_Mat, %1 AS SGL_TUR,
       CASE WHEN F.Num_PerDst = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN '-'
            ELSE substr(F.Num_PerDst, 6) || '/' || substr(F.Num_PerDst, 1, 4) END AS PerDst,
       F.Dat_Trf, U.Nom_Usu,
       CASE WHEN F.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN
                 CASE WHEN EXISTS (SELECT 1 FROM TbMatricula M2 JOIN TbCursos C2 ON C2.Cod_Cur = M2.Cod_Cur
                                    WHERE M2.Num_Per = F.Num_Per AND M2.Cod_Alu = F.Cod_Alu AND C2.Tip_Cur = 'F'
                                      AND C2.Cod_Idi = C.Cod_Idi
                                      AND (M2.Cod_Cur <> F.Cod_Cur OR M2.Num_Niv <> F.Num_Niv))
                      THEN 'NÃO' ELSE 'SIM' END
            ELSE CASE WHEN EXISTS (SELECT 1 FROM TbMatricula M2 JOIN TbCursos C2 ON C2.Cod_Cur = M2.Cod_Cur
                                    WHERE M2.Num_Per < F.Num_Per AND M2.Cod_Alu = F.Cod_Alu AND C2.Tip_Cur = 'R'
                                      AND C2.Cod_Idi = C.Cod_Idi)
                      THEN 'NÃO' ELSE 'SIM' END END AS Tipo
  FROM TbTROU F
  JOIN TbAlunos A ON A.Cod_Alu = F.Cod_Alu
  JOIN TbCursos C ON C.Cod_Cur = F.Cod_Cur
  JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
  JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                    AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu
 WHERE F.Num_Per = :Num_Per
   AND (CAST(:Ano AS integer) IS NULL OR (F.Dat_Trf >= make_date(CAST(:Ano AS integer), 1, 1)
                                          AND F.Dat_Trf < make_date(CAST(:Ano AS integer) + 1, 1, 1)))
 ORDER BY A.Nom_Alu, F.Dat_Trf
)";

// A received transfer is read from the enrolment itself, recognised by its previous branch being
// filled in. The year is a half-open range: 2024 takes dates from 1 January 2024 up to, but not
// including, 1 January 2025, so the last evening of December still counts.
const char* const kSqlTrouRec = R"(
SELECT M.Cod_Alu, A.Nom_Alu, M.Sgl_UniAnt, M.Flg_Mat, %1 AS SGL_TUR, M.Dat_Cri
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
 WHERE M.Num_Per = :Num_Per AND M.Sgl_UniAnt IS NOT NULL AND M.Via_HE = 'N'
   AND (CAST(:Ano AS integer) IS NULL OR (M.Dat_Cri >= make_date(CAST(:Ano AS integer), 1, 1)
                                          AND M.Dat_Cri < make_date(CAST(:Ano AS integer) + 1, 1, 1)))
 ORDER BY A.Nom_Alu, M.Dat_Cri
)";

// TbNiveis is joined twice, once for the class left and once for the class entered, because the
// two may differ in course and level. Both are inner joins, so a change is listed only if both
// levels exist.
const char* const kSqlFTT = R"(
SELECT F.Cod_Alu, A.Nom_Alu,
       CASE WHEN F.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN NO.Sgl_Niv
            ELSE NO.Sgl_Niv || '.' || F.Num_TurOri END AS Tur_Ori,
       CASE WHEN F.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN ND.Sgl_Niv
            ELSE ND.Sgl_Niv || '.' || F.Num_TurDst END AS Tur_Dst,
       F.Dat_Cri, U.Nom_Usu
  FROM TbFTT F
  JOIN TbAlunos A ON A.Cod_Alu = F.Cod_Alu
  JOIN TbNiveis NO ON NO.Cod_Cur = F.Cod_CurOri AND NO.Num_Niv = F.Num_NivOri
  JOIN TbNiveis ND ON ND.Cod_Cur = F.Cod_CurDst AND ND.Num_Niv = F.Num_NivDst
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu
 WHERE F.Num_Per = :Num_Per
   AND (CAST(:Ano AS integer) IS NULL OR (F.Dat_Cri >= make_date(CAST(:Ano AS integer), 1, 1)
                                          AND F.Dat_Cri < make_date(CAST(:Ano AS integer) + 1, 1, 1)))
 ORDER BY A.Nom_Alu, F.Dat_Cri
)";

// An invalid date becomes a null of the date type, which leaves that side of the interval open.
QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// Without a year the null makes the statement's IS NULL test true, and the whole period is listed.
QVariant Ano(std::optional<int> ano) { return ano ? QVariant(*ano) : QVariant(QMetaType(QMetaType::Int)); }

}  // namespace

// Has three outcomes the caller must tell apart. An empty field gives a filled optional holding an
// invalid QDate, meaning no limit. Fewer than 10 characters, as in "01/02/20", give nullopt
// without a message. A longer text that is not a date gives nullopt after the error message.
std::optional<QDate> DataDoFiltro(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    if (t.size() < 10)
        return std::nullopt;
    const QDate d = LeData(t);
    if (!d.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return std::nullopt;
    }
    return d;
}

// The end field is looked at only if the start was accepted, so at most one message appears. The
// order of the dates is not checked: a start on 10 March with an end on 9 March passes here and
// simply lists nothing. Either date of the pair may be invalid, meaning an open side.
std::optional<std::pair<QDate, QDate>> IntervaloDoFiltro(const QString& inicio, const QString& fim)
{
    const std::optional<QDate> i = DataDoFiltro(inicio);
    const std::optional<QDate> f = i ? DataDoFiltro(fim) : std::nullopt;
    if (!f)
        return std::nullopt;
    return std::pair{*i, *f};
}

// The end day is included whole: with 31 March as the end, the statement takes locks before 1
// April, so one made on 31 March at 18:00 is listed.
QList<LinhaFTM> QryAudFTM(db::Connection& c, const QString& numPer, const QDate& inicio, const QDate& fim,
                          bool cronologica)
{
    db::Query q(c, QString::fromUtf8(kSqlFTM).arg(controles::SqlSiglaTurma("F", "N")) +
                       QString::fromLatin1(cronologica ? kOrdemCronologica : kOrdemAlfabetica));
    q.bind("Num_Per", numPer).bind("Dat_Ini", Data(inicio)).bind("Dat_Fim", Data(fim)).exec();
    QList<LinhaFTM> linhas;
    // The lock's date is the fifth column of the statement but the last member of the struct,
    // hence value(4) at the end.
    while (q.next())
        linhas << LinhaFTM{q.value(0).asInt(), q.value(1).asString(), q.value(2).asString().trimmed(),
                           q.value(3).asString(), q.value(5).asString(), q.value(6).asString(),
                           q.value(7).asString(), q.value(4).asDateTime()};
    return linhas;
}

int QryQtdMT(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlQtdMT));
    q.bind("Num_Per", numPer).exec();
    // count gives one row even when nothing matches; the 0 covers a result without a row.
    return q.next() ? q.value(0).asInt() : 0;
}

// The columns are picked by the struct's order, so the transfer date, the seventh column, is read
// last, after the user and the SIM or NÃO of a new student. Moving a column in kSqlTrouEnv means
// changing these indexes too.
QList<LinhaTROU> QryTrouEnv(db::Connection& c, const QString& numPer, std::optional<int> ano)
{
    db::Query q(c, QString::fromUtf8(kSqlTrouEnv).arg(controles::SqlSiglaTurma("F", "N")));
    q.bind("Num_Per", numPer).bind("Ano", Ano(ano)).exec();
    QList<LinhaTROU> linhas;
    while (q.next())
        linhas << LinhaTROU{q.value(0).asInt(), q.value(1).asString(), q.value(2).asString(),
                            q.value(3).asString().trimmed(), q.value(4).asString(), q.value(5).asString(),
                            q.value(7).asString(), q.value(8).asString(), q.value(6).asDateTime()};
    return linhas;
}

// Shares its struct with the transfers sent, but with other sources: Unidade holds the branch the
// student came from instead of the destination, and Dat_Trf the creation date of the enrolment.
// The members are set by name because this query has no values for the rest, which keep their
// defaults.
QList<LinhaTROU> QryTrouRec(db::Connection& c, const QString& numPer, std::optional<int> ano)
{
    db::Query q(c, QString::fromUtf8(kSqlTrouRec).arg(controles::SqlSiglaTurma("M", "N")));
    q.bind("Num_Per", numPer).bind("Ano", Ano(ano)).exec();
    QList<LinhaTROU> linhas;
    while (q.next()) {
        LinhaTROU l;
        l.Cod_Alu = q.value(0).asInt();
        l.Nom_Alu = q.value(1).asString();
        l.Unidade = q.value(2).asString();
        l.Flg_Mat = q.value(3).asString().trimmed();
        l.SGL_TUR = q.value(4).asString();
        l.Dat_Trf = q.value(5).asDateTime();
        linhas << l;
    }
    return linhas;
}

// Takes no acronym expression through arg, unlike the lists above, since the statement builds the
// names of both classes itself. The date is again read out of column order to match the struct.
QList<LinhaFTT> QryFTT(db::Connection& c, const QString& numPer, std::optional<int> ano)
{
    db::Query q(c, QString::fromLatin1(kSqlFTT));
    q.bind("Num_Per", numPer).bind("Ano", Ano(ano)).exec();
    QList<LinhaFTT> linhas;
    while (q.next())
        linhas << LinhaFTT{q.value(0).asInt(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                           q.value(5).asString(), q.value(4).asDateTime()};
    return linhas;
}

}  // namespace listas
