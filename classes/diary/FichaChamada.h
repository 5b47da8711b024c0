#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringView>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Query;
}

// The attendance sheet of a class as the server keeps it: its students, its lesson days with their lesson counts
// and the absences, read in one call; and the day's writes, each one server function.
namespace fch {

struct Turma {
    QString numPer;  // stored form
    int codCur = 0;
    int numNiv = 0;
    int numTur = 0;
};

struct Aluno {
    int codAlu = 0;
    QString nome;
    QString flgMat;
    QVariant notMPO;
    QVariant notMPE;
    QVariant numFal;
    QString codCoe;
    // Locked and transferred enrolments are shown but take no absence.
    bool Marcavel() const { return flgMat != "MT" && flgMat != "TR"; }
};

struct Dia {
    QDate data;
    int aulas = 1;
};

// wwQryTurFch: a regular or revision class with its teacher, days, times and room.
struct Cabecalho {
    QString sglTur;
    int codPro = 0;
    QString nomHor;
    QString flgDiaAul;
    QString numSal;
    QString strHor;  // "hh:mm/hh:mm"
};

// The marks of the sheet: a row per student, each day's lessons side by side, "*" present and "F" absent.
class Marcacoes {
public:
    // Every student present at every lesson of the days (newest first).
    void Prepara(const QList<Dia>& dias, int alunos);
    // The student (row) missed the lesson (1 to the day's count; others are ignored) of the day (position).
    void Falta(int aluno, int dia, int aula);
    // One character per lesson of the day.
    QStringView Celula(int aluno, int dia) const;

private:
    QList<int> inicio_;  // where each day starts in a row, then the row's end
    QList<QString> linhas_;
};

struct Ficha {
    std::optional<Cabecalho> cabecalho;  // none when the class is not there (for the student given)
    QList<Aluno> alunos;       // by name
    QList<Dia> dias;           // newest first
    Marcacoes marcas;

    // The cell of a student (position in alunos) on a day (position in dias).
    QStringView Marcas(int aluno, int dia) const { return marcas.Celula(aluno, dia); }
};

// The class key bound to :Num_Per, :Cod_Cur, :Num_Niv and :Num_Tur, and the condition on them.
db::Query& BindTurma(db::Query& q, const Turma& t);
extern const char* const kFiltroTurma;

// The lesson of the day a stored absence belongs to, by its hour: 14 the second, 16 the third, else the first.
int AulaDaHora(int hora);

// The statuses the sheet lists: with the computerised sheet ("S") the enrolled only, else also the locked and
// the transferred.
QStringList SituacoesListadas(const QString& flgFch);

// Nothing when there is no such class or, with a student (codAlu not 0), when he is not enrolled in it.
std::optional<Cabecalho> LeCabecalho(db::Connection& c, const Turma& t, int codAlu = 0);

// The period's first class of a regular or revision course, by level order and number (with a student, not 0, of
// his classes): the class a sheet opens on.
std::optional<Turma> PrimeiraTurma(db::Connection& c, const QString& numPer, int codAlu);

// The header, the students, the lesson days and the absences through one server function (FnFichaChamada), with
// the caller's rights; with a student (not 0) only a class he is enrolled in.
Ficha Le(db::Connection& c, const Turma& t, const QString& sglUni, const QString& flgFch, int codAlu = 0);

// SpDataAulaValida: whether the date is a lesson day of the class and not a day without class.
bool DataDeAula(db::Connection& c, const Turma& t, const QDate& data);

// SpLancaPresencas: the day with its lessons and absences (student, lesson), whole or not at all. Throws
// db::DbError with the server's message.
void Lanca(db::Connection& c, const Turma& t, const QDate& data, int aulas, const QList<QPair<int, int>>& faltas);

// SpExcluiAulaDia: the day and its absences.
void ExcluiDia(db::Connection& c, const Turma& t, const QDate& data);

}  // namespace fch
