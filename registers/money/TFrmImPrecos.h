#pragma once

#include "platform/report/PageModel.h"

#include <QDate>
#include <QString>
#include <QStringList>

// "Relatório de Mensalidades dos Grupos de Filiais": per group, each level's integral value and up to nine
// pairs plan / instalment value (by SpCalculaParcela) of the plans above 1 that apply to the level's course type.
namespace TFrmImPrecos {

// The pairs of one level: "5 x 340,20" per plan, in plan order; "0" for a plan whose price fails.
struct Linha {
    int codGrp = 0;
    QString dscGrp;
    QString sglNiv;
    QString vlrInt;
    QString flgMatAntLV;
    QStringList pares;
};
// Group 99 stands for every group.
QList<Linha> Linhas(const QString& numPer, int codGrp, const QDate& vigencia);

// Empty when there is nothing to print.
report::PageModel Gera(const QString& numPer, int codGrp, const QDate& vigencia, bool cursoLinha);

}  // namespace TFrmImPrecos
