#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>

namespace db {
class Connection;
}

// What the financial audit and its forecast read and run on the server, each one fixed statement with its values
// bound (throw db::DbError).
namespace auditoria {

struct AlunoAud {
    int Cod_Alu = 0;
    QString Nom_Alu;
};

// The groups by their server letter: 0 'D' with a discount, 1 'S' with balance/exemption history, 2 'O' others.
QString LetraGrupo(int grupo);

// The students of a group in the period. Janela 0 "Existentes no Período", 1 an interval, 2 one date; an invalid
// date is a missing bound.
QList<AlunoAud> QryAlunosAudFin(db::Connection& c, const QString& periodo, int grupo, int janela, const QDate& inicio,
                                const QDate& fim, bool ordemNome);
// Closes every open record of the group in the period (SpFechaFF without a student), in its own transaction.
void FechaFFGrupo(db::Connection& c, const QString& periodo, int grupo);

// The rows of the two reports: returned instalments (code, name, date, instalment, plan, reason, user) and balance
// entries after the close (code, name, class, close).
QList<QVariantList> QryDevolMensal(db::Connection& c, const QString& periodo);
QList<QVariantList> QryRelLanSal(db::Connection& c, const QString& periodo);

// One pass of the forecast: the overdue and to-fall-due sums per month (index 0 = January) and the instalments
// without an amount. Regular: the period; course line: its pseudo-period and a calendar year.
struct PassePrevisao {
    std::array<db::Money, 12> vencidas{}, aVencer{};
    int semValor = 0;
    db::Money totalVencidas() const;
    db::Money totalAVencer() const;
};
PassePrevisao Previsao(db::Connection& c, const QString& periodo, int ano = 0);

}  // namespace auditoria
