#pragma once

#include "platform/db/Money.h"
#include "platform/report/PageModel.h"

#include <QString>

// "DECLARAÇÃO DE MENSALIDADES PAGAS": what a student paid in one calendar year, with the registration data of
// the branch of the student's record, addressed to the responsible party. No page for a student not registered.
class TFrmImDecMld {
public:
    struct Dados {
        int codAlu = 0;
        QString nome;    // as the individual record shows it
        QString sexo;    // "F" declares "à aluna", anything else "ao aluno"
        QString sglUni;  // the branch of the record
        QString ano;
        db::Money valor;
    };
    static report::PageModel Gera(const Dados& dados);
};
