#include "platform/report/Output.h"

#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace report {

namespace {

// The paper of the model with no margins: the page model's coordinates start at the paper's corner.
QPageLayout layoutOf(const PageModel& model)
{
    return QPageLayout(QPageSize(model.paper), model.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A printer on the model's paper.
void preparePaper(QPrinter& printer, const PageModel& model)
{
    printer.setPageLayout(layoutOf(model));
    printer.setDocName(model.documentName);
}

}  // namespace

void prepare(QPrinter& printer, const PageModel& model)
{
    preparePaper(printer, model);
    // The print dialog refuses a file whose folder is missing, and a new account may have no documents folder yet.
    const QString file = pdfFileName(model);
    QDir().mkpath(QFileInfo(file).absolutePath());
    printer.setOutputFileName(file);
    printer.setOutputFormat(QPrinter::NativeFormat);
}

namespace {

// Why a file cannot be written where it is named, its folder created first when missing; empty when it can. The
// file is left open for writing when it can.
QString openForWriting(QFile& file)
{
    const QFileInfo info(file.fileName());
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("a pasta %1 não existe e não pôde ser criada").arg(folder);
    if (info.isDir())
        return QStringLiteral("já existe uma pasta com esse nome");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    if (info.exists() && !info.isWritable())
        return QStringLiteral("o arquivo está protegido contra gravação");
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("não há permissão de gravação na pasta %1").arg(folder);
    return QStringLiteral("o arquivo não pôde ser aberto para gravação (%1)").arg(file.errorString());
}

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// A text as it fits its field: a left-aligned line past its field ends in an ellipsis rather than run over the next
// column, or, in a field too narrow for any of it before the ellipsis, is cut at the field's right edge; one past it
// by no more than a millimetre only takes the gap between the columns. Wrapped and several-line texts, and
// centred or right-aligned ones (amounts), are drawn whole.
struct Fit {
    QString text;
    bool cut = false;
};

Fit fitted(const Item& item, const QPainter& painter, const QRectF& rect, double dotsPerMm)
{
    if (item.wrap || rect.width() <= 0 || item.text.contains('\n')
        || (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)))
        return {item.text};
    const QFontMetrics metrics = painter.fontMetrics();
    // Trailing blanks print nothing: a caption such as "Endereço : " is whole while its letters fit.
    qsizetype letras = item.text.size();
    while (letras > 0 && item.text.at(letras - 1).isSpace())
        --letras;
    if (metrics.horizontalAdvance(item.text.left(letras)) <= rect.width() + dotsPerMm)
        return {item.text};
    const QString elided = metrics.elidedText(item.text, Qt::ElideRight, qRound(rect.width()));
    return elided.size() > 1 ? Fit{elided} : Fit{item.text, true};
}

void drawPage(const Page& page, QPainter& painter, double dotsPerMm)
{
    const auto toDevice = [dotsPerMm](const QRectF& r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
    for (const Item& item : page.items) {
        const QRectF rect = toDevice(item.rect);
        switch (item.kind) {
        case ItemKind::Text:
            painter.setFont(item.font);
            painter.setPen(item.color);
            if (const Fit fit = fitted(item, painter, rect, dotsPerMm); fit.cut) {
                // Cut at the sides only: the field's height may be less than the line's.
                painter.save();
                painter.setClipRect(QRectF(rect.left(), rect.top() - rect.height(), rect.width(), rect.height() * 3));
                painter.drawText(rect, int(item.alignment | Qt::AlignTop) | Qt::TextDontClip, fit.text);
                painter.restore();
            } else {
                painter.drawText(rect,
                                 int(item.alignment | Qt::AlignTop) | Qt::TextDontClip | (item.wrap ? Qt::TextWordWrap : 0),
                                 fit.text);
            }
            break;
        case ItemKind::Line:
            painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case ItemKind::Rect:
            painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case ItemKind::Image:
            if (item.image)
                painter.drawImage(rect, *item.image);
            break;
        }
    }
}

}  // namespace

void paint(const PageModel& model, QPainter& painter, QPagedPaintDevice& device, int first, int last)
{
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    bool firstDrawn = true;
    for (int n = 1; n <= model.pages.size(); ++n) {
        if ((first > 0 && n < first) || (last > 0 && n > last))
            continue;
        if (!firstDrawn)
            device.newPage();
        firstDrawn = false;
        drawPage(model.pages.at(n - 1), painter, dotsPerMm);
    }
}

bool print(const PageModel& model, QPrinter& printer, QString* reason) { return print(QList<PageModel>{model}, printer, reason); }

bool print(const QList<PageModel>& models, QPrinter& printer, QString* reason)
{
    QList<const PageModel*> filled;
    for (const PageModel& m : models)
        if (!m.isEmpty())
            filled << &m;
    if (filled.isEmpty())
        return false;
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(*filled.first()));
    printer.setDocName(filled.first()->documentName);
    if (printsToFile(printer)) {
        QFile file(printer.outputFileName());
        const QString fault = openForWriting(file);
        if (!fault.isEmpty()) {
            setReason(reason, fault);
            return false;
        }
    }
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int first = range ? printer.fromPage() : 0, last = range ? printer.toPage() : 0;
    QPainter painter;
    if (!painter.begin(&printer)) {
        setReason(reason, QStringLiteral("a impressão não pôde ser iniciada"));
        return false;
    }
    const double dotsPerMm = printer.logicalDpiX() / 25.4;
    int n = 0;
    bool firstDrawn = true;
    for (const PageModel* m : filled) {
        for (const Page& page : m->pages) {
            ++n;
            if ((first > 0 && n < first) || (last > 0 && n > last))
                continue;
            if (!firstDrawn) {
                // The next report's paper applies from the page that follows.
                printer.setPageLayout(layoutOf(*m));
                printer.newPage();
            }
            firstDrawn = false;
            drawPage(page, painter, dotsPerMm);
        }
    }
    if (painter.end())
        return true;
    setReason(reason, QStringLiteral("a impressão não foi concluída"));
    return false;
}

namespace {

// The print of what the dialog chose: a file printed to is named to the user, a failure says why.
bool printChosen(const QList<PageModel>& models, QPrinter& printer)
{
    QString reason;
    if (print(models, printer, &reason)) {
        if (printsToFile(printer))
            tellSaved(printer.outputFileName());
        return true;
    }
    ui::Prompts::error(printsToFile(printer)
                           ? fileFailure(printer.outputFileName(), reason)
                           : QStringLiteral("A impressora %1 não imprimiu o documento: %2.").arg(printer.printerName(), reason));
    return false;
}

}  // namespace

bool printWithDialog(const PageModel& model, QWidget* parent)
{
    return printWithDialog([&model](QPageSize::PageSizeId) { return model; }, parent);
}

bool printWithDialog(const QList<PageModel>& models, QWidget* parent)
{
    const auto filled = std::find_if(models.cbegin(), models.cend(), [](const PageModel& m) { return !m.isEmpty(); });
    if (filled == models.cend())
        return false;
    int pages = 0;
    for (const PageModel& m : models)
        pages += int(m.pages.size());
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, *filled);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pages);
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    return printChosen(models, printer);
}

bool printWithDialog(const LayOut& layOut, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QPageSize::PageSizeId standard = printer.pageLayout().pageSize().id();
    PageModel model = layOut(standard == QPageSize::Custom ? QPageSize::A4 : standard);
    if (model.isEmpty())
        return false;
    prepare(printer, model);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(model.pages.size()));
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    const QPageSize::PageSizeId chosen = printer.pageLayout().pageSize().id();
    if (chosen != model.paper && chosen != QPageSize::Custom)
        model = layOut(chosen);
    return printChosen(QList<PageModel>{model}, printer);
}

namespace {

// The preview draws with no file named; a file the user chose to print to is named by then.
void showPreview(const PageModel& model, QPrinter& printer, QWidget* parent)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(model.documentName);
    QString saved;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&model, &saved](QPrinter* target) {
        if (print(model, *target) && printsToFile(*target))
            saved = target->outputFileName();
    });
    ui::runModal(dialog);
    if (!saved.isEmpty())
        tellSaved(saved);
}

}  // namespace

void preview(const PageModel& model, QWidget* parent)
{
    if (model.isEmpty())
        return;
    // No file named here: where the machine has no printer the preview's printer is a PDF writer, which would
    // leave an empty file under the report's name before the user chose to print at all.
    QPrinter printer(QPrinter::HighResolution);
    preparePaper(printer, model);
    showPreview(model, printer, parent);
}

bool previewWithDialog(const PageModel& model, QWidget* parent)
{
    if (model.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, model);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(model.pages.size()));
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    showPreview(model, printer, parent);
    return true;
}

QString safeFileName(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    return name.trimmed().replace(forbidden, QStringLiteral("-"));
}

QString pdfFileName(const PageModel& model)
{
    QString name = safeFileName(model.documentName);
    if (name.isEmpty())
        name = QStringLiteral("Relatório");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name + ".pdf");
}

bool writePdf(const PageModel& model, const QString& path, QString* reason)
{
    if (model.isEmpty())
        return false;
    QFile file(path);
    const QString fault = openForWriting(file);
    if (!fault.isEmpty()) {
        setReason(reason, fault);
        return false;
    }
    bool written = false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layoutOf(model));
        writer.setTitle(model.documentName);
        QPainter painter;
        if (painter.begin(&writer)) {
            paint(model, painter, writer);
            written = painter.end();
        }
    }
    written = written && file.flush() && file.error() == QFileDevice::NoError;
    if (written)
        return true;
    // A half-written file under the document's name would pass for the document.
    setReason(reason, file.error() == QFileDevice::NoError ? QStringLiteral("a gravação falhou")
                                                           : QStringLiteral("a gravação falhou (%1)").arg(file.errorString()));
    file.remove();
    return false;
}

QString fileFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("O arquivo %1 não foi gravado: %2.").arg(shownPath(path), reason);
}

QString shownPath(const QString& path)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString inside = QDir(documents).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (documents.isEmpty() || inside.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(inside))
        return QDir::toNativeSeparators(path);
    return QDir::toNativeSeparators(QStringLiteral("Documentos/") + inside);
}

void tellSaved(const QString& path)
{
    ui::Prompts::information(QStringLiteral("Documento gravado em %1.").arg(shownPath(path)));
}

bool printsToFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

}  // namespace report
