#pragma once

#include <QImage>

// The program's brand picture, drawn at run time: the main window paints it on its background and the
// wait splash shows it.
QImage ImagemMarca();
