/*
 * Prints a student's instalments as a landscape table, grouped by class or level. Renderiza binds
 * and opens the grid's query, copies its rows into memory and lays out thirteen columns over that
 * copy, so paper and screen draw on the same computed values. The dialog class has no window of
 * its own: exec takes its input from dynamic properties set beforehand, renders, and hands the
 * pages to the printer dialog.
 */
#include "enrolment/records/TFrmImpFF.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <memory>

namespace {

// The grid's rows, read once, as the report's records.
report::RowsSource linhasDaGrade(db::QueryDataSet& grade)
{
    // Names and values are gathered by the same field index, which is what ties each value to its
    // column name in the report.
    QStringList colunas;
    for (int i = 0; i < grade.fieldCount(); ++i)
        colunas << grade.field(i).name;
    QList<QVariantList> linhas;
    // The walk leaves the dataset at its end. The returned source holds copies, so it doesn't need
    // the dataset afterwards.
    for (grade.first(); !grade.eof(); grade.next()) {
        QVariantList linha;
        for (int i = 0; i < grade.fieldCount(); ++i)
            linha << grade.value(i);
        linhas << linha;
    }
    return report::RowsSource(colunas, linhas);
}

// A null field gives an empty string, so the cell stays blank.
QString texto(const report::Context& c, const char* nome) { return c.field(QString::fromLatin1(nome)).toString().trimmed(); }

// Used for the columns that may carry a suffix or a word in place of an amount, which a plain
// numeric mask could not take.
QString moeda(const report::Context& c, const char* nome) { return TFrmImpFF::ValorNaTela(c.field(QString::fromLatin1(nome))); }

}  // namespace

QString TFrmImpFF::ValorNaTela(const QVariant& valor)
{
    const QString texto = valor.toString();
    // Splits at the first space and formats only what precedes it. For "30.00 DB" the space is at
    // 5: "30.00" is formatted and " DB", its space included, is put back unchanged. "594.00" has
    // no space and is formatted whole, as is a word such as "ISENTO".
    const qsizetype espaco = texto.indexOf(QLatin1Char(' '));
    return espaco < 0 ? FormataNumero(texto) : FormataNumero(texto.left(espaco)) + texto.mid(espaco);
}

TFrmImpFF::TFrmImpFF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImpFF"));
}

// Static, so the pages can be produced without creating the dialog. codCur and numNiv left at
// their defaults are bound as empty values.
report::PageModel TFrmImpFF::Renderiza(const QString& modo, const QString& numPer, int codAlu, const QVariant& codCur,
                                       const QVariant& numNiv)
{
    const SessionState& s = App::instance().session();
    // Compared in the stored form; the converted form appears only in the heading.
    const bool lirvane = numPer == s.sNumPerLV;
    std::unique_ptr<db::QueryDataSet> grade(TDmOpePeriodo::wwQryFF(nullptr));
    grade->bind(QStringLiteral("NUM_PER"), numPer).bind(QStringLiteral("COD_ALU"), codAlu);
    // Num_Tur is bound empty each time: the sheet isn't narrowed to one class, and the FFTurma
    // group below separates them instead.
    grade->bind(QStringLiteral("Cod_Cur"), codCur).bind(QStringLiteral("Num_Niv"), numNiv).bind(QStringLiteral("Num_Tur"), QVariant());
    grade->bind(QStringLiteral("ABERTA"), 0);
    grade->open();
    // Taken after open, since it needs both the field list and the rows.
    report::RowsSource fonte = linhasDaGrade(*grade);

    report::Report rpt;
    rpt.documentName = QStringLiteral("Ficha Financeira");
    rpt.skipWhenEmpty = true;
    rpt.page.orientation = QPageLayout::Landscape;
    report::Band& topo = rpt.pageHeader(30);
    topo.text({0, 0, 60, 6}, QStringLiteral(" PELX  -  Marvesta")).bold();
    topo.text({180, 0, 50, 5}, ObtemDataHoraServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    topo.expr({230, 0, 29.4, 5}, [](const report::Context& c) { return QStringLiteral("Página : ") + QString::number(c.pageNumber()); })
        .alignRight();
    topo.text({0, 7, 259.4, 6}, QStringLiteral("FICHA FINANCEIRA")).bold().size(12).centre();
    topo.text({0, 14, 150, 5}, s.Sgl_Uni.trimmed() + QStringLiteral(" - ") + s.Nom_Ope.trimmed());
    // Mode "TROU" keeps the class wording even when the period is Lirvane's: the heading then
    // shows "Período : " and the group "Turma : ". In another mode the same period gives "Curso :
    // LIRVANE" and "Nível : ".
    const bool cursoLinha = lirvane && modo != QLatin1String("TROU");
    topo.text({150, 14, 109.4, 5}, cursoLinha ? QStringLiteral("Curso : LIRVANE") : QStringLiteral("Período : ") + ConvertePeriodo(numPer, 1));
    // The number comes from the argument, while the name is read from the report's current row.
    topo.expr({0, 20, 259.4, 5}, [codAlu](const report::Context& c) {
        return QStringLiteral("Aluno : ") + QString::number(codAlu) + QStringLiteral(" - ") + texto(c, "Nom_Alu");
    }).bold();
    topo.line({0, 27, 259.4, 0});
    report::Group& turma = rpt.group(QStringLiteral("FFTurma"));
    report::Band& cab = turma.header(13);
    cab.expr({0, 0, 80, 5}, [](const report::Context& c) { return QStringLiteral("Idioma : ") + texto(c, "Dsc_Idi"); });
    cab.expr({80, 0, 80, 5}, [cursoLinha](const report::Context& c) {
        return (cursoLinha ? QStringLiteral("Nível : ") : QStringLiteral("Turma : ")) + texto(c, "FFTurma");
    }).bold();
    // Titles, widths and the cell expressions further down are three parallel lists of thirteen,
    // matched by position. A column added to or moved in one must be added to or moved in the
    // others, as the loops index the widths with the other lists' positions.
    const QStringList titulos{QStringLiteral("Parcela"), QStringLiteral("Valor Parc."), QStringLiteral("Desconto"),
                              QStringLiteral("Vlr. Desc."), QStringLiteral("Multa"), QStringLiteral("Saldo Db/Cr"),
                              QStringLiteral("A Receber"), QStringLiteral("Recebido"), QStringLiteral("Data/hora Receb."),
                              QStringLiteral("Operador - Recebimento"), QStringLiteral("Tar.Bnc."), QStringLiteral("Vencimento"),
                              QStringLiteral("Data da Devolução")};
    // The operator's name takes the room a date does not need; a title wider than its column wraps in it.
    const QList<double> larguras{12, 17, 15, 17, 16, 20, 19, 17, 26, 44, 16, 20, 20.4};
    // Each left edge is the sum of the widths before it: 0, 12, 29, 44 and so on. The widths add
    // up to 259.4 mm, the same as the heading's rule, so widening one column means narrowing
    // another.
    double x = 0;
    for (int i = 0; i < titulos.size(); ++i) {
        cab.text({x, 7, larguras.at(i), 5}, titulos.at(i)).bold().size(7);
        x += larguras.at(i);
    }
    report::Band& d = rpt.detail(5);
    const QList<std::function<QString(const report::Context&)>> colunas{
        [](const report::Context& c) { return texto(c, "Parcela"); },
        [](const report::Context& c) { return moeda(c, "ValorParcela"); },
        [](const report::Context& c) { return FormataPercentual(c.field(QStringLiteral("PerDesconto"))); },
        [](const report::Context& c) { return moeda(c, "ValorDesconto"); },
        [](const report::Context& c) { return moeda(c, "ValorMulta"); },
        [](const report::Context& c) { return moeda(c, "ValorDebCre"); },
        [](const report::Context& c) { return moeda(c, "ValorPagar"); },
        [](const report::Context& c) { return moeda(c, "ValorPgto"); },
        [](const report::Context& c) {
            // A null or unreadable value gives an invalid date, tested here so that an instalment
            // not yet received leaves the cell blank. The two date columns below do the same.
            const QDateTime t = c.field(QStringLiteral("Dat_HorPgt")).toDateTime();
            return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
        },
        [](const report::Context& c) { return texto(c, "Nom_Usu"); },
        [](const report::Context& c) { return moeda(c, "ValorTarifaBanco"); },
        [](const report::Context& c) {
            const QDate v = c.field(QStringLiteral("Dat_Ven")).toDate();
            return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        },
        [](const report::Context& c) {
            const QDate v = c.field(QStringLiteral("Dat_Dvl")).toDate();
            return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        }};
    // Starts again from the left edge so that the cells fall under their titles.
    x = 0;
    for (int i = 0; i < colunas.size(); ++i) {
        d.expr({x, 0, larguras.at(i), 5}, colunas.at(i)).size(7);
        x += larguras.at(i);
    }
    return rpt.render(fonte);
}

// Replaces the usual modal loop: no window is shown, so the printer dialog gets this dialog's
// parent as its own. A property not set arrives as an invalid QVariant, giving an empty text, a
// student number of 0, or an empty course or level.
int TFrmImpFF::exec()
{
    try {
        report::printWithDialog(Renderiza(property("Modo").toString(), property("Periodo").toString(), property("CodAluno").toInt(),
                                          property("CodCurso"), property("NumNivel")),
                                parentWidget());
    } catch (const std::exception& e) {
        // A database or printing error is shown here and ends as Rejected, so it doesn't travel on
        // into the code that opened the screen.
        erros::Mostra(e);
        return QDialog::Rejected;
    }
    return QDialog::Accepted;
}

// Screens are opened by this text, which differs from the class name; changing it would break
// callers that ask for "TFrmImFF".
REGISTER_SCREEN("TFrmImFF", OpenMode::Modal, TFrmImpFF)
