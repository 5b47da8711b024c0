#pragma once

#include "enrolment/records/TFrmPIDclMat.h"
#include "platform/report/PageModel.h"

// "DECLARAÇÃO DE MATRÍCULA" of one chosen enrolment, over the student's QryDadosAluno row: the class with its days
// and hours, or for the course line the level and the course. No page for a student not registered.
class TFrmImDclMat {
public:
    static report::PageModel Gera(int codAlu, const TFrmPIDclMat::Selecao& matricula);
};
