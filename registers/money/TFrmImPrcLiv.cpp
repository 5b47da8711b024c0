/*
 * Produces two price lists. Livros groups books and sets by level and can put the branch's
 * calculation variables in front; its columns come from a Table. OutrosProdutos is a flat list
 * with fixed positions. Both pass the situation on to their query, which does the selecting, and
 * both give no page when no row comes back.
 */
#include "registers/money/TFrmImPrcLiv.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

report::PageModel TFrmImPrcLiv::Livros(const QString& sglNiv, const QString& situacao, bool variaveis)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Preços de Livros");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("PREÇOS DOS LIVROS")}.adiciona(rpt);
    if (variaveis) {
        // The variables belong to the branch of the current session, and this separate query runs
        // only when they are asked for.
        const auto p = TDmRelCadastros::QryParametros(App::instance().session().Sgl_Uni);
        report::Band& vars = rpt.title(20);
        vars.text({0, 0, 80, 5}, QStringLiteral("Variáveis de Cálculo")).bold();
        // Without a parameter row the title band keeps its heading and prints no values.
        if (p->first()) {
            const QList<QPair<QString, QString>> linhas = {{QStringLiteral("Custo Frete: "), QStringLiteral("Cst_Frt")},
                                                           {QStringLiteral("Lucro: "), QStringLiteral("Luc")},
                                                           {QStringLiteral("Desconto Conjunto: "), QStringLiteral("Des_Cjt")},
                                                           {QStringLiteral("Acréscimo Venda Prazo: "), QStringLiteral("Acr_VndPrz")}};
            // The four values fill two columns, left to right: items 0 and 1 stand at height 6,
            // items 2 and 3 at 11. The instalment count follows at 16 and ends at 20, the full
            // height of the band, so a fifth value would need more room.
            for (int i = 0; i < linhas.size(); ++i)
                vars.text({(i % 2) * 95.0, 6 + (i / 2) * 5.0, 95, 5},
                          linhas.at(i).first + db::formatNumber(p->value(linhas.at(i).second).variant(), QStringLiteral("##,##0.00%")));
            vars.text({0, 16, 95, 4}, QStringLiteral("Venda Prazo - Nº Parcelas: ") + p->value("Num_ParVndPrz").asString());
        }
    }
    const QStringList nomes = {"Código do Livro", "7 Dígitos", "Sigla/Tipo", "Descrição ( Nota Fiscal )", "Preço Avulso",
                               "Preço Conjunto", "Situação"};
    // One width per title, in the same order; together they make 195. The cell numbers used in the
    // detail band below depend on this order too.
    const double largura[] = {22, 18, 20, 65, 23, 24, 23};
    // The titles wrap in their columns and each value stands inside its cell, so a price never touches the
    // situation beside it.
    report::Table tabela;
    // Columns 4 and 5 hold the prices, so their titles are right-aligned to stand over the
    // figures.
    for (int i = 0; i < nomes.size(); ++i)
        tabela.column(largura[i], nomes.at(i), i == 4 || i == 5 ? Qt::AlignRight : Qt::AlignLeft);
    tabela.layHeadings(rpt.columnHeader(0), 1, rpt.font);
    rpt.group(QStringLiteral("Sgl_Niv")).header(7).expr({0, 1, 80, 5}, [](const report::Context& c) {
        return QStringLiteral("Nível : ") + c.text(QStringLiteral("Sgl_Niv"));
    }).bold();
    report::Band& livro = rpt.detail(5);
    livro.field(tabela.cell(0, 5), QStringLiteral("Cod_Prd"));
    livro.field(tabela.cell(1, 5), QStringLiteral("Cod_Liv7d"));
    livro.field(tabela.cell(2, 5), QStringLiteral("Sgl_Tip"));
    livro.field(tabela.cell(3, 5), QStringLiteral("Dsc_NF"));
    // A Flg_Cjt of "M" marks a set. The test is shared by both price fields so that they cannot
    // disagree.
    const auto conjunto = [](const report::Context& c) { return c.field(QStringLiteral("Flg_Cjt")).toString() == QLatin1String("M"); };
    // A single book prints its price here and leaves the next column blank; a set does the
    // reverse, so each row carries one price.
    livro.field(tabela.cell(4, 5), QStringLiteral("VlrPrcVisCjt"), QStringLiteral("0.00")).alignRight().showIf(
        [conjunto](const report::Context& c) { return !conjunto(c); });
    livro.field(tabela.cell(5, 5), QStringLiteral("nVlrCjtPla1"), QStringLiteral("0.00")).alignRight().showIf(conjunto);
    livro.field(tabela.cell(6, 5), QStringLiteral("Situacao"));
    // An empty level is sent as the ZZZZZZZZZZ marker instead of an empty string, and the query is
    // relied on to take it as no restriction by level. Changing the marker here means changing it
    // there as well.
    const auto livros = TDmRelCadastros::QryPrcLiv(sglNiv.isEmpty() ? QStringLiteral("ZZZZZZZZZZ") : sglNiv, situacao);
    report::QuerySource fonte(*livros);
    return rpt.render(fonte);
}

report::PageModel TFrmImPrcLiv::OutrosProdutos(const QString& situacao)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Preços de Outros Produtos");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("PREÇOS DE OUTROS PRODUTOS")}.adiciona(rpt);
    // Positions are repeated by hand in the detail band, so a column must be moved in both. The
    // price ends at 155 and the situation starts at 160, which keeps the right-aligned figure
    // clear of it.
    report::Band& titulos = rpt.columnHeader(7);
    titulos.text({0, 1, 25, 5}, QStringLiteral("Código")).bold();
    titulos.text({25, 1, 100, 5}, QStringLiteral("Descrição ( Nota Fiscal )")).bold();
    titulos.text({125, 1, 30, 5}, QStringLiteral("Preço")).bold().alignRight();
    titulos.text({160, 1, 30, 5}, QStringLiteral("Situação")).bold();
    report::Band& produto = rpt.detail(5);
    produto.field({0, 0, 25, 5}, QStringLiteral("Cod_Prd"));
    produto.field({25, 0, 100, 5}, QStringLiteral("Dsc_NF"));
    produto.field({125, 0, 30, 5}, QStringLiteral("Prc_Vis"), QStringLiteral("0.00")).alignRight();
    produto.field({160, 0, 30, 5}, QStringLiteral("Situacao"));
    const auto produtos = TDmRelCadastros::QryPrcPrdOut(situacao);
    report::QuerySource fonte(*produtos);
    return rpt.render(fonte);
}
