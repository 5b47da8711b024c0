#pragma once

#include "reports/controls/ResultadoContato.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The re-enrolment control CGR: the classes of a period, their students flagged for the campaign with their
// contact results, the enrolments they already have in later periods, and taking a student out of the control.
namespace controles {

struct TurmaCGR {
    QString Num_Per;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    int Num_Tur = 0;
    QString SGL_TUR;
};

struct NivelCGR {
    int Cod_Cur = 0;
    int Num_Niv = 0;
    QString Sgl_Niv;
};

struct AlunoCGR {
    ChaveMatricula chave;
    QString Nom_Alu, Flg_Mat, Tel_Rsd, Resp, Tel_RsdRes, Flg_Fec, Rst_Con, Nom_Usu;
    QDate Dat_Con;
};

struct ProxMatricula {
    QString NumPer, SGL_TUR, Status, Num_VagDsp, Flg_Mat;
    QDate Dat_ValPreMat;
};

// A line of the control's report: the student's own row, with one of his later enrolments when he has any.
struct LinhaImpCGR {
    TurmaCGR turma;
    AlunoCGR aluno;
    bool temProxima = false;
    ProxMatricula proxima;
};

// The classes of the period (stored form), by level order and class.
QList<TurmaCGR> QryTurmasdoPeriodo(db::Connection& c, const QString& numPer);
// The levels that have classes in the period, by level order.
QList<NivelCGR> QryNiveisTurPer(db::Connection& c, const QString& numPer);
// The own branch's enrolments of the class flagged for the control (only the failed ones with `soReprovados`),
// each with its "CGR" contact result, by name.
QList<AlunoCGR> wwQryAluCGR(db::Connection& c, const TurmaCGR& turma, bool soReprovados);
// The student's enrolments in periods after `numPer`, the course line's pseudo-period left out.
QList<ProxMatricula> wwQryProxFM(db::Connection& c, const QString& numPer, int codAlu);
// Whether the student of the enrolment has re-enrolled in a later period in the same language.
bool QryVerifRemat(db::Connection& c, const ChaveMatricula& chave);
// Takes the enrolment out of the control and cancels the student's later pre-enrolments, in the caller's
// transaction; the number of pre-enrolments cancelled.
int StpCancelaCGR(db::Connection& c, const ChaveMatricula& chave);
// The report's lines of one class (every class of the period when `turma` is null), by class and name.
QList<LinhaImpCGR> QryImpCGR(db::Connection& c, const QString& numPer, const TurmaCGR* turma, bool soReprovados);

}  // namespace controles
