#pragma once

#include <QString>

// A new control with its object name (the name the tests and the screens' checks find it by).
template <class W>
W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}
