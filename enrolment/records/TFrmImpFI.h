#pragma once

#include "platform/report/PageModel.h"

#include <QString>
#include <QVariantMap>

class QWidget;

// "FI - FICHA INDIVIDUAL DO ALUNO": the individual record as a form, one landscape Letter page. Values are keyed
// by TbAlunos' column names (with sNomEsc and sDscSer); Flg_Res marks the responsible party. Mode "FI" prints the
// open record's values and keeps the underscore line of an empty one to be filled in by hand (the bank-collection
// field always prints the list's text); mode "TROU" prints the record read for a transfer, empty values empty.
// The access password is never among the values.
class TFrmImpFI {
public:
    static report::PageModel Gera(const QString& modo, const QVariantMap& valores);
    // The values of mode "TROU": the student's record through QryFI.
    static QVariantMap ValoresTransferencia(int codAlu);
    // Printer set-up dialog, then the print.
    static void Imprime(const QString& modo, const QVariantMap& valores, QWidget* pai);
};
