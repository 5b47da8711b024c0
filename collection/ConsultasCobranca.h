#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace report {
struct PageModel;
}

namespace tolbrin {

// A row of a query screen's list: the texts of its columns, as shown.
struct ListaConsulta {
    QStringList titulos;
    QList<QStringList> linhas;
};

// The remittance batches, newest first, with the titles each still marks.
ListaConsulta ListaRemessas(db::Connection& c);
// The processed returns, newest first, with the owner of the bulletin that received each.
ListaConsulta ListaRetornos(db::Connection& c);

// "REMESSAS GERADAS PARA BANCO": the titles batch lote still marks (portrait, Letter).
struct TQRPRemGerBnc {
    static report::PageModel Relatorio(db::Connection& c, int lote, QDate datRem);
};

// "COBRANÇAS RECEBIDAS DO BANCO": the instalments return codSeqRet settled (portrait, A4).
struct TQRPCobRec {
    static report::PageModel Relatorio(db::Connection& c, int codSeqRet);
};

// The liquidations of a processed return that found no instalment, every row whether or not its student and level
// are registered (portrait, Letter).
struct TQRPLiqNaoEnc {
    static report::PageModel Relatorio(db::Connection& c, int codSeqRet);
};

// The document search's answer: the lines of the result memo, or the message when nothing is found.
QStringList PesquisaDocumento(db::Connection& c, const QString& documento);

}  // namespace tolbrin
