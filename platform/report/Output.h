#pragma once

#include "platform/report/PageModel.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace report {

// Draws the pages of the model on a paged device (a printer, a PDF writer) whose page is already set up as
// the model's paper, starting a new device page for each page after the first. Draws only pages first..last
// (1-based, both included) when they are given.
void paint(const PageModel& model, QPainter& painter, QPagedPaintDevice& device, int first = 0, int last = 0);

// Prints on the printer as it is set up (paper, orientation and page range of the model are applied).
// False when there was nothing to print or the printer could not start.
bool print(const PageModel& model, QPrinter& printer);

// The printer set-up dialog, then the print. False when the model is empty or the dialog was cancelled.
bool printWithDialog(const PageModel& model, QWidget* parent = nullptr);

// The preview window, from which the user may also print. Shows nothing for an empty model.
void preview(const PageModel& model, QWidget* parent = nullptr);

// The file a PDF of the model is offered as by the printer set-up dialog: the report's title (characters a
// file name cannot hold become "-") with ".pdf", in the user's documents folder.
QString pdfFileName(const PageModel& model);

// Writes the model as a PDF file. False when the model is empty or the file could not be written.
bool writePdf(const PageModel& model, const QString& path);

}  // namespace report
