#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sixty lines of 10 mm: three pages.
report::PageModel threePages()
{
    report::Report rpt;
    rpt.documentName = "Relatório de Prova";
    rpt.pageHeader(10).expr({0, 0, 60, 10}, [](const report::Context& c) {
        return "Página : " + QString::number(c.pageNumber());
    });
    rpt.detail(10).field({0, 0, 60, 10}, "Nome");
    rpt.detail(10).box({0, 0, 195.9, 10});
    rpt.pageFooter(5).line({0, 0, 195.9, 0});
    QList<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
        rows << QVariantList{QStringLiteral("LINHA %1 Ação").arg(i)};
    report::RowsSource source({"Nome"}, rows);
    return rpt.render(source);
}

// A PDF file with its page count, read from the page objects it declares.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    if (!data.startsWith("%PDF"))
        return -1;
    return int(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "));
}

}  // namespace

TEST(ReportOutput, PdfFileHasEveryPage)
{
    const report::PageModel m = threePages();
    ASSERT_EQ(m.pages.size(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("relatorio.pdf");
    ASSERT_TRUE(report::writePdf(m, path));
    EXPECT_GT(QFile(path).size(), 1000);
    EXPECT_EQ(pdfPages(path), 3);

    EXPECT_FALSE(report::writePdf(report::PageModel{}, dir.filePath("vazio.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("vazio.pdf")));
}

// A file goes where it is named, its folder made when missing; when it cannot, the reason says why.
TEST(ReportOutput, PdfFolderIsMadeOrTheReasonGiven)
{
    const report::PageModel m = threePages();
    QTemporaryDir dir;
    QString motivo;
    EXPECT_TRUE(report::writePdf(m, dir.filePath("sem/pasta/relatorio.pdf"), &motivo)) << motivo.toStdString();
    EXPECT_EQ(pdfPages(dir.filePath("sem/pasta/relatorio.pdf")), 3);

    QFile comum(dir.filePath("comum"));
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    EXPECT_FALSE(report::writePdf(m, dir.filePath("comum/relatorio.pdf"), &motivo));
    EXPECT_EQ(motivo, "a pasta " + dir.filePath("comum") + " não existe e não pôde ser criada");
    EXPECT_FALSE(report::writePdf(m, dir.filePath("sem"), &motivo));
    EXPECT_EQ(motivo, "já existe uma pasta com esse nome");
    EXPECT_EQ(report::fileFailure("/x/y.pdf", "motivo"), "O arquivo /x/y.pdf não foi gravado: motivo.");

    // The printer set-up dialog's print to file makes the folder too, and a file it cannot write is named.
    ui::ScriptedPrompts script;
    QString target;
    script.onDialog([&](QDialog& d) {
        auto* setup = qobject_cast<QPrintDialog*>(&d);
        setup->printer()->setOutputFormat(QPrinter::PdfFormat);
        setup->printer()->setOutputFileName(target);
        return int(QDialog::Accepted);
    });
    target = dir.filePath("nova/impresso.pdf");
    EXPECT_TRUE(report::printWithDialog(m));
    EXPECT_EQ(pdfPages(target), 3);
    EXPECT_EQ(script.texts(), QStringList{"Documento gravado em " + target + "."});
    script.clear();
    target = dir.filePath("comum/impresso.pdf");
    EXPECT_FALSE(report::printWithDialog(m));
    EXPECT_EQ(script.texts(), QStringList{report::fileFailure(target, "a pasta " + dir.filePath("comum") +
                                                                          " não existe e não pôde ser criada")});
}

TEST(ReportOutput, PrintsAfterThePrinterSetUpDialogOnlyWhenAccepted)
{
    const report::PageModel m = threePages();
    QTemporaryDir dir;
    ui::ScriptedPrompts script;
    int dialogs = 0;
    int answer = QDialog::Accepted;
    QString target;
    script.onDialog([&](QDialog& d) {
        ++dialogs;
        auto* setup = qobject_cast<QPrintDialog*>(&d);
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return int(QDialog::Rejected);
        EXPECT_EQ(setup->maxPage(), 3);
        setup->printer()->setOutputFormat(QPrinter::PdfFormat);
        setup->printer()->setOutputFileName(target);
        return answer;
    });

    target = dir.filePath("impresso.pdf");
    EXPECT_TRUE(report::printWithDialog(m));
    EXPECT_EQ(pdfPages(target), 3);

    // The page range chosen in the dialog is what prints.
    script.onDialog([&](QDialog& d) {
        auto* setup = qobject_cast<QPrintDialog*>(&d);
        setup->printer()->setOutputFormat(QPrinter::PdfFormat);
        setup->printer()->setOutputFileName(target);
        setup->printer()->setPrintRange(QPrinter::PageRange);
        setup->printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    target = dir.filePath("paginas.pdf");
    EXPECT_TRUE(report::printWithDialog(m));
    EXPECT_EQ(pdfPages(target), 2);

    script.onDialog([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    target = dir.filePath("cancelado.pdf");
    EXPECT_FALSE(report::printWithDialog(m));
    EXPECT_FALSE(QFile::exists(target));

    dialogs = 0;
    EXPECT_FALSE(report::printWithDialog(report::PageModel{}));
    EXPECT_EQ(dialogs, 0);
}

// A document of several reports printed to a file is one file with every report's pages, each on its own paper,
// and the user is told where it went; a file in the documents folder is named from there.
TEST(ReportOutput, SeveralReportsPrintToOneFileAndTheUserIsToldWhere)
{
    report::Report paisagem;
    paisagem.documentName = "Paisagem";
    paisagem.page.paper = QPageSize::A4;
    paisagem.page.orientation = QPageLayout::Landscape;
    paisagem.pageHeader(10).text({0, 0, 60, 10}, "PAISAGEM");
    report::RowsSource nada({}, {});
    const QList<report::PageModel> relatorios{threePages(), report::PageModel{}, paisagem.render(nada)};
    QTemporaryDir dir;
    const QString target = dir.filePath("guia.pdf");
    ui::ScriptedPrompts script;
    QString offered;
    script.onDialog([&](QDialog& d) {
        auto* setup = qobject_cast<QPrintDialog*>(&d);
        offered = QFileInfo(setup->printer()->outputFileName()).fileName();
        EXPECT_EQ(setup->maxPage(), 4);
        setup->printer()->setOutputFormat(QPrinter::PdfFormat);
        setup->printer()->setOutputFileName(target);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(report::printWithDialog(relatorios));
    EXPECT_EQ(offered, "Relatório de Prova.pdf");
    EXPECT_EQ(pdfPages(target), 4);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_EQ(pdf.count("/MediaBox [0 0 612.000000 792.000000]"), 3);
    EXPECT_EQ(pdf.count("/MediaBox [0 0 842.000000 595.000000]"), 1);
    EXPECT_EQ(script.texts(), QStringList{"Documento gravado em " + target + "."});

    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(report::shownPath(QDir(documentos).filePath("Guia.pdf")), "Documentos/Guia.pdf");
    EXPECT_EQ(report::shownPath(QDir(documentos).filePath("sub/Guia.pdf")), "Documentos/sub/Guia.pdf");
    EXPECT_EQ(report::shownPath("/outra/Guia.pdf"), "/outra/Guia.pdf");
}

// The printer set-up dialog offers a PDF named after the report, whatever its title holds, and still prints to
// the printer unless the user chooses the file.
TEST(ReportOutput, PdfIsOfferedUnderTheReportsTitle)
{
    report::PageModel m = threePages();
    m.documentName = "Relatório 1/2: Salas?";
    EXPECT_EQ(QFileInfo(report::pdfFileName(m)).fileName(), "Relatório 1-2- Salas-.pdf");
    m.documentName = "";
    EXPECT_EQ(QFileInfo(report::pdfFileName(m)).fileName(), "Relatório.pdf");

    m = threePages();
    ui::ScriptedPrompts script;
    QString offered;
    script.onDialog([&](QDialog& d) {
        offered = qobject_cast<QPrintDialog*>(&d)->printer()->outputFileName();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(report::printWithDialog(m));
    EXPECT_EQ(QFileInfo(offered).fileName(), "Relatório de Prova.pdf");
}

// A left-aligned text longer than its field stops at the field's edge (with an ellipsis, or cut), so it never runs
// over the next column.
TEST(ReportOutput, ALongTextStaysInItsField)
{
    report::Report rpt;
    rpt.detail(10).field({10, 0, 30, 10}, "Endereco");
    rpt.detail(10).field({2, 0, 4, 10}, "Resp");
    report::RowsSource source({"Endereco", "Resp"},
                              {{QStringLiteral("AVENIDA PRESIDENTE ANTÔNIO CARLOS, 615, SALA 1203"), QStringLiteral("RESPONSÁVEL")}});
    const report::PageModel m = rpt.render(source);

    QTemporaryDir pasta;
    QPdfWriter pagina(pasta.filePath("p.pdf"));
    pagina.setResolution(254);  // ten dots a millimetre
    QImage imagem(2100, 600, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    imagem.setDotsPerMeterX(10000);
    imagem.setDotsPerMeterY(10000);
    {
        QPainter pintor(&imagem);
        report::paint(m, pintor, pagina, 1, 1);
    }
    // Dark dots from x to x (in dots, ten a millimetre) down the first 60 mm of the page.
    const auto tinta = [&imagem](int de, int ate) {
        int n = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = de; x < ate; ++x)
                n += qGray(imagem.pixel(x, y)) < 128;
        return n;
    };
    // The fields stand 10 mm right of where the band puts them: the page's margin.
    EXPECT_GT(tinta(200, 500), 0);    // the address, in its field (20 to 50 mm)
    EXPECT_EQ(tinta(510, 2100), 0);   // nothing past it, but for a millimetre's leeway
    EXPECT_GT(tinta(120, 160), 0);    // the narrow field's text (12 to 16 mm), shortened...
    EXPECT_EQ(tinta(170, 200), 0);    // ...not run over the next field
}

TEST(ReportOutput, PreviewDrawsEveryPage)
{
    const report::PageModel m = threePages();
    ui::ScriptedPrompts script;
    int previews = 0;
    int pages = 0;
    QString title;
    script.onDialog([&](QDialog& d) {
        ++previews;
        auto* window = qobject_cast<QPrintPreviewDialog*>(&d);
        EXPECT_NE(window, nullptr);
        if (auto* widget = d.findChild<QPrintPreviewWidget*>()) {
            widget->updatePreview();
            pages = widget->pageCount();
        }
        title = d.windowTitle();
        return int(QDialog::Accepted);
    });
    report::preview(m);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(title, "Relatório de Prova");
    // Looking at a report writes no file, not even where no printer is installed and the preview prints to PDF.
    EXPECT_FALSE(QFileInfo::exists(report::pdfFileName(m)));

    report::preview(report::PageModel{});
    EXPECT_EQ(previews, 1);

    // Printed from the preview to a file, the user is told where it went.
    QTemporaryDir dir;
    const QString target = dir.filePath("previa.pdf");
    script.onDialog([&](QDialog& d) {
        auto* window = qobject_cast<QPrintPreviewDialog*>(&d);
        window->printer()->setOutputFormat(QPrinter::PdfFormat);
        window->printer()->setOutputFileName(target);
        d.findChild<QPrintPreviewWidget*>()->print();
        return int(QDialog::Accepted);
    });
    report::preview(m);
    EXPECT_EQ(pdfPages(target), 3);
    EXPECT_EQ(script.texts(), QStringList{"Documento gravado em " + target + "."});
}

// A report for the chosen printer's paper is laid out again on the paper chosen in the set-up dialog.
TEST(ReportOutput, PrintsOnThePaperChosenInTheDialog)
{
    QTemporaryDir dir;
    ui::ScriptedPrompts script;
    const QString target = dir.filePath("carta.pdf");
    script.onDialog([&](QDialog& d) {
        auto* setup = qobject_cast<QPrintDialog*>(&d);
        setup->printer()->setOutputFormat(QPrinter::PdfFormat);
        setup->printer()->setOutputFileName(target);
        setup->printer()->setPageSize(QPageSize(QPageSize::Legal));
        return int(QDialog::Accepted);
    });
    QList<QPageSize::PageSizeId> laidOut;
    EXPECT_TRUE(report::printWithDialog([&](QPageSize::PageSizeId paper) {
        laidOut << paper;
        report::PageModel m = threePages();
        m.paper = paper;
        m.size = QPageSize(paper).size(QPageSize::Millimeter);
        return m;
    }));
    ASSERT_EQ(laidOut.size(), 2);
    EXPECT_EQ(laidOut.last(), QPageSize::Legal);
    EXPECT_EQ(pdfPages(target), 3);
}

// The preview that follows the printer set-up opens only when the set-up is accepted.
TEST(ReportOutput, PreviewAfterThePrinterSetUp)
{
    const report::PageModel m = threePages();
    ui::ScriptedPrompts script;
    QStringList shown;
    int answer = QDialog::Accepted;
    script.onDialog([&](QDialog& d) {
        shown << (qobject_cast<QPrintDialog*>(&d) ? "setup" : qobject_cast<QPrintPreviewDialog*>(&d) ? "preview" : "other");
        return answer;
    });
    EXPECT_TRUE(report::previewWithDialog(m));
    EXPECT_EQ(shown, QStringList({"setup", "preview"}));
    shown.clear();
    answer = QDialog::Rejected;
    EXPECT_FALSE(report::previewWithDialog(m));
    EXPECT_EQ(shown, QStringList({"setup"}));
}
