#pragma once

// Typing into the payment entry's grid as the cashier does.
#include "cashdesk/TfrmOpeRcb.h"
#include "core/kit/CampoData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

// Chooses a kind in the list laid over column 0 of a line.
inline void escolhe(TfrmOpeRcb& d, int linha, const QString& forma)
{
    d.sg1->setCurrentCell(linha, TfrmOpeRcb::ColForma);
    d.cb1->setCurrentIndex(d.cb1->findText(forma));
}

// Types into a cell as the grid's own editor does; nothing when the cell cannot be reached.
inline bool digita(TfrmOpeRcb& d, int linha, int coluna, const QString& texto)
{
    d.sg1->setCurrentCell(linha, coluna);
    if (d.sg1->currentRow() != linha || d.sg1->currentColumn() != coluna)
        return false;
    for (QLineEdit* e : d.sg1->viewport()->findChildren<QLineEdit*>())
        if (e != static_cast<QLineEdit*>(d.wwDlcDatDep) && !e->isHidden()) {
            e->setText(texto);
            QMetaObject::invokeMethod(d.sg1, "commitData", Q_ARG(QWidget*, e));
            return true;
        }
    return false;
}
