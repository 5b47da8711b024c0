/*
 * Builds the printed report of one CCF as a page model. Monta reads the CCF's own row, lays out
 * the title, grouped detail and summary bands, and then feeds them the rows of QryCCFCs. One row
 * shape serves two kinds of line, cancelled documents and account movements, and the two
 * predicates below decide which captions and cells a row prints. The figures in the title arrive
 * from the caller as ready text, while the debit and credit totals of the summary are added up
 * from the rows.
 */
#include "cashdesk/TFrmImpCCF.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace {

// The CCF's cancelled documents with their services, books and other products; then every debit of its
// bulletins on the account of a payment or deposit operation, one row each (users' accounts aside); the other
// debits summed by account, those of users' accounts, and the credits by account.
const char* const QryCCFCs = R"(
WITH Bcx AS (SELECT B.Num_BCX FROM TbBCX B WHERE B.Sgl_Uni = :SGLUNI AND B.Num_CCF = :NUMCCF),
     Mov AS (SELECT M.Num_Cnt, M.Vlr_Deb, M.Vlr_Cre, M.Num_BCX, M.Num_Aut
               FROM TbMovBcx M JOIN Bcx ON Bcx.Num_BCX = M.Num_BCX WHERE M.Sgl_Uni = :SGLUNI),
     Usuarios AS (SELECT DISTINCT U.Num_Cnt FROM TbUsuarios U WHERE U.Num_Cnt IS NOT NULL),
     Pagamento AS (SELECT DISTINCT O.Num_CntDeb, coalesce(O.Flg_Mtz, 'S') AS Flg_Mtz FROM TbOpeCaixa O
                    WHERE O.Tip_Ope IN ('PD', 'DD', 'DC') AND O.Num_CntDeb IS NOT NULL),
     Debito AS (SELECT M.*,
                       CASE WHEN M.Num_Cnt IN (SELECT Num_Cnt FROM Usuarios) THEN 'd'
                            WHEN EXISTS (SELECT 1 FROM Pagamento P
                                          WHERE (P.Flg_Mtz = 'S' AND M.Num_Cnt = P.Num_CntDeb)
                                             OR (P.Flg_Mtz <> 'S' AND M.Num_Cnt LIKE
                                                 (SELECT btrim(U.Cod_Cnt) FROM TbUnidades U WHERE U.Sgl_Uni = :SGLUNI)
                                                 || '.' || P.Num_CntDeb || '%')) THEN 'b'
                            ELSE 'c' END AS Parte
                  FROM Mov M WHERE coalesce(M.Vlr_Deb, 0) > 0),
     Linhas AS (SELECT X.Cod_NF, X.Num_NF, X.Dsc_Jtf, N.Vlr_Ser,
                       (SELECT sum(I.Vlr_Tot) FROM TbProdutosNFEmi I JOIN TbProdutos P ON P.Cod_Prd = I.Cod_Prd
                         WHERE I.Cod_NF = N.Cod_NF AND P.Flg_TipPrd IN ('L', 'C')) AS TotLivros,
                       (SELECT sum(I.Vlr_Tot) FROM TbProdutosNFEmi I JOIN TbProdutos P ON P.Cod_Prd = I.Cod_Prd
                         WHERE I.Cod_NF = N.Cod_NF AND P.Flg_TipPrd = 'O') AS TotOutPrd,
                       NULL::varchar AS Num_Cnt, NULL::varchar AS Nom_Cnt, NULL::numeric AS Valor, NULL::char(1) AS Tipo,
                       lpad(coalesce(X.Num_NF, 0)::text, 9, '0') AS Quebra
                  FROM TbNFCanceladas X JOIN TbNFEmitida N ON N.Cod_NF = X.Cod_NF
                 WHERE X.Sgl_Uni = :SGLUNI AND X.Num_CCF = :NUMCCF
                UNION ALL
                SELECT 999999999, NULL, NULL, NULL, NULL, NULL, D.Num_Cnt, NULL, D.Vlr_Deb, 'D',
                       '999999999b' || coalesce(D.Num_Cnt, '') || lpad(D.Num_BCX::text, 10, '0') || lpad(D.Num_Aut::text, 10, '0')
                  FROM Debito D WHERE D.Parte = 'b'
                UNION ALL
                SELECT 999999999, NULL, NULL, NULL, NULL, NULL, D.Num_Cnt, NULL, sum(D.Vlr_Deb), 'D',
                       '999999999' || D.Parte || coalesce(D.Num_Cnt, '')
                  FROM Debito D WHERE D.Parte IN ('c', 'd') GROUP BY D.Parte, D.Num_Cnt
                UNION ALL
                SELECT 999999999, NULL, NULL, NULL, NULL, NULL, M.Num_Cnt, NULL, sum(M.Vlr_Cre), 'C',
                       '999999999e' || coalesce(M.Num_Cnt, '')
                  FROM Mov M WHERE coalesce(M.Vlr_Cre, 0) > 0 GROUP BY M.Num_Cnt)
SELECT L.Cod_NF, L.Num_NF, L.Dsc_Jtf, L.Vlr_Ser, L.TotLivros, L.TotOutPrd, L.Num_Cnt,
       coalesce(L.Nom_Cnt, P.Nom_Cnt) AS Nom_Cnt, L.Valor, L.Tipo, L.Quebra,
       CASE WHEN L.Tipo = 'D' THEN L.Valor END AS Debito, CASE WHEN L.Tipo = 'C' THEN L.Valor END AS Credito
  FROM Linhas L
  LEFT JOIN TbPlaConta P ON P.Sgl_Uni = :SGLUNI AND P.Num_Cnt = L.Num_Cnt
 ORDER BY L.Quebra, L.Tipo DESC)";

namespace RADEZE_UNIDADE {
// Shared by the detail cells and the sums, so that a column and its total are written alike.
const QString kMoeda = QStringLiteral("#,##0.00");
}  // namespace RADEZE_UNIDADE

// A null Cod_NF also fails this test. That matters for the single row Monta uses when the query
// returns nothing: it is neither a cancelled document nor an account movement.
bool cancelada(const report::Context& c) { return c.field("Cod_NF").toInt() != 999999999 && !c.field("Cod_NF").isNull(); }
// 999999999 is what the query writes in Cod_NF for its debit and credit rows, so the literal here,
// the one above and those in the SQL must stay equal. A null converts to 0 and does not match.
bool consolidada(const report::Context& c) { return c.field("Cod_NF").toInt() == 999999999; }

}  // namespace

// The caller fills the fields first. A name absent from Figuras yields an empty string and so a
// blank cell, with no error to signal it.
report::PageModel TFrmImpCCF::Monta() const
{
    const SessionState& s = App::instance().session();
    // Anything other than "N" counts as issuing invoices.
    const bool notas = s.Flg_ImpNF != "N";
    // The limit of 16 sits in a subquery because string_agg collapses the rows into one, and a
    // limit outside would act on that single row. Two spaces part the numbers, as in "101  102
    // 103".
    db::Query ccf(App::instance().DtbRADEZE(), R"(
SELECT C.Dat_CCF, C.Dat_Fec, CASE C.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS STATUS,
       coalesce(C.Vlr_Din, 0) AS Vlr_Din, coalesce(C.Vlr_Chq, 0) AS Vlr_Chq, coalesce(C.Vlr_ChqDev, 0) AS Vlr_ChqDev,
       (SELECT string_agg(B.Num_BCX::text, '  ' ORDER BY B.Num_BCX)
          FROM (SELECT B.Num_BCX FROM TbBCX B WHERE B.Sgl_Uni = C.Sgl_Uni AND B.Num_CCF = C.Num_CCF
                 ORDER BY B.Num_BCX LIMIT 16) B) AS Bcxs
  FROM TbCCF C WHERE C.Sgl_Uni = :SGLUNI AND C.Num_CCF = :NUMCCF)");
    ccf.bind("SGLUNI", s.Sgl_Uni).bind("NUMCCF", NumCCF).exec();
    ccf.first();
    // The closing date follows the status after " EM "; while Dat_Fec is null the status stands
    // alone.
    const QString situacao = ccf.value("STATUS").asString()
                             + (ccf.value("Dat_Fec").isNull()
                                    ? QString()
                                    : QStringLiteral(" EM ") + ccf.value("Dat_Fec").asDateTime().toString("dd/MM/yyyy"));
    const db::Money din = ccf.value("Vlr_Din").asMoney();
    const db::Money chq = ccf.value("Vlr_Chq").asMoney();
    const db::Money dev = ccf.value("Vlr_ChqDev").asMoney();
    const QString data = ccf.value("Dat_CCF").asDateTime().toString("dd/MM/yyyy");
    const QString bcxs = ccf.value("Bcxs").asString();
    const QString saldoIni = Figuras.value("SldAnt") + (SaldoAlterado ? QStringLiteral(" (alterado)") : QString());

    report::Report rpt;
    rpt.page.paper = QPageSize::A4;
    rpt.documentName = QStringLiteral("CCF %1").arg(NumCCF);
    TImCabecalhoCadastro{QStringLiteral("CCF - CAIXA CONSOLIDADO DA FILIAL")}.adiciona(rpt);
    // Prints a bold label 30 wide with its value right after it. With the default width a pair
    // starting at 0 ends at 0 + 30 + 40 = 70, where the next one starts. The pairs at 130 narrow
    // the value to 30 so as to end at 190.
    const auto rotulo = [](report::Band& b, double x, double y, const QString& r, const QString& v, double w = 40) {
        b.text({x, y, 30, 5}, r).bold();
        b.text({x + 30, y, w, 5}, v);
    };

    // The height follows the last line printed, the bulletin numbers: 57 + 5 = 62 with the invoice
    // block, and 21 + 5 = 26, inside 27, without it. A line added to either layout means changing
    // this height and the position of that last line.
    report::Band& t = rpt.title(notas ? 62 : 27);
    rotulo(t, 0, 0, QStringLiteral("Filial : "), s.Sgl_Uni);
    rotulo(t, 70, 0, QStringLiteral("Nº CCF : "), QString::number(NumCCF));
    rotulo(t, 130, 0, QStringLiteral("Data : "), data, 30);
    rotulo(t, 0, 6, QStringLiteral("Situação : "), situacao, 60);
    rotulo(t, 0, 11, QStringLiteral("Saldo Inicial : "), saldoIni);
    rotulo(t, 70, 11, QStringLiteral("Total Débito : "), Figuras.value("TotDeb"));
    rotulo(t, 130, 11, QStringLiteral("Total Crédito : "), Figuras.value("TotCre"), 30);
    rotulo(t, 0, 16, QStringLiteral("Saldo final: "), Figuras.value("SldFim"));
    if (notas) {
        t.text({0, 22, 120, 5}, QStringLiteral("Emissão de Notas Fiscais  ") + Intervalo).bold();
        const QStringList colunas{QStringLiteral("Mensalidades e Taxas"), QStringLiteral("Livros"), QStringLiteral("Outros Produtos")};
        for (int i = 0; i < 3; ++i)
            t.text({60 + i * 40.0, 27, 40, 5}, colunas.at(i)).bold();
        const QList<std::pair<QString, QString>> linhas{{QStringLiteral("Nº da 1ª NF do Dia"), "PriNF"},
                                                        {QStringLiteral("Nº da Última NF do Dia"), "UltNF"},
                                                        {QStringLiteral("Total do Dia"), "TotDia"},
                                                        {QStringLiteral("Qtde. de NFs Canceladas"), "NFCan"},
                                                        {QStringLiteral("Valor Total do Mês"), "TotMes"}};
        // The key joins the row's prefix and the column's suffix: "PriNF" and "Mens" read
        // "PriNFMens". Rows start at 32 and step by 5, so the fifth, at 52, ends at 57, where the
        // bulletin numbers begin.
        for (int l = 0; l < linhas.size(); ++l) {
            t.text({0, 32 + l * 5.0, 60, 5}, linhas.at(l).first);
            const QStringList grupos{"Mens", "Liv", "Out"};
            for (int i = 0; i < 3; ++i)
                t.text({60 + i * 40.0, 32 + l * 5.0, 35, 5}, Figuras.value(linhas.at(l).second + grupos.at(i))).alignRight();
        }
    }
    t.text({0, notas ? 57.0 : 21.0, 20, 5}, QStringLiteral("Nº BCX : ")).bold();
    t.text({20, notas ? 57.0 : 21.0, 170, 5}, bcxs);

    // The query sorts by Quebra, where the nine-digit document numbers come before the keys
    // starting 999999999b to 999999999e. The group value therefore goes from 1 to 2 once and each
    // kind of row gets one heading; another sort order could repeat them.
    report::Group& secao = rpt.group([](const report::Context& c) { return consolidada(c) ? 2 : 1; });
    report::Band& titulos = secao.header(6);
    // Cancelled documents still arrive from the query when the branch issues no invoices, so the
    // heading and the detail band must both turn them away with this same test.
    titulos.printIf([notas](const report::Context& c) { return consolidada(c) || (notas && cancelada(c)); });
    const std::pair<double, const char*> deCanceladas[] = {{0, "Nº das NFs Canceladas - Justificativa"}, {90, "Serviços"},
                                                           {115, "Produtos"}, {140, "Outros Produtos"}, {170, "Total"}};
    // Both sets of captions lie over each other in this band; showIf leaves visible the set that
    // suits the group's rows.
    for (const auto& [x, texto] : deCanceladas)
        titulos.text({x, 0, 90, 5}, QString::fromUtf8(texto)).bold().showIf(cancelada);
    const std::pair<double, const char*> deContas[] = {{0, "Conta Contábil"}, {30, "Débito"}, {57, "Crédito"}, {85, "Descrição"}};
    for (const auto& [x, texto] : deContas)
        titulos.text({x, 0, 30, 5}, QString::fromUtf8(texto)).bold().showIf(consolidada);
    report::Band& d = rpt.detail(5);
    d.printIf([notas](const report::Context& c) { return consolidada(c) || (notas && cancelada(c)); });
    // The cells of the two kinds of row also overlap, so each one needs its showIf. A new cell
    // without it would print on both kinds.
    d.expr({0, 0, 90, 5}, [](const report::Context& c) {
        return c.field("Num_NF").toString() + QStringLiteral(" - ") + c.field("Dsc_Jtf").toString();
    }).showIf(cancelada);
    // TotLivros and TotOutPrd come null, not zero, for a document without such products, since an
    // SQL sum over no rows is null.
    const std::pair<double, const char*> valores[] = {{90, "Vlr_Ser"}, {115, "TotLivros"}, {140, "TotOutPrd"}};
    for (const auto& [x, campo] : valores)
        d.field({x, 0, 23, 5}, QString::fromLatin1(campo), RADEZE_UNIDADE::kMoeda).alignRight().showIf(cancelada);
    d.expr({170, 0, 20, 5}, [](const report::Context& c) {
        // The query returns the three parts without their sum, so it is made here: 100.00 of
        // services, 30.00 of books and 20.00 of other products print 150.00.
        db::Money total;
        for (const char* campo : {"Vlr_Ser", "TotLivros", "TotOutPrd"})
            total += db::Money::fromVariant(c.field(QString::fromLatin1(campo)));
        return c.format(total, RADEZE_UNIDADE::kMoeda);
    }).alignRight().showIf(cancelada);
    d.field({0, 0, 30, 5}, QStringLiteral("Num_Cnt")).showIf(consolidada);
    d.field({30, 0, 25, 5}, QStringLiteral("Debito"), RADEZE_UNIDADE::kMoeda).alignRight().showIf(consolidada);
    d.field({57, 0, 25, 5}, QStringLiteral("Credito"), RADEZE_UNIDADE::kMoeda).alignRight().showIf(consolidada);
    d.field({85, 0, 105, 5}, QStringLiteral("Nom_Cnt")).showIf(consolidada);
    // Tipo decides which of the two columns holds a row's amount, the other being null. Cancelled
    // documents have null in both, so these totals reflect the account movements.
    rpt.sumMoney(QStringLiteral("Deb"), QStringLiteral("Debito"));
    rpt.sumMoney(QStringLiteral("Cre"), QStringLiteral("Credito"));

    report::Band& r = rpt.summary(36);
    // A copy, so that the callback below holds the value and not a pointer to this object.
    const db::Money sldAnt = SldAnt;
    r.text({0, 2, 30, 5}, QStringLiteral("Totais DB/CR: ")).bold();
    r.expr({30, 2, 25, 5}, [](const report::Context& c) {
        return c.format(c.money("Deb"), RADEZE_UNIDADE::kMoeda);
    }).alignRight();
    r.expr({57, 2, 25, 5}, [](const report::Context& c) {
        return c.format(c.money("Cre"), RADEZE_UNIDADE::kMoeda);
    }).alignRight();
    r.text({0, 8, 30, 5}, QStringLiteral("Saldo final: ")).bold();
    // Credits raise the balance and debits lower it: 1,000.00 at the start with 250.00 of credits
    // and 400.00 of debits gives 850.00. It is worked out from the rows, apart from the SldFim
    // text in the title.
    r.expr({30, 8, 25, 5}, [sldAnt](const report::Context& c) {
        return c.format(sldAnt + c.money("Cre") - c.money("Deb"), RADEZE_UNIDADE::kMoeda);
    }).alignRight();
    r.text({100, 2, 90, 5}, QStringLiteral("COMPOSIÇÃO DO SALDO DA UNIDADE")).bold();
    // These amounts come from the CCF's own row, not from the movements, so this total and the
    // final balance beside it are reached by separate routes.
    const QList<std::pair<QString, db::Money>> composicao{{QStringLiteral("DINHEIRO + VALES"), din},
                                                          {QStringLiteral("CHEQUES A DEPOSITAR"), chq},
                                                          {QStringLiteral("CHEQUES DEVOLVIDOS PELA DG"), dev},
                                                          {QStringLiteral("TOTAL"), din + chq + dev}};
    for (int i = 0; i < composicao.size(); ++i) {
        r.text({100, 8 + i * 5.0, 60, 5}, composicao.at(i).first);
        // Declared inside the loop so that each callback captures its own amount.
        const db::Money v = composicao.at(i).second;
        r.expr({160, 8 + i * 5.0, 30, 5}, [v](const report::Context& c) {
            return c.format(v, RADEZE_UNIDADE::kMoeda);
        }).alignRight();
    }

    db::Query q(App::instance().DtbRADEZE(), QryCCFCs);
    q.bind("SGLUNI", s.Sgl_Uni).bind("NUMCCF", NumCCF).exec();
    report::QuerySource fonte(q);
    if (fonte.first())
        return rpt.render(fonte);
    // With no movements and no cancelled documents, one row with a null Cod_NF is rendered
    // instead. Both predicates reject it, so no heading or detail line prints around the title and
    // summary.
    report::RowsSource vazio({QStringLiteral("Cod_NF")}, {QVariantList{QVariant()}});
    return rpt.render(vazio);
}
