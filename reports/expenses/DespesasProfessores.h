#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Money.h"

#include <QList>
#include <QString>

// The teacher-expense controls' reads and writes (CDP(1) and CDP(2)), every statement fixed with bound values.
namespace cdp {

// The languages chosen: 'I', 'E', 'P' for each one chosen, empty for the others; all empty is "Geral".
struct Idiomas {
    QString ing, esp, por;
    static Idiomas Geral() { return {}; }
    static Idiomas Um(QChar letra);
};

// One level of QryCDPReg with the trial cost of its classes.
struct Nivel {
    QString nivel;
    int codCur = 0;
    int numNiv = 0;
    int qtdTur = 0;
    QString mediaArc;
    db::Money valorInt, receita, valorTot, valorTotTen;
};

// One class of the adjustment grid: its own teacher and its trial teacher (code 0 without a trial row).
struct TurmaAjuste {
    int numTur = 0;
    int codPro = 0;
    QString nomHor, let;
    int codProTen = 0;
    QString nomHorTen, letTen;
};

// The figures of SpGravaCDP, after trial rows for the classes without one (each class's own teacher) when
// geraTentativa, in one transaction.
void Calcula(db::Connection& c, const QString& numPer, const QString& perAnt, const QString& sglUni,
             const Idiomas& idiomas, bool geraTentativa = true);
QList<Nivel> LeNiveis(db::Connection& c, const QString& numPer, const QString& sglUni, const Idiomas& idiomas);
QList<TurmaAjuste> LeAjuste(db::Connection& c, const QString& numPer, int codCur, int numNiv);
void GravaAjuste(db::Connection& c, const QString& numPer, int codCur, int numNiv, int numTur, int codPro);
void RemoveAjuste(db::Connection& c, const QString& numPer, int codCur, int numNiv, int numTur);

// cost / revenue × 100, 0 on a zero revenue.
double Percentual(db::Money custo, db::Money receita);

// CDP(2): the teacher expense of the paying classes of revision courses and extra activities of a period, and
// the virtual revenue of the branch's English and Spanish regular levels stored by CDP(1). No row when the
// period has no paying class.
struct DespesaRevisao {
    bool existe = false;
    db::Money despesa, receita;
};
DespesaRevisao LeDespesaRevisao(db::Connection& c, const QString& numPer, const QString& sglUni);
// The budget: the percentage typed (read as LeValor reads an amount) of the revenue, in cents; 0 for a text that
// is no number.
db::Money Verba(const QString& percentual, db::Money receita);

}  // namespace cdp
