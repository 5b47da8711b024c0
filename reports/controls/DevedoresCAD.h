#pragma once

#include "platform/db/Money.h"
#include "reports/controls/ResultadoContato.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The debtor control CAD: the enrolments with instalments overdue for a limit date (FnParcelaEmAtraso, the one
// rule of the list, the instalment grid, the report and the open debt), and the open debt up to that date.
namespace controles {

// Which enrolments: the branch's (Sgl_Uni) of the period, limited to one class or one student when given.
struct FiltroCAD {
    QString Num_Per, Sgl_Uni;
    QDate Dat_Ven;
    std::optional<ChaveMatricula> turma;  // course, level and class number
    std::optional<int> Cod_Alu;
};

struct LinhaCAD {
    ChaveMatricula chave;
    QString Nom_Alu, SGL_TUR, Resp, Tel_Rsd, Tel_RsdRes, Rst_Con, Nom_Usu;
    QDate Dat_Con;
};

// wwQryMatCAD: one row per debtor enrolment with its "CAD" contact result, by name, course, level order, class.
QList<LinhaCAD> wwQryMatCAD(db::Connection& c, const FiltroCAD& filtro);

struct ParcelaCAD {
    QString Parcela;  // number/plan
    QDate Dat_Ven;
};

// wwQryFFCAD: the enrolment's instalments overdue for the date (none given: only an open first one), by plan
// and number.
QList<ParcelaCAD> wwQryFFCAD(db::Connection& c, const ChaveMatricula& chave, const QDate& datVen);

struct LinhaImpCAD {
    int Cod_Alu = 0;
    QString Nom_Alu, Turma, Parcela, Dat_Ven, Rst_Con;
    QDate Dat_Con;
};

// QryImpCAD: one row per overdue instalment of the debtors, by name, class, instalment and due date.
QList<LinhaImpCAD> QryImpCAD(db::Connection& c, const FiltroCAD& filtro);

struct SomaParcela {
    int Num_Par = 0;
    db::Money Vlr_Dev;
    int Qtd_Par = 0;
};

struct FalhaParcela {
    int Num_Par = 0, Cod_Cur = 0, Num_Niv = 0, Num_Tur = 0, Cod_Alu = 0, Pla_Pgto = 0;
    QString Msg;
    // course - level - class - student - plan - message
    QString Texto() const;
};

struct MensalidadesDevidas {
    QList<SomaParcela> somas;  // by instalment number
    QList<FalhaParcela> falhas;
    db::Money total;
    int quantidade = 0;
};

// SpMensalidadesDevidas: the open debt of the branch's full enrolments of the period up to the date, with fines.
MensalidadesDevidas CalculaMensalidadesDevidas(db::Connection& c, const QString& numPer, const QDate& datVen,
                                               const QString& sglUni);

}  // namespace controles
