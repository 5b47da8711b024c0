#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Connection;
}

// The ZIZOV reports: the branch's company-authorised enrolments of a period with their marks and attendance, and
// the yearly balance of their revenue.
namespace listas {

struct LinhaZIZOV {
    int Cod_Cur = 0, Num_Niv = 0, Num_Tur = 0, Cod_Alu = 0;
    QString Nom_Alu, Turma, Situacao;
    QDate Dat_Mat;
    std::optional<int> Num_Fal;
    std::array<std::optional<double>, 5> notas;  // Not_MPE, Not_MPO, Not_FE, Not_FO, Not_MF
};

struct PresencaZIZOV {
    QDateTime Dat_Aul;
    bool Compareceu = true;
};

// Writes the period's report rows from the authorisations (SpGeraRelZIZOV); run before each read of the lists.
void GeraRelZIZOV(db::Connection& c, const QString& numPer);
// The period's rows paid by the company ("S") or by the student ("A"), by name.
QList<LinhaZIZOV> QryRelZIZOV(db::Connection& c, const QString& numPer, const QString& flgPgt);
// The lessons of the row's class, each with whether the student attended (wwQryRelZIZOVFalt).
QList<PresencaZIZOV> QryRelZIZOVFalt(db::Connection& c, const QString& numPer, const LinhaZIZOV& linha);
// The row's absence count as the dialog gives it: -1 no count, -2 nothing (QryAltFaltas).
void AltFaltasZIZOV(db::Connection& c, const QString& numPer, const LinhaZIZOV& linha, int numFal);

// The balance of a year: the sum of each language (rows 'I', 'E', 'P') and period (columns Y/1..Y/3), none where
// there was no revenue, and the last update.
struct BalancoZIZOV {
    std::array<std::array<std::optional<db::Money>, 3>, 3> totais;
    QDateTime Dat_UltAtz;
    bool vazio = true;
};

// The year typed, when it is an integer from 1001 to 9999.
std::optional<int> AnoBalanco(const QString& texto);
// Rewrites the year's balance rows (SpGeraRelZIZOVBal).
void GeraRelZIZOVBal(db::Connection& c, int ano);
BalancoZIZOV QryConsRelZIZOVBal(db::Connection& c, const QString& ano);

}  // namespace listas
