#pragma once

#include <QString>

namespace db {

// Typed text to be matched literally inside a LIKE pattern: its "%", "_" and "\" lose their meaning.
inline QString semCuringas(QString texto)
{
    texto.replace('\\', QStringLiteral("\\\\"));
    texto.replace('%', QStringLiteral("\\%"));
    texto.replace('_', QStringLiteral("\\_"));
    return texto;
}

}  // namespace db
