#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

// The lists of students: the enrolments of a period with their discounts, the new students and the former ones.
namespace listas {

struct AlunoMatriculado {
    int Cod_Alu = 0;
    QString Nom_Alu, Tel_Rsd, Sgl_Tur, Matricula, Parcela, Quebra, TipoAvalLV, DatMaxLV;
    // The enrolment's discounts, the largest first: percentage and name.
    QList<QPair<double, QString>> descontos;
};

// The period's enrolments, by student and class; in the course line's pseudo-period only the pre-enrolled and
// fully enrolled not yet assessed (QryAluMat with QryDescontosEmiNF).
QList<AlunoMatriculado> QryAluMat(db::Connection& c, const QString& numPer);

struct AlunoLista {
    int Cod_Alu = 0;
    QString Num_Per, Nom_Alu, End_Res, Bai_Res, Cid_Res, UF_Res, Tel_Rsd, CEP_Res, Responsavel, Quebra;
};

// The period's new students of the branch: in a regular period without an enrolment of the language in an earlier
// one; in the course line without another level or course of its language (QryNovosAlunos).
QList<AlunoLista> QryNovosAlunos(db::Connection& c, const QString& numPer);
// The students enrolled before the previous period and neither in it nor in the base period, whose latest period
// before was not all transfers; Num_Per is that latest period (QryExAlunos).
QList<AlunoLista> QryExAlunos(db::Connection& c, const QString& numPer, const QString& numPerAnt);
// Whether the parents' meeting letter may go to the student: someone else is responsible for him and he has no
// enrolment in a period before the one given (QryDadosAluno, QryVerificaHEAnt).
bool PodeReceberCartaReuniao(db::Connection& c, int codAlu, const QString& numPer);
// The student's classes of the period with their status (QryTurmasAlu).
QList<QPair<QString, QString>> QryTurmasAlu(db::Connection& c, const QString& numPer, int codAlu);

}  // namespace listas
