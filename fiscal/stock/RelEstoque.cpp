/*
 * Builds the stock reports for products. Each report function binds its values to a query from the
 * top of the file, runs it, lists the columns as widths, titles, fields and masks, and hands both
 * to `Colunas`, which lays out the page and renders the rows. Signs, sums, operation codes and row
 * order are settled in the SQL, so a column only names a field of the result, and renaming an
 * alias means changing the column that reads it. The monthly report also takes its period from
 * `DatasDoMes` and adds its own title band.
 */
#include "fiscal/stock/RelEstoque.h"

#include "core/data/Datas.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

#include <functional>

namespace relestoque {

// Current balances of the products of types L and O. A product whose Flg_Sit is not 'A' stays
// listed while either balance differs from zero, so remaining stock cannot drop out of sight.
// Missing balance rows count as zero. Saldo depends on :Modo: with 30 in Qtd_SldGer and 12 in
// Qtd_SldSec, 'U' gives 12 and another value gives 42.
const char* const wwQrySaldoEtq = R"(
SELECT coalesce(P.Cod_Liv7d, '') AS Cod_Liv7d, P.Cod_Prd, P.Flg_TipPrd, coalesce(N.Sgl_Niv, '') AS Sgl_Niv, P.Dsc_NF,
       coalesce(E.Qtd_SldGer, 0) AS Qtd_SldGer, coalesce(E.Qtd_SldSec, 0) AS Qtd_SldSec,
       CASE WHEN :Modo = 'U' THEN coalesce(E.Qtd_SldSec, 0)
            ELSE coalesce(E.Qtd_SldGer, 0) + coalesce(E.Qtd_SldSec, 0) END AS Saldo
  FROM TbProdutos P
  LEFT JOIN TbSaldoEtq E ON E.Cod_Prd = P.Cod_Prd
  LEFT JOIN TbNiveis N ON N.Cod_Cur = P.Cod_Cur AND N.Num_Niv = P.Num_Niv
 WHERE P.Flg_TipPrd IN ('L', 'O')
   AND (P.Flg_Sit = 'A' OR coalesce(E.Qtd_SldGer, 0) <> 0 OR coalesce(E.Qtd_SldSec, 0) <> 0)
 ORDER BY P.Flg_TipPrd, N.Ord_Seq, P.Cod_Prd)";

// Movements of one location, newest first. The two rows of a transfer share Num_Mov, so O is the
// opposite row; for 'S' and 'E' the CASE in the join yields NULL and O stays empty. Operacao
// always puts the origin first: a transfer from G to S reads 'TGS' on both its 'ST' and its 'ET'
// row. Where neither side is G, it reads 'TEC' on the sending row and 'REC' on the receiving one.
// A NULL Cod_Cur or Num_Niv switches that filter off, and the CAST gives the parameter a type even
// in the IS NULL test.
const char* const wwQryMovEtq = R"(
SELECT coalesce(P.Cod_Liv7d, '') AS Cod_Liv7d, CASE WHEN P.Flg_TipPrd = 'L' THEN P.Cod_Prd ELSE '' END AS Cod_Livro,
       CASE WHEN P.Flg_TipPrd = 'L' THEN '' ELSE P.Cod_Prd END AS Cod_Outros, P.Dsc_NF,
       CASE WHEN M.Cod_TipMov = 'S' THEN CASE WHEN M.Num_BCX IS NULL OR M.Tip_Loc = 'G' THEN 'S' ELSE 'TCX' END
            WHEN M.Cod_TipMov = 'E' THEN CASE WHEN M.Num_BCX IS NULL OR M.Tip_Loc = 'G' THEN 'E' ELSE 'RCX' END
            WHEN :Loc = 'G' OR O.Tip_Loc = 'G' THEN 'T' || CASE M.Cod_TipMov WHEN 'ST' THEN M.Tip_Loc || O.Tip_Loc
                                                                         ELSE O.Tip_Loc || M.Tip_Loc END
            WHEN M.Cod_TipMov = 'ET' THEN 'REC' ELSE 'TEC' END AS Operacao,
       coalesce(UT.Nom_Usu, '') AS NomUsuTra, coalesce(UR.Nom_Usu, '') AS NomUsuRec, M.Qde_Mov,
       CASE WHEN :Loc = 'G' THEN M.Qtd_SldGer ELSE M.Qtd_SldSec END AS Saldo, M.Num_BCX, M.Num_NF, M.Dat_NF, M.Dat_Mov,
       CASE WHEN :Loc = 'G' OR (M.Cod_TipMov = 'S' AND M.Num_BCX IS NULL) THEN coalesce(M.Sgl_Uni, '') ELSE '' END
           AS Unidade
  FROM TbMovEtq M
  JOIN TbProdutos P ON P.Cod_Prd = M.Cod_Prd
  LEFT JOIN TbMovEtq O ON O.Num_Mov = M.Num_Mov
                      AND O.Cod_TipMov = CASE M.Cod_TipMov WHEN 'ST' THEN 'ET' WHEN 'ET' THEN 'ST' END
  LEFT JOIN TbUsuarios UT ON UT.Cod_Usu = M.Cod_UsuTra
  LEFT JOIN TbUsuarios UR ON UR.Cod_Usu = M.Cod_UsuRec
 WHERE M.Tip_Loc = :Loc
   AND (P.Cod_Cur = CAST(:Cod_Cur AS integer) OR CAST(:Cod_Cur AS integer) IS NULL)
   AND (P.Num_Niv = CAST(:Num_Niv AS integer) OR CAST(:Num_Niv AS integer) IS NULL)
 ORDER BY M.Dat_Cri DESC, M.Cod_Prd, M.Num_Mov DESC)";

// Available and lent quantities per product. TbSaldoPro is summed by product before the join,
// since joining its rows directly would repeat the product once per holder: holders with 2 and 4
// give one row with Emprestado 6, and with 5 available Total is 11. Products with neither quantity
// above zero are left out, as are those of type C.
const char* const wwQrySldPrpRes = R"(
SELECT coalesce(N.Sgl_Niv, '') AS Sgl_Niv, coalesce(P.Sgl_Tip, '') AS Sgl_Tip, coalesce(E.Qtd_SldPrp, 0) AS Disponivel,
       coalesce(T.Emprestado, 0) AS Emprestado, coalesce(E.Qtd_SldPrp, 0) + coalesce(T.Emprestado, 0) AS Total,
       P.Dsc_NF, P.Cod_Prd
  FROM TbProdutos P
  LEFT JOIN TbSaldoEtq E ON E.Cod_Prd = P.Cod_Prd
  LEFT JOIN (SELECT S.Cod_Prd, sum(S.Qtd_Sld) AS Emprestado FROM TbSaldoPro S GROUP BY S.Cod_Prd) T
         ON T.Cod_Prd = P.Cod_Prd
  LEFT JOIN TbNiveis N ON N.Cod_Cur = P.Cod_Cur AND N.Num_Niv = P.Num_Niv
 WHERE P.Flg_TipPrd <> 'C' AND (coalesce(E.Qtd_SldPrp, 0) > 0 OR coalesce(T.Emprestado, 0) > 0)
   AND (P.Cod_Cur = CAST(:Cod_Cur AS integer) OR CAST(:Cod_Cur AS integer) IS NULL)
   AND (P.Num_Niv = CAST(:Num_Niv AS integer) OR CAST(:Num_Niv AS integer) IS NULL)
 ORDER BY N.Ord_Seq, P.Cod_Prd)";

// Who holds each product, followed by what is still available. The second half of the union puts
// 'DISPONÍVEL' in the name column, and Ordem (0 for holders, 1 for available stock) keeps those
// rows after all the names instead of sorted among them. Dat_Ent is the latest movement of that
// product with that holder, whatever its type. The filters sit outside the union so that they
// apply to both halves.
const char* const wwQrySldPrp = R"(
SELECT * FROM (
    SELECT PR.Nom_Hor AS Professor, S.Qtd_Sld AS Qtd, P.Cod_Prd, P.Dsc_NF,
           (SELECT max(M.Dat_Mov) FROM TbMovEtq M WHERE M.Cod_Prd = S.Cod_Prd AND M.Cod_Pro = S.Cod_Pro) AS Dat_Ent,
           coalesce(E.Qtd_DvdSec, 0) AS Qtd_DvdSec, 0 AS Ordem, P.Cod_Cur, P.Num_Niv
      FROM TbSaldoPro S
      JOIN TbProfessor PR ON PR.Cod_Pro = S.Cod_Pro
      JOIN TbProdutos P ON P.Cod_Prd = S.Cod_Prd
      LEFT JOIN TbSaldoEtq E ON E.Cod_Prd = S.Cod_Prd
     WHERE S.Qtd_Sld > 0
    UNION ALL
    SELECT 'DISPONÍVEL', E.Qtd_SldPrp, P.Cod_Prd, P.Dsc_NF, NULL, coalesce(E.Qtd_DvdSec, 0), 1, P.Cod_Cur, P.Num_Niv
      FROM TbSaldoEtq E JOIN TbProdutos P ON P.Cod_Prd = E.Cod_Prd
     WHERE E.Qtd_SldPrp > 0) X
 WHERE (X.Cod_Cur = CAST(:Cod_Cur AS integer) OR CAST(:Cod_Cur AS integer) IS NULL)
   AND (X.Num_Niv = CAST(:Num_Niv AS integer) OR CAST(:Num_Niv AS integer) IS NULL)
 ORDER BY X.Ordem, X.Professor, X.Cod_Prd)";

// The product's last movement up to the month's end gives its balances; the latest priced entries its purchase
// price and average costs; the month's movements its figures. A transfer's two rows hold the same balances.
const char* const QrySldEtq = R"(
SELECT P.Cod_Prd, P.Flg_TipPrd, P.Dsc_NF, U.Qtd_SldGer, U.Qtd_SldSec, extract(month FROM U.Dat_Mov)::integer AS MesMov,
       CASE WHEN :Modo = 'U' THEN U.Qtd_SldSec ELSE U.Qtd_SldGer + U.Qtd_SldSec END AS Final,
       coalesce(C.Prc_Cmp, 0) AS Prc_Cmp, coalesce(C.Vlr_CstMed, 0) AS Vlr_CstMed,
       coalesce(C.Vlr_CstMedAnt, 0) AS Vlr_CstMedAnt, F.Venda_Mes, F.TransfProf, F.Entradas, F.ValorEntradas,
       coalesce(I.EtqIni, 0) AS EtqIni
  FROM TbProdutos P
 CROSS JOIN LATERAL (SELECT coalesce(M.Qtd_SldGer, 0) AS Qtd_SldGer, coalesce(M.Qtd_SldSec, 0) AS Qtd_SldSec, M.Dat_Mov
                       FROM TbMovEtq M WHERE M.Cod_Prd = P.Cod_Prd AND M.Dat_Mov < CAST(:DataAtual AS date) + 1
                      ORDER BY M.Dat_Cri DESC, M.Num_Mov DESC LIMIT 1) U
 CROSS JOIN LATERAL (
       SELECT (SELECT M.Prc_Cmp FROM TbMovEtq M
                WHERE M.Cod_Prd = P.Cod_Prd AND M.Cod_TipMov = 'E' AND M.Prc_Cmp > 0
                  AND M.Dat_Mov < CAST(:DataAtual AS date) + 1 ORDER BY M.Num_Mov DESC LIMIT 1) AS Prc_Cmp,
              (SELECT M.Vlr_CstMed FROM TbMovEtq M
                WHERE M.Cod_Prd = P.Cod_Prd AND M.Cod_TipMov = 'E' AND M.Vlr_CstMed > 0
                  AND M.Dat_Mov < CAST(:DataAtual AS date) + 1 ORDER BY M.Num_Mov DESC LIMIT 1) AS Vlr_CstMed,
              (SELECT M.Vlr_CstMed FROM TbMovEtq M
                WHERE M.Cod_Prd = P.Cod_Prd AND M.Cod_TipMov = 'E' AND M.Vlr_CstMed > 0
                  AND M.Dat_Mov < CAST(:DataAnterior AS date) + 1 ORDER BY M.Num_Mov DESC LIMIT 1) AS Vlr_CstMedAnt) C
 CROSS JOIN LATERAL (
       SELECT coalesce(sum(M.Qde_Mov) FILTER (WHERE M.Cod_TipMov = 'S' AND M.Num_BCX IS NOT NULL), 0)
              - coalesce(sum(M.Qde_Mov) FILTER (WHERE M.Cod_TipMov = 'E' AND M.Num_BCX IS NOT NULL), 0) AS Venda_Mes,
              coalesce(sum(M.Qde_Mov) FILTER (WHERE (M.Cod_TipMov = 'ET' AND M.Tip_Loc = 'P')
                                                 OR (M.Cod_TipMov = 'S' AND M.Tip_Loc = 'S' AND M.Num_BCX IS NULL)
                                                 OR (M.Cod_TipMov = 'S' AND M.Tip_Loc = 'G')), 0) AS TransfProf,
              coalesce(sum(M.Qde_Mov) FILTER (WHERE M.Cod_TipMov = 'E' AND M.Num_NF IS NOT NULL
                                                AND M.Tip_Loc IN ('S', CASE WHEN :Modo = 'U' THEN 'S' ELSE 'G' END)), 0)
                  AS Entradas,
              coalesce(sum(M.Qde_Mov * M.Prc_Cmp) FILTER (WHERE M.Cod_TipMov = 'E' AND M.Num_NF IS NOT NULL
                                                AND M.Tip_Loc IN ('S', CASE WHEN :Modo = 'U' THEN 'S' ELSE 'G' END)), 0)
                  AS ValorEntradas
         FROM TbMovEtq M
        WHERE M.Cod_Prd = P.Cod_Prd AND M.Dat_Mov >= CAST(:DataAnterior AS date) + 1
          AND M.Dat_Mov < CAST(:DataAtual AS date) + 1) F
  LEFT JOIN LATERAL (SELECT CASE WHEN :Modo = 'U' THEN coalesce(M.Qtd_SldSec, 0)
                                 ELSE coalesce(M.Qtd_SldGer, 0) + coalesce(M.Qtd_SldSec, 0) END AS EtqIni
                       FROM TbMovEtq M WHERE M.Cod_Prd = P.Cod_Prd AND M.Dat_Mov < CAST(:DataAnterior AS date) + 1
                      ORDER BY M.Num_Mov DESC LIMIT 1) I ON true
 WHERE P.Flg_TipPrd IN ('L', 'O')
 ORDER BY P.Flg_TipPrd, P.Cod_Prd)";

// Returns the last day of the month and the last day of the month before it, in that order. For
// month 3 of 2024 that is 2024-03-31 and 2024-02-29; for January the second date falls in the
// previous year. `mes` must be 1 to 12, otherwise both dates are invalid.
std::pair<QDate, QDate> DatasDoMes(int mes, int ano)
{
    // Counting from the first day leaves month lengths and leap years to QDate.
    const QDate primeiro(ano, mes, 1);
    return {primeiro.addMonths(1).addDays(-1), primeiro.addDays(-1)};
}

namespace {

// One report column: its field's width in millimetres, its title, the query field it prints and
// the display mask. An empty mask means plain text, which keeps the default alignment.
struct Coluna {
    double largura;
    QString titulo, campo, mascara;
};

// A heading over the columns primeira..ultima.
struct Agrupamento {
    // Positions in the column list, counted from 0 and both included, so a column inserted before
    // them shifts the range.
    int primeira, ultima;
    QString titulo;
};

// A report of columns: the house header, the titles (a "~" breaks one into lines; a title wider than its column
// wraps in it, the band growing with it) under their headings, and one detail line.
report::PageModel Colunas(const QString& titulo, const QList<Coluna>& colunas, db::Query& q, bool deitado = false,
                          const std::function<void(report::Report&)>& faixaTitulo = {},
                          const QList<Agrupamento>& agrupamentos = {})
{
    report::Report rpt;
    rpt.documentName = titulo;
    if (deitado)
        rpt.page.orientation = QPageLayout::Landscape;
    TImCabecalhoCadastro{titulo, QStringLiteral(" PELX "), true}.adiciona(rpt);
    if (faixaTitulo)
        faixaTitulo(rpt);
    report::Table tabela;
    report::Band& det = rpt.detail(5);
    double x = 0;
    for (const Coluna& c : colunas) {
        // The table's cell leaves half a millimetre each side: the title stands over its field's width.
        tabela.column(c.largura + 1, c.titulo);
        auto& e = det.field({x, 0, c.largura, 5}, c.campo, c.mascara).size(7);
        // A mask marks numbers and dates, and these line up on the right.
        if (!c.mascara.isEmpty())
            e.alignRight();
        // The extra millimetre matches the one added to the table's cell; if the two differed,
        // titles and fields would drift further apart with each column.
        x += c.largura + 1;
    }
    for (const Agrupamento& a : agrupamentos)
        tabela.heading(a.primeira, a.ultima, a.titulo);
    // A copy of the report's font at the size of the detail fields, so that titles wrap by the
    // width they really take.
    QFont fonte = rpt.font;
    fonte.setPointSizeF(7);
    tabela.layHeadings(rpt.columnHeader(0), 0, fonte);
    // The callers bind and execute the query before passing it in; here its rows are only read.
    report::QuerySource origem(q);
    return rpt.render(origem);
}

}  // namespace

// Lists the current balances, with one balance column when `unico` is set and three otherwise.
report::PageModel RelatorioSaldos(bool unico)
{
    db::Query q(conexao(), wwQrySaldoEtq);
    q.bind("Modo", unico ? QStringLiteral("U") : QStringLiteral("D")).exec();
    QList<Coluna> colunas{{22, QStringLiteral("Código~9 carac."), QStringLiteral("Cod_Prd"), {}},
                          {16, QStringLiteral("Nível"), QStringLiteral("Sgl_Niv"), {}},
                          {80, QStringLiteral("Descrição"), QStringLiteral("Dsc_NF"), {}}};
    QList<Agrupamento> saldos;
    if (unico) {
        // In mode 'U' the query's Saldo equals Qtd_SldSec, so the single column can read either.
        colunas << Coluna{20, QStringLiteral("Saldo"), QStringLiteral("Qtd_SldSec"), QStringLiteral("#,##0")};
    } else {
        colunas << Coluna{20, QStringLiteral("Geral"), QStringLiteral("Qtd_SldGer"), QStringLiteral("#,##0")}
                << Coluna{20, QStringLiteral("Secretaria"), QStringLiteral("Qtd_SldSec"), QStringLiteral("#,##0")}
                << Coluna{20, QStringLiteral("Total"), QStringLiteral("Saldo"), QStringLiteral("#,##0")};
        // Columns 0 to 2 are code, level and description, so 3 to 5 are the three balances.
        saldos << Agrupamento{3, 5, QStringLiteral("SALDOS")};
    }
    return Colunas(QStringLiteral("RELATÓRIO DE SALDOS DE ESTOQUE"), colunas, q, false, {}, saldos);
}

// Prints the movements of location `local`, "G" or "S". A `codCur` of zero or less lists every
// product and makes `numNiv` irrelevant; with a positive `codCur`, `numNiv` always filters, even
// when it is 0.
report::PageModel RelatorioMovimento(const QString& local, int codCur, int numNiv)
{
    db::Query q(conexao(), wwQryMovEtq);
    // A null that still carries the integer type, which the query reads as no filter.
    const QVariant nulo(QMetaType(QMetaType::Int));
    q.bind("Loc", local).bind("Cod_Cur", codCur > 0 ? QVariant(codCur) : nulo).bind("Num_Niv", codCur > 0 ? QVariant(numNiv) : nulo);
    q.exec();
    QList<Coluna> colunas{{18, QStringLiteral("Código~9 carac."), QStringLiteral("Cod_Livro"), {}},
                          {18, QStringLiteral("Cód. outros~produtos"), QStringLiteral("Cod_Outros"), {}},
                          {52, QStringLiteral("Descrição"), QStringLiteral("Dsc_NF"), {}},
                          {10, QStringLiteral("Tipo~Ope."), QStringLiteral("Operacao"), {}},
                          {26, QStringLiteral("Responsável~Saída/Transf."), QStringLiteral("NomUsuTra"), {}},
                          {26, QStringLiteral("Recebedor"), QStringLiteral("NomUsuRec"), {}}};
    // With this column the fields take 248 mm and their gaps 13, so 261 mm across, hence the
    // landscape page.
    if (local == "S")
        colunas << Coluna{10, QStringLiteral("BCX~Nº"), QStringLiteral("Num_BCX"), QStringLiteral("0")};
    colunas << Coluna{12, QStringLiteral("Qtd"), QStringLiteral("Qde_Mov"), QStringLiteral("#,##0")}
            << Coluna{12, QStringLiteral("Saldo"), QStringLiteral("Saldo"), QStringLiteral("#,##0")}
            << Coluna{14, QStringLiteral("Nº NF"), QStringLiteral("Num_NF"), QStringLiteral("0")}
            << Coluna{18, QStringLiteral("Data NF"), QStringLiteral("Dat_NF"), QStringLiteral("dd/mm/yyyy")}
            << Coluna{18, QStringLiteral("Data~operação"), QStringLiteral("Dat_Mov"), QStringLiteral("dd/mm/yyyy")}
            << Coluna{14, QStringLiteral("Und. dest.~transfer."), QStringLiteral("Unidade"), {}};
    return Colunas(QStringLiteral("RELATÓRIO DE MOVIMENTO DE ESTOQUE PARA REVENDA") +
                       (local == "G" ? QStringLiteral(" - GERAL") : QStringLiteral(" - SECRETARIA")),
                   colunas, q, true);
}

// Prints the stock position at the end of a month. A product with no movement up to that day has
// no row, because the query takes its balances from its last movement.
report::PageModel RelatorioMensal(int mes, int ano, bool unico)
{
    const auto datas = DatasDoMes(mes, ano);
    const QDate atual = datas.first;
    // The stock query is wrapped as R because a SELECT cannot reuse its own aliases, and these
    // columns build on Final, EtqIni and the costs. If the last movement was in another month,
    // nothing moved in this one, so Inicial repeats Final. With Final 40 and an average cost of
    // 2.50, ValorFinal is 100.00.
    db::Query q(conexao(), QString(R"(
SELECT R.*, CASE WHEN R.Flg_TipPrd = 'L' THEN R.Cod_Prd ELSE '' END AS Cod_Livro,
       CASE WHEN R.Flg_TipPrd = 'L' THEN '' ELSE R.Cod_Prd END AS Cod_Outros,
       CASE WHEN R.MesMov = :Mes THEN R.EtqIni ELSE R.Final END AS Inicial,
       R.Final * R.Vlr_CstMed AS ValorFinal,
       R.Final * R.Vlr_CstMedAnt + R.ValorEntradas - (R.Venda_Mes + R.TransfProf) * R.Vlr_CstMed AS CustoVendidas
  FROM ()") + QrySldEtq + ") R");
    // The query adds a day to each date and compares with "before", so movements at any hour of
    // the last day count. For March 2024 the month runs from 03-01 up to, but not including,
    // 04-01.
    q.bind("DataAtual", atual).bind("DataAnterior", datas.second).bind("Modo", unico ? QStringLiteral("U") : QStringLiteral("D"));
    q.bind("Mes", mes).exec();
    const QList<Coluna> colunas{
        {18, QStringLiteral("Código do Livro~9 Caracteres"), QStringLiteral("Cod_Livro"), {}},
        {18, QStringLiteral("Código~Outros Produtos"), QStringLiteral("Cod_Outros"), {}},
        {50, QStringLiteral("Descrição"), QStringLiteral("Dsc_NF"), {}},
        {14, QStringLiteral("Estoque~Inicial~( Qtd )"), QStringLiteral("Inicial"), QStringLiteral("#,##0")},
        {14, QStringLiteral("Entradas~( Qtd )"), QStringLiteral("Entradas"), QStringLiteral("#,##0")},
        {14, QStringLiteral("Transf.~Prof./Dev~( Qtd )"), QStringLiteral("TransfProf"), QStringLiteral("#,##0")},
        {14, QStringLiteral("Vendas~no Mês~( Qtd )"), QStringLiteral("Venda_Mes"), QStringLiteral("#,##0")},
        {14, QStringLiteral("Estoque~Final~( Qtd )"), QStringLiteral("Final"), QStringLiteral("#,##0")},
        {16, QStringLiteral("Custo~Médio"), QStringLiteral("Vlr_CstMed"), QStringLiteral("#,##0.00")},
        {16, QStringLiteral("Valor Unit.~Últ. Compra"), QStringLiteral("Prc_Cmp"), QStringLiteral("#,##0.00")},
        {18, QStringLiteral("Valor Etq~Final"), QStringLiteral("ValorFinal"), QStringLiteral("#,##0.00")},
        {20, QStringLiteral("Custo Mercad.~Vendidas"), QStringLiteral("CustoVendidas"), QStringLiteral("#,##0.00")}};
    // The lambda may capture by reference because `Colunas` calls it before returning.
    return Colunas(QStringLiteral("SALDO MENSAL DE ESTOQUE"), colunas, q, true, [&](report::Report& rpt) {
        report::Band& titulo = rpt.title(7);
        titulo.text({0, 0, 100, 5}, "Filial : " + App::instance().session().Nom_Ope).bold();
        titulo.text({105, 0, 60, 5}, "Mês : " + NomeMes(mes)).bold();
        titulo.text({170, 0, 60, 5}, "Último Dia do Mês : " + QString::number(atual.day())).bold();
    });
}

}  // namespace relestoque
