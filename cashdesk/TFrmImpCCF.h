#pragma once

#include "platform/db/Money.h"
#include "platform/report/PageModel.h"

#include <QHash>
#include <QString>

// The CCF report ("FrmImpCCF - Relatório do CCF"): the CCF's header with the figures the screen shows, its
// first 16 bulletins, the cancelled documents (left out, with the first header, when the branch issues no
// invoices), the consolidated movements by account and the composition of the branch's balance. A CCF with no
// row prints the header and the composition alone.
struct TFrmImpCCF {
    int NumCCF = 0;
    // The screen's figures as shown, by the names of SpGeraCCF's outputs, and the initial balance computed.
    QHash<QString, QString> Figuras;
    db::Money SldAnt;
    bool SaldoAlterado = false;
    QString Intervalo;

    report::PageModel Monta() const;
};
