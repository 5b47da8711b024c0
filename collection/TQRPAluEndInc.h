#pragma once

#include <QDate>

namespace report {
struct PageModel;
}

namespace tolbrin {

// "GERAR REMESSA DE COBRANÇA - RELATÓRIO DE ALUNOS COM ENDEREÇO INCORRETO": the students of the interval's
// instalments whose address the bank would refuse, one row per instalment (landscape, Letter). No page when
// there are none.
struct TQRPAluEndInc {
    static report::PageModel Relatorio(QDate inicio, QDate fim);
};

}  // namespace tolbrin
