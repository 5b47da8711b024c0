/*
 * Builds two table reports, the chart of accounts and the cash operations. In both, a Table holds
 * the column widths and supplies the cells for headings and data, so the two stay aligned. Detail
 * bands stretch and fields wrap, which lets a row grow with its longest text.
 */
#include "registers/money/TFrmImPlaConta.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

report::PageModel TFrmImPlaConta::PlanoDeContas()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório do Plano de Contas");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("PLANO DE CONTAS")}.adiciona(rpt);
    // An account's number, name and description are read whole: each wraps in its column.
    report::Table tabela;
    // The widths add up to 195, the span used for the printed lines, so widening one column means
    // narrowing another.
    tabela.column(40, QStringLiteral("Conta"), Qt::AlignLeft);
    tabela.column(70, QStringLiteral("Nome"), Qt::AlignLeft);
    tabela.column(85, QStringLiteral("Descrição"), Qt::AlignLeft);
    tabela.layHeadings(rpt.columnHeader(7), 1, rpt.font);
    report::Band& conta = rpt.detail(5).stretch();
    // Field names are matched to columns by position and must keep the order of the column calls
    // above.
    const char* campos[] = {"Num_Cnt", "Nom_Cnt", "Dsc_Cnt"};
    for (int i = 0; i < tabela.count(); ++i)
        conta.field(tabela.cell(i, 5), QString::fromLatin1(campos[i])).wrap();
    // Accounts are limited to the branch of the current session, unlike the cash operations below,
    // which take no branch.
    const auto contas = TDmRelCadastros::QryPlanoContas(App::instance().session().Sgl_Uni);
    report::QuerySource fonte(*contas);
    return rpt.render(fonte);
}

report::PageModel TFrmImPlaConta::OperacoesDoCaixa()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório das Operações do Caixa");
    rpt.skipWhenEmpty = true;
    // The eight columns add up to 259 units, against 195 in the chart of accounts, which is why
    // this report is turned sideways.
    rpt.page.orientation = QPageLayout::Landscape;
    TImCabecalhoCadastro{QStringLiteral("OPERAÇÕES DO CAIXA")}.adiciona(rpt);
    // The texts wrap in their columns, so a long description or history prints whole.
    struct Coluna {
        double largura;
        const char* titulo;
        const char* campo;
    };
    // Width, title and field sit together in one entry, so a column can be added or moved here
    // without touching the loops.
    const Coluna colunas[] = {{14, "Código", "Cod_Ope"},         {70, "Descrição", "Dsc_Ope"},
                              {60, "Histórico", "Dsc_His"},      {30, "Conta Débito", "Num_CntDeb"},
                              {30, "Conta Crédito", "Num_CntCre"}, {10, "Per.", "Flg_Per"},
                              {30, "Idioma", "Dsc_Idi"},         {15, "CFO", "Cod_CFO"}};
    report::Table tabela;
    // Titles contain accented letters and are decoded as UTF-8; the field names are plain ASCII,
    // so Latin-1 is enough for them.
    for (const Coluna& c : colunas)
        tabela.column(c.largura, QString::fromUtf8(c.titulo), Qt::AlignLeft);
    tabela.layHeadings(rpt.columnHeader(7), 1, rpt.font);
    report::Band& operacao = rpt.detail(5).stretch();
    for (int i = 0; i < tabela.count(); ++i)
        operacao.field(tabela.cell(i, 5), QString::fromLatin1(colunas[i].campo)).wrap();
    const auto operacoes = TDmRelCadastros::QryCadOpeCaixa();
    report::QuerySource fonte(*operacoes);
    return rpt.render(fonte);
}
