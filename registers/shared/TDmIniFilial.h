#pragma once

#include "platform/db/Query.h"

#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace db {
class QueryDataSet;
}
class QComboBox;
class QObject;

// The queries of the branch registers, on the user's connection. The tables the screens edit belong to each
// screen's window (so that two windows never share a cursor); what stays here is what the screens run.
class TDmIniFilial {
public:
    // The states for a state combo: Cod_UF and Dsc_UF in code order.
    static db::QueryDataSet* TbUF1(QObject* owner);
    // The tables whose rows use the branch, in a fixed order; empty when none does. Classes of the course
    // line's pseudo-period do not count.
    static QStringList VerifUnidadeTabelas(const QString& sglUni);
    // Whether the branch has classes in the course line's pseudo-period.
    static bool VerifTurmasLVUni(const QString& numPerLV, const QString& sglUni);
    // Gives the own branch a class 1 in the pseudo-period for every course-line level that has none at any
    // branch; classes that exist are left as they are.
    static void GravaTurmasLVUni();
    // Deletes the branch's classes of the pseudo-period.
    static void DelTurmasLVUni(const QString& sglUni);
    // Every state in code order, for the states report.
    static std::unique_ptr<db::Query> QryUF();

    // --- Teachers ---
    struct Promocao {
        QString letra;
        QDate data;
    };
    // The letter and date of the teacher's latest promotion; empty and invalid without one.
    static Promocao UltimaPromocao(int codPro);
    // A lookup combo: an empty item, then one item per row of the query, its first column the item's data
    // (the code stored) and its second the text shown.
    static void PreencheLookup(QComboBox* combo, const QString& sql, const QVariantMap& parametros = {});
    // Selects the item whose data is the code; the empty item when none is.
    static void SelecionaLookup(QComboBox* combo, const QString& codigo);
};
