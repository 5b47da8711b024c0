#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The students of a regular school enrolled in a period of the branch.
namespace listas {

struct AlunoEscola {
    int Cod_Alu = 0;
    QString sDscSer, Nom_Alu;
    QDateTime Dat_AtuEsc;
};

// The school's students with an enrolment of the period, by school year and name (QryAluEsc); none without a
// school (code 0).
QList<AlunoEscola> QryAluEsc(db::Connection& c, const QString& numPer, int codEsc);

struct Escola {
    int iCodEsc = 0;
    QString sNomEsc, sDscBai;
};

// The first school by name with a student enrolled in the period, none when no student of the period has one.
std::optional<Escola> PrimeiraEscola(db::Connection& c, const QString& numPer);

struct TurmaAluno {
    QString SGL_TUR, Flg_Mat;
};

// The student's enrolments of the period by level and class (QryTurmasAluEsc).
QList<TurmaAluno> QryTurmasAluEsc(db::Connection& c, const QString& numPer, int codAlu);

struct LinhaAluEscSer {
    QString sNomEsc, sDscBai, sDscSer, InfAlu, SGL_TUR, Situacao;
    int TotEsc = 0, TotSer = 0;
};

// The report's rows, one per enrolment of the period, of the branch's students of the school (0: of every
// school); each school's and school year's count of distinct students (QryAluEscSer).
QList<LinhaAluEscSer> QryAluEscSer(db::Connection& c, const QString& numPer, const QString& sglUni, int codEsc);

}  // namespace listas
