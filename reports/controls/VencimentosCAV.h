#pragma once

#include "reports/controls/ResultadoContato.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The due-date control CAV: the payment plans of a period and the students of a plan with their due dates.
namespace controles {

struct PlanoPgto {
    QString Num_Per;
    int Pla_Pgto = 0;
    double Per_Acr = 0;
    QString Flg_TipCur;
    int iDiaVntLV = 0;
};

// The kinds of course a plan serves: "REG", "REV", "ATV. EXTRA" joined by "/" for the flags R, V and E.
QString TipoCurso(const QString& flgTipCur);
// The plans of the period (stored form), by plan number.
QList<PlanoPgto> QryPlanosPagto(db::Connection& c, const QString& numPer);

struct AlunoCAV {
    ChaveMatricula chave;
    int Pla_Pgto = 0;
    QString SGL_TUR, Nom_Alu, Vencto, Status, Dat_Venctos;
};

// The own branch's students of the period on plan `plaPgto` (0: every plan), by plan, course, level order,
// class and name.
QList<AlunoCAV> QryAlunosCAV(db::Connection& c, const QString& numPer, int plaPgto);

}  // namespace controles
