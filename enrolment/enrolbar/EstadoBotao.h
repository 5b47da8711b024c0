#pragma once

#include <QWidget>

// The tri-state of the record screens' buttons: 0 off, 1 on (only when the screen allows it), 2 leave as it is.
inline void AplicaEstado(QWidget* w, int estado, bool disponivel = true)
{
    if (estado != 2)
        w->setEnabled(estado == 1 && disponivel);
}
