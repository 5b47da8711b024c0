#pragma once

#include "collection/ProcessamentoRetorno.h"

#include <QList>
#include <QPair>

namespace report {
struct PageModel;
}

namespace tolbrin {

// The student's name and the level's abbreviation of each key, in the keys' order, read in one bound statement
// (empty texts where nothing is registered).
QList<QPair<QString, QString>> NomesENiveis(db::Connection& c, const QList<ChaveTitulo>& chaves);

// "COBRANÇAS COM ERRO NA REMESSA": one row per reason of each rejected title (portrait, Letter). No page when
// nothing was rejected.
struct TQRPCobErrRem {
    static report::PageModel Relatorio(db::Connection& c, const QList<RejeicaoRetorno>& rejeicoes);
};

// "LIQUIDAÇÕES NÃO ENCONTRADAS NA FICHA FINANCEIRA DO ALUNO" of a return being processed: the liquidations the
// server did not settle (portrait, Letter); a title without student is starred. No page when there are none.
struct TQRPLiqNaoEncII {
    static report::PageModel Relatorio(db::Connection& c, const QList<LiquidacaoProcessada>& liquidacoes, int codSeqRet,
                                       int numBCX);
};

// The letter to the bank listing the payments of a return whose amount differs from what was due (landscape,
// Letter). Every row prints, with or without a registered student. No page when there are none.
struct TQRPPgtoDifBco {
    static report::PageModel Relatorio(db::Connection& c, int codSeqRet);
};

}  // namespace tolbrin
