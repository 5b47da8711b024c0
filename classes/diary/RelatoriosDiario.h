#pragma once

#include "classes/diary/Irregularidades.h"
#include "classes/diary/ProgramaAulas.h"
#include "platform/report/PageModel.h"

#include <QList>
#include <QString>

// The diary's list printouts, over the rows the screens show.
namespace reldiario {

// The header lines under the register header: "Período : ", and "Professor : " and "Turma : " when given.
struct Selecao {
    QString periodo;
    QString professor;
    QString turma;
    QString linha;  // the secretary's list: the mode's selection line
};

// TFrmImOpeFPA: the class's lesson programme, portrait Letter.
report::PageModel ImOpeFPA(const Selecao& s, const QList<fpa::Atividade>& atividades);
// TFrmImRitPro: the class's irregularities, each with the director's and the secretary's blocks.
report::PageModel ImRitPro(const Selecao& s, const QList<rit::Irregularidade>& linhas);
// TFrmImRitSec: the period's irregularities in the mode, without the columns the mode makes redundant.
report::PageModel ImRitSec(const Selecao& s, rit::Modo modo, const QList<rit::Irregularidade>& linhas);

}  // namespace reldiario
