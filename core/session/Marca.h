#pragma once

#include <QImage>

#include <QString>

// A program's brand picture, drawn at run time: its name under the suite's open book, with a sun of the
// program's own colour. The main window paints it on its background and the wait splash shows it.
QImage ImagemMarca(const QString& programa = QStringLiteral("Marvesta"));
