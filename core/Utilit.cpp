/*
 * Turns free text into a single word by trimming it and joining its parts with underscores.
 */
#include "core/Utilit.h"

QString TrocaEspacos(const QString& text)
{
    QString t = text.trimmed();
    t.replace(' ', '_');
    return t;
}
