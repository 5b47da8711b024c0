/*
 * Turns the rows into named fields of an in-memory source and prints them on a landscape page, one
 * header per student and one block per later enrolment. The bands know the data only by field
 * name, so the source must be filled before the report is rendered, and a name changed in the
 * source has to be changed in the bands as well. The student's data is repeated on each of his
 * rows, and the grouping by code prints it once.
 */
#include "reports/controls/TQrImpCGR.h"

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/RelatorioControle.h"

report::PageModel TQrImpCGR(const QList<controles::LinhaImpCGR>& linhas, const QString& periodo, const QString& turma)
{
    QList<QVariantList> dados;
    // Values are matched to the names given to the source by position alone: fifteen values,
    // fifteen names, in the same order. A value added here needs its name at the same place there.
    for (const controles::LinhaImpCGR& l : linhas) {
        const controles::AlunoCGR& a = l.aluno;
        dados << QVariantList{a.chave.Cod_Alu, a.Nom_Alu, a.Flg_Mat, a.Tel_Rsd, a.Resp, a.Tel_RsdRes, a.Flg_Fec,
                              controles::DataCurta(a.Dat_Con), a.Rst_Con, l.temProxima, l.proxima.NumPer, l.proxima.SGL_TUR,
                              l.proxima.Status, controles::DataCurta(l.proxima.Dat_ValPreMat), l.proxima.Num_VagDsp};
    }
    report::RowsSource fonte({"Cod_Alu", "Nom_Alu", "Flg_Mat", "Tel_Rsd", "Resp", "Tel_RsdRes", "Flg_Fec", "Dat_Con",
                              "Rst_Con", "TemProx", "ProxPer", "ProxTur", "ProxStatus", "ProxVal", "ProxVagDsp"},
                             dados);

    report::Report rpt;
    rpt.page.orientation = QPageLayout::Landscape;
    controles::CabecalhoControle(rpt, QStringLiteral("CGR - CONTROLE GERAL DE PRÉ-M/REMATRÍCULA"), periodo, false);
    report::Band& titulos = rpt.columnHeader(14);
    titulos.text({0, 1, 60, 5}, QStringLiteral("Turma: ") + turma).bold();
    // Each title in its own column, wrapped there: none runs into the next.
    report::Table tabela;
    // The widths add up to the left edges of the student fields below: 14, then 14 + 60 = 74, then
    // 74 + 12 = 86, up to 225 for the last contact. Changing a width means moving the fields to
    // its right.
    const QList<std::pair<double, QString>> colunas{
        {14, QStringLiteral("Código")},       {60, QStringLiteral("Nome do aluno")},
        {12, QStringLiteral("Status")},       {28, QStringLiteral("Telefone do aluno")},
        {46, QStringLiteral("Responsável")},  {30, QStringLiteral("Tel. do responsável")},
        {15, QStringLiteral("Fecham.")},      {20, QStringLiteral("Data cont.")},
        {34, QStringLiteral("Último contato")}};
    for (const auto& [largura, titulo] : colunas)
        tabela.column(largura, titulo, Qt::AlignLeft);
    QFont fonteTitulos = rpt.font;
    fonteTitulos.setPointSizeF(8);
    tabela.layHeadings(titulos, 7, fonteTitulos);

    // Grouping goes by the student's code and nothing here sorts, so the rows of one student must
    // arrive next to each other.
    report::Band& aluno = rpt.group(QStringLiteral("Cod_Alu")).header(6);
    // Goes with the wrapped contact result, which may need more than one line.
    aluno.stretch();
    aluno.field({0, 0, 13, 5}, QStringLiteral("Cod_Alu"));
    aluno.field({14, 0, 59, 5}, QStringLiteral("Nom_Alu"));
    aluno.field({74, 0, 11, 5}, QStringLiteral("Flg_Mat"));
    aluno.field({86, 0, 27, 5}, QStringLiteral("Tel_Rsd"));
    aluno.field({114, 0, 45, 5}, QStringLiteral("Resp"));
    aluno.field({160, 0, 29, 5}, QStringLiteral("Tel_RsdRes"));
    aluno.field({190, 0, 13, 5}, QStringLiteral("Flg_Fec"));
    aluno.field({205, 0, 19, 5}, QStringLiteral("Dat_Con"));
    aluno.field({225, 0, 34, 5}, QStringLiteral("Rst_Con")).wrap();

    // The later-enrolment block only on the rows that carry one.
    report::Band& bloco = rpt.detail(14);
    // A student with no later enrolment still has a row, so his header prints and just this block
    // is left out.
    bloco.printIf([](const report::Context& c) { return c.field(QStringLiteral("TemProx")).toBool(); });
    bloco.text({14, 1, 80, 5}, QStringLiteral("Matrículas para próximo(s) período(s):")).italic();
    bloco.expr({14, 7, 240, 5}, [](const report::Context& c) {
        return c.text("ProxPer") + QStringLiteral("   ") + c.text("ProxTur") + QStringLiteral("   ") +
               c.text("ProxStatus") + QStringLiteral("   Validade: ") + c.text("ProxVal") +
               QStringLiteral("   Vagas disp. nesta turma: ") + c.text("ProxVagDsp");
    });
    return rpt.render(fonte);
}
