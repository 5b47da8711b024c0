#include "reports/statistics/RelatorioEstatistica.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QTableWidget>

namespace estatisticas {

report::PageModel GeraRelatorio(const QTableWidget& grade, const Relatorio& r)
{
    report::Report rpt;
    rpt.documentName = r.titulo;
    rpt.page.paper = r.papel;
    rpt.page.orientation = r.orientacao;
    report::Band& cabecalho = TImCabecalhoCadastro{r.titulo}.adiciona(rpt);
    QSizeF papel = QPageSize(rpt.page.paper).size(QPageSize::Millimeter);
    if (rpt.page.orientation == QPageLayout::Landscape)
        papel.transpose();
    const double largura = papel.width() - rpt.page.margins.left() - rpt.page.margins.right();
    cabecalho.text({0, 25, largura, 5}, QStringLiteral("PERÍODO: ") + r.periodo).bold();
    double y = 30;
    for (const QString& linha : r.linhas) {
        cabecalho.text({0, y, largura, 5}, linha).bold();
        y += 5;
    }
    cabecalho.height(y + 1);

    // The row titles of a grid of fixed rows come first; the first column takes a double share of the width.
    const bool rotulos = grade.rowCount() > 0 && grade.verticalHeaderItem(0);
    const int colunas = grade.columnCount() + (rotulos ? 1 : 0);
    const auto celula = [&](int i, int j) -> QString {
        if (rotulos && j == 0)
            return grade.verticalHeaderItem(i)->text();
        const QTableWidgetItem* item = grade.item(i, rotulos ? j - 1 : j);
        return item ? item->text() : QString();
    };
    const double unidade = largura / (colunas + 1);
    const auto x = [&](int j) { return j == 0 ? 0.0 : unidade * (j + 1); };
    const auto w = [&](int j) { return j == 0 ? 2 * unidade : unidade; };
    report::Band& titulos = rpt.columnHeader(12);
    QStringList nomes;
    for (int j = 0; j < colunas; ++j) {
        const QTableWidgetItem* t = rotulos && j == 0 ? nullptr : grade.horizontalHeaderItem(rotulos ? j - 1 : j);
        titulos.text({x(j), 0, w(j), 12}, t ? t->text().replace('\n', ' ') : QString()).bold().size(7).wrap();
        nomes << QStringLiteral("c%1").arg(j);
    }
    report::Band& detalhe = rpt.detail(5);
    for (int j = 0; j < colunas; ++j) {
        report::Element& e = detalhe.field({x(j), 0, w(j), 5}, nomes[j]).size(8);
        if (j > 0)
            e.alignRight();
    }
    QList<QVariantList> linhas;
    for (int i = 0; i < grade.rowCount(); ++i) {
        QVariantList l;
        for (int j = 0; j < colunas; ++j)
            l << celula(i, j);
        linhas << l;
    }
    report::RowsSource fonte(nomes, linhas);
    return rpt.render(fonte);
}

}  // namespace estatisticas
