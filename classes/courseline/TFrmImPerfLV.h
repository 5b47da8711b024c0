#pragma once

#include "classes/courseline/TDmLirvane.h"
#include "platform/report/PageModel.h"

// "CADASTRO DE PERFORMANCE LIRVANE - CP-LV", A4 landscape: the enrolment's labels as the caller fills them, one
// line per lesson and the final average with its situation. The performance register and the complete-record
// hub print it.
struct TFrmImPerfLV {
    struct Rotulos {
        QString Codigo, NomeAluno, Telefone, Email, Nivel, DataMatricula, TipoAvaliacao, Prazo, Vencido;
        QString MediaFinal, Situacao;
    };
    static report::PageModel Gera(const Rotulos& rotulos, const QList<lirvane::LicaoLV>& licoes);
};
