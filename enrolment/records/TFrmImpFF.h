#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>
#include <QString>

// "FICHA FINANCEIRA": one student's instalments of a period (or of one Lirvane level) with what was received,
// over the record grid's computed columns. Registered as "TFrmImFF" for the financial record's "&IMPRIMIR FF"
// (properties Modo "FF" or "TROU", CodAluno, Periodo, and for a Lirvane level CodCurso and NumNivel): running it
// prints through the printer set-up dialog.
class TFrmImpFF : public QDialog {
    Q_OBJECT

public:
    explicit TFrmImpFF(QWidget* parent = nullptr);
    int exec() override;

    static report::PageModel Renderiza(const QString& modo, const QString& numPer, int codAlu, const QVariant& codCur = {},
                                       const QVariant& numNiv = {});
    // One of the record grid's amount texts ("594.00", "30.00 DB", or a word in its place: "LIBERADA", "ISENTO") as a
    // person reads it, on the screen and on paper: "594,00", "30,00 DB", the word as it is.
    static QString ValorNaTela(const QVariant& valor);
};
