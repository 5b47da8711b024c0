#pragma once

#include "collection/ArquivoRetorno.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolbrin {

// A return file read, checked against the branch and against the returns already processed; nothing written.
struct RetornoPreparado {
    QString arquivo;
    QByteArray sha256;
    Retorno retorno;
    // The notice is lower than the last one processed for the company: the user confirms before processing.
    bool avisoInferior = false;
};

// The preconditions of processing on the user's connection: the accounts of "DC", "RU" and "TB" and the user's
// open bulletin, whose number is returned. Throws RetornoRecusado with the message the user sees.
int ConferePreRequisitos(db::Connection& c, int codUsu, const QString& sglUni);

// Reads and checks the file; throws RetornoRecusado (damaged, not this branch's account, or already processed:
// the same bytes under any name or the same notice of the company).
RetornoPreparado PreparaRetorno(db::Connection& c, const QString& arquivo);

// A liquidation as SpRecebMovBco answered it.
struct LiquidacaoProcessada {
    LiquidacaoRetorno linha;
    bool erroLiquidacao = false;
    bool erroValor = false;
};

struct RetornoProcessado {
    int CodSeqRet = 0;
    int CodSeqRetAux = 0;
    int liberados = 0;
    QList<LiquidacaoProcessada> liquidacoes;
    // Batches whose accepted count found no row to raise.
    QList<int> remessasNaoAtualizadas;
};

// In one transaction: the return recorded and numbered, the rejected titles freed, the liquidations booked into
// bulletin numBCX (SpRecebMovBco, only when there are any), the accepted titles counted per batch; commit.
// Database errors propagate after the rollback.
RetornoProcessado ProcessaRetorno(db::Connection& c, const RetornoPreparado& p, int codUsu, int numBCX);

// Moves the processed file into the folder's "OLD" subfolder when there is one, never replacing a file there (the
// name then takes "_" + CodSeqRet before ".RET"). Gives the new path, or an empty text when there is no "OLD";
// throws std::runtime_error naming the file when the move fails.
QString MoveParaOld(const QString& arquivo, int codSeqRet);

// The closing messages.
QString ResumoRetorno(const Retorno& r);
QString MensagemRemessasNaoAtualizadas(const QList<int>& remessas);

}  // namespace tolbrin
