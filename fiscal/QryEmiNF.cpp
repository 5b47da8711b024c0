/*
 * Reads an emitted invoice for printing and splits its products and service items into sheets.
 * LinhasServico and CodigosProduto list what has to be placed, in ascending order; PrimeiraFolha,
 * and then ProximaFolha for as long as HaMais is true, turn those lists into one LimitesFolha per
 * sheet, and Abre fetches the rows between its limits. The paging works on the two lists alone and
 * does not touch the database. No state is kept between calls: the limits of one sheet are what
 * tells the next where to start, so sheets have to be worked out in sequence.
 */
#include "fiscal/QryEmiNF.h"

#include "platform/db/Query.h"

#include <QSqlRecord>
#include <algorithm>

namespace {

// The document header, the branch and the fiscal code every row carries.
const char* const kCabecalho = R"(
  N.Cod_NF, N.Sgl_Uni, N.Num_BCX, N.Cod_CFO, N.Cod_Alu, N.Nom_Dst, N.Num_CPFCGCDst, N.Ins_EstDst, N.End_Dst, N.Bai_Dst,
  N.Cid_Dst, N.CEP_Dst, N.UF_Dst, N.Dat_Emi, N.Num_NF, N.Vlr_Prd, N.Vlr_Ser, N.Vlr_Tot, N.Vlr_ICMS, N.Vlr_BasICMS,
  N.Vlr_ISS, N.Vlr_BasICMSSbs, N.Vlr_ICMSSbs, N.Vlr_IPI, N.Vlr_Frt, N.Vlr_Seg, N.Vlr_Out, N.Qtd, N.Nom_Trp, N.Frete,
  N.Placa, N.Uf_Placa, N.Cgc_Cpf, N.End_Trp, N.Uf_Trp, N.Mun_Trp, N.Insc_Est, N.Esp, N.Mar, N.Num, N.Pes_Bru,
  N.Pes_Liq, U.Raz_Soc, U.End_Uni, U.Bai, U.Cid, U.UF, U.CEP, U.Tel, U.CGC, U.Ins_Est, U.Ins_Mun, U.Num_ISF,
  F.Dsc_CFO, coalesce(A.Nom_Alu, N.Nom_Dst) AS Nom_Alu
FROM TbNFEmitida N
LEFT JOIN TbUnidades U ON U.Sgl_Uni = N.Sgl_Uni
LEFT JOIN TbCFO F ON F.Cod_CFO = N.Cod_CFO
LEFT JOIN TbAlunos A ON A.Cod_Alu = N.Cod_Alu)";

// Products of the sheet, then its instalments, then its fees; both limit pairs bound in one statement.
const QString kItens = QStringLiteral(R"(
WITH Doc AS (SELECT %1 WHERE N.Cod_NF = :Cod_NF),
LV AS (SELECT max(sNumPerLV) AS Per FROM TbParametros),
Itens AS (
  SELECT P.Cod_Prd, P.Qtd_Prd, P.Prc_Prd, P.Vlr_Tot AS Vlr_Tot_1, P.Per_ICMS AS Percent_ICMS,
         CASE WHEN R.Flg_TipPrd = 'C' THEN R.Dsc_NF || ' ' || coalesce(Nv.Sgl_Niv, '') ELSE R.Dsc_NF END AS Descr_Prod,
         R.Cod_Ori, R.Cod_SitTrb,
         CASE WHEN R.Flg_TipPrd IN ('L', 'C') THEN 'ARTIGO 150, VII,  d, DA CF 1988' END AS Livro,
         CASE WHEN R.Flg_TipPrd = 'C' THEN 'DESCONTO PROMOCIONAL ' || left(trim_scale(Pr.Des_Cjt)::text, 5)
                                           || '% INCLUSO NO PRODUTO' END AS Desconto,
         0 AS Num_Ite, NULL::varchar AS Turma, '' AS QuebraTurma, NULL::smallint AS Pla_Pgto, NULL::smallint AS Num_Par,
         NULL::varchar AS Num_Per, NULL::smallint AS Cod_Cur, NULL::smallint AS Num_Niv, NULL::smallint AS Num_Tur,
         NULL::numeric AS Vlr_Men, NULL::numeric AS Vlr_MenDev, 0::numeric AS Vlr_Mul, '' AS Parte_Mens,
         0::numeric AS Bolsa, NULL::varchar AS Motivo_Dev, NULL::integer AS NF_Anterior, NULL::date AS DataNF_Anterior,
         0 AS Cod_Tax, NULL::varchar AS Dsc_Tax, NULL::numeric AS Vlr_Tax
    FROM TbProdutosNFEmi P
    JOIN TbProdutos R ON R.Cod_Prd = P.Cod_Prd
    LEFT JOIN TbNiveis Nv ON Nv.Cod_Cur = R.Cod_Cur AND Nv.Num_Niv = R.Num_Niv
    CROSS JOIN (SELECT max(Des_Cjt) AS Des_Cjt FROM TbParametros) Pr
   WHERE P.Cod_NF = :Cod_NF AND P.Cod_Prd COLLATE "C" > coalesce(:UltPrdNfAnt, '') AND P.Cod_Prd COLLATE "C" <= :UltimoProduto
  UNION ALL
  SELECT 'ZZZZZZZZZ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
         S.Num_Ite, T.Turma, T.Turma || '/' || lpad(S.Pla_Pgto::text, 2, '0') || '/' || lpad(S.Num_Par::text, 2, '0'),
         S.Pla_Pgto, S.Num_Par, S.Num_Per, S.Cod_Cur, S.Num_Niv, S.Num_Tur,
         S.Vlr_Tot - coalesce(S.Vlr_Mul, 0), S.Vlr_Tot, coalesce(S.Vlr_Mul, 0),
         CASE WHEN coalesce(FF.Vlr_DebCre, 0) <> 0 THEN '(PARTE)' ELSE '' END,
         coalesce((SELECT sum(B.Per_FCB) FROM TbFCB B WHERE B.Num_Per = S.Num_Per AND B.Cod_Cur = S.Cod_Cur
                      AND B.Num_Niv = S.Num_Niv AND B.Num_Tur = S.Num_Tur AND B.Cod_Alu = S.Cod_Alu), 0),
         FF.Dsc_MotDvl, Ant.Num_NF, Ant.Dat_Emi, 0, NULL, NULL
    FROM TbServicosNFEmi S
    CROSS JOIN LV
    LEFT JOIN TbNiveis Nv ON Nv.Cod_Cur = S.Cod_Cur AND Nv.Num_Niv = S.Num_Niv
    CROSS JOIN LATERAL (SELECT CASE WHEN S.Num_Per = LV.Per THEN Nv.Sgl_Niv
                                    ELSE Nv.Sgl_Niv || '.' || S.Num_Tur END AS Turma) T
    LEFT JOIN TbFF FF ON FF.Num_Per = S.Num_Per AND FF.Cod_Alu = S.Cod_Alu AND FF.Cod_Cur = S.Cod_Cur
                     AND FF.Num_Niv = S.Num_Niv AND FF.Num_Tur = S.Num_Tur AND FF.Pla_Pgto = S.Pla_Pgto
                     AND FF.Num_Par = S.Num_Par
    LEFT JOIN LATERAL (SELECT E.Num_NF, E.Dat_Emi
                         FROM TbServicosNFEmi S2 JOIN TbNFEmitida E ON E.Cod_NF = S2.Cod_NF
                        WHERE S2.Num_Per = S.Num_Per AND S2.Cod_Alu = S.Cod_Alu AND S2.Cod_Cur = S.Cod_Cur
                          AND S2.Num_Niv = S.Num_Niv AND S2.Num_Tur = S.Num_Tur AND S2.Num_Par = S.Num_Par
                          AND E.Cod_CFO = :CodCFO AND E.Flg_Sit = 'E' AND E.Cod_NF <> S.Cod_NF
                        ORDER BY E.Dat_Sai DESC LIMIT 1) Ant ON true
   WHERE S.Cod_NF = :Cod_NF AND S.Num_Par IS NOT NULL AND S.Num_Ite > :TotalItensAnt AND S.Num_Ite <= :TotalItens
  UNION ALL
  SELECT 'ZZZZZZZZZ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
         S.Num_Ite, 'ZZZZZZZZZZ', 'ZZZZZZZZZZ', 99, 99, NULL, NULL, NULL, NULL, NULL, NULL, 0, '', 0, NULL, NULL, NULL,
         S.Cod_Tax, X.Dsc_Tax, S.Vlr_Tot
    FROM TbServicosNFEmi S
    LEFT JOIN TbTaxas X ON X.Cod_Tax = S.Cod_Tax
   WHERE S.Cod_NF = :Cod_NF AND S.Cod_Tax IS NOT NULL AND S.Num_Ite > :TotalItensAnt AND S.Num_Ite <= :TotalItens)
SELECT I.*, Doc.* FROM Itens I CROSS JOIN Doc
 ORDER BY I.Cod_Prd COLLATE "C", I.QuebraTurma, I.Cod_Tax, I.Num_Ite)")
                             .arg(QString::fromLatin1(kCabecalho));

// The marker values make produto(), parcela() and taxa() of LinhaEmiNF all answer false: Cod_Prd
// holds the code of a non-product, QuebraTurma the ten Zs and Cod_Tax 9999. A marker changed here
// has to change in those tests too. Product columns such as Descr_Prod are absent, and reading one
// gives an invalid QVariant.
const QString kSoCabecalho = QStringLiteral(R"(
SELECT 'ZZZZZZZZZ' AS Cod_Prd, 9999 AS Num_Ite, 'ZZZZZZZZZZ' AS Turma, 'ZZZZZZZZZZ' AS QuebraTurma,
       'ZZZZZZZZZZ' AS Dsc_Tax, 9999 AS Cod_Tax, 99 AS Pla_Pgto, 99 AS Num_Par, 0::numeric AS Vlr_Men,
       0::numeric AS Vlr_MenDev, 0::numeric AS Vlr_Mul, 0::numeric AS Vlr_Tax, 0::numeric AS Bolsa, '' AS Parte_Mens,
       %1
 WHERE N.Cod_NF = :Cod_NF)")
                                 .arg(QString::fromLatin1(kCabecalho));

int LimiteServicos(const QList<int>& linhas, int depois, int maximo)
{
    qsizetype i = 0;
    while (i < linhas.size() && linhas[i] <= depois)
        ++i;
    if (i == linhas.size())
        return -1;
    // Zero or less means no limit. Past this test more than `maximo` lines remain, which keeps the
    // index i + maximo below inside the list.
    if (maximo <= 0 || linhas.size() - i <= maximo)
        return linhas.last();
    int ultimo = linhas[i + maximo - 1];
    if (linhas[i + maximo] == ultimo) {
        // The item's fine would go to the next sheet: the item goes with it, unless it is the sheet's only one.
        ultimo = ultimo - 1 > depois ? ultimo - 1 : ultimo;
    }
    return ultimo;
}

// The limit is a code and not a row count, so rows that repeat a code stay on one sheet. With
// codes A, B, C and a maximum of 2, the first sheet ends at B and the second at C.
QString LimiteProdutos(const QStringList& codigos, const QString& depois, int maximo)
{
    qsizetype i = 0;
    while (i < codigos.size() && codigos[i] <= depois)
        ++i;
    if (i == codigos.size())
        return {};
    if (maximo <= 0 || codigos.size() - i <= maximo)
        return codigos.last();
    return codigos[i + maximo - 1];
}

// The query must have been executed before, because its record supplies the column names. Names
// are stored in lower case to match the look-up in LinhaEmiNF. If two columns shared a name the
// later would replace the earlier; the product total is called Vlr_Tot_1, which keeps it apart
// from the header's Vlr_Tot.
QList<LinhaEmiNF> Linhas(db::Query& q)
{
    QList<LinhaEmiNF> linhas;
    const QSqlRecord r = q.record();
    while (q.next()) {
        LinhaEmiNF l;
        for (int i = 0; i < r.count(); ++i)
            l.campos.insert(r.fieldName(i).toLower(), q.value(i).variant());
        linhas << l;
    }
    return linhas;
}

}  // namespace

namespace QryEmiNF {

// `codCFO` does not filter the rows: it only selects which other emitted invoice of the same
// instalment fills NF_Anterior and DataNF_Anterior.
QList<LinhaEmiNF> Abre(db::Connection& c, int codNF, const LimitesFolha& limites, const QString& codCFO)
{
    db::Query q(c, kItens);
    // A TotalItens of -1 needs no special case: with TotalItensAnt at 0 or above, no item number
    // can be greater than it and still at most -1.
    q.bind("Cod_NF", codNF).bind("TotalItensAnt", limites.TotalItensAnt).bind("TotalItens", limites.TotalItens);
    q.bind("UltPrdNfAnt", limites.UltPrdNfAnt).bind("UltimoProduto", limites.UltimoProduto).bind("CodCFO", codCFO);
    q.exec();
    QList<LinhaEmiNF> linhas = Linhas(q);
    // No rows can mean a sheet without items or a document that does not exist. The header query
    // tells them apart, since it finds a row only in the first case.
    if (!linhas.isEmpty())
        return linhas;
    db::Query cab(c, kSoCabecalho);
    cab.bind("Cod_NF", codNF).exec();
    return Linhas(cab);
}

// The series yields a second row when Vlr_Mul is above zero, and a null fine counts as none. Items
// 1 without and 2 with a fine give 1, 2, 2, the ascending form LimiteServicos relies on.
QList<int> LinhasServico(db::Connection& c, int codNF)
{
    db::Query q(c, R"(
SELECT S.Num_Ite FROM TbServicosNFEmi S
 CROSS JOIN LATERAL generate_series(1, CASE WHEN coalesce(S.Vlr_Mul, 0) > 0 THEN 2 ELSE 1 END) G
 WHERE S.Cod_NF = :Cod_NF
 ORDER BY S.Num_Ite, G)");
    q.bind("Cod_NF", codNF).exec();
    QList<int> itens;
    while (q.next())
        itens << q.value(0).asInt();
    return itens;
}

QStringList CodigosProduto(db::Connection& c, int codNF)
{
    // Collation "C" orders by character code, as QString comparison does. A language collation
    // could order the codes differently from the `<=` tests in LimiteProdutos and from the range
    // in kItens, and products would be skipped.
    db::Query q(c, R"(SELECT P.Cod_Prd FROM TbProdutosNFEmi P WHERE P.Cod_NF = :Cod_NF ORDER BY P.Cod_Prd COLLATE "C")");
    q.bind("Cod_NF", codNF).exec();
    QStringList codigos;
    while (q.next())
        codigos << q.value(0).asString();
    return codigos;
}

// Treats the start as a previous sheet that ended at item 0 and at no product, so both kinds of
// sheet share one calculation.
LimitesFolha PrimeiraFolha(const QList<int>& servicos, const QStringList& produtos, int maxSer, int maxPrd)
{
    return ProximaFolha(servicos, produtos, LimitesFolha{0, 0, {}, {}}, maxSer, maxPrd);
}

namespace {

// A sheet that had no services leaves the position where it was: limits of 3 and -1 resume after
// 3. Taking the -1 itself would start again from the first item.
int FimServicos(const LimitesFolha& f) { return f.TotalItens < 0 ? f.TotalItensAnt : f.TotalItens; }
QString FimProdutos(const LimitesFolha& f) { return f.UltimoProduto.isEmpty() ? f.UltPrdNfAnt : f.UltimoProduto; }

}  // namespace

// Services and products advance separately, and one kind may run out first. With services 1, 2, 3
// at two a sheet and products A, B at five, the first sheet ends at 2 and B; the second covers
// item 3 and has an empty UltimoProduto.
LimitesFolha ProximaFolha(const QList<int>& servicos, const QStringList& produtos, const LimitesFolha& anterior,
                          int maxSer, int maxPrd)
{
    LimitesFolha f;
    f.TotalItensAnt = FimServicos(anterior);
    f.TotalItens = LimiteServicos(servicos, f.TotalItensAnt, maxSer);
    f.UltPrdNfAnt = FimProdutos(anterior);
    f.UltimoProduto = LimiteProdutos(produtos, f.UltPrdNfAnt, maxPrd);
    return f;
}

// Measures from the same end positions ProximaFolha resumes from, so a true answer means the next
// sheet moves at least one of the limits forward. Two empty lists give false.
bool HaMais(const QList<int>& servicos, const QStringList& produtos, const LimitesFolha& folha)
{
    const int fimSer = FimServicos(folha);
    const QString fimPrd = FimProdutos(folha);
    return std::any_of(servicos.begin(), servicos.end(), [fimSer](int i) { return i > fimSer; })
           || std::any_of(produtos.begin(), produtos.end(), [&fimPrd](const QString& p) { return p > fimPrd; });
}

// Several operations may qualify; the lowest Cod_Ope that has a fiscal code wins. The result is an
// empty string when there is none.
QString CodCFORecebimento(db::Connection& c)
{
    db::Query q(c, "SELECT Cod_CFO FROM TbOpeCaixa WHERE Tip_Ope = 'RM' AND Cod_CFO IS NOT NULL ORDER BY Cod_Ope LIMIT 1");
    q.exec();
    return q.first() ? q.value(0).asString() : QString();
}

}  // namespace QryEmiNF
