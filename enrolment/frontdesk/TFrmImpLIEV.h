#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class QueryDataSet;
}
namespace report {
struct PageModel;
}

// The printed list of interested people and the two letters to one of them ("Letter" paper, portrait).
struct TFrmImpLIEV {
    // The list as the screen shows it; titulo "INTERESSADOS" or "ESPERA DE VAGA".
    static report::PageModel Lista(db::QueryDataSet& lista, const QString& titulo);
    // The letter announcing a free place (vaga) or asking whether the available times changed, to the entry of
    // the key and name; no page when the entry is gone.
    static report::PageModel Carta(bool vaga, const QString& numPer, const QDateTime& dat, const QString& nome);
};
