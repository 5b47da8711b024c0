#include "registers/money/TFrmImPlaConta.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Report.h"

report::PageModel TFrmImPlaConta::PlanoDeContas()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório do Plano de Contas");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("PLANO DE CONTAS")}.adiciona(rpt);
    report::Band& titulos = rpt.columnHeader(7);
    titulos.text({0, 1, 40, 5}, QStringLiteral("Conta")).bold();
    titulos.text({40, 1, 70, 5}, QStringLiteral("Nome")).bold();
    titulos.text({110, 1, 85, 5}, QStringLiteral("Descrição")).bold();
    report::Band& conta = rpt.detail(5).stretch();
    conta.field({0, 0, 40, 5}, QStringLiteral("Num_Cnt"));
    conta.field({40, 0, 70, 5}, QStringLiteral("Nom_Cnt"));
    conta.field({110, 0, 85, 5}, QStringLiteral("Dsc_Cnt")).wrap();
    const auto contas = TDmRelCadastros::QryPlanoContas(App::instance().session().Sgl_Uni);
    report::QuerySource fonte(*contas);
    return rpt.render(fonte);
}

report::PageModel TFrmImPlaConta::OperacoesDoCaixa()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório das Operações do Caixa");
    rpt.skipWhenEmpty = true;
    rpt.page.orientation = QPageLayout::Landscape;
    TImCabecalhoCadastro{QStringLiteral("OPERAÇÕES DO CAIXA")}.adiciona(rpt);
    struct Coluna {
        double x, largura;
        const char* titulo;
        const char* campo;
    };
    const Coluna colunas[] = {{0, 14, "Código", "Cod_Ope"},          {14, 70, "Descrição", "Dsc_Ope"},
                              {84, 60, "Histórico", "Dsc_His"},       {144, 30, "Conta Débito", "Num_CntDeb"},
                              {174, 30, "Conta Crédito", "Num_CntCre"}, {204, 10, "Per.", "Flg_Per"},
                              {214, 30, "Idioma", "Dsc_Idi"},         {244, 15, "CFO", "Cod_CFO"}};
    report::Band& titulos = rpt.columnHeader(7);
    report::Band& operacao = rpt.detail(5);
    for (const Coluna& c : colunas) {
        titulos.text({c.x, 1, c.largura, 5}, QString::fromUtf8(c.titulo)).bold();
        operacao.field({c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo));
    }
    const auto operacoes = TDmRelCadastros::QryCadOpeCaixa();
    report::QuerySource fonte(*operacoes);
    return rpt.render(fonte);
}
