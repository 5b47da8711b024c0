#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include "platform/db/Money.h"

namespace db {
class QueryDataSet;
}
class QObject;

// The second data module of period operations: lookups and enrolment helpers on the user's connection. Lists
// are data sets owned by the screen that opens them, so two windows never share a cursor.
class TDmOpePeriodo3 {
public:
    // COD_CUR, NUM_NIV, SGL_NIV of the active levels of regular and Lirvane courses, in level order.
    static db::QueryDataSet* QryNiveis(QObject* owner);
    // Every column of the instalments of one enrolment (:Cod_Alu, :Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur),
    // in plan and instalment order.
    static db::QueryDataSet* QryFF(QObject* owner);
    // The record of one student (:Cod_Alu) as the transfer prints it: TbAlunos' columns with the school's name
    // sNomEsc and the grade's sDscSer; never the access password.
    static db::QueryDataSet* QryFI(QObject* owner);
    // Copies a transferred student's results into one enrolment; the values by column name.
    static void QryUpdFMTROU(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur,
                             const QVariantHash& valores);
    // Codes of the branches other than the given one (the own), in code order.
    static QStringList QryUnidades(const QString& sglUni);
    // Adds what a received student paid at his origin to a period, in the transaction of his pre-enrolment
    // (SpAcumulaValorTROU; the row is created on the first amount).
    static void QryUpdVlrAcuPgt(const QString& numPer, int codAlu, int codUsu, db::Money vlrAcu);
    // Deletes what a student without enrolments paid in a period (SpDelValorAcuPago).
    static void QryDelVlrAcuPgt(const QString& numPer, int codAlu);
};
