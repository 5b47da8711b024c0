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
};
