#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace db {
class Connection;
}

// The scholarship-holder control CAB: the holders of one scholarship type of a period with their absences,
// status, percentage and what they paid.
namespace listas {

struct TipoBolsa {
    int Cod_TipBol = 0;
    QString Nom_Cam;
};

// The scholarship types of the period, by name (QryTipBolsa).
QList<TipoBolsa> QryTipBolsa(db::Connection& c, const QString& numPer);

struct LinhaCAB {
    int Cod_Alu = 0, Cod_Cur = 0;
    QString Nom_EmpEsc, Nom_Alu, SGL_TUR, Num_Fal, Flg_Fec;
    double Per_FCB = 0;
    db::Money Tot_Pgt;
};

// The holders of the type with a proof dated in the interval (an invalid date bounds nothing), paid at the desk
// or the bank (wwQryAlunosCAB), by company or school, class and name.
QList<LinhaCAB> QryAlunosCAB(db::Connection& c, const QString& numPer, int codTipBol, const QDate& inicio,
                             const QDate& fim);
// The same holders' payments per language: English, Spanish, Portuguese (wwQryCABTotIdi).
std::array<db::Money, 3> QryCABTotIdi(db::Connection& c, const QString& numPer, int codTipBol, const QDate& inicio,
                                      const QDate& fim);

}  // namespace listas
