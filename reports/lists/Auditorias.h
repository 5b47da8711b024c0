#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace db {
class Connection;
}

// The lock and transfer audits: fixed statements with bound values, one per list.
namespace listas {

// A date filter as typed: nothing to read yet (an incomplete date), or the date, invalid when the field is empty.
// A complete text that is no date gives "Data inválida." and nothing to read.
std::optional<QDate> DataDoFiltro(const QString& texto);
// Both dates of an interval filter, as DataDoFiltro reads each; nothing to read unless both may be read.
std::optional<std::pair<QDate, QDate>> IntervaloDoFiltro(const QString& inicio, const QString& fim);

struct LinhaFTM {
    int Cod_Alu = 0;
    QString Nom_Alu, Flg_Mat, SGL_TUR, UltAula, Justificativa, Nom_Usu;
    QDateTime Dat_Tra;
};

// The locks of the period stamped from the start day to the end day inclusive (an invalid date bounds nothing),
// in chronological or alphabetical order (wwQryAudFTM).
QList<LinhaFTM> QryAudFTM(db::Connection& c, const QString& numPer, const QDate& inicio, const QDate& fim,
                          bool cronologica);
// The own branch's locked enrolments of the period, of the period's kind of course (QryQtdMT).
int QryQtdMT(db::Connection& c, const QString& numPer);

struct LinhaTROU {
    int Cod_Alu = 0;
    QString Nom_Alu, Unidade, Flg_Mat, SGL_TUR, PeriodoDestino, Nom_Usu, Tipo;
    QDateTime Dat_Trf;
};

// Transfers sent to other units (wwQryTrouEnv) and students received from them (wwQryTrouRec) of the period,
// by name; in a year when given.
QList<LinhaTROU> QryTrouEnv(db::Connection& c, const QString& numPer, std::optional<int> ano);
QList<LinhaTROU> QryTrouRec(db::Connection& c, const QString& numPer, std::optional<int> ano);

struct LinhaFTT {
    int Cod_Alu = 0;
    QString Nom_Alu, Tur_Ori, Tur_Dst, Nom_Usu;
    QDateTime Dat_Cri;
};

// Class transfers inside the branch (wwQryFTT), by name and time.
QList<LinhaFTT> QryFTT(db::Connection& c, const QString& numPer, std::optional<int> ano);

}  // namespace listas
