/*
 * Prints overdue instalments as a table in which a student's details appear only on the first of
 * consecutive rows for the same student and class. The first loop makes those blanks while
 * converting the input to rows, so the report itself just places strings. The header band takes
 * its wording from cab, and one Table positions both the headings and the detail fields. Source
 * names, titles, widths and field names share one column order.
 */
#include "reports/controls/TQrImpCAD.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

namespace {

// Modes 0 and 1 name their listing; every other value gives the general title.
QString titulo(int modo)
{
    const QString base = QStringLiteral("CAD - CONTROLE DE ALUNOS DEVEDORES");
    if (modo == 0)
        return base + QStringLiteral(" - LISTAGEM POR TURMA");
    if (modo == 1)
        return base + QStringLiteral(" - LISTAGEM POR ALUNO");
    return base + QStringLiteral(" - LISTAGEM GERAL");
}

QString dataCurta(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

report::PageModel TQrImpCAD(const QList<controles::LinhaImpCAD>& linhas, const CabecalhoCAD& cab)
{
    QList<QVariantList> dados;
    QString anterior;
    for (const controles::LinhaImpCAD& l : linhas) {
        // The line break keeps the two parts apart: without it "Ana" with "B1" and "AnaB" with "1"
        // would give the same key. It also means no key is empty, so the first row always differs
        // from the initial anterior.
        const QString chave = l.Nom_Alu + QLatin1Char('\n') + l.Turma;
        const bool primeira = chave != anterior;
        anterior = chave;
        // For two instalments in a row with the same key, the second row keeps only Parcela and
        // Dat_Ven. The contact result and its date are blanked too, as their heading says they
        // hold for all instalments.
        dados << QVariantList{primeira ? QString::number(l.Cod_Alu) : QString(), primeira ? l.Nom_Alu : QString(),
                              primeira ? l.Turma : QString(), l.Parcela, l.Dat_Ven,
                              primeira ? l.Rst_Con : QString(), primeira ? dataCurta(l.Dat_Con) : QString()};
    }
    report::RowsSource fonte({"Cod_Alu", "Nom_Alu", "Turma", "Parcela", "Dat_Ven", "Rst_Con", "Dat_Con"}, dados);

    report::Report rpt;
    rpt.documentName = QStringLiteral("CAD - CONTROLE DE ALUNOS DEVEDORES");
    report::Band& topo = TImCabecalhoCadastro{titulo(cab.modo)}.adiciona(rpt);
    if (cab.lirvane) {
        topo.text({0, 25, 60, 5}, QStringLiteral("Curso Lirvane")).bold();
        topo.text({70, 25, 50, 5}, QStringLiteral("Do início do curso até: ")).bold();
    } else {
        topo.text({0, 25, 60, 5}, QStringLiteral("Período : ") + cab.periodo).bold();
        topo.text({70, 25, 50, 5}, QStringLiteral("Do início do período até: ")).bold();
    }
    topo.text({120, 25, 30, 5}, cab.data).bold();
    // This number comes from cab; it is not counted from linhas, which has a row per instalment.
    topo.text({0, 31, 100, 5}, QStringLiteral("Quantidade de devedores: ") + QString::number(cab.devedores)).bold();
    const QStringList colunas{QStringLiteral("Código"), QStringLiteral("Nome do aluno"),
                              cab.lirvane ? QStringLiteral("Nível") : QStringLiteral("Turma"), QStringLiteral("Parc."),
                              QStringLiteral("Vencimento"),
                              QStringLiteral("Resultado do contato (Para todas as parcelas)"),
                              QStringLiteral("Data do contato")};
    // One width for each title, in the same order; they add up to 195.
    const double larg[] = {14, 56, 25, 14, 23, 43, 20};
    // The titles wrap in their columns and the header grows to the tallest, so none prints over the rows.
    report::Table tabela;
    for (int i = 0; i < colunas.size(); ++i)
        tabela.column(larg[i], colunas.at(i), Qt::AlignLeft);
    tabela.layHeadings(topo, 38, rpt.font);

    report::Band& d = rpt.detail(5);
    d.stretch();
    const char* const campos[] = {"Cod_Alu", "Nom_Alu", "Turma", "Parcela", "Dat_Ven", "Rst_Con", "Dat_Con"};
    for (int i = 0; i < 7; ++i) {
        // Inside its column's cell, so a wrapped result ends short of the contact's date.
        report::Element& e = d.field(tabela.cell(i, 5), QString::fromLatin1(campos[i]));
        // Index 5 is Rst_Con, whose column is 43 wide; the band stretches for the lines it wraps
        // into.
        if (i == 5)
            e.wrap();
    }
    return rpt.render(fonte);
}
