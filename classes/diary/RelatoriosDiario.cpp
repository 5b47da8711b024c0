/*
 * Builds the printable pages for the lesson programme and for the two irregularity lists, from
 * rows the caller has already read. Each public function sets up a report, lays the common header,
 * places fields by column name in the detail band, turns its items into rows of values and hands
 * both to gera for rendering. Field names, column names and the order of values in a row are tied
 * together only by text and position, so a new column has to be added in all of them.
 */
#include "classes/diary/RelatoriosDiario.h"

#include "core/data/Datas.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

#include <algorithm>

namespace reldiario {

namespace {

// An invalid date prints as an empty text, so a missing date leaves its field blank.
QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString data(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The register header with the selection lines under it; y becomes where the page's own titles start.
report::Band& cabecalho(report::Report& rpt, const QString& titulo, const Selecao& s, double* fim = nullptr)
{
    report::Band& h = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    // The selection lines start at 26 and take 5 each. With period, teacher and class given, y
    // ends at 26 + 15 = 41 and the band is 49 high, the last 8 being left for column titles.
    double y = 26;
    QStringList linhas = {QStringLiteral("Período : ") + s.periodo};
    if (!s.professor.isEmpty())
        linhas << QStringLiteral("Professor : ") + s.professor;
    if (!s.turma.isEmpty())
        linhas << QStringLiteral("Turma : ") + s.turma;
    if (!s.linha.isEmpty())
        linhas << s.linha;
    for (const QString& l : linhas) {
        h.text({0, y, 190, 5}, l);
        y += 5;
    }
    h.height(y + 8);
    if (fim)
        *fim = y;
    return h;
}

// The labelled fields of an irregularity, one a line, the values in a column clear of the widest caption (measured
// in the bold font it prints in); the y under them.
double rotulados(report::Band& d, const QFont& fonte, const QList<QPair<QString, QString>>& campos)
{
    QFont negrito = fonte;
    negrito.setBold(true);
    // The value column starts at 55 at least and moves right when a caption, measured in bold,
    // needs more; the extra 1 keeps the two apart.
    double valores = 55;
    for (const auto& [rotulo, campo] : campos)
        valores = std::max(valores, report::textWidthMm(negrito, rotulo) + 1);
    double y = 0;
    for (const auto& [rotulo, campo] : campos) {
        d.text({0, y, valores, 5}, rotulo).bold();
        // The width shrinks as the column moves right, so the field still ends at 195.
        d.field({valores, y, 195 - valores, 5}, campo);
        y += 5;
    }
    return y;
}

// The director's block (the suggestion) and the secretary's (the providence taken), each with its date.
void providencias(report::Band& d, double y, const QString& sugerida, const QString& tomada, bool diretor, bool secretaria)
{
    // The two blocks stand side by side, 0 to 95 and 100 to 195, and each reaches 16 below y. The
    // band height set by the caller must leave room for that.
    if (diretor) {
        d.text({0, y + 1, 95, 5}, QStringLiteral("Uso do Diretor")).bold();
        d.text({0, y + 6, 45, 5}, sugerida);
        d.field({45, y + 6, 50, 5}, "Dsc_PrvSug");
        d.text({0, y + 11, 45, 5}, QStringLiteral("Data : "));
        d.field({45, y + 11, 50, 5}, "Dat_PrvSug");
    }
    if (secretaria) {
        d.text({100, y + 1, 95, 5}, QStringLiteral("Uso da Secretaria")).bold();
        d.text({100, y + 6, 40, 5}, tomada);
        d.field({140, y + 6, 55, 5}, "Dsc_Prv");
        d.text({100, y + 11, 40, 5}, QStringLiteral("Data : "));
        d.field({140, y + 11, 55, 5}, "Dat_Prv");
    }
}

// Each row must hold its values in the order of colunas, since the source pairs names and values
// by position.
report::PageModel gera(report::Report& rpt, const QStringList& colunas, const QList<QVariantList>& linhas)
{
    report::RowsSource fonte(colunas, linhas);
    return rpt.render(fonte);
}

}  // namespace

report::PageModel ImOpeFPA(const Selecao& s, const QList<fpa::Atividade>& atividades)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("OPERAR FPA");
    rpt.skipWhenEmpty = true;
    double y = 0;
    report::Band& h = cabecalho(rpt, QStringLiteral("OPERAR FPA - FICHA DE PROGRAMAÇÃO DE AULAS"), s, &y);
    // The titles wrap in their columns and each value stands inside its cell, so a lesson's number never touches
    // the activity beside it.
    report::Table tabela;
    // The widths add up to 195. The position in this list is the index given to tabela.cell below,
    // so moving a column means renumbering the cells.
    const QList<std::pair<double, QString>> colunas = {{20, "Data"}, {10, "Aula~Nº"}, {11, "Lição~Nº"},
                                                       {59, "Tipo de Atividade"}, {17, "Duração~( min. )"},
                                                       {53, "Último Item Ensinado"}, {25, "Andamento"}};
    for (const auto& [largura, titulo] : colunas)
        tabela.column(largura, titulo, Qt::AlignLeft);
    tabela.layHeadings(h, y, rpt.font);
    report::Band& d = rpt.detail(5);
    d.field(tabela.cell(0, 5), "Dat_Aul");
    d.field(tabela.cell(1, 5), "Num_Aul").alignRight();
    d.field(tabela.cell(2, 5), "Num_Lic").alignRight();
    d.field(tabela.cell(3, 5), "Tip_Atv");
    d.field(tabela.cell(4, 5), "Dur_Atv").alignRight();
    d.field(tabela.cell(5, 5), "Dsc_UltIte");
    d.field(tabela.cell(6, 5), "Dsc_And");
    QList<QVariantList> linhas;
    for (const fpa::Atividade& a : atividades)
        linhas << QVariantList{a.datAul.isValid() ? data(a.datAul) : QString(), a.numAul, a.numLic, a.tipAtv, a.durAtv,
                               a.ultIte, a.andamento};
    return gera(rpt, {"Dat_Aul", "Num_Aul", "Num_Lic", "Tip_Atv", "Dur_Atv", "Dsc_UltIte", "Dsc_And"}, linhas);
}

report::PageModel ImRitPro(const Selecao& s, const QList<rit::Irregularidade>& irregularidades)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("RIT DO PROFESSOR");
    rpt.skipWhenEmpty = true;
    cabecalho(rpt, QStringLiteral("RIT - RELATÓRIO DAS IRREGULARIDADES NA TURMA - PROFESSOR"), s);
    // Four labelled lines take 20 and the blocks under them 16, so 42 leaves 6 free before the
    // next irregularity.
    report::Band& d = rpt.detail(42);
    const QList<QPair<QString, QString>> campos = {{"Aluno : ", "Aluno"},
                                                   {"Data : ", "Dat_Irg"},
                                                   {"Irregularidade : ", "Dsc_Irg"},
                                                   {"Nº da(s) lição(ões) em atraso : ", "Num_LicAtr"}};
    // rotulados runs as an argument: it lays the labelled fields first, and the y it returns is
    // where the blocks begin.
    providencias(d, rotulados(d, rpt.font, campos), QStringLiteral("Providência a ser tomada : "),
                 QStringLiteral("Providência tomada : "), true, true);
    QList<QVariantList> linhas;
    for (const rit::Irregularidade& r : irregularidades)
        linhas << QVariantList{QString::number(r.codAlu) + " - " + r.nomAlu, data(r.datIrg), r.dscIrg, r.numLicAtr,
                               r.prvSug, data(r.datPrvSug), r.prv, data(r.datPrv)};
    return gera(rpt, {"Aluno", "Dat_Irg", "Dsc_Irg", "Num_LicAtr", "Dsc_PrvSug", "Dat_PrvSug", "Dsc_Prv", "Dat_Prv"},
                linhas);
}

report::PageModel ImRitSec(const Selecao& s, rit::Modo modo, const QList<rit::Irregularidade>& irregularidades)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("RIT DE SECRETARIA");
    rpt.skipWhenEmpty = true;
    cabecalho(rpt, QStringLiteral("RIT - RELATÓRIO DAS IRREGULARIDADES NAS TURMAS - SECRETARIA"), s);
    // Listing by student, teacher or date drops that field from the detail, as it would be the
    // same on each row; the two pending modes keep all three.
    QList<QPair<QString, QString>> campos;
    if (modo != rit::Modo::Aluno)
        campos << qMakePair(QStringLiteral("Aluno : "), QStringLiteral("Aluno"));
    if (modo != rit::Modo::Professor)
        campos << qMakePair(QStringLiteral("Professor : "), QStringLiteral("Nom_Hor"));
    if (modo != rit::Modo::Data)
        campos << qMakePair(QStringLiteral("Data : "), QStringLiteral("Dat_Irg"));
    campos << qMakePair(QStringLiteral("Irregularidade : "), QStringLiteral("Dsc_Irg"))
           << qMakePair(QStringLiteral("Nº da(s) lição(ões) em atraso : "), QStringLiteral("Num_LicAtr"))
           << qMakePair(QStringLiteral("Turma : "), QStringLiteral("Sgl_Tur"))
           << qMakePair(QStringLiteral("Faltas no período : "), QStringLiteral("Num_Fal"))
           << qMakePair(QStringLiteral("Dias : "), QStringLiteral("Dias"));
    // Without a suggestion there is nothing to show in either block; without a providence only the
    // director's block is printed; the other modes print both.
    const bool diretor = modo != rit::Modo::SemSugestao;
    const bool secretaria = diretor && modo != rit::Modo::SemProvidencia;
    // The height follows the fields kept. By student there are 7, giving 35 + 17 = 52; without
    // suggestion there are 8 and no blocks, giving 40 + 5 = 45.
    report::Band& d = rpt.detail(5.0 * campos.size() + (diretor ? 17 : 5));
    providencias(d, rotulados(d, rpt.font, campos), QStringLiteral("Providência a ser Tomada : "),
                 QStringLiteral("Providência Tomada : "), diretor, secretaria);
    QList<QVariantList> linhas;
    // The rows carry the full set of columns in each mode; the fields placed above decide which of
    // them are printed.
    for (const rit::Irregularidade& r : irregularidades)
        linhas << QVariantList{QString::number(r.codAlu) + " - " + r.nomAlu, r.nomHor, data(r.datIrg), r.dscIrg,
                               r.numLicAtr, r.sglTur, r.numFal, DiasAulaParaTexto(r.flgDiaAul), r.prvSug,
                               data(r.datPrvSug), r.prv, data(r.datPrv)};
    return gera(rpt, {"Aluno", "Nom_Hor", "Dat_Irg", "Dsc_Irg", "Num_LicAtr", "Sgl_Tur", "Num_Fal", "Dias", "Dsc_PrvSug",
                      "Dat_PrvSug", "Dsc_Prv", "Dat_Prv"},
                linhas);
}

}  // namespace reldiario
