#include "registers/money/TFrmImCadCFO.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

#include <utility>

report::PageModel TFrmImCadCFO::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Códigos Fiscais de Operação");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("CÓDIGOS FISCAIS DE OPERAÇÃO")}.adiciona(rpt);
    // The titles in their columns and each value inside its cell, the taxes' columns wide enough for "COM CÁLCULO";
    // a long nature of the operation wraps in its column.
    report::Table tabela;
    const QList<std::pair<double, QString>> colunas = {{25, "CFOP"}, {76, "Natureza da Operação"}, {20, "Tipo"},
                                                       {25, "ICMS"}, {25, "IPI"}, {25, "ISS"}};
    for (const auto& [largura, titulo] : colunas)
        tabela.column(largura, titulo, Qt::AlignLeft);
    tabela.layHeadings(rpt.columnHeader(0), 1, rpt.font);
    report::Band& cfo = rpt.detail(5);
    cfo.stretch();
    const char* const campos[] = {"Cod_CFO", "Dsc_CFO", "Tipo", "ICMS", "IPI", "ISS"};
    for (int i = 0; i < 6; ++i) {
        report::Element& e = cfo.field(tabela.cell(i, 5), QString::fromLatin1(campos[i]));
        if (i == 1)
            e.wrap();
    }
    const auto codigos = TDmRelCadastros::QryCFO();
    report::QuerySource fonte(*codigos);
    return rpt.render(fonte);
}
