#pragma once

#include "collection/ArquivoRetorno.h"

#include <QStringList>

namespace report {
struct PageModel;
}

namespace tolbrin {

// The validator's reading of a return file: every fault of every line with its line number and the field's
// position, and the totals when there was any. An empty log approves the file.
struct ValidacaoRetorno {
    QStringList log;
    int linhasComProblema = 0;
    int linhasDetalhe = 0;
    int aceites = 0;
    int liquidacoes = 0;
    int caducados = 0;
    int rejeicoes = 0;
};
ValidacaoRetorno ValidaRetorno(const QList<QByteArray>& linhas, const ContaRetorno& conta);

extern const QString kRetornoAprovado;
extern const QString kPerguntaLogValidacao;

// "Validador de Retorno": the log under its title (portrait, A4).
struct TFRMRelVal {
    static report::PageModel Relatorio(const QString& arquivo, const QStringList& log);
};

}  // namespace tolbrin
