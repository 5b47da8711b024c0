#pragma once

#include "collection/ArquivoRetorno.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QStringList>

namespace report {
struct PageModel;
}

namespace tolbrin {

// What the viewer shows of a return file: the header's credit date ("dd/mm/yy") and one row per detail line, up
// to the trailer or the file's end, with the student found by the document (looked up in one bound statement).
struct VisualizacaoRetorno {
    QString credito;
    // NNumDoc, Cod_Alu, NomeAlu, DataCred, Nivel, Num_Par, Vlr_pago, Dsc_Ocorr, NumSeq, CARTEIRA, agencia, conta
    QList<QStringList> linhas;
};
VisualizacaoRetorno VisualizaRetorno(db::Connection& c, const QList<QByteArray>& linhas);

// "Visualização do arquivo de Retorno" (landscape, A4).
struct TFrmRelVisRet {
    static report::PageModel Relatorio(const QString& arquivo, const ContaRetorno& conta, const VisualizacaoRetorno& v);
};

}  // namespace tolbrin
