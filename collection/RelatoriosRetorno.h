#pragma once

#include "collection/ProcessamentoRetorno.h"

#include <QList>
#include <QPair>
#include <QVariant>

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

// The liquidations without instalment of a return (rows: NNumDoc, Cod_Alu, Nom_Alu, Num_Per, Sgl_Niv, Num_Tur,
// Parcela, Plano, DatPagto, Vlr_Pago); a row without student is starred and the page footer explains the star.
// With the summary, the count and the total paid.
report::PageModel RelatorioLiquidacoesNaoEncontradas(QList<QVariantList> linhas, const QString& retorno, int numBCX,
                                                     bool comResumo);

// The letter to the bank listing the payments of a return whose amount differs from what was due (landscape,
// Letter). Every row prints, with or without a registered student. No page when there are none.
struct TQRPPgtoDifBco {
    static report::PageModel Relatorio(db::Connection& c, int codSeqRet);
};

}  // namespace tolbrin
