#include "labels/TQrRelAlunos.h"

#include "platform/report/Report.h"

#include <algorithm>

namespace TQrRelAlunos {

report::PageModel Gera(report::DataSource& alunos, const QDateTime& impressoEm)
{
    report::Report rpt;
    rpt.documentName = "Sirnel - Relatório de alunos da pesquisa";
    rpt.skipWhenEmpty = true;
    rpt.printedAt = impressoEm;
    rpt.page.paper = QPageSize::Letter;
    rpt.page.orientation = QPageLayout::Landscape;
    rpt.page.margins = {10, 10, 10, 10};
    const double largura = 279.4 - 20;

    report::Band& cabecalho = rpt.pageHeader(10);
    cabecalho.text({0, 0, 150, 6}, "Sirnel   RELATÓRIO DE ALUNOS DA PESQUISA").bold().size(11);
    cabecalho.expr({largura - 60, 0, 60, 5}, [](const report::Context& c) {
        return c.printedAt().toString("dd/MM/yyyy hh:mm");
    }).alignRight();

    // The layout's left edges of the columns and the fields under them; a column starts later when the title before
    // it needs the room in bold.
    struct Coluna {
        double esquerda;
        const char* titulo;
        const char* campo;
    };
    const Coluna colunas[] = {
        {2.4, "Cód.Alu.", "Cod_Alu"}, {14.0, "Aluno", "Nom_Alu"},   {76.2, "Resp.", "Flg_Res"},
        {82.6, "Endereço", "End_Res"}, {162.2, "Bairro", "Bai_Res"}, {196.9, "Cidade", "Cid_Res"},
        {228.1, "UF", "UF_Res"},       {233.4, "CEP", "CEP_Res"},
    };
    QFont negrito = rpt.font;
    negrito.setBold(true);
    QList<double> esquerdas;
    for (std::size_t i = 0; i < std::size(colunas); ++i) {
        const double depoisDoAnterior =
            i == 0 ? 0 : esquerdas.last() + report::textWidthMm(negrito, QString::fromUtf8(colunas[i - 1].titulo)) + 1.5;
        esquerdas << std::max(colunas[i].esquerda, depoisDoAnterior);
    }
    report::Band& titulos = rpt.columnHeader(6);
    // A name or an address longer than its column wraps in it: the list is where a person reads it whole.
    report::Band& detalhe = rpt.detail(6.35).stretch();
    for (qsizetype i = 0; i < esquerdas.size(); ++i) {
        const double fim = i + 1 < esquerdas.size() ? esquerdas.at(i + 1) : largura;
        const double w = fim - esquerdas.at(i) - 1;
        titulos.text({esquerdas.at(i), 0, w, 5}, QString::fromUtf8(colunas[i].titulo)).bold();
        detalhe.field({esquerdas.at(i), 0.5, w, 5}, colunas[i].campo).wrap();
    }
    titulos.line({0, 5.5, largura, 0});

    rpt.pageFooter(6).expr({largura - 30, 0, 30, 5}, [](const report::Context& c) {
        return "Pág. " + QString::number(c.pageNumber());
    }).alignRight();
    return rpt.render(alunos);
}

}  // namespace TQrRelAlunos
