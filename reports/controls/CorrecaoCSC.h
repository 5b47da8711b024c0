#pragma once

#include "reports/controls/ResultadoContato.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {
class Connection;
}

// The second-call (CSC) and new-chance (CNC) controls: the students of an exam with their correction record,
// and the writing of that record item by item.
namespace controles {

// An enrolment of the list with its exam booking and correction. Dates and the time are invalid and the room 0
// when not recorded.
struct LinhaCorrecao {
    ChaveMatricula chave;
    QString SGL_TUR, Nom_Alu, TipPrv;
    // The correcting teacher's timetable name when one is recorded, else the class teacher's.
    QString NomHorCalc;
    QDate DatPrvCalc;
    // CNC: whether DatPrvCalc is the recorded date (else the period's new-chance date shows through).
    bool DatPrvGravada = false;
    QTime HorPrvCalc;
    QDate Dat_Ent;
    int Num_Sal = 0;
    QString Rst_Con;
};

// The second-call list of the exam ('MPE', 'MPO', 'FE', 'FO') in the period (stored form): the own branch's
// enrolments "MP"/"MD" whose level's scheme names the exam and that missed the class's lesson on the exam's
// first-call date (the class's own date wins over its class days' date), by level order, class and name.
QList<LinhaCorrecao> wwQryMatCSC(db::Connection& c, const QString& tipPrv, const QString& numPer);
// The new-chance list of the exam: the own branch's enrolments whose level's scheme names the exam and whose
// closing sends them to its new chance ("N" + exam), with the record of code "N" + exam; the exam date not yet
// recorded is the period's new-chance date.
QList<LinhaCorrecao> wwQryMatCNC(db::Connection& c, const QString& tipPrv, const QString& numPer);

// A fee paid by the student, newest first.
struct TaxaPaga {
    QString Dsc_Tax;
    QDateTime Dat_Pgt;
    int Qtd = 0;
    QString Nom_Usu;
};
QList<TaxaPaga> wwQryTaxas(db::Connection& c, int codAlu);

// The second-call or new-chance date of the period and exam code; invalid when none (QryDatPrv2C).
QDate QryDatPrv2C(db::Connection& c, const QString& numPer, const QString& tipPrv);
// The branch's rooms in number order (wwTbSalas).
QList<int> wwTbSalas(db::Connection& c);

// Texts of the cells: a date or the time only when recorded, the room only above zero.
QString TextoData(const QDate& d);
QString TextoHora(const QTime& t);
QString TextoSala(int numSal);

// The six items of the correction record a cell writes.
enum class ItemCorrecao { DatPrv, HorPrv, CodPro, DatEnt, NumSal, RstCon };
// Writes one item of the record of the enrolment and exam code (the CNC code with its "N"): a date for the exam
// and delivery dates, a QTime for the time, an int for the teacher and the room, a text for the contact result.
// Throws db::DbError with the server's refusal.
void GravaItemCorrecao(db::Connection& c, const ChaveMatricula& chave, const QString& tipPrv, ItemCorrecao item,
                       const QVariant& valor);

}  // namespace controles
