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

// The enrolment-package control CPA: the students with a package in a period and the lines of those packages
// with the instalment value after the package discount.
namespace controles {

struct AlunoCPA {
    int Cod_Alu = 0;
    QString Nom_Alu;
};

// The students with a package line in the period (stored form), by name.
QList<AlunoCPA> QryCPMAlunos(db::Connection& c, const QString& numPer);

struct LinhaCPA {
    ChaveMatricula chave;
    int Cod_Pac = 0;
    QString Nom_Alu, Pacote, Periodo, SGL_TUR, Flg_Mat, AprRepr, DataVigencia, Dat_Venctos;
    std::optional<int> Pla_Pgto, MatPag;
    // Price less the discount of the first open instalment (cents, half away from zero); none when the
    // enrolment has no plan or its price failed, with the reason in Erro.
    std::optional<db::Money> VlrParPacDes;
    QString Erro;
};

// Every line of the packages of the student (0: of every student) that have a line in the period, by name,
// package (latest first), period and level order.
QList<LinhaCPA> QryCPMPacMat(db::Connection& c, int codAlu, const QString& numPer);

}  // namespace controles
