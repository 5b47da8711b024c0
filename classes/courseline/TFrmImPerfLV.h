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
    // The enrolment's report with its labels read from the database (the transfer guide's); empty without lessons.
    static report::PageModel GeraMatricula(db::Connection& c, const lirvane::ChaveLV& chave, const QString& nivel);
    // The evaluation kind's caption ("I", "P", anything else).
    static QString TipoAvaliacao(const QString& sFlgAvlLV);
};
