#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// What the revision-course control reads and writes (throw db::DbError).
namespace ccr {

// A failed enrolment ("CR") waiting for its revision class, or a class.
struct Turma {
    QString Num_Per;
    int Cod_Cur = 0, Num_Niv = 0, Num_Tur = 0;
    bool operator==(const Turma&) const = default;
};

struct AlunoCCR {
    Turma origem;
    int Cod_Alu = 0;
    QString Nom_Alu, SGL_TUR, Cod_Idi;
};

// The enrolments of the own branch in the period closed with "CR" whose student has no revision enrolment of that
// language in the period, by course, level order, class and name.
QList<AlunoCCR> QryAlunosCCR(db::Connection& c, const QString& periodo);
// Enrols the student of a failed enrolment in a revision class, in its own transaction.
void MatriculaCR(db::Connection& c, const AlunoCCR& aluno, const Turma& revisao);

}  // namespace ccr
