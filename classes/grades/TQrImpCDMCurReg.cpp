/*
 * Turns the rows of a class into a landscape page model. Each row becomes a list of eleven ready
 * texts, which a rows source then feeds to the detail band by field name. The values, the field
 * names and the column titles are matched by position, so a new column has to go into all three at
 * the same place.
 */
#include "classes/grades/TQrImpCDMCurReg.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace {

// The first mark, or the retake when it is greater.
QVariant prova(const cdm::Linha& l, const QString& exame)
{
    // With 60 and a retake of 75 the result is 75; with a retake of 60 or less the first mark
    // stays. A retake without a first mark is used as it is, and with both null the result is
    // null, printed as blank.
    const QVariant primeira = l.value("NOT_" + exame), nova = l.value("NOT_NOV" + exame);
    if (nova.isNull() || (!primeira.isNull() && nova.toDouble() <= primeira.toDouble()))
        return primeira;
    return nova;
}

QString nota(const QVariant& v) { return v.isNull() ? QString() : cdm::FormataNota(v.toDouble()); }

}  // namespace

report::PageModel TQrImpCDMCurReg::Gera(const QString& periodo, const QString& turma, const QList<cdm::Linha>& linhas)
{
    QList<QVariantList> linhasRelatorio;
    for (const cdm::Linha& l : linhas) {
        // A flag other than "A" or "R" leaves the result column empty.
        const QString apr = l.value("FLG_APR").toString();
        linhasRelatorio << QVariantList{l.value("NUMSEQ").toString(), l.value("COD_ALU").toString(), l.value("NOM_ALU").toString(),
                                        nota(prova(l, "MPE")), nota(prova(l, "MPO")), nota(prova(l, "FE")), nota(prova(l, "FO")),
                                        nota(l.value("NOT_MF")), l.value("NUM_FAL").toString(),
                                        apr == "A" ? QStringLiteral("Aprovado") : apr == "R" ? QStringLiteral("Reprovado") : QString(),
                                        l.value("FLG_FEC").toString().trimmed()};
    }
    const QStringList campos = {"NumSeq", "Cod_Alu", "Nom_Alu", "MPE", "MPO", "FE", "FO", "Media", "Faltas", "AprRep", "Fec"};
    report::Report rpt;
    rpt.documentName = QStringLiteral("CDM - CÁLCULO DE MÉDIA");
    rpt.page.orientation = QPageLayout::Landscape;
    TImCabecalhoCadastro{QStringLiteral("CDM - CÁLCULO DE MÉDIA")}.adiciona(rpt);
    report::Band& titulos = rpt.columnHeader(12);
    titulos.text({0, 0, 80, 5}, QStringLiteral("Período : ") + periodo).bold();
    titulos.text({80, 0, 80, 5}, QStringLiteral("Turma: ") + turma).bold();
    const QList<QPair<double, QString>> colunas = {{0, "No."},     {10, "Código"}, {28, "Nome do aluno"}, {110, "MPE"},
                                                   {128, "MPO"},   {146, "FE"},     {164, "FO"},           {182, "Média"},
                                                   {198, "Faltas"}, {212, "Apr/Rep"}, {232, "Fechamento"}};
    report::Band& d = rpt.detail(5);
    for (int i = 0; i < colunas.size(); ++i) {
        // A column reaches to the start of the next one less a gap of 1: the name runs from 28 to
        // 110 and gets 81. The last has no next column and takes a fixed 27.
        const double largura = i + 1 < colunas.size() ? colunas.at(i + 1).first - colunas.at(i).first - 1 : 27;
        titulos.text({colunas.at(i).first, 6, largura, 5}, colunas.at(i).second).bold();
        d.field({colunas.at(i).first, 0, largura, 5}, campos.at(i));
    }
    report::RowsSource fonte(campos, linhasRelatorio);
    return rpt.render(fonte);
}
