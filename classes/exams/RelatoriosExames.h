#pragma once

#include "classes/exams/TdmOpePeriodo2.h"
#include "platform/report/PageModel.h"

// "FCE - FICHA DE CONTROLE PARA EXAMES" of a class: one band per "MP"/"MD" student with boxes for the lessons,
// filled by hand, and the exam conditions.
struct TFrmImpFCE {
    struct Cabecalho {
        QString periodo, turma, professor, sala, dias, horaIni, horaFim;
    };
    static report::PageModel Gera(const QString& numPer, int codCur, int numNiv, int numTur, const Cabecalho& c);
    // " SIM ", " NÃO ", " AUTORIZADO " for "S", "N", "A"; blank for anything else.
    static QString Condicao(const QString& codigo);
};

// "ATA DE PROVA ORAL - TIPO n": the students of the class with their stored reading mark (QryAtaPO) and empty
// boxes for the questions and the total, filled by hand.
struct TFrmImpAtaPO {
    static report::PageModel Gera(const TdmOpePeriodo2::ChaveAta& k, const QString& sglUni, const QString& turma,
                                  const QString& examinador);
};
