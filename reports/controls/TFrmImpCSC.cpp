/*
 * Prints one line per correction record in a seven-column table. The records are converted to
 * display text first, so the bands only place strings. The same Table object lays out the headings
 * in the page header and gives the detail fields their cells, which keeps values under their
 * titles. The source names, the column titles and the field list run in the same order, and a
 * change to one needs the same change in the others.
 */
#include "reports/controls/TFrmImpCSC.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

report::PageModel TFrmImpCSC(const QList<controles::LinhaCorrecao>& linhas, const QString& periodo,
                             const QString& prova)
{
    QList<QVariantList> dados;
    for (const controles::LinhaCorrecao& l : linhas)
        dados << QVariantList{l.SGL_TUR,
                              QString::number(l.chave.Cod_Alu) + QStringLiteral(" - ") + l.Nom_Alu,
                              controles::TextoData(l.DatPrvCalc),
                              controles::TextoHora(l.HorPrvCalc),
                              l.NomHorCalc,
                              controles::TextoData(l.Dat_Ent),
                              controles::TextoSala(l.Num_Sal)};
    report::RowsSource fonte({"SGL_TUR", "Aluno", "DatPrv", "HorPrv", "NomHor", "DatEnt", "Sala"}, dados);

    const QString titulo = QStringLiteral("CSC - CONTROLE DE SEGUNDA CHAMADA");
    report::Report rpt;
    rpt.documentName = titulo;
    report::Band& cab = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    // The captions end at 30, just above the headings that start at 32 in this same band.
    cab.text({0, 25, 90, 5}, QStringLiteral("Período : ") + periodo).bold();
    cab.text({90, 25, 100, 5}, QStringLiteral("Prova : ") + prova).bold();
    // The titles wrap in their columns under one rule, and each value stands inside its cell.
    const struct {
        double largura;
        // The widths add up to 190, the length of the rule above the total.
        const char* titulo;
    } colunas[] = {{22, "Turma"}, {58, "Aluno"}, {20, "Data da~Prova"}, {15, "Hora da~Prova"},
                   {40, "Nome do Professor~( Correção )"}, {23, "Entregue em~( Correção )"}, {12, "Sala"}};
    report::Table tabela;
    // Titles go through fromUtf8 because some have accented letters; the field names below are
    // plain ASCII.
    for (const auto& c : colunas)
        tabela.column(c.largura, QString::fromUtf8(c.titulo), Qt::AlignLeft);
    tabela.layHeadings(cab, 32, rpt.font);

    report::Band& d = rpt.detail(5);
    const char* campos[] = {"SGL_TUR", "Aluno", "DatPrv", "HorPrv", "NomHor", "DatEnt", "Sala"};
    // The index picks both the cell and the field name, so the 7 must match the columns added
    // above.
    for (int i = 0; i < 7; ++i)
        d.field(tabela.cell(i, 5), QString::fromLatin1(campos[i]));
    report::Band& rodape = rpt.summary(8);
    rodape.line({0, 1, 190, 0});
    // Counts one for each entry of linhas, known before rendering.
    rodape.text({0, 2, 190, 5}, QStringLiteral("Total de alunos : ") + QString::number(linhas.size())).bold();
    return rpt.render(fonte);
}
