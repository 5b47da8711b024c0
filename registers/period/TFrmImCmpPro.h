#pragma once

#include "platform/report/PageModel.h"

#include <QDate>

// "Comprovante do Professor": the teacher's proof of one confirmed lesson of an extra activity.
class TFrmImCmpPro {
public:
    struct Aula {
        int codPro = 0;
        QString turma;  // level acronym "." number
        QDate data;
        QString horIni, horFim;
    };
    // Empty when the teacher is not registered.
    static report::PageModel Gera(const Aula& aula);
};
