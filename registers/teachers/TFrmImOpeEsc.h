#pragma once

#include "platform/report/PageModel.h"

#include <QString>

namespace db {
class DataSet;
}

// The printed exam scale: the rows of the scale shown, under the titles of the scale and the exam, with the
// columns of the scale kind (correction dates for the correction scale, hours for the others).
class TFrmImOpeEsc {
public:
    struct Parametros {
        QString periodo;       // stored form
        QString tipoEscala;    // "C", "A" or "F"
        QString sglUni;
        QString tituloEscala;
        QString tituloProva;
    };
    // Reads the scale from its first row; the data set is left on its first row.
    static report::PageModel Gera(const Parametros& p, db::DataSet& escala);
};
