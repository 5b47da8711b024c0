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

// The branch's relatives' scholarship (TbParametros): offered, the base's share ("S"/"N"), the percentage.
struct ParametrosCPB {
    bool Oferece = false;
    QString FlgDesPar;
    double DesPar = 0;
};
ParametrosCPB LeParametrosCPB();

// One member of a chain, in chain order (FnCadeiaCPB); CodAlu 0 for a relative typed by name.
struct Membro {
    QString NumPer;
    int NumCPB = 0;
    int NumCDA = 0;
    QString NomUsu;
    QString SglUni;
    int CodAlu = 0;
    QString NomAlu;
    QString GraPar;
    double PerDes = 0;
    bool Base = false;
};
// The chain of the student in the period (0 when he is in none).
int CadeiaDoAluno(const QString& numPer, int codAlu);
QList<Membro> Membros(int numCDA);
// The chain's base member.
Membro BaseAtual(int numCDA);

// The student's own enrolments ("PM", "MP", "MD", Via_HE "N", open record) of the period: all, those without an
// open instalment carrying the chain discount, or those with one.
enum class FiltroTurmas { Todas, SemDesconto, ComDesconto };
QList<Turma> TurmasCPB(const QString& numPer, int codAlu, FiltroTurmas filtro);

// Chain members of the period whose name starts with the text (all when empty), by name (QryConParente).
QList<Membro> Parentes(const QString& numPer, const QString& inicioNome);

// The server's chain functions, in the caller's transaction.
struct NovoMembro {
    QString NumPer;
    QVariant NumCPBParente;
    QVariant CodAluParente;
    QString NomAluParente;
    QVariant SglUniParente;
    int CodAlu = 0;
    QString NomAlu;
    QString SglUni;
    QString Parentesco;
    int CodUsu = 0;
};
void InsCPB(const NovoMembro& m);
void InsDesFF(const QString& numPer, const Turma& turma, int codAlu, double perDes);
// Every class of the period.
void DelDesFF(const QString& numPer, int codAlu, double perDes);
void DelCPB(int numCPB);
void TrocaBase(int atual, int novo, int numCDA, bool comDesconto);

}  // namespace bolsas
