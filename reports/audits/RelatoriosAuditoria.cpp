/*
 * Builds the printable pages of the audit reports from rows and texts the caller has already read.
 * List reports describe their columns in a table that lista turns into titles, fields and a row
 * source; the one-page forms place texts at fixed positions on one tall detail band, which
 * umaPagina renders once. In both, the page header goes in before the body, and the local Report
 * is used up by the render that yields the page model.
 */
#include "reports/audits/RelatoriosAuditoria.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace {

// The header band with the course-line subtitle: "Período:" and the period, or "Curso Lirvane".
report::Band& cabecalho(report::Report& rpt, const QString& titulo, const QString& periodo, bool lirvane)
{
    rpt.documentName = titulo;
    report::Band& b = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    // A list of no period prints no period line.
    if (lirvane || !periodo.isEmpty()) {
        // The subtitle occupies 25 to 30 of the band, so the height is set to 31 only when there
        // is one; otherwise the header keeps its own height.
        b.height(31);
        b.text({0, 25, 120, 5}, lirvane ? QStringLiteral("Curso Lirvane") : QStringLiteral("Período: ") + periodo).bold();
    }
    return b;
}

// A one-page form: its detail band printed once.
report::PageModel umaPagina(const report::Report& rpt)
{
    // The row source needs a row for the detail band to print, so one dummy row yields one copy;
    // the forms have no field that reads its x.
    report::RowsSource um({QStringLiteral("x")}, {QVariantList{1}});
    return rpt.render(um);
}

// A column of a list report: its left edge and width, title, field and mask.
struct Coluna {
    double x, largura;
    QString titulo, campo, mascara = {};
};

// The column titles on every page and one detail line per row.
report::PageModel lista(report::Report& rpt, const QList<Coluna>& colunas, const QList<QVariantList>& linhas)
{
    report::Band& titulos = rpt.columnHeader(7);
    report::Band& d = rpt.detail(5);
    // The names gathered here label the row values by position: value 0 belongs to the first
    // column, value 1 to the second. The column list must therefore keep the order of the query's
    // values, and a column moved on paper should change its x, not its place in the list.
    QStringList campos;
    for (const Coluna& c : colunas) {
        titulos.text({c.x, 1, c.largura, 5}, c.titulo).bold();
        d.field({c.x, 0, c.largura, 5}, c.campo, c.mascara);
        campos << c.campo;
    }
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}

const QString kData = QStringLiteral("dd/MM/yyyy");

}  // namespace

// Landscape because the columns run to 260 (230 + 30), wider than the 196 of the portrait forms.
report::PageModel TImpDevolMensal(const QList<QVariantList>& linhas, const QString& periodo, bool lirvane)
{
    report::Report rpt;
    rpt.page.orientation = QPageLayout::Landscape;
    cabecalho(rpt, QStringLiteral("ALUNOS COM PARCELAS DEVOLVIDAS"), periodo, lirvane);
    return lista(rpt,
                 {{0, 20, "Código", "Cod_Alu"}, {20, 80, "Nome", "Nom_Alu"}, {100, 25, "Devolução", "Dat_Dvl", kData},
                  {125, 20, "Parcela", "Num_Par"}, {145, 15, "Plano", "Pla_Pgto"},
                  {160, 70, "Motivo da devolução", "Dsc_MotDvl"}, {230, 30, "Usuário", "Nom_Usu"}},
                 linhas);
}

report::PageModel TQrImpLanSalFfFec(const QList<QVariantList>& linhas, bool lirvane)
{
    report::Report rpt;
    // The empty period leaves the regular list without a subtitle, while a Lirvane list still gets
    // its course line.
    cabecalho(rpt, QStringLiteral("ALUNOS COM LANÇAMENTOS DE SALDO DB/CR APÓS FECHAMENTO DE FF"), {}, lirvane);
    // For Lirvane only the third column's title changes; the field read stays Turma. The columns
    // end at 190, so the default orientation is kept.
    return lista(rpt,
                 {{0, 20, "Código", "Cod_Alu"}, {20, 100, "Nome", "Nom_Alu"},
                  {120, 30, lirvane ? QStringLiteral("Nível") : QStringLiteral("Turma"), "Turma"},
                  {150, 40, "Fechamento", "Dat_FecFF", kData}},
                 linhas);
}

QString AvisoValoresIncompletos(int semValor)
{
    // Zero or less gives an empty text, which TFrmImMenRec takes as the sign to print no line; 3
    // gives "Valores incompletos: 3 parcela(s) sem valor calculado."
    if (semValor <= 0)
        return {};
    return QStringLiteral("Valores incompletos: %1 parcela(s) sem valor calculado.").arg(semValor);
}

// Draws the grid by arithmetic from the already formatted texts of q; nothing is summed here, so
// totals and cells agree only if the caller filled them so.
report::PageModel TFrmImMenRec(const QuadroPrevisao& q)
{
    report::Report rpt;
    const QString titulo = q.lirvane ? QStringLiteral("MENSALIDADES A RECEBER - CURSOS LIRVANE")
                                     : QStringLiteral("MENSALIDADES A RECEBER - CURSOS REGULARES");
    rpt.documentName = titulo;
    TImCabecalhoCadastro{titulo}.adiciona(rpt);
    report::Band& b = rpt.detail(150);
    b.text({0, 0, 60, 5}, QStringLiteral("Data : ") + q.data).bold();
    // The row labels before x0, six columns of amounts and the totals' column within the paper's 196 mm.
    const double x0 = 17, largura = 26, geral = 23;
    // Each heading k spans two amount columns: for k = 1 it starts at 17 + 2 * 26 = 69 and is 52
    // wide, above the columns at 69 and 95.
    for (int k = 0; k < 3; ++k) {
        b.text({x0 + 2 * k * largura, 7, 2 * largura, 5},
               (q.lirvane ? QStringLiteral(" Ano : ") : QStringLiteral(" Período : ")) + q.cabecalhos[k]).bold().centre();
        b.text({x0 + 2 * k * largura, 12, largura, 5}, QStringLiteral("Vencidas")).bold().alignRight();
        b.text({x0 + (2 * k + 1) * largura, 12, largura, 5}, QStringLiteral("A Vencer")).bold().alignRight();
    }
    for (int r = 0; r < 12; ++r) {
        const double y = 18 + r * 6;
        // Rows are numbered from 01 to 12, padded to two digits.
        b.text({0, y, 12, 5}, QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0'))).bold();
        // Column c is 2 * k for the overdue amount of heading k and 2 * k + 1 for the one to fall
        // due. The trailing space keeps the right-aligned figure off the edge of its column.
        for (int c = 0; c < 6; ++c)
            b.text({x0 + c * largura, y, largura, 5}, q.celulas[r][c] + QLatin1Char(' ')).alignRight();
    }
    // Comes to 92: the last of the twelve rows starts at 84 and ends at 89. The three total lines
    // then start at 92, 98 and 104, and the notice at 112, all inside the band's 150.
    const double yt = 18 + 12 * 6 + 2;
    const QString rotulos[] = {QStringLiteral("Vencidas"), QStringLiteral("A Vencer"), QStringLiteral("Total")};
    for (int t = 0; t < 3; ++t) {
        b.text({0, yt + t * 6, x0, 5}, rotulos[t]).bold();
        // The first index of totais is the heading and the second the kind of total, the reverse
        // of celulas, where the row comes first.
        for (int k = 0; k < 3; ++k)
            b.text({x0 + 2 * k * largura, yt + t * 6, 2 * largura, 5}, q.totais[k][t] + QLatin1Char(' ')).alignRight();
        // The grand total starts after the sixth column, at 17 + 6 * 26 = 173, and its 23 end
        // exactly at 196.
        b.text({x0 + 6 * largura, yt + t * 6, geral, 5}, q.gerais[t] + QLatin1Char(' ')).bold().alignRight();
    }
    const QString aviso = AvisoValoresIncompletos(q.semValor);
    if (!aviso.isEmpty())
        b.text({0, yt + 20, 190, 5}, aviso).bold();
    return umaPagina(rpt);
}

report::PageModel TFrmImCapAlu(const SelecaoCaptacao& s, const QList<QVariantList>& linhas)
{
    report::Report rpt;
    rpt.page.orientation = QPageLayout::Landscape;
    const QString titulo = QStringLiteral("RELATÓRIO DE CAPTAÇÃO DE ALUNOS");
    rpt.documentName = titulo;
    report::Band& h = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    // Two lines of selection texts, at 25 and 31, need 37 here instead of the 31 of the single
    // subtitle in cabecalho.
    h.height(37);
    h.text({0, 25, 60, 5}, QStringLiteral("Período : ") + s.periodo).bold();
    h.text({60, 25, 120, 5}, QStringLiteral("Idiomas : ") + s.idiomas).bold();
    h.text({0, 31, 100, 5}, QStringLiteral("Tipo : ") + s.tipo).bold();
    h.text({100, 31, 80, 5}, QStringLiteral("Data base: ") + s.dataBase).bold();
    return lista(rpt,
                 {{0, 25, "Nº da matrícula", "Seq"}, {28, 22, "Cód. do aluno", "Cod_Alu"},
                  {52, 88, "Nome do aluno", "Nom_Alu"}, {142, 26, "Tipo do aluno", "TipoAluno"},
                  {170, 24, "Turma", "Turma"}, {195, 30, "Data da matrícula", "Dat_Pgt", kData},
                  {228, 32, "Usuário responsável", "Nom_Usu"}},
                 linhas);
}

report::PageModel TFrmImPdaAluPer(const PerdaAlunos& p)
{
    report::Report rpt;
    const QString titulo = QStringLiteral("RELATÓRIO DE PERDA DE ALUNOS ENTRE PERÍODOS");
    rpt.documentName = titulo;
    TImCabecalhoCadastro cab{titulo};
    // Must be set before adiciona, which builds the header from this object.
    cab.produto = QStringLiteral(" RAD-EZE ");
    cab.adiciona(rpt);
    report::Band& b = rpt.detail(80);
    b.text({0, 2, 90, 5}, QStringLiteral("Período atual : ") + p.periodoAtual).bold();
    b.text({95, 2, 90, 5}, QStringLiteral("Período anterior : ") + p.periodoAnterior).bold();
    b.text({0, 9, 90, 5}, QStringLiteral("Data limite da matrícula (1) : ") + p.dataAtual).bold();
    b.text({95, 9, 90, 5}, QStringLiteral("Data limite da matrícula (2) : ") + p.dataAnterior).bold();
    // The label takes two lines, and its count stands beside the second, at 25; the next label and
    // count follow the same pattern at 35 and 40.
    b.text({0, 20, 150, 5}, QStringLiteral("Número de alunos do período anterior rematriculados no período atual"));
    b.text({0, 25, 150, 5}, QStringLiteral("(respeitando as datas limites):"));
    b.text({150, 25, 30, 5}, p.totAlu).bold().alignRight();
    b.text({0, 35, 150, 5}, QStringLiteral("Nº de alunos matriculados no período atual até a data limite"));
    b.text({0, 40, 150, 5}, QStringLiteral("(incluindo alunos TROU):"));
    b.text({150, 40, 30, 5}, p.totAluAtu).bold().alignRight();
    b.text({0, 50, 150, 5}, QStringLiteral("Nº de alunos matriculados no período anterior até a data limite:"));
    b.text({150, 50, 30, 5}, p.totAluAnt).bold().alignRight();
    return umaPagina(rpt);
}
