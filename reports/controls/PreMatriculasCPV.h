#pragma once

#include "reports/controls/ResultadoContato.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The pre-enrolment control CPM: the pre-enrolments of a period by kind and validity with their contact
// results, the student's earlier enrolments, a new validity date and undoing a pre-enrolment.
namespace controles {

// The kind of list: new students, returning students, or both.
enum class TipoCPV { Novas = 0, Rematriculas = 1, Geral = 2 };
// The validity bits: expired pre-enrolments, pre-enrolments still valid (today is the server's date).
enum ValidadeCPV { Vencidas = 1, AVencer = 2 };

struct LinhaCPV {
    ChaveMatricula chave;
    QString SGL_TUR, Nom_Alu, Resp, Tel_Rsd, Tel_RsdRes, Rst_Con, Nom_Usu, Num_VagDsp;
    QDate Dat_Con, Dat_ValPreMat;
};

struct MatriculaAnterior {
    QString Num_Per, SGL_TUR, Flg_Fec, Status, Flg_Mat;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    int Num_Tur = 0;
    // The enrolment date of a course-line enrolment; null for the others.
    QDate Dat_Mat;
};

// The own branch's pre-enrolments of the period of the kind and validity bits, by name, each with its "CPV"
// contact result.
QList<LinhaCPV> wwQryMatCPV(db::Connection& c, const QString& numPer, TipoCPV tipo, int validade);
// The student's enrolments before the period (with those of the course line, see the control's rule).
QList<MatriculaAnterior> wwQryFMAnt(db::Connection& c, int codAlu, const QString& numPer);

// Undoes the pre-enrolment in the caller's transaction: its contact results, the row, instalments, proofs and
// package row; the place goes back.
void CancelaPreMatricula(db::Connection& c, const ChaveMatricula& chave);

}  // namespace controles
