#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// What the scholarship-proof and relatives'-chain screens read and call; every write is one server function
// that checks the screen's right.
namespace bolsas {

// One enrolment of a student in a period: the class lookup's row (TURMA: level acronym "." class, the acronym
// alone in the Lirvane pseudo-period).
struct Turma {
    int CodCur = 0;
    int NumNiv = 0;
    int NumTur = 0;
    QString SglNiv;
    QString Texto;
};
// The student's enrolments of the period in any status, by level sequence (QryTurmasAlu).
QList<Turma> TurmasAlu(const QString& numPer, int codAlu);

struct TipoBolsa {
    int Codigo = 0;
    QString Texto;  // Nom_Cam + two blanks + Nom_Org
};
// The scholarship types of the period by Nom_Cam (QryTipBolsa).
QList<TipoBolsa> TiposBolsa(const QString& numPer);

struct Prova {
    QString NumPer;
    int CodCur = 0;
    int NumNiv = 0;
    int NumTur = 0;
    int CodAlu = 0;
    int CodTipBol = 0;
    QDate DatFCB;
    double PerFCB = 0;
    QString NomUsu;
    QDateTime DatCri;
    QString NomEmpEsc;
};
// The proofs of a period (and student, when not -1), by student, class and creation stamp.
QList<Prova> Provas(const QString& numPer, int codAlu);
// Saves the proof by its enrolment and type; true when it did not exist.
bool GravaFCB(const Prova& p);
void ExcluiFCB(const Prova& p);

// The student's name, empty when he is not registered.
QString NomeAluno(int codAlu);

}  // namespace bolsas
