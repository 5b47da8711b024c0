#pragma once

#include "core/data/UtilitBD.h"
#include "platform/db/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The grade-average engine of one class: kinds, averages and verdicts, and the writes of marks and closing
// statuses. The formula is evaluated by core's parser; nothing of it reaches the server.
namespace cdm {

using Nota = std::optional<double>;

enum class Tipo { Regular = 0, AACS = 1, DD = 2, LG = 3 };

Tipo TipoDoCurso(const QString& sglCur);
// The columns the user types in a class of the kind (the fixed list every write is checked against), with
// "Flg_Fec" last.
const QStringList& ColunasDoTipo(Tipo tipo);

// Marks typed as "7,5" or "7.5"; an empty text is null. Anything else gives false.
bool LeNota(const QString& texto, Nota* nota);

// A mark as the screens show it: two decimals with the program's decimal separator; empty when null.
QString FormataNota(Nota nota);

Nota NotaEfetiva(Nota primeira, Nota nova);
Nota MediaTrabalhos(const QList<Nota>& componentes);

// The class being graded: key, course acronym, formula, pass mark and the names its formula uses.
struct Turma {
    QString numPer;  // stored form, year/term
    int codCur = 0;
    int numNiv = 0;
    int numTur = 0;
    QString sglUni;
    QString sglCur;
    QString formula;
    double notApr = 0;
    Tipo tipo = Tipo::Regular;
    // The formula as parsed once for the class; none in kind 2 or when refused.
    std::optional<FormulaMedia> calculo;
    // Set when the formula was refused: no write of the class is made.
    QString erroFormula;

    // The class's key alone, its formula not read.
    static Turma Chave(const QString& numPer, int codCur, int numNiv, int numTur, const QString& sglUni);
    // Reads the class, level and formula; a class without its row is a regular one with no formula.
    static Turma Carrega(db::Connection& c, const QString& numPer, int codCur, int numNiv, int numTur,
                         const QString& sglUni);
    // The course acronym, pass mark and formula of the level: the kind and the formula's names follow.
    void DefineFormula(const QString& sgl, double aprovacao, const QString& dscCdm);
    bool Usa(FormulaMedia::Nome nome) const { return calculo && calculo->usa(nome); }
    bool ProvaNaFormula(const QString& nome) const;
};

// One enrolment's marks and results, keyed by the column name upper-cased.
using Linha = QMap<QString, QVariant>;

Nota MediaProvas(const Turma& t, Nota mpe, Nota mpo, Nota fe, Nota fo);
QString ResultadoAprovacao(const Turma& t, Nota mpe, Nota mpo, Nota fe, Nota fo, Nota medtra);

bool StatusFinal(const QString& status);
bool PodeAlterarNota(const QString& status);

// Writes one typed value (null clears it) and everything that depends on it, in one transaction on the row
// read under lock; the status rule is checked on the stored status. A refusal throws db::DbError.
void GravaNota(db::Connection& c, const Turma& t, int codAlu, const QString& coluna, const QVariant& valor);

// A value of the entry dialogs: integer part -1 clears the column, below -1 (cancelled, nothing typed) writes
// nothing; false when nothing was written.
bool GravaNotaDigitada(db::Connection& c, const Turma& t, int codAlu, const QString& coluna, double valor);

// Brings the stored averages, verdicts and closings of the class (its key; the level's formula is read again, the
// branch is the server's own) up to date in one statement: only the rows that change are written. A refused
// formula or a division by zero throws db::DbError before anything is written. Returns how many rows were. The
// class as read with its rows (its formula defined, a refused one in erroFormula) goes to *lida, so an opening
// reads it only once.
int Recalcula(db::Connection& c, const Turma& chave, Turma* lida = nullptr);

}  // namespace cdm
