#pragma once

#include "platform/report/PageModel.h"

#include <QList>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace report {

// Draws the pages of the model on a paged device (a printer, a PDF writer) whose page is already set up as
// the model's paper, starting a new device page for each page after the first. Draws only pages first..last
// (1-based, both included) when they are given.
void paint(const PageModel& model, QPainter& painter, QPagedPaintDevice& device, int first = 0, int last = 0);

// Prints on the printer as it is set up (paper, orientation and page range of the model are applied); a printer
// that prints to a file gets the file's folder created first. False when there was nothing to print or the
// printer could not print, with the reason in `reason` when given.
bool print(const PageModel& model, QPrinter& printer, QString* reason = nullptr);
// The models one after another as one job, each page on its own model's paper: a document of several reports
// printed to a file is one file. Empty models are left out; the page range counts the pages of the whole job.
bool print(const QList<PageModel>& models, QPrinter& printer, QString* reason = nullptr);

// The printer set-up dialog, then the print; a print that fails says so, naming the file or the printer and the
// reason. False when the model is empty, the dialog was cancelled or the print failed.
bool printWithDialog(const PageModel& model, QWidget* parent = nullptr);
// The same for a document of several reports, offered as the file of its first; printed to a file, the user is
// told where it went.
bool printWithDialog(const QList<PageModel>& models, QWidget* parent = nullptr);

// A report laid out on a paper: the same report on whatever paper it is asked for.
using LayOut = std::function<PageModel(QPageSize::PageSizeId paper)>;

// As above, for a report that prints on the chosen printer's paper: laid out on the default printer's paper for
// the dialog, then again on the paper chosen in it (a paper without a standard size keeps the first layout).
bool printWithDialog(const LayOut& layOut, QWidget* parent = nullptr);

// The preview window, from which the user may also print. Shows nothing for an empty model.
void preview(const PageModel& model, QWidget* parent = nullptr);

// The printer set-up dialog, then the preview on the printer chosen there. False when the model is empty or the
// dialog was cancelled.
bool previewWithDialog(const PageModel& model, QWidget* parent = nullptr);

// Puts a printer on the model's paper and offers to print to the model's file (pdfFileName), its folder created,
// before the printer set-up dialog: left to itself, the dialog would offer the title as a path ("PRÉ-M/M").
void prepare(QPrinter& printer, const PageModel& model);

// The name with the characters a file name cannot hold ("/", "\\", ":", "*", "?", quotes, "<", ">", "|",
// control characters) turned into "-", and no blanks around it.
QString safeFileName(const QString& name);

// The file a PDF of the model is offered as by the printer set-up dialog: the report's title (characters a
// file name cannot hold become "-") with ".pdf", in the user's documents folder.
QString pdfFileName(const PageModel& model);

// Writes the model as a PDF file, creating its folder when it does not exist. False when the model is empty or
// the file could not be written, with the reason in `reason` when given.
bool writePdf(const PageModel& model, const QString& path, QString* reason = nullptr);

// The message of a file that could not be written: the file and the reason.
QString fileFailure(const QString& path, const QString& reason);

// A file as the user knows it: inside his documents folder, its name from there ("Documentos/Guia.pdf");
// elsewhere, the whole path.
QString shownPath(const QString& path);

// Tells the user that a document went to the file, naming it as shownPath() does.
void tellSaved(const QString& path);

// Whether the printer writes a file rather than paper; the file is outputFileName().
bool printsToFile(const QPrinter& printer);

}  // namespace report
