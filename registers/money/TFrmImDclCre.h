#pragma once

#include "core/data/ServicoDebCre.h"
#include "platform/report/PageModel.h"

// "Declaração de Crédito": the letter declaring the credit a student keeps after locking an enrolment,
// addressed to the student's responsible party; the course line's form names the enrolment date instead of
// the period. No page when the student is not registered.
class TFrmImDclCre {
public:
    static report::PageModel Gera(const ServicoDebCre::Declaracao& dados);
};
