/*
 * Builds the data sets for instalments, classes, enrolments and the front desk, and hands them to
 * their owner unopened, with the parameters not bound here left to the caller. The two instalment
 * grids each supply a base CTE to grade, which appends the shared calculation, so both get the
 * same amount columns from different rows. That calculation goes from price to row kind, then to
 * discount and balance, then to fine and fee, and last to the display texts. Once a grid is open,
 * MensagensErro walks it to gather the price failures. The interest list and its count share one
 * filter in the same way.
 */
#include "core/TDmOpePeriodo.h"

#include "core/App.h"
#include "core/SessionState.h"
#include "platform/db/DataSet.h"

#include <QStringList>

namespace {

// Asks App for the connection at each call; the front-desk lists further down reach the same one
// directly.
db::Connection& conexao() { return App::instance().DtbRADEZE(); }

// The amounts of each row, computed on the server from the price and fine functions (exact numeric, cents
// rounded half away from zero). The priced and the final amounts are materialised so that each price and fine
// is computed once per row, not once per column that shows it. Kinds: 'A' open and unpaid, 'P' open with a
// payment date, 'I' exempt, 'B' written off; 'E' a row whose price failed.
const QString kCalculo = QStringLiteral(R"(
, precos AS MATERIALIZED (
  SELECT b.*, pr.VlrPar, pr.VlrInt, pr.Erro AS ErroPreco, pr.Msg AS MsgPreco,
         CASE WHEN b.Cod_Bxa IS NULL THEN row_number() OVER (
              PARTITION BY b.Cod_Alu, b.Cod_Cur, b.Num_Niv, b.Cod_Bxa IS NULL ORDER BY b.Pla_Pgto, b.Num_Par) END AS OrdAberta
    FROM base b
    LEFT JOIN LATERAL dbo.FnPrecoParcela(b.Num_Per, b.Cod_Cur, b.Num_Niv, nullif(b.Num_Tur, 0), b.Cod_Alu, b.Pla_Pgto) pr
      ON %1
), tipos AS (
  SELECT p.*,
         CASE WHEN p.ErroPreco = 2 THEN 'E'
              WHEN p.Cod_Bxa IS NULL AND p.Dat_Pgt IS NULL THEN 'A'
              WHEN p.Cod_Bxa IS NULL THEN 'P'
              WHEN p.Cod_Bxa = :CodBxaIse THEN 'I' ELSE 'B' END AS Tipo,
         CASE WHEN %2 THEN coalesce(p.VlrPar, 0) ELSE coalesce(p.Vlr_Par, 0) END AS P,
         CASE WHEN %2 THEN coalesce(p.VlrInt, 0) ELSE coalesce(p.Vlr_Par, 0) END AS I
    FROM precos p
), partes AS (
  SELECT t.*, round(t.P * 0.01 * coalesce(t.Per_Des, 0), 2) AS D, s.Flg_DebCre AS FlgS,
         coalesce(round(t.I * s.Per_DebCreAcu * 0.01, 2), 0) AS S
    FROM tipos t
    LEFT JOIN dbo.TbSaldoDebCre s ON t.OrdAberta = 1 AND s.Num_Per = t.Num_Per AND s.Cod_Alu = t.Cod_Alu
                                 AND s.Cod_Cur = t.Cod_Cur AND s.Num_Niv = t.Num_Niv
), valores AS MATERIALIZED (
  SELECT x.*,
         CASE WHEN x.Tipo = 'A' AND x.Flg_Mul = 'N' THEN 0
              WHEN x.Tipo = 'A' AND x.Num_Par <> 1 AND x.Atraso > 0
                   THEN (SELECT m.VlrMul FROM dbo.SpCalculaMulta(x.Num_Per, x.P - x.D, x.Atraso) m)
              WHEN x.Tipo = 'B' AND x.Flg_Mul = 'N' THEN 0
              ELSE coalesce(x.Vlr_Mul, 0) END AS F,
         CASE WHEN x.Tipo = 'A' AND coalesce(x.Flg_TarCob, 'N') <> 'N' THEN round(CAST(:TaxBcoCob AS numeric), 2)
              WHEN x.Tipo = 'B' THEN coalesce(x.VlrTarCob, 0) ELSE 0 END AS T
    FROM partes x
)
SELECT v.*,
       CASE WHEN v.Tipo <> 'E' THEN to_char(v.P, 'FM999999990.00') END AS ValorParcela,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo IN ('A', 'B') THEN to_char(v.Per_Des, 'FM999999990.00') END AS PerDesconto,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo IN ('A', 'B') THEN to_char(v.D, 'FM999999990.00') END AS ValorDesconto,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo = 'A' AND v.Flg_Mul = 'N' THEN 'LIBERADA'
            WHEN v.Tipo IN ('A', 'B') THEN to_char(v.F, 'FM999999990.00') END AS ValorMulta,
       CASE WHEN v.Tipo = 'I' THEN '0.00'
            WHEN v.Tipo = 'A' AND v.S <> 0 THEN to_char(v.S, 'FM999999990.00') || CASE WHEN v.FlgS = 'D' THEN ' DB' ELSE ' CR' END
            WHEN v.Tipo = 'B' AND coalesce(v.Vlr_DebCre, 0) <> 0
                 THEN to_char(v.Vlr_DebCre, 'FM999999990.00') || CASE WHEN v.Flg_DebCre = 'D' THEN ' DB' ELSE ' CR' END
            WHEN v.Tipo IN ('A', 'B') THEN '0.00' END AS ValorDebCre,
       CASE WHEN v.Tipo = 'A' AND v.S <> 0 THEN to_char(v.S, 'FM999999990.00')
            WHEN v.Tipo IN ('A', 'B', 'I') THEN '0' END AS ValorDebCreAux,
       CASE WHEN v.Tipo = 'A' AND v.S <> 0 THEN v.FlgS END AS FlgDebCreAux,
       CASE WHEN v.Tipo = 'I' THEN 'ISENTO'
            WHEN v.Tipo = 'A' THEN to_char(%3, 'FM999999990.00')
            WHEN v.Tipo = 'B' THEN to_char(v.P - v.D + v.F + v.T
                 + CASE WHEN v.Flg_DebCre = 'D' THEN 1 ELSE -1 END * coalesce(v.Vlr_DebCre, 0), 'FM999999990.00') END AS ValorPagar,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo IN ('A', 'B') THEN to_char(v.T, 'FM999999990.00') END AS ValorTarifaBanco,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo IN ('A', 'B') THEN to_char(v.Vlr_Pgt, 'FM999999990.00') END AS ValorPgto,
       CASE WHEN v.Tipo = 'E' THEN v.MsgPreco END AS MsgErro,
       CASE WHEN v.Tipo = 'E' THEN 'N' ELSE 'S' END AS Selecionavel,
       v.Sgl_Niv || CASE WHEN v.Num_Per = :NumPerLV THEN '' ELSE '.' || v.Num_Tur END AS FFTurma,
       v.Num_Par || '/' || v.Pla_Pgto AS Parcela
  FROM valores v
 ORDER BY %4
)");

// Joins a caller's rows to the shared calculation. The text must define a CTE called base with the
// columns kCalculo reads, using a constant where there is no source, as wwQryFF2 does for
// Flg_TarCob. precoQuando picks the rows that take their amount from the price function; the
// others keep the stored Vlr_Par. valorAberto is the amount to pay of a kind 'A' row, and like
// ordem it must use the alias v.
db::QueryDataSet* grade(QObject* owner, const QString& base, const QString& precoQuando, const QString& valorAberto,
                        const QString& ordem)
{
    // The four-argument arg fills the markers in one pass, and the base is put in front
    // afterwards, so it is not scanned for markers. precoQuando goes in twice, into the price join
    // and into the choice of P and I, and the two must agree: a row chosen but not joined would
    // show 0, and one joined but not chosen would ignore its price.
    auto* q = new db::QueryDataSet(conexao(), base + kCalculo.arg(precoQuando, precoQuando, valorAberto, ordem), owner);
    const SessionState& s = App::instance().session();
    // A row written off with this code becomes kind 'I' and shows "ISENTO" as the amount to pay;
    // other write-off codes give kind 'B'.
    q->bind(QStringLiteral("CodBxaIse"), s.Cod_BxaIse);
    // Sent as text and cast to numeric on the server, so the fee is rounded in exact decimals: 2.5
    // goes as "2.5000" and gives 2.50. QString::number writes a decimal point whatever the locale,
    // and the cast needs one.
    q->bind(QStringLiteral("TaxBcoCob"), QString::number(s.TaxBcoCob, 'f', 4));
    // In this period FFTurma is the level alone; in another, level "B1" and class 3 give "B1.3".
    q->bind(QStringLiteral("NumPerLV"), s.sNumPerLV);
    return q;
}

}  // namespace

db::QueryDataSet* TDmOpePeriodo::wwQryFF(QObject* owner)
{
    // A null filter parameter switches its condition off, and the cast gives it a type the server
    // can resolve. :ABERTA must be 0 to bring written-off rows, because a null leaves only the
    // open ones, as 1 does. An instalment needs an enrolment with the same key, class included,
    // and Flg_FF 'A', or it is left out; a missing course, level or user only leaves nulls. Atraso
    // is in days: due on the 10th and read on the 15th, it is 5.
    const QString base = QStringLiteral(R"(
WITH base AS (
  SELECT I.Dsc_Idi, N.Sgl_Niv, N.Ord_Seq, F.Pla_Pgto, F.Num_Par, F.Vlr_Par, F.Num_Tur, F.Per_Des, F.Vlr_Mul, F.Vlr_Pgt,
         F.Dat_Pgt, U.Nom_Usu, F.Num_Per, F.Cod_Cur, F.Num_Niv, F.Cod_Alu, F.Num_BCX,
         (CURRENT_DATE - CAST(F.Dat_Ven AS date)) AS Atraso, F.Cod_Bxa, F.Flg_Mul, F.Vlr_DebCre, F.Flg_DebCre, F.Dat_Ven,
         UD.Nom_Usu AS Nom_UsuDvl, F.Dsc_MotDvl, F.Dat_Dvl, F.VlrTarCob, F.Flg_TarCob, F.Dat_HorPgt, A.Nom_Alu,
         coalesce(F.Num_Alt, 0) AS Num_Alt
    FROM TbFF F
    JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Alu = F.Cod_Alu AND M.Cod_Cur = F.Cod_Cur
                      AND M.Num_Niv = F.Num_Niv AND M.Num_Tur = F.Num_Tur AND M.Flg_FF = 'A'
    JOIN TbAlunos A ON A.Cod_Alu = F.Cod_Alu
    LEFT JOIN TbCursos C ON C.Cod_Cur = F.Cod_Cur
    LEFT JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi
    LEFT JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
    LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu
    LEFT JOIN TbUsuarios UD ON UD.Cod_Usu = F.Cod_UsuDvl
   WHERE F.Num_Per = :NUM_PER
     AND (CAST(:COD_ALU AS integer) IS NULL OR F.Cod_Alu = :COD_ALU)
     AND (CAST(:Cod_Cur AS integer) IS NULL OR F.Cod_Cur = :Cod_Cur)
     AND (CAST(:Num_Niv AS integer) IS NULL OR F.Num_Niv = :Num_Niv)
     AND (CAST(:Num_Tur AS integer) IS NULL OR F.Num_Tur = :Num_Tur)
     AND (F.Cod_Bxa IS NULL OR CAST(:ABERTA AS integer) = 0)
))");
    // Cod_Bxa has no alias because the condition lands in two CTEs that call the table b and p; a
    // second column of that name in either would make it ambiguous. Written-off rows are not
    // priced here, so they keep their stored amount and cannot become kind 'E'.
    return grade(owner, base, QStringLiteral("Cod_Bxa IS NULL"), QStringLiteral("v.P - v.D + v.F + v.T + CASE WHEN v.FlgS = 'D' THEN v.S ELSE -v.S END"),
                 QStringLiteral("v.Ord_Seq, v.Nom_Alu, v.Pla_Pgto, v.Num_Par"));
}

// With the price condition always true, written-off rows also take P from the price function, and
// a failure there (Erro 2) makes them kind 'E' too, since that test comes first.
db::QueryDataSet* TDmOpePeriodo::wwQryFF2(QObject* owner)
{
    // The constant 'N' in Flg_TarCob makes T zero for open rows, so the open amount can leave T
    // out; a written-off row still adds its VlrTarCob. The level is an inner join here, so an
    // instalment without one is dropped, where wwQryFF would keep it.
    const QString base = QStringLiteral(R"(
WITH base AS (
  SELECT N.Sgl_Niv, N.Ord_Seq, F.Pla_Pgto, F.Num_Par, F.Vlr_Par, F.Num_Tur, F.Per_Des, F.Vlr_Mul, F.Vlr_Pgt, F.Dat_Pgt,
         F.Num_Per, F.Cod_Cur, F.Num_Niv, F.Cod_Alu, (CURRENT_DATE - CAST(F.Dat_Ven AS date)) AS Atraso, F.Cod_Bxa,
         F.Flg_Mul, F.Vlr_DebCre, F.Flg_DebCre, F.Dat_Ven, F.VlrTarCob, 'N'::char(1) AS Flg_TarCob, '' AS Nom_Alu
    FROM TbFF F
    JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
    JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Alu = F.Cod_Alu AND M.Cod_Cur = F.Cod_Cur
                      AND M.Num_Niv = F.Num_Niv AND M.Num_Tur = F.Num_Tur
   WHERE F.Num_Per = :NUM_PER AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' AND M.Flg_Mat = 'MP' AND M.Flg_FF = 'A'
     AND (CAST(:COD_ALU AS integer) IS NULL OR F.Cod_Alu = :COD_ALU)
     AND (F.Cod_Bxa IS NULL OR CAST(:ABERTA AS integer) = 0)
))");
    // The stored fine is not added beside the computed one.
    return grade(owner, base, QStringLiteral("true"), QStringLiteral("v.P - v.D + v.F + CASE WHEN v.FlgS = 'D' THEN v.S ELSE -v.S END"),
                 QStringLiteral("v.Ord_Seq, v.Pla_Pgto, v.Num_Par"));
}

db::QueryDataSet* TDmOpePeriodo::QryHorTur(QObject* owner)
{
    // A class with a null DAT_ULTAUL fails the date comparison and is not listed. The CASE texts
    // have no ELSE, so for course type 'F' they are null while the raw columns beside them keep
    // their values. A class without a teacher stays, with NOM_HOR null.
    return new db::QueryDataSet(conexao(), QStringLiteral(R"(
SELECT T.NUM_TUR, T.HOR_INI, T.HOR_FIM, P.NOM_HOR, T.FLG_DIAAUL, T.NUM_SAL, T.NUM_VAGDSP, N.SGL_NIV, T.DAT_PRIAUL,
       T.COD_CUR, T.NUM_NIV, C.TIP_CUR,
       CASE WHEN C.TIP_CUR <> 'F' THEN N.SGL_NIV || '.' || T.NUM_TUR END AS CodTurma,
       CASE WHEN C.TIP_CUR <> 'F' THEN T.FLG_DIAAUL END AS DiasAula,
       CASE WHEN C.TIP_CUR <> 'F' THEN T.NUM_VAGDSP::text END AS VagasDisp,
       CASE WHEN C.TIP_CUR <> 'F' THEN T.NUM_SAL::text END AS Num_Sala
  FROM TBTURMAS T
  JOIN TBNIVEIS N ON N.COD_CUR = T.COD_CUR AND N.NUM_NIV = T.NUM_NIV
  JOIN TBCURSOS C ON C.COD_CUR = T.COD_CUR
  LEFT JOIN TBPROFESSOR P ON P.COD_PRO = T.COD_PRO
 WHERE T.NUM_PER = :NUM_PER AND T.COD_CUR = :COD_CUR AND T.NUM_NIV = :NUM_NIV AND T.DAT_CAN IS NULL
   AND T.DAT_ULTAUL >= CURRENT_DATE
 ORDER BY T.NUM_TUR)"), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryFFAbe(QObject* owner)
{
    // Periodo turns the stored form round: "2024/1" is shown as "1/2024". DISTINCT folds a
    // period's instalments into one row, and sorting by the stored form puts the year first.
    auto* q = new db::QueryDataSet(conexao(), QStringLiteral(R"(
SELECT DISTINCT F.NUM_PER,
       CASE WHEN F.NUM_PER = :NumPerLV THEN 'LV' ELSE substr(F.NUM_PER, 6) || '/' || substr(F.NUM_PER, 1, 4) END AS Periodo
  FROM TBFF F
  JOIN TBMATRICULA M ON M.NUM_PER = F.NUM_PER AND M.COD_ALU = F.COD_ALU AND M.COD_CUR = F.COD_CUR
                    AND M.NUM_NIV = F.NUM_NIV AND M.NUM_TUR = F.NUM_TUR AND M.FLG_FF = 'A'
 WHERE F.COD_ALU = :COD_ALU AND F.NUM_PER <> :NUM_PER AND F.COD_BXA IS NULL
 ORDER BY F.NUM_PER)"), owner);
    // Only this value comes from the session; :COD_ALU and :NUM_PER are left to the caller.
    q->bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV);
    return q;
}

db::QueryDataSet* TDmOpePeriodo::QryBuscaMatric(QObject* owner)
{
    // NUMSEQ counts the rows whose ORD_SEQ is not greater, so ties share the higher number: 10,
    // 20, 20, 30 give 1, 3, 3, 4. LIMIT 1 on the package matters because a scalar subquery that
    // returns two rows makes the whole statement fail. Cancelled classes are kept, with DAT_CAN to
    // tell them apart.
    return new db::QueryDataSet(conexao(), QStringLiteral(R"(
WITH matriculas AS (
  SELECT M.COD_ALU, I.DSC_IDI, N.SGL_NIV, N.ORD_SEQ, M.NUM_TUR, M.FLG_MAT, M.DAT_VALPREMAT, M.FLG_MATDEP, M.DSC_TPM,
         M.COD_CUR, M.NUM_NIV, M.PLA_PGTO, M.PER_DES, M.PER_DESADC1, M.PER_DESADC2, M.PER_DESADC3, T.DAT_CAN,
         T.NUM_VAGDSP, M.SGL_UNIANT, M.SGL_UNIPRO, M.FLG_DATVEN, C.TIP_CUR, M.NUM_PER,
         (SELECT P.COD_PAC FROM TBPACMAT P WHERE P.NUM_PER = M.NUM_PER AND P.COD_ALU = M.COD_ALU AND P.COD_CUR = M.COD_CUR
             AND P.NUM_NIV = M.NUM_NIV LIMIT 1) AS PACOTE
    FROM TBMATRICULA M
    JOIN TBTURMAS T ON T.NUM_PER = M.NUM_PER AND T.COD_CUR = M.COD_CUR AND T.NUM_NIV = M.NUM_NIV AND T.NUM_TUR = M.NUM_TUR
    JOIN TBNIVEIS N ON N.COD_CUR = M.COD_CUR AND N.NUM_NIV = M.NUM_NIV
    JOIN TBCURSOS C ON C.COD_CUR = M.COD_CUR
    LEFT JOIN TBIDIOMAS I ON I.COD_IDI = C.COD_IDI
   WHERE M.COD_ALU = :COD_ALU AND M.VIA_HE = 'N' AND M.NUM_PER IN (:NUM_PER, :NUM_PERLV)
     AND M.SGL_UNI = (SELECT SGL_UNI FROM TBPARAMETROS LIMIT 1)
)
SELECT m.*, (SELECT count(*) FROM matriculas o WHERE o.ORD_SEQ <= m.ORD_SEQ) AS NUMSEQ
  FROM matriculas m
 ORDER BY m.ORD_SEQ)"), owner);
}

// Messages keep the order of their first appearance: rows with A, none, B, A give A, B.
QStringList TDmOpePeriodo::MensagensErro(db::QueryDataSet& grade)
{
    QStringList mensagens;
    if (!grade.isOpen() || grade.isEmpty())
        return mensagens;
    // The walk moves the grid's own cursor and ends past the last row, so the current position is
    // saved here and restored afterwards.
    const QVariant marca = grade.bookmark();
    for (grade.first(); !grade.eof(); grade.next()) {
        const QString m = grade.text(QStringLiteral("MsgErro"));
        if (!m.isEmpty() && !mensagens.contains(m))
            mensagens << m;
    }
    grade.gotoBookmark(marca);
    return mensagens;
}

// Front desk.

db::QueryDataSet* TDmOpePeriodo::QryNiveisRegLV(QObject* owner)
{
    // Any :CurLV other than 'S', null included, leaves only the course type 'R'.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT N.COD_CUR, N.NUM_NIV, N.SGL_NIV, N.ORD_SEQ, C.TIP_CUR
  FROM TBNIVEIS N JOIN TBCURSOS C ON C.COD_CUR = N.COD_CUR
 WHERE N.FLG_SIT = 'A' AND C.COD_IDI = :COD_IDI
   AND (C.TIP_CUR = 'R' OR (C.TIP_CUR = 'F' AND :CurLV = 'S'))
 ORDER BY N.ORD_SEQ)"), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryPacMatVrt(QObject* owner)
{
    // pg_temp belongs to one database session, so the simulation table must have been created on
    // this same connection before the data set is opened. A null sNumPerLV is replaced by
    // '9999/9', and periods then show in the turned form, "2024/1" as "1/2024".
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT CASE WHEN p.Num_Per = (SELECT coalesce(pa.sNumPerLV, '9999/9') FROM TbParametros pa LIMIT 1) THEN 'LV'
            ELSE split_part(p.Num_Per, '/', 2) || '/' || split_part(p.Num_Per, '/', 1) END AS Periodo,
       n.Sgl_Niv AS SGL_TUR, p.Num_Per, p.Cod_Cur, p.Num_Niv, p.Num_Tur, p.Cod_Alu, n.Ord_Seq, p.Pla_Pgto, p.Cod_Grp,
       p.Dat_VigIni, p.Vencimentos AS Dat_Venctos, p.Cod_Pac
  FROM pg_temp.TbPacMatTmp p JOIN TbNiveis n ON n.Cod_Cur = p.Cod_Cur AND n.Num_Niv = p.Num_Niv
 ORDER BY p.Num_Per, n.Ord_Seq)"), owner);
}

namespace {

// Shared by the list and its count, so a change here reaches both. A null :COD_CUR switches off
// the whole level condition, whatever :NUM_NIV holds; a course with a null :NUM_NIV matches
// nothing. The aliases N and U are used by the list's columns.
const char* const kFiltroLIEV = R"(
  FROM TBLIEV L
  LEFT JOIN TBNIVEIS N ON N.COD_CUR = L.COD_CUR AND N.NUM_NIV = L.NUM_NIV
  LEFT JOIN TBUSUARIOS U ON U.COD_USU = L.COD_USU
 WHERE L.NUM_PER = :NUM_PER AND L.FLG_LIEV = :FLG_LIEV
   AND (CAST(:COD_CUR AS integer) IS NULL OR (L.COD_CUR = CAST(:COD_CUR AS integer) AND L.NUM_NIV = CAST(:NUM_NIV AS integer)))
   AND (CAST(:FLG_TNO AS text) IS NULL OR L.FLG_TNO = CAST(:FLG_TNO AS text)))";

}  // namespace

db::QueryDataSet* TDmOpePeriodo::wwQryLIEV(QObject* owner)
{
    // Turma is empty when the level or the class is missing. :NumPerLV is not bound here, unlike
    // in the instalment grids, so the caller must supply it. The accented shift names sit in the
    // QStringLiteral part, as QLatin1String would misread their UTF-8 bytes.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT L.NUM_PER, L.DAT, L.NOM_ALU, L.TEL_EMAIL, L.END_ALU, N.SGL_NIV, L.NUM_TUR, L.FLG_DIAAUL AS DiasAula,
       L.PLA_PGTO, L.RST_CON, L.DAT_CON, U.NOM_USU, L.COD_CUR, L.NUM_NIV, L.FLG_TNO,
       CASE L.FLG_TNO WHEN 'M' THEN 'MANHÃ' WHEN 'T' THEN 'TARDE' WHEN 'N' THEN 'NOITE' ELSE '' END AS TURNO,
       CASE WHEN coalesce(trim(N.SGL_NIV), '') = '' OR L.NUM_TUR IS NULL THEN ''
            WHEN L.NUM_PER = :NumPerLV THEN N.SGL_NIV ELSE N.SGL_NIV || '.' || L.NUM_TUR END AS Turma,
       L.RST_CON AS Rst_ConTxt)") + QLatin1String(kFiltroLIEV) + QStringLiteral(" ORDER BY L.NOM_ALU, L.DAT"), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryCountLIEV(QObject* owner)
{
    // Takes the same filter parameters as the list but has no :NumPerLV, which only the Turma
    // column uses.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral("SELECT count(*) AS TOT_REG")
                                                                 + QLatin1String(kFiltroLIEV), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryCCT(QObject* owner)
{
    // FezVaiFazer is 'VaiFazer' for any FLG_FEZ other than 'S', null included.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT C.NUM_PER, C.DAT, C.NOM_ALU, C.TEL_EMAIL, C.FLG_FEZ,
       CASE WHEN C.FLG_FEZ = 'S' THEN 'Fez' ELSE 'VaiFazer' END AS FezVaiFazer,
       C.DAT_TST, C.HOR_TST, C.NOM_PROSEC, C.DAT_ENT, N.SGL_NIV, C.TIP_TST, C.NOT_TST, C.COD_CUR, C.NUM_NIV
  FROM TBCCT C LEFT JOIN TBNIVEIS N ON N.COD_CUR = C.COD_CUR AND N.NUM_NIV = C.NUM_NIV
 WHERE C.NUM_PER = :NUM_PER
 ORDER BY C.NOM_ALU, C.DAT)"), owner);
}
