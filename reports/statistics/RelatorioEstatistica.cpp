#include "reports/statistics/RelatorioEstatistica.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

#include <algorithm>

namespace estatisticas {

namespace {

constexpr double kPontos = 8;
constexpr double kMenorPonto = 6;
constexpr double kAltura = 4.5;

// The width a printed title takes on its widest line, in the headings' bold font.
double LarguraTitulo(const QFont& negrito, const QString& titulo)
{
    double w = 0;
    for (const QString& linha : report::titleLines(titulo).split('\n'))
        w = std::max(w, report::textWidthMm(negrito, linha));
    return w + 1.5;
}

// Whether a column of texts may run on into the next one (a subtotal's label over the level's column).
bool PodeAvancar(const Tabela& t, int j)
{
    return j + 1 < t.colunas.size() && (t.colunas[j].alinhamento & Qt::AlignLeft);
}

// Each column as wide as its widest text (in bold, as a total prints) and its title's widest line, a text that
// runs on into the next column where its row leaves that empty as wide as the two together, and the columns under
// a heading together as wide as the heading.
QList<double> Minimos(const Tabela& t, const QFont& fonte)
{
    QFont negrito = fonte;
    negrito.setBold(true);
    const auto avanca = [&t](const LinhaRelatorio& l, int j) { return PodeAvancar(t, j) && l.textos.value(j + 1).isEmpty(); };
    QList<double> minimos;
    for (int j = 0; j < t.colunas.size(); ++j) {
        double w = LarguraTitulo(negrito, t.colunas[j].titulo);
        for (const LinhaRelatorio& l : t.linhas)
            if (!avanca(l, j))
                w = std::max(w, report::textWidthMm(negrito, l.textos.value(j)) + 1.5);
        minimos << w;
    }
    for (int j = 0; j < t.colunas.size(); ++j)
        for (const LinhaRelatorio& l : t.linhas)
            if (avanca(l, j))
                minimos[j] = std::max(minimos[j], report::textWidthMm(negrito, l.textos.value(j)) + 1.5 - minimos[j + 1]);
    for (const Agrupamento& a : t.agrupamentos) {
        double soma = 0;
        for (int j = a.primeira; j <= a.ultima; ++j)
            soma += minimos[j];
        const double falta = LarguraTitulo(negrito, a.titulo) - soma;
        for (int j = a.primeira; falta > 0 && j <= a.ultima; ++j)
            minimos[j] += falta / (a.ultima - a.primeira + 1);
    }
    return minimos;
}

double Soma(const QList<double>& larguras)
{
    double soma = 0;
    for (const double w : larguras)
        soma += w;
    return soma;
}

// The font the table prints in: its own size, or the largest smaller one down to kMenorPonto under which every
// column holds its texts on the paper's width.
QFont FonteQueCabe(const Tabela& t, QFont fonte, double largura)
{
    fonte.setPointSizeF(kPontos);
    while (fonte.pointSizeF() > kMenorPonto && Soma(Minimos(t, fonte)) > largura)
        fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
    return fonte;
}

// The columns' minimums, then the rest of the width shared by the columns' weights; a table whose texts cannot all
// fit even in the smallest font is narrowed evenly (its titles then wrap inside their columns).
QList<double> Larguras(const Tabela& t, const QFont& fonte, double largura)
{
    const QList<double> minimos = Minimos(t, fonte);
    double pesos = 0;
    for (const ColunaRelatorio& c : t.colunas)
        pesos += c.peso;
    const double soma = Soma(minimos);
    QList<double> larguras;
    for (int j = 0; j < t.colunas.size(); ++j)
        larguras << (soma > largura ? minimos[j] * largura / soma
                                    : minimos[j] + (largura - soma) * t.colunas[j].peso / std::max(pesos, 1e-9));
    return larguras;
}

}  // namespace

report::PageModel GeraRelatorio(const Relatorio& r, const Tabela& t)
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

    const QFont fonte = FonteQueCabe(t, rpt.font, largura);
    const double pontos = fonte.pointSizeF();
    report::Table tabela;
    const QList<double> larguras = Larguras(t, fonte, largura);
    for (int j = 0; j < t.colunas.size(); ++j)
        tabela.column(larguras[j], t.colunas[j].titulo, t.colunas[j].alinhamento);
    for (const Agrupamento& a : t.agrupamentos)
        tabela.heading(a.primeira, a.ultima, a.titulo);
    tabela.layHeadings(rpt.columnHeader(0), 0, fonte);

    QStringList nomes;
    for (int j = 0; j < t.colunas.size(); ++j)
        nomes << QStringLiteral("c%1").arg(j);
    const auto total = [](const report::Context& c) { return c.field(QStringLiteral("total")).toBool(); };
    report::Band& detalhe = rpt.detail(kAltura);
    detalhe.line({0, 0, tabela.width(), 0}).showIf(
        [](const report::Context& c) { return c.field(QStringLiteral("separada")).toBool(); });
    for (int j = 0; j < t.colunas.size(); ++j) {
        // A text that may run on into the next column has a cell over both, printed where its row leaves that empty.
        const QString proxima = PodeAvancar(t, j) ? nomes[j + 1] : QString();
        for (const bool avanca : {false, true}) {
            if (avanca && proxima.isEmpty())
                continue;
            QRectF celula = tabela.cell(j, kAltura);
            if (avanca)
                celula.setWidth(celula.width() + tabela.width(j + 1));
            const auto cabe = [proxima, avanca](const report::Context& c) {
                return proxima.isEmpty() || c.field(proxima).toString().isEmpty() == avanca;
            };
            for (const bool negrito : {false, true}) {
                report::Element& e = detalhe.field(celula, nomes[j]).size(pontos).bold(negrito).showIf(
                    [total, negrito, cabe](const report::Context& c) { return total(c) == negrito && cabe(c); });
                if (tabela.alignment(j) & Qt::AlignRight)
                    e.alignRight();
                else if (tabela.alignment(j) & Qt::AlignHCenter)
                    e.centre();
            }
        }
    }
    if (!t.nota.isEmpty())
        rpt.summary(8).text({0, 3, largura, 5}, t.nota).size(pontos).fitText();

    QList<QVariantList> linhas;
    for (const LinhaRelatorio& l : t.linhas) {
        QVariantList v;
        for (int j = 0; j < t.colunas.size(); ++j)
            v << l.textos.value(j);
        linhas << (v << l.total << l.separada);
    }
    report::RowsSource origem(nomes << QStringLiteral("total") << QStringLiteral("separada"), linhas);
    return rpt.render(origem);
}

}  // namespace estatisticas
