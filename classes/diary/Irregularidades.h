#pragma once

#include "classes/diary/FichaChamada.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The irregularity reports (RIT) of the classes: the teacher's entries per class, the secretary's view of the
// period with the providences, and the irregularities that follow from the absences.
namespace rit {

struct Irregularidade {
    int codRit = 0;
    fch::Turma turma;
    int codAlu = 0;
    QString nomAlu;
    QDate datIrg;
    QString dscIrg;
    QString numLicAtr;
    QString prvSug;
    QDateTime datPrvSug;
    QString prv;
    QDateTime datPrv;
    QString flgMat;
    QString sglTur;
    QString flgDiaAul;
    int numFal = 0;  // absence rows of the enrolment
    QString nomHor;

    bool SemProvidencia() const { return prvSug.trimmed().isEmpty() && prv.trimmed().isEmpty(); }
};

struct TurmaProfessor {
    fch::Turma turma;
    QString sglTur;
};

// wwQryTurRitPro: the period's classes of the teacher.
QList<TurmaProfessor> TurmasDoProfessor(db::Connection& c, const QString& numPer, int codPro);
// wwQryRitPro: the class's irregularities by name, of "MP"/"MD" enrolments, with comTrancados also "MT"/"TR".
QList<Irregularidade> DaTurma(db::Connection& c, const fch::Turma& t, bool comTrancados);
// wwQryAluRitPro: the class's "MP"/"MD" students (code, name) by name.
QList<QPair<int, QString>> AlunosDaTurma(db::Connection& c, const fch::Turma& t);
// SpInsRitPro: a teacher's entry; its number.
int InsereDoProfessor(db::Connection& c, const fch::Turma& t, int codAlu, const QString& dscIrg, const QString& numLicAtr);
// Deletes an irregularity nobody has acted on; false when it has a providence (or is gone).
bool Exclui(db::Connection& c, int codRit);

// The secretary's ways of listing the period.
enum class Modo { Aluno, Data, Professor, SemSugestao, SemProvidencia };
// wwQryRitSec: the period's irregularities of "MP"/"MD" enrolments in the mode, with its code (student or
// teacher) or its date (none: 01/01/1900).
QList<Irregularidade> DoPeriodo(db::Connection& c, const QString& numPer, Modo modo, int codigo = 0,
                                const QDate& data = {});
// SpGeraRITSec: the rows added.
int Gera(db::Connection& c, const QString& numPer, int numFalPer, int numFalCos);
// The irregularity's text and providences by its number; false when the row is gone.
bool GravaProvidencias(db::Connection& c, const Irregularidade& r);

}  // namespace rit
