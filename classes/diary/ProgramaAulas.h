#pragma once

#include "classes/diary/FichaChamada.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The lesson programme (FPA) of a class: copied once from its level's programme, then dated and annotated;
// extra activities take their key on the server.
namespace fpa {

struct Atividade {
    int numAul = 0;
    int codFPA = 0;
    int numSubAul = 0;
    QVariant numLic;
    QVariant durAtv;
    QString tipAtv;
    QDate datAul;
    QString ultIte;
    QString andamento;

    bool Extra() const { return numSubAul > 0; }
    // "Nº da Aula" and "Nº da Lição" as the grid shows them.
    QString NumAulCalc() const { return Extra() ? QStringLiteral("EXTRA") : QString::number(numAul); }
    QString NumLicCalc() const { return Extra() ? QStringLiteral("----") : numLic.toString(); }
};

// The class's activities in key order.
QList<Atividade> Le(db::Connection& c, const fch::Turma& t);
// SpGeraFPA: the rows copied (0 when the class has some already or is no class).
int Gera(db::Connection& c, const fch::Turma& t);
// SpInsFPAExtra: a new extra activity after the last dated one; its key is filled in.
void InsereExtra(db::Connection& c, const fch::Turma& t, Atividade& a);
// The activity's type, duration, date, last item and progress, by its key; false when the row is gone.
bool Altera(db::Connection& c, const fch::Turma& t, const Atividade& a);
// An extra activity by its key; false when there was none (copied activities are never deleted).
bool ExcluiExtra(db::Connection& c, const fch::Turma& t, const Atividade& a);

}  // namespace fpa
