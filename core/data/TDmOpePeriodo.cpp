/*
 * Supplies the SQL behind the enrolment, instalment, price and front-desk screens. One group of
 * methods builds a db::QueryDataSet under the caller's owner, binds at most a few session values
 * and returns it unopened, so the caller binds the remaining parameters and opens it. The other
 * group runs a db::Query at once, usually on the five-part enrolment key that kChave and ligaChave
 * keep in step, and returns plain values. Nothing here starts or commits a transaction, so
 * grouping several changes is up to the caller. The two instalment grids share one calculation,
 * and the main one also feeds the module-wide selection list in listaFF after each change of its
 * rows.
 */
#include "core/data/TDmOpePeriodo.h"

#include "core/data/Listas.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <climits>

namespace {

// The financial record's selection list while that screen is active.
TListFF* listaFF = nullptr;

// The amounts of each row, computed on the server (exact numeric, cents rounded half away from zero). An open row
// takes its amounts from the one rule of an open instalment (FnValorParcelaAberta, run once per student and
// period); a written-off row shows what was stored, or, for the receipt twin, the value priced now
// (FnPrecoParcela, once per enrolment). Kinds: 'A' open and unpaid, 'P' open with a payment date, 'I' exempt,
// 'B' written off; 'E' a row whose price failed.
const QString kCalculo = QStringLiteral(R"(
, abertas AS MATERIALIZED (
  SELECT a.*
    FROM (SELECT DISTINCT Num_Per, Cod_Alu FROM base WHERE Cod_Bxa IS NULL) k
   CROSS JOIN LATERAL dbo.FnValorParcelaAberta(k.Num_Per, k.Cod_Alu, true, true) a
), matriculas AS MATERIALIZED (
%1
), tipos AS (
  SELECT b.*, coalesce(a.Erro, pr.Erro) AS ErroPreco, coalesce(a.Msg, pr.Msg) AS MsgPreco,
         CASE WHEN coalesce(a.Erro, pr.Erro) = 2 THEN 'E'
              WHEN b.Cod_Bxa IS NULL AND b.Dat_Pgt IS NULL THEN 'A'
              WHEN b.Cod_Bxa IS NULL THEN 'P'
              WHEN b.Cod_Bxa = :CodBxaIse THEN 'I' ELSE 'B' END AS Tipo,
         CASE WHEN b.Cod_Bxa IS NULL THEN coalesce(a.VlrPar, 0) ELSE coalesce(pr.VlrPar, b.Vlr_Par, 0) END AS P,
         a.VlrDsc AS DAberta, a.VlrMul AS FAberta, a.VlrTarCob AS TAberta, coalesce(a.VlrDebCre, 0) AS S,
         a.FlgDebCre AS FlgS
    FROM base b
    LEFT JOIN abertas a
      ON b.Cod_Bxa IS NULL AND a.Num_Per = b.Num_Per AND a.Cod_Alu = b.Cod_Alu AND a.Cod_Cur = b.Cod_Cur
     AND a.Num_Niv = b.Num_Niv AND a.Num_Tur = b.Num_Tur AND a.Pla_Pgto = b.Pla_Pgto AND a.Num_Par = b.Num_Par
    LEFT JOIN matriculas pr
      ON b.Cod_Bxa IS NOT NULL AND pr.Num_Per = b.Num_Per AND pr.Cod_Cur = b.Cod_Cur AND pr.Num_Niv = b.Num_Niv
     AND pr.Num_Tur = b.Num_Tur AND pr.Cod_Alu = b.Cod_Alu AND pr.Pla_Pgto = b.Pla_Pgto
), valores AS MATERIALIZED (
  SELECT t.*,
         CASE WHEN t.Cod_Bxa IS NULL THEN coalesce(t.DAberta, 0)
              ELSE round(t.P * 0.01 * coalesce(t.Per_Des, 0), 2) END AS D,
         CASE WHEN t.Cod_Bxa IS NULL THEN coalesce(t.FAberta, 0)
              WHEN t.Flg_Mul = 'N' THEN 0 ELSE coalesce(t.Vlr_Mul, 0) END AS F,
         CASE WHEN t.Tipo = 'A' AND coalesce(t.Flg_TarCob, 'N') <> 'N' THEN coalesce(t.TAberta, 0)
              WHEN t.Tipo = 'B' THEN coalesce(t.VlrTarCob, 0) ELSE 0 END AS T
    FROM tipos t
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
            WHEN v.Tipo = 'A' THEN to_char(v.P - v.D + v.F + v.T + CASE WHEN v.FlgS = 'D' THEN v.S ELSE -v.S END,
                                           'FM999999990.00')
            WHEN v.Tipo = 'B' THEN to_char(v.P - v.D + v.F + v.T
                 + CASE WHEN v.Flg_DebCre = 'D' THEN 1 ELSE -1 END * coalesce(v.Vlr_DebCre, 0), 'FM999999990.00') END AS ValorPagar,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo IN ('A', 'B') THEN to_char(v.T, 'FM999999990.00') END AS ValorTarifaBanco,
       CASE WHEN v.Tipo = 'I' THEN '0.00' WHEN v.Tipo IN ('A', 'B') THEN to_char(v.Vlr_Pgt, 'FM999999990.00') END AS ValorPgto,
       CASE WHEN v.Tipo = 'E' THEN v.MsgPreco END AS MsgErro,
       CASE WHEN v.Tipo = 'E' THEN 'N' ELSE 'S' END AS Selecionavel,
       v.Sgl_Niv || CASE WHEN v.Num_Per = :NumPerLV THEN '' ELSE '.' || v.Num_Tur END AS FFTurma,
       v.Num_Par || '/' || v.Pla_Pgto AS Parcela
  FROM valores v
 ORDER BY %2
)");

// The price now of each enrolment with written-off rows, for the grid that shows it.
const QString kPrecoBaixadas = QStringLiteral(R"(
  SELECT k.Num_Per, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Cod_Alu, k.Pla_Pgto, x.VlrPar, x.Erro, x.Msg
    FROM (SELECT DISTINCT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto FROM base WHERE Cod_Bxa IS NOT NULL) k
   CROSS JOIN LATERAL (SELECT * FROM dbo.FnPrecoParcela(k.Num_Per, k.Cod_Cur, k.Num_Niv, nullif(k.Num_Tur, 0),
                                                        k.Cod_Alu, k.Pla_Pgto) OFFSET 0) x)");

// None for the grid that shows what was stored: the same columns, empty, so that the server does not plan the
// pricing on every opening.
const QString kSemPrecoBaixadas = QStringLiteral(R"(
  SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, NULL::numeric AS VlrPar, NULL::integer AS Erro,
         NULL::text AS Msg
    FROM base WHERE false)");

// Joins a grid's own rows to the shared calculation. The base text must end with a closed CTE
// named base and no final SELECT, since kCalculo starts with a comma and continues the same WITH
// list. It must also supply each column the calculation reads, if only as a constant. An open row
// with P 500.00, D 50.00, F 10.00, T 2.00 and S 20.00 gives a ValorPagar of 482.00 when FlgS is
// 'D' and 442.00 otherwise.
db::QueryDataSet* grade(QObject* owner, const QString& base, bool precoBaixadas, const QString& ordem)
{
    // The two-argument arg fills %1 and %2 in a single pass, so a percent sign inside the pricing
    // text would not be taken for a marker. The base is added outside arg and is not scanned at
    // all.
    const QString sql = base + kCalculo.arg(precoBaixadas ? kPrecoBaixadas : kSemPrecoBaixadas, ordem);
    auto* q = new db::QueryDataSet(conexao(), sql, owner);
    const SessionState& s = App::instance().session();
    // Only the two values the calculation itself names are bound here. The filters in the base,
    // such as :NUM_PER and :ABERTA, stay open for the caller.
    q->bind(QStringLiteral("CodBxaIse"), s.Cod_BxaIse);
    q->bind(QStringLiteral("NumPerLV"), s.sNumPerLV);
    return q;
}

}  // namespace

// Student, course, level and class are optional filters: a null parameter switches its condition
// off. ABERTA 0 lists written-off rows too, while 1 keeps only rows without Cod_Bxa; null acts
// like 1, because NULL = 0 is not true. Only instalments whose enrolment has Flg_FF 'A' appear.
// The level is a left join, so an instalment without a matching level still shows, with an empty
// FFTurma.
db::QueryDataSet* TDmOpePeriodo::wwQryFF(QObject* owner)
{
    // The names shown are read by key per row: as joins they multiply the join orders the server weighs on
    // every opening, which cost more than reading the rows.
    const QString base = QStringLiteral(R"(
WITH base AS (
  SELECT (SELECT I.Dsc_Idi FROM TbCursos C JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi WHERE C.Cod_Cur = F.Cod_Cur) AS Dsc_Idi,
         N.Sgl_Niv, N.Ord_Seq, F.Pla_Pgto, F.Num_Par, F.Vlr_Par, F.Num_Tur, F.Per_Des, F.Vlr_Mul, F.Vlr_Pgt, F.Dat_Pgt,
         (SELECT U.Nom_Usu FROM TbUsuarios U WHERE U.Cod_Usu = F.Cod_Usu) AS Nom_Usu, F.Num_Per, F.Cod_Cur,
         F.Num_Niv, F.Cod_Alu, F.Num_BCX, (CURRENT_DATE - CAST(F.Dat_Ven AS date)) AS Atraso, F.Cod_Bxa, F.Flg_Mul,
         F.Vlr_DebCre, F.Flg_DebCre, F.Dat_Ven,
         (SELECT UD.Nom_Usu FROM TbUsuarios UD WHERE UD.Cod_Usu = F.Cod_UsuDvl) AS Nom_UsuDvl, F.Dsc_MotDvl,
         F.Dat_Dvl, F.VlrTarCob, F.Flg_TarCob, F.Dat_HorPgt, A.Nom_Alu, coalesce(F.Num_Alt, 0) AS Num_Alt
    FROM TbFF F
    JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Alu = F.Cod_Alu AND M.Cod_Cur = F.Cod_Cur
                      AND M.Num_Niv = F.Num_Niv AND M.Num_Tur = F.Num_Tur AND M.Flg_FF = 'A'
    JOIN TbAlunos A ON A.Cod_Alu = F.Cod_Alu
    LEFT JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
   WHERE F.Num_Per = :NUM_PER
     AND (CAST(:COD_ALU AS integer) IS NULL OR F.Cod_Alu = :COD_ALU)
     AND (CAST(:Cod_Cur AS integer) IS NULL OR F.Cod_Cur = :Cod_Cur)
     AND (CAST(:Num_Niv AS integer) IS NULL OR F.Num_Niv = :Num_Niv)
     AND (CAST(:Num_Tur AS integer) IS NULL OR F.Num_Tur = :Num_Tur)
     AND (F.Cod_Bxa IS NULL OR CAST(:ABERTA AS integer) = 0)
))");
    // Written-off rows keep their stored amounts here, so the second argument is false and the
    // pricing CTE stays empty.
    auto* q = grade(owner, base, false, QStringLiteral("v.Ord_Seq, v.Nom_Alu, v.Pla_Pgto, v.Num_Par"));
    // The data set is both sender and context, so the connection ends with it and the captured
    // pointer cannot outlive it. listaFF is read at each signal, not when the grid is built: a
    // list set later is picked up, and setting it to null stops the updates.
    QObject::connect(q, &db::DataSet::rowsChanged, q, [q] {
        if (listaFF && q->isOpen())
            TDmOpePeriodo::AtualizaListaFF(*q, *listaFF);
    });
    return q;
}

// Keeps only the pointer and takes no ownership. The screen must pass null before its list is
// destroyed, or the next change of rows in an open grid would write to a dead object. There is one
// slot for the whole module, so a second call replaces the first list.
void TDmOpePeriodo::DefineListaFF(TListFF* lista) { listaFF = lista; }

TListFF* TDmOpePeriodo::ListaFF() { return listaFF; }

// Brings the selection list in line with the amounts just read. Exempt and written-off instalments
// can no longer be chosen and are taken out; open unpaid ones get their new amounts. Rows of kind
// 'P' and 'E' match neither branch, so whatever the list holds for them stays as it was.
void TDmOpePeriodo::AtualizaListaFF(db::QueryDataSet& grade, TListFF& lista)
{
    // The order of these names is a contract with the numeric positions below: c[0] is the kind,
    // c[1] to c[7] the key, c[8] to c[13] the amounts with the balance flag, and c[14] the total.
    // Add new names at the end; inserting one in the middle shifts each later index without any
    // compile error.
    const QStringList nomes = {"Tipo", "Num_Per", "Cod_Alu", "Cod_Cur", "Num_Niv", "Num_Tur", "Pla_Pgto", "Num_Par",
                               "P", "D", "F", "T", "S", "FlgS", "ValorPagar"};
    QList<int> c;
    for (const QString& nome : nomes)
        c << grade.fieldIndex(nome);
    for (const db::DataRow& linha : grade.readRows(QVariant(), INT_MAX)) {
        const QVariantList& v = linha.values;
        // The key fields follow the order Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto,
        // Num_Par, with the student before the course. ChaveMatricula is bound by field name
        // instead, so do not carry an order over from there. Swapped integers would still compile
        // and simply miss the entry.
        const TChaveFF chave{v.at(c[1]).toString(), v.at(c[2]).toInt(), v.at(c[3]).toInt(), v.at(c[4]).toInt(),
                             v.at(c[5]).toInt(), v.at(c[6]).toInt(), v.at(c[7]).toInt()};
        const QString tipo = v.at(c[0]).toString();
        if (tipo == QLatin1String("I") || tipo == QLatin1String("B")) {
            lista.RetiraParcela(chave);
        } else if (tipo == QLatin1String("A")) {
            // The flag goes along only with a nonzero balance, so a zero S is passed with an empty
            // flag even if the server returned 'D' or another letter.
            const bool temSaldo = db::Money::fromVariant(v.at(c[12])) != db::Money();
            // The initializer goes by position, and not in column order: the total c[14] comes
            // fourth and the fee c[11] last. ValorPagar is formatted text, but for kind 'A' it is
            // a plain number with a point, such as 482.00; the word ISENTO occurs only for kind
            // 'I', which was handled above.
            lista.AtualizaParcela(chave, {db::Money::fromVariant(v.at(c[8])), db::Money::fromVariant(v.at(c[9])),
                                          db::Money::fromVariant(v.at(c[10])), db::Money::fromVariant(v.at(c[14])),
                                          temSaldo ? db::Money::fromVariant(v.at(c[12])) : db::Money(),
                                          temSaldo ? v.at(c[13]).toString() : QString(), db::Money::fromVariant(v.at(c[11]))});
        }
    }
}

db::QueryDataSet* TDmOpePeriodo::wwQryFF2(QObject* owner)
{
    // Flg_TarCob and Nom_Alu are constants because the shared calculation and its v.* expect the
    // same shape as in the main grid. Besides the usual filters the caller must bind :Sgl_Uni.
    // Passing true to grade prices written-off rows anew; if that yields no price, the stored
    // Vlr_Par is used. Their discount is then worked out from the price chosen: 10 percent of
    // 333.33 gives 33.33. This grid is not connected to listaFF.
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
    // No bank fee (Flg_TarCob 'N'), and the stored fine is not added beside the computed one.
    return grade(owner, base, true, QStringLiteral("v.Ord_Seq, v.Pla_Pgto, v.Num_Par"));
}

// Spreads one server calculation per product over display columns, leaving NULL where a column
// does not apply. Flg_Cjt 'M' fills the Cjt columns and 'N' the single-item ones; another value
// gets only code and cash price. The number of instalments decides the rest: with 1 the instalment
// columns stay empty, with 2 VlrParc1Cjt is filled, and with 3 VlrParc3Cjt and VlrParc3Cjt2 are
// filled as well.
db::QueryDataSet* TDmOpePeriodo::wwQryPrcProd(QObject* owner)
{
    auto* q = new db::QueryDataSet(conexao(), QStringLiteral(R"(
WITH livros AS (
  SELECT P.COD_PRD, P.COD_LIV7D, N.COD_CUR, N.NUM_NIV, N.SGL_NIV, N.ORD_SEQ, P.SGL_TIP, P.PRC_VIS, P.FLG_TIPPRD,
         P.FLG_CJT, trim(P.FLG_CJT) = 'M' AS Cjt, trim(P.FLG_CJT) = 'N' AS Avulso, CAST(:NumPar AS integer) AS n, c.*
    FROM TBPRODUTOS P
    JOIN TBNIVEIS N ON N.COD_CUR = P.COD_CUR AND N.NUM_NIV = P.NUM_NIV
    CROSS JOIN LATERAL dbo.SpCalculaLivro(trim(P.FLG_CJT), P.PRC_VIS) c
   WHERE P.FLG_TIPPRD IN ('L', 'C') AND P.FLG_SIT = 'A'
     AND (CAST(:Cod_Cur AS integer) IS NULL OR P.COD_CUR = :Cod_Cur)
     AND (CAST(:Num_Niv AS integer) IS NULL OR P.NUM_NIV = :Num_Niv)
)
SELECT t.COD_PRD, t.COD_LIV7D, t.COD_CUR, t.NUM_NIV, t.SGL_NIV, t.ORD_SEQ, t.SGL_TIP, t.PRC_VIS, t.FLG_TIPPRD, t.FLG_CJT,
       CASE WHEN NOT t.Cjt THEN t.COD_PRD END AS CodPrd,
       CASE WHEN NOT t.Cjt THEN t.VlrPrcVisCjt END AS PrcVis,
       CASE WHEN t.Avulso AND t.n <> 1 THEN t.VlrPrcPrz END AS PrcPrz,
       CASE WHEN t.Cjt THEN t.VlrPrcVisCjt END AS PrcVisCjt,
       CASE WHEN t.Cjt THEN t.VlrDesPrcCjtVis END AS DesPrcCjtVis,
       CASE WHEN t.Cjt THEN t.nVlrCjtPla1 END AS PrcVisCjtDes,
       CASE WHEN t.Cjt AND t.n <> 1 THEN t.VlrPrcPrzCjt END AS PrcPrzCjt,
       CASE WHEN t.Cjt AND t.n <> 1 THEN t.VlrDesPrcCjtPrz END AS DesPrcCjtPrz,
       CASE WHEN t.Cjt AND t.n <> 1 THEN t.VlrPrcPrzCjtDes END AS PrcPrzCjtDes,
       CASE WHEN (t.Cjt OR t.Avulso) AND t.n <> 1 THEN t.nVlrCjtPla2 END AS VlrParc1Cjt,
       CASE WHEN (t.Cjt OR t.Avulso) AND t.n = 3 THEN t.nVlrCjtPla3Par1 END AS VlrParc3Cjt,
       CASE WHEN (t.Cjt OR t.Avulso) AND t.n = 3 THEN t.nVlrCjtPla3Par2 END AS VlrParc3Cjt2,
       '' AS Nada,
       CASE WHEN t.FLG_TIPPRD = 'C' THEN t.nVlrCjtPla1 ELSE t.VlrPrcVisCjt END AS PrecoVenda
  FROM livros t
 ORDER BY t.ORD_SEQ, t.FLG_CJT, t.COD_PRD)"), owner);
    // The instalment count is taken from the session when the data set is built. If the setting
    // changes afterwards, NumPar has to be bound again or the grid rebuilt.
    q->bind(QStringLiteral("NumPar"), App::instance().session().Num_ParVndPrz);
    // Course and level start as null, which means no filter, so the grid can be opened without
    // further binding. A caller may bind either one to narrow it.
    q->bind(QStringLiteral("Cod_Cur"), QVariant());
    q->bind(QStringLiteral("Num_Niv"), QVariant());
    return q;
}

db::QueryDataSet* TDmOpePeriodo::QryHorTur(QObject* owner)
{
    // Offers classes that are not cancelled and whose last lesson is today or later; a null
    // DAT_ULTAUL fails that test, so such a class is left out. For courses of type 'F' the four
    // display columns are NULL, while the raw columns beside them keep their values. The teacher
    // is a left join, so a class without one is still listed.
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

db::QueryDataSet* TDmOpePeriodo::QryPrcLiv(QObject* owner)
{
    // The coalesce around Sgl_Tip matters: NULL NOT LIKE 'LP%' is NULL, not true, so without it
    // active products with no type would vanish from the list along with the LP and TG ones.
    return new db::QueryDataSet(conexao(), QStringLiteral(R"(
SELECT P.Cod_Prd, P.Dsc_NF, P.Prc_Vis, P.Flg_Cjt, N.Cod_Cur AS Curso, N.Num_Niv AS Nivel, N.Sgl_Niv,
       L.VlrPrcVisCjt, L.nVlrCjtPla1
  FROM TbProdutos P
  JOIN TbNiveis N ON N.Cod_Cur = P.Cod_Cur AND N.Num_Niv = P.Num_Niv
  CROSS JOIN LATERAL SpCalculaLivro(P.Flg_Cjt, P.Prc_Vis) L
 WHERE P.Cod_Cur = :Cod_Cur AND P.Num_Niv = :Num_Niv AND P.Flg_Sit = 'A' AND P.Flg_TipPrd IN ('L', 'C')
   AND coalesce(P.Sgl_Tip, '') NOT LIKE 'LP%' AND coalesce(P.Sgl_Tip, '') NOT LIKE 'TG%'
 ORDER BY P.Cod_Prd)"), owner);
}

// Lists the other periods in which the student still has open instalments, one row each, leaving
// out the period given in :NUM_PER. The label swaps the stored form, so 2024/1 is shown as 1/2024,
// while the session's LV period reads LV. Sorting uses the stored form, which puts the year first
// and keeps the periods in time order.
db::QueryDataSet* TDmOpePeriodo::QryFFAbe(QObject* owner)
{
    auto* q = new db::QueryDataSet(conexao(), QStringLiteral(R"(
SELECT DISTINCT F.NUM_PER,
       CASE WHEN F.NUM_PER = :NumPerLV THEN 'LV' ELSE substr(F.NUM_PER, 6) || '/' || substr(F.NUM_PER, 1, 4) END AS Periodo
  FROM TBFF F
  JOIN TBMATRICULA M ON M.NUM_PER = F.NUM_PER AND M.COD_ALU = F.COD_ALU AND M.COD_CUR = F.COD_CUR
                    AND M.NUM_NIV = F.NUM_NIV AND M.NUM_TUR = F.NUM_TUR AND M.FLG_FF = 'A'
 WHERE F.COD_ALU = :COD_ALU AND F.NUM_PER <> :NUM_PER AND F.COD_BXA IS NULL
 ORDER BY F.NUM_PER)"), owner);
    q->bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV);
    return q;
}

db::QueryDataSet* TDmOpePeriodo::QryBuscaMatric(QObject* owner)
{
    // NUMSEQ counts the student's rows whose ORD_SEQ is not above the current one, so ties share
    // the highest position: sequences 10, 20, 20 give 1, 3, 3. It counts over both periods
    // together. The LIMIT 1 in the package and unit subqueries is needed because a scalar subquery
    // that finds two rows makes the whole statement fail. The package is matched without the class
    // number.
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

// Collects the pricing errors of a grid, each text once and in row order, so that one cause shared
// by many instalments is reported a single time. It needs the MsgErro column, which the shared
// calculation fills only for kind 'E'. A closed or empty grid gives an empty list.
QStringList TDmOpePeriodo::MensagensErro(db::QueryDataSet& grade)
{
    QStringList mensagens;
    if (!grade.isOpen() || grade.isEmpty())
        return mensagens;
    // The loop moves the grid's own cursor, so the current row is remembered first and restored at
    // the end; otherwise the user's selection would jump.
    const QVariant marca = grade.bookmark();
    for (grade.first(); !grade.eof(); grade.next()) {
        const QString m = grade.text(QStringLiteral("MsgErro"));
        if (!m.isEmpty() && !mensagens.contains(m))
            mensagens << m;
    }
    grade.gotoBookmark(marca);
    return mensagens;
}

// --- Enrolment: the bar, the step and the viewer.

namespace {

// The column names carry no table prefix, so this condition fits only where a single table in
// scope has them. A join to another table with Num_Per or Cod_Alu would make them ambiguous. The
// parameter names must match those in ligaChave.
const QString kChave = QStringLiteral("Num_Per = :NUM_PER AND Cod_Cur = :COD_CUR AND Num_Niv = :NUM_NIV "
                                      "AND Num_Tur = :NUM_TUR AND Cod_Alu = :COD_ALU");

// Binds all five key parameters by name and returns the same query so that further binds can be
// chained. Since names decide, a server function may list its arguments in another order, as
// SpTransfTurma does. Statements lacking one of the five bind their own values instead, as
// ValorIntegral does without a student.
db::Query& ligaChave(db::Query& q, const TDmOpePeriodo::ChaveMatricula& k)
{
    return q.bind(QStringLiteral("NUM_PER"), k.NumPer)
        .bind(QStringLiteral("COD_CUR"), k.CodCur)
        .bind(QStringLiteral("NUM_NIV"), k.NumNiv)
        .bind(QStringLiteral("NUM_TUR"), k.NumTur)
        .bind(QStringLiteral("COD_ALU"), k.CodAlu);
}

// Percentages travel as text with four decimals and a point, whatever the user's locale, and the
// SQL casts them to numeric. A third of a hundred thus arrives as exactly 33.3333 rather than as a
// long binary fraction.
QString percentual(double v) { return QString::number(v, 'f', 4); }

// The statement must return one number in its first column and contain the whole kChave condition,
// because all five parameters are bound.
int contaPorChave(const QString& sql, const TDmOpePeriodo::ChaveMatricula& k)
{
    db::Query q(conexao(), sql);
    ligaChave(q, k).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

}  // namespace

// Creates the enrolment as 'PM' with the server's current date as its validity date;
// QryUpdDatPreMat can later change both. The unit comes from the session, not from the caller. No
// check for an existing row is made here, so ask QryAchaMatric first.
void TDmOpePeriodo::QryInsMatric(const NovaMatricula& m)
{
    db::Query q(conexao(), QStringLiteral(R"(
INSERT INTO TbMatricula (NUM_PER, COD_CUR, NUM_NIV, NUM_TUR, COD_ALU, FLG_UNI, SGL_UNI, FLG_MAT, DAT_VALPREMAT, PLA_PGTO,
                         DSC_TPM, PER_DES, PER_DESADC1, PER_DESADC2, PER_DESADC3, FLG_CAA, SGL_UNIANT, FLG_ORICAA, FLG_DATVEN)
VALUES (:NUM_PER, :COD_CUR, :NUM_NIV, :NUM_TUR, :COD_ALU, 'F', :SGL_UNI, 'PM', CURRENT_DATE, :PLA_PGTO, :DSC_TPM,
        CAST(:PER_DES AS numeric), CAST(:PER_DESADC1 AS numeric), CAST(:PER_DESADC2 AS numeric),
        CAST(:PER_DESADC3 AS numeric), :FLG_CAA, :SGL_UNIANT, :FLG_ORICAA, :FLG_DATVEN))"));
    ligaChave(q, m.chave);
    q.bind(QStringLiteral("SGL_UNI"), App::instance().session().Sgl_Uni.trimmed());
    // A plan of zero or less means that none was chosen and is stored as NULL, so no row carries a
    // plan number 0.
    q.bind(QStringLiteral("PLA_PGTO"), m.PlaPgto > 0 ? QVariant(m.PlaPgto) : QVariant());
    q.bind(QStringLiteral("DSC_TPM"), NuloSeVazio(m.DscTPM));
    q.bind(QStringLiteral("PER_DES"), percentual(m.PerDes));
    q.bind(QStringLiteral("PER_DESADC1"), percentual(m.PerDesAdc1));
    q.bind(QStringLiteral("PER_DESADC2"), percentual(m.PerDesAdc2));
    q.bind(QStringLiteral("PER_DESADC3"), percentual(m.PerDesAdc3));
    q.bind(QStringLiteral("FLG_CAA"), m.FlgCAA.isEmpty() ? QStringLiteral("N") : m.FlgCAA);
    q.bind(QStringLiteral("SGL_UNIANT"), NuloSeVazio(m.SglUniAnt));
    q.bind(QStringLiteral("FLG_ORICAA"), NuloSeVazio(m.FlgOriCAA));
    q.bind(QStringLiteral("FLG_DATVEN"), NuloSeVazio(m.FlgDatVen));
    q.exec();
}

// Keeps two cases apart: no value means there is no such enrolment, while an empty string means
// the enrolment exists with a blank FLG_MAT. The trim removes padding so that callers can compare
// the flag directly.
std::optional<QString> TDmOpePeriodo::QryAchaMatric(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT FLG_MAT FROM TBMATRICULA WHERE ") + kChave);
    ligaChave(q, k).exec();
    if (!q.first())
        return std::nullopt;
    return q.value(0).asString().trimmed();
}

// Leaves the class number out on purpose of the condition: it answers whether the student has an
// enrolment in this level and period in whichever class, where QryAchaMatric needs the exact
// class.
bool TDmOpePeriodo::QryAchaTurma(const QString& numPer, int codCur, int numNiv, int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT COD_ALU FROM TBMATRICULA WHERE NUM_PER = :NUM_PER AND COD_CUR = :COD_CUR "
                                          "AND NUM_NIV = :NUM_NIV AND COD_ALU = :COD_ALU LIMIT 1"));
    q.bind(QStringLiteral("NUM_PER"), numPer).bind(QStringLiteral("COD_CUR"), codCur);
    q.bind(QStringLiteral("NUM_NIV"), numNiv).bind(QStringLiteral("COD_ALU"), codAlu).exec();
    return q.first();
}

// Only the presence of the row counts; an enrolment with a blank flag also gives true.
bool TDmOpePeriodo::QryTemHE(const ChaveMatricula& k)
{
    return QryAchaMatric(k).has_value();
}

int TDmOpePeriodo::QryTotalMatriculas(int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT COUNT(NUM_PER) AS TOT_MAT FROM TBMATRICULA WHERE COD_ALU = :COD_ALU"));
    q.bind(QStringLiteral("COD_ALU"), codAlu).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// Sets flag and validity date in one statement, so the two cannot disagree. If the key does not
// match exactly one row it throws, which tells the caller that the enrolment is gone instead of
// letting the change pass unnoticed.
void TDmOpePeriodo::QryUpdDatPreMat(const ChaveMatricula& k, const QString& flgMat, const QDate& validade)
{
    db::Query q(conexao(), QStringLiteral("UPDATE TBMATRICULA SET DAT_VALPREMAT = :DAT_VALPREMAT, FLG_MAT = :FLG_MAT WHERE ") +
                               kChave);
    ligaChave(q, k);
    // An invalid date clears the column. The null carries the QDate type so that the parameter is
    // still sent as a date and not as an untyped value.
    q.bind(QStringLiteral("DAT_VALPREMAT"), validade.isValid() ? QVariant(validade) : QVariant(QMetaType(QMetaType::QDate)));
    q.bind(QStringLiteral("FLG_MAT"), flgMat).exec();
    if (q.rowsAffected() != 1)
        throw db::DbError(QStringLiteral("Matrícula não encontrada."));
}

// Moves the due date of one instalment, picked by plan and number within the enrolment. Unlike
// QryUpdDatPreMat it does not look at the number of rows changed, so an instalment that does not
// exist raises no error here. Whether the row is written off plays no part in the condition.
void TDmOpePeriodo::QryUpdFF(const ChaveMatricula& k, int plaPgto, int numPar, const QDate& vencimento)
{
    db::Query q(conexao(), QStringLiteral("UPDATE TBFF SET DAT_VEN = :DAT_VEN WHERE PLA_PGTO = :PLA_PGTO AND NUM_PAR = :NUM_PAR AND ") +
                               kChave);
    ligaChave(q, k);
    q.bind(QStringLiteral("DAT_VEN"), vencimento).bind(QStringLiteral("PLA_PGTO"), plaPgto);
    q.bind(QStringLiteral("NUM_PAR"), numPar).exec();
}

int TDmOpePeriodo::QryContaFCB(const ChaveMatricula& k)
{
    return contaPorChave(QStringLiteral("SELECT COUNT(NUM_PER) AS TOT_FCB FROM TBFCB WHERE ") + kChave, k);
}

int TDmOpePeriodo::QryTotDesCPB(const ChaveMatricula& k)
{
    return contaPorChave(QStringLiteral("SELECT COUNT(Num_Per) AS Tot_DesCPB FROM TbFF WHERE Flg_DesCPB = 'S' "
                                        "AND Cod_Bxa IS NULL AND ") + kChave, k);
}

bool TDmOpePeriodo::QryAchaCPB(const QString& numPer, int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT NUM_CPB FROM TBCPB WHERE NUM_PER = :NUM_PER AND COD_ALU = :COD_ALU LIMIT 1"));
    q.bind(QStringLiteral("NUM_PER"), numPer).bind(QStringLiteral("COD_ALU"), codAlu).exec();
    return q.first();
}

// Takes the percentage of the first open instalment, by plan and then number, to stand for the
// enrolment. No value means that no instalment is open, which is different from a discount of 0.
std::optional<double> TDmOpePeriodo::QryObtemPerDesFF(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT PER_DES FROM TBFF WHERE COD_BXA IS NULL AND ") + kChave +
                               QStringLiteral(" ORDER BY PLA_PGTO, NUM_PAR LIMIT 1"));
    ligaChave(q, k).exec();
    if (!q.first())
        return std::nullopt;
    return q.value(0).asFloat();
}

// Gathers discounts from two tables, oldest first. TbFCB is matched on the full key, TbCPB only on
// student and period within the current unit, so the same TbCPB row turns up for each enrolment of
// that student in the period. UNION ALL keeps equal entries: two discounts of 5 come back as 5 and
// 5. The test Per_Des > 0 drops both zeros and nulls.
QList<double> TDmOpePeriodo::QryObtemDesFCBCPB(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral(R"(
SELECT Per_Des FROM (
  SELECT PER_FCB AS Per_Des, Dat_Cri FROM TbFCB WHERE )") + kChave + QStringLiteral(R"(
  UNION ALL
  SELECT C.PER_DES, C.Dat_Cri FROM TbCPB C
   WHERE C.Num_Per = :NUM_PER AND C.Cod_Alu = :COD_ALU AND C.Sgl_Uni = (SELECT Sgl_Uni FROM TbParametros LIMIT 1)
) d WHERE Per_Des > 0 ORDER BY Dat_Cri)"));
    ligaChave(q, k).exec();
    QList<double> r;
    while (q.next())
        r << q.value(0).asFloat();
    return r;
}

// The deletion is done by the server function, which a SELECT sets off. Its result is not read.
void TDmOpePeriodo::StpDelPreMatricula(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpDelPreMatricula(:NUM_PER, :COD_CUR, :NUM_NIV, :NUM_TUR, :COD_ALU, true)"));
    ligaChave(q, k).exec();
}

// Returns the due dates as DD/MM/YYYY text, without instalment number 1. Order comes from plan and
// number, not from the text, which would sort by day first.
QStringList TDmOpePeriodo::VencimentosMatricula(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT to_char(DAT_VEN, 'DD/MM/YYYY') FROM TBFF WHERE NUM_PAR <> 1 AND ") + kChave +
                               QStringLiteral(" ORDER BY PLA_PGTO, NUM_PAR"));
    ligaChave(q, k).exec();
    QStringList r;
    while (q.next())
        r << q.value(0).asString();
    return r;
}

QStringList TDmOpePeriodo::TabelasDoAluno(int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT Tabela FROM dbo.FnTabelasDoAluno(:COD_ALU) AS Tabela"));
    q.bind(QStringLiteral("COD_ALU"), codAlu).exec();
    QStringList r;
    while (q.next())
        r << q.value(0).asString();
    return r;
}

// The query is a temporary that lives until the end of the full expression, so the chained bind
// and exec need no named variable. Deleting a student who does not exist changes nothing and is
// not reported.
void TDmOpePeriodo::QryDelFI(int codAlu)
{
    db::Query(conexao(), QStringLiteral("DELETE FROM TBALUNOS WHERE COD_ALU = :COD_ALU"))
        .bind(QStringLiteral("COD_ALU"), codAlu)
        .exec();
}

// Gives the package of this enrolment and how many enrolments of the same student belong to it,
// this one included. Without a package the result is default-built. The alias O exists only inside
// the subquery, so the unprefixed names in kChave refer to P.
TDmOpePeriodo::PacoteMatricula TDmOpePeriodo::QryPacMatAlu(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT P.Cod_Pac, (SELECT count(*) FROM TbPacMat O WHERE O.Cod_Alu = P.Cod_Alu "
                                          "AND O.Cod_Pac = P.Cod_Pac) AS TotMatPac FROM TbPacMat P WHERE ") + kChave);
    ligaChave(q, k).exec();
    if (!q.first())
        return {};
    return {q.value(0).asInt(), q.value(1).asInt()};
}

// The student in the key is ignored and NULL is sent in that place, so the same class gives the
// same amount for whichever student is passed. No value is returned when the function gives no row
// or a nonzero Erro; do not treat that as a price of zero.
std::optional<db::Money> TDmOpePeriodo::ValorIntegral(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT VlrInt, Erro FROM dbo.SpCalculaParcela(:NUM_PER, :COD_CUR, :NUM_NIV, "
                                          ":NUM_TUR, NULL, 1, NULL)"));
    q.bind(QStringLiteral("NUM_PER"), k.NumPer).bind(QStringLiteral("COD_CUR"), k.CodCur);
    q.bind(QStringLiteral("NUM_NIV"), k.NumNiv).bind(QStringLiteral("NUM_TUR"), k.NumTur).exec();
    if (!q.first() || q.value(1).asInt() != 0)
        return std::nullopt;
    return q.value(0).asMoney();
}

// The key describes the current enrolment and the three NOV parameters the target class; the
// period is not changed. The user code comes from the session. The function's text answer is
// returned trimmed, and an empty string also covers the case of no row.
QString TDmOpePeriodo::StpTransfTurma(const ChaveMatricula& atual, int codCurNov, int numNivNov, int numTurNov)
{
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpTransfTurma(:NUM_PER, :COD_ALU, :COD_USU, :COD_CUR, :NUM_NIV, "
                                          ":NUM_TUR, :COD_CURNOV, :NUM_NIVNOV, :NUM_TURNOV)"));
    ligaChave(q, atual).bind(QStringLiteral("COD_USU"), App::instance().session().Cod_Usu);
    q.bind(QStringLiteral("COD_CURNOV"), codCurNov).bind(QStringLiteral("NUM_NIVNOV"), numNivNov);
    q.bind(QStringLiteral("NUM_TURNOV"), numTurNov).exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

// Hands the new plan, discounts and due dates to the server function in one call and returns the
// DscTPM it settled on, which callers should use in place of the one they sent. The dates go as
// the single value the caller prepared in DatasVenctos.
QString TDmOpePeriodo::StpAlteraPlanoPgto(const ChaveMatricula& k, const NovoPlano& p)
{
    db::Query q(conexao(), QStringLiteral(
        "SELECT NovoDscTPM FROM dbo.SpAlteraPlanoPgto(:NUM_PER, :COD_ALU, :COD_CUR, :NUM_NIV, :NUM_TUR, :PLA_PGTO, "
        ":DSC_TPM, CAST(:PER_DES AS numeric), CAST(:PER_DESADC1 AS numeric), CAST(:PER_DESADC2 AS numeric), "
        "CAST(:PER_DESADC3 AS numeric), :FLG_DATVEN, :DATAS)"));
    ligaChave(q, k).bind(QStringLiteral("PLA_PGTO"), p.PlaPgto).bind(QStringLiteral("DSC_TPM"), p.DscTPM);
    q.bind(QStringLiteral("PER_DES"), percentual(p.PerDes)).bind(QStringLiteral("PER_DESADC1"), percentual(p.PerDesAdc1));
    q.bind(QStringLiteral("PER_DESADC2"), percentual(p.PerDesAdc2)).bind(QStringLiteral("PER_DESADC3"), percentual(p.PerDesAdc3));
    q.bind(QStringLiteral("FLG_DATVEN"), p.FlgDatVen).bind(QStringLiteral("DATAS"), p.DatasVenctos).exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

void TDmOpePeriodo::StpDelMatricula(const ChaveMatricula& k)
{
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpDelMatricula(:NUM_PER, :COD_CUR, :NUM_NIV, :NUM_TUR, :COD_ALU, true)"));
    ligaChave(q, k).exec();
}

void TDmOpePeriodo::StpAltValPreMat(const ChaveMatricula& k, const QDate& validade)
{
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpAltValPreMat(:NUM_PER, :COD_CUR, :NUM_NIV, :NUM_TUR, :COD_ALU, "
                                          ":VALIDADE)"));
    ligaChave(q, k).bind(QStringLiteral("VALIDADE"), validade).exec();
}

// Front desk.

db::QueryDataSet* TDmOpePeriodo::QryNiveisRegLV(QObject* owner)
{
    // Courses of type 'R' are always offered; type 'F' joins them only when :CurLV is 'S'. The
    // caller binds that flag and the language.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT N.COD_CUR, N.NUM_NIV, N.SGL_NIV, N.ORD_SEQ, C.TIP_CUR
  FROM TBNIVEIS N JOIN TBCURSOS C ON C.COD_CUR = N.COD_CUR
 WHERE N.FLG_SIT = 'A' AND C.COD_IDI = :COD_IDI
   AND (C.TIP_CUR = 'R' OR (C.TIP_CUR = 'F' AND :CurLV = 'S'))
 ORDER BY N.ORD_SEQ)"), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryEscNivel(QObject* owner)
{
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT EN.COD_ESC, E.DSC_ESC, EN.OBS, EN.CUR_API, N.SGL_NIV, EN.NUM_NIV, EN.PER
  FROM TBESCNIV EN
  JOIN TBESCOLARIDADE E ON E.COD_ESC = EN.COD_ESC
  JOIN TBNIVEIS N ON N.COD_CUR = EN.COD_CUR AND N.NUM_NIV = EN.NUM_NIV
 ORDER BY EN.COD_ESC, EN.PER, N.ORD_SEQ)"), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryPacMatVrt(QObject* owner)
{
    // Reads a temporary table, which PostgreSQL keeps private to one connection. It must therefore
    // have been created and filled on the connection that DtbRADEZE returns before this data set
    // is opened. The period label turns 2024/1 into 1/2024, or into LV when it equals the period
    // kept in TbParametros.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT CASE WHEN p.Num_Per = (SELECT coalesce(pa.sNumPerLV, '9999/9') FROM TbParametros pa LIMIT 1) THEN 'LV'
            ELSE split_part(p.Num_Per, '/', 2) || '/' || split_part(p.Num_Per, '/', 1) END AS Periodo,
       n.Sgl_Niv AS SGL_TUR, p.Num_Per, p.Cod_Cur, p.Num_Niv, p.Num_Tur, p.Cod_Alu, n.Ord_Seq, p.Pla_Pgto, p.Cod_Grp,
       p.Dat_VigIni, p.Vencimentos AS Dat_Venctos, p.Cod_Pac
  FROM pg_temp.TbPacMatTmp p JOIN TbNiveis n ON n.Cod_Cur = p.Cod_Cur AND n.Num_Niv = p.Num_Niv
 ORDER BY p.Num_Per, n.Ord_Seq)"), owner);
}

namespace {

// Shared by the list and its counter so that the total matches the rows shown, provided both get
// the same parameters. A null course drops the level test too; with a course given, the level must
// be given as well, since comparing with a null level matches nothing. The text is read as Latin-1
// below, so keep it plain ASCII.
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
    // Turma is empty without a level or class, shows the level alone in the LV period, and
    // otherwise joins both, so level B1 and class 3 read B1.3. Unlike in the instalment grids,
    // :NumPerLV is left for the caller to bind. The ordering is added here and not in the shared
    // filter, because the server would reject it next to the counter's bare count(*).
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
    // Returns one row even when nothing matches, with TOT_REG 0. It takes the filter's parameters
    // but not :NumPerLV, which only the list uses.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral("SELECT count(*) AS TOT_REG")
                                                                 + QLatin1String(kFiltroLIEV), owner);
}

db::QueryDataSet* TDmOpePeriodo::QryCCT(QObject* owner)
{
    // A flag other than 'S', null included, is shown as VaiFazer. The left join keeps entries that
    // have no level yet, with SGL_NIV empty.
    return new db::QueryDataSet(App::instance().DtbRADEZE(), QStringLiteral(R"(
SELECT C.NUM_PER, C.DAT, C.NOM_ALU, C.TEL_EMAIL, C.FLG_FEZ,
       CASE WHEN C.FLG_FEZ = 'S' THEN 'Fez' ELSE 'VaiFazer' END AS FezVaiFazer,
       C.DAT_TST, C.HOR_TST, C.NOM_PROSEC, C.DAT_ENT, N.SGL_NIV, C.TIP_TST, C.NOT_TST, C.COD_CUR, C.NUM_NIV
  FROM TBCCT C LEFT JOIN TBNIVEIS N ON N.COD_CUR = C.COD_CUR AND N.NUM_NIV = C.NUM_NIV
 WHERE C.NUM_PER = :NUM_PER
 ORDER BY C.NOM_ALU, C.DAT)"), owner);
}
