#pragma once

#include "platform/db/DataSetModel.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class QueryDataSet;
}
class QObject;

// The period set-up's shared lookups, on the user's connection, and the working values its screens share.
// Lists are data sets owned by the screen that opens them (so that two windows never share a cursor); the
// working values live in the one instance, which screens of every area read.
class TDmIniPeriodo {
public:
    static TDmIniPeriodo& instance();

    // Set by the scholarship-types grid and the course-line price grid while they move their cursor.
    bool MovendoTipBolsa = false;
    bool MovendoPrecosLV = false;
    // The period (stored form) chosen by the screen in use: new days without class belong to it.
    QString NumPerSel;
    // The course and level a level list is positioned on (FiltraSiglaNivel), and the keys of the teacher
    // availability, due-date and lesson-programme lists.
    int FiltroCodCur = 0;
    int FiltroNumNiv = 0;
    int FiltroCodPro = 0;
    int FiltroNumPar = 0;
    int FiltroPlaPgto = 0;
    int FiltroNumAul = 0;
    int FiltroCodFPA = 0;

    // The level filter of the level lists below: on, a list holds only the level FiltroCodCur, FiltroNumNiv
    // (when it is one of the list's); off, the whole list. An open list is read again.
    void FiltraNiveis(db::QueryDataSet& niveis, bool ligado) const;

    // Level lists with COD_CUR, NUM_NIV, SGL_NIV and ORD_SEQ, in ORD_SEQ order. Unless said otherwise they
    // hold the active levels of active courses.
    // Of the course type :TIP_CUR, every type while it is empty or null (its value when created).
    static db::QueryDataSet* QryNiveis1(QObject* owner);
    // Of the regular courses.
    static db::QueryDataSet* QryNiveis2(QObject* owner);
    static db::QueryDataSet* QryNiveis3(QObject* owner);
    // Of every course type.
    static db::QueryDataSet* QryNiveis4(QObject* owner);
    // With DUR_AUL, of the regular course :Cod_Cur.
    static db::QueryDataSet* QryNiveis5(QObject* owner);
    static db::QueryDataSet* QryNiveis6(QObject* owner);
    // Every level, whatever its situation, of the courses of type :TIP_CUR (every type while it is empty or
    // null): the price tables.
    static db::QueryDataSet* QryNiveis7(QObject* owner);
    // The levels the student :COD_ALU is enrolled in during :NUM_PER.
    static db::QueryDataSet* QryNiveis8(QObject* owner);
    // Of up to three course types :TIP_CUR1, :TIP_CUR2, :TIP_CUR3 (a null one stands for no type).
    static db::QueryDataSet* QryNiveis9(QObject* owner);
    // As QryNiveis1, with TIP_CUR.
    static db::QueryDataSet* QryNiveis10(QObject* owner);
    static db::QueryDataSet* QryNiveis11(QObject* owner);
    // Every level of every course, whatever its situation.
    static db::QueryDataSet* QryNiveis12(QObject* owner);

    // The registered periods but the course line's: NUM_PER, PERIODO (shown form), DAT_PRIAUL, DAT_ULTAUL,
    // MES (month of the last lesson) and MES_INI (month of the first), in period order.
    static db::QueryDataSet* QryPeriodos(QObject* owner);
    // Every branch: SGL_UNI and NOM_OPE in code order.
    static db::QueryDataSet* TbUnidades1(QObject* owner);

    // The price group of a branch for a term number; null when the branch is in none.
    static QVariant AchaGrpUni(int flgPer, const QString& sglUni);

    // The earliest first lesson before the date of a class of the period, and the latest last lesson after it;
    // an invalid date when there is none. A period's dates must contain every class of it.
    static QDate TurAtvPriAul(const QString& numPer, const QDate& data);
    static QDate TurAtvUltAul(const QString& numPer, const QDate& data);

    // The class search: classes with their level, teacher and days. Every criterion left at its default does
    // not narrow the search; values are bound, never written into the statement.
    struct CriteriosTurmas {
        QString numPer;
        QDate dataInicio;
        int codPro = 0;
        int codAlu = 0;
        // Course types among "R", "V", "E"; empty for every type.
        QString tiposCurso;
        int codCur = 0;
        int numNiv = 0;
        QString periodoMinimo;
        QString codIdioma;
    };
    // NUM_PER, COD_CUR, NUM_NIV, SGL_NIV, NUM_TUR, HOR_INI, HOR_FIM, NUM_SAL, NOM_HOR, ORD_SEQ, FLG_DIAAUL,
    // COD_PRO, SGL_TUR and CODTURMA (acronym "." class), in level order.
    static db::QueryDataSet* QryConsTurmas(QObject* owner, const CriteriosTurmas& criterios);
    // The grid of the class search: "Turma", "Dias de Aula" (the class days as text), the hours, room and teacher.
    static QList<db::DataSetModel::Column> ColunasConsTurmas();

private:
    TDmIniPeriodo() = default;
};
