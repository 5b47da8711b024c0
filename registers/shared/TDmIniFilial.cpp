/*
 * Runs the SQL of the branch and teacher registers and fills their lookup combos. The class
 * functions work on the course line's pseudo-period, which the statements read from TbParametros,
 * except in VerifTurmasLVUni, where the caller passes it. No state is kept between calls and no
 * error is caught, so a failed statement is left to the caller.
 */
#include "registers/shared/TDmIniFilial.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QSignalBlocker>

db::QueryDataSet* TDmIniFilial::TbUF1(QObject* owner)
{
    return new db::QueryDataSet(conexao(), "SELECT Cod_UF, Dsc_UF FROM TbUF ORDER BY Cod_UF", owner);
}

QStringList TDmIniFilial::VerifUnidadeTabelas(const QString& sglUni)
{
    // The branch is described as a JSON record holding its key column, e.g. {"sgl_uni":"ABC"}.
    QJsonObject registro;
    registro.insert(QStringLiteral("sgl_uni"), sglUni);
    QStringList tabelas = erros::TabelasQueUsam(conexao(), QStringLiteral("TbUnidades"),
                                                QString::fromUtf8(QJsonDocument(registro).toJson(QJsonDocument::Compact)));
    // The classes of the course line's pseudo-period are the branch's own and go with it.
    if (tabelas.removeAll(QStringLiteral("TbTurmas")) > 0) {
        // IS DISTINCT FROM also counts a class when just one of the two periods is null, where <>
        // would give null and miss it.
        db::Query q(conexao(), "SELECT 1 WHERE EXISTS (SELECT 1 FROM TbTurmas WHERE Sgl_Uni = :SglUni "
                               "AND Num_Per IS DISTINCT FROM (SELECT sNumPerLV FROM TbParametros LIMIT 1))");
        q.bind("SglUni", sglUni).exec();
        if (q.first())
            tabelas << QStringLiteral("TbTurmas");
    }
    return tabelas;
}

bool TDmIniFilial::VerifTurmasLVUni(const QString& numPerLV, const QString& sglUni)
{
    db::Query q(conexao(), "SELECT Cod_Cur, Num_Niv, Num_Tur FROM TbTurmas WHERE Num_Per = :NumPerLV AND Sgl_Uni = :SglUni");
    q.bind("NumPerLV", numPerLV).bind("SglUni", sglUni).exec();
    return q.first();
}

void TDmIniFilial::GravaTurmasLVUni()
{
    // Inserts class 1 for each level of the courses with Tip_Cur 'F' that lacks it. If a course
    // has levels 1 and 2 and level 1 already has its class, only level 2 gets a row, so running it
    // again adds no duplicates. The LEFT JOINs still yield the row when the branch or period is
    // not registered, with a null state or null dates. A null pseudo-period inserts nothing.
    db::Query q(conexao(),
                "INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Num_MaxVag, Flg_DiaAul, "
                "                      Dat_PriAul, Dat_UltAul, Num_VagDsp, Sgl_Uni, Cod_UF) "
                "SELECT p.sNumPerLV, n.Cod_Cur, n.Num_Niv, 1, NULL, 0, '1234567', per.Dat_PriAul, per.Dat_UltAul, 0, "
                "       p.Sgl_Uni, u.UF "
                "FROM (SELECT Sgl_Uni, sNumPerLV FROM TbParametros LIMIT 1) p "
                "JOIN TbNiveis n ON TRUE "
                "JOIN TbCursos c ON c.Cod_Cur = n.Cod_Cur AND c.Tip_Cur = 'F' "
                "LEFT JOIN TbUnidades u ON u.Sgl_Uni = p.Sgl_Uni "
                "LEFT JOIN TbPeriodos per ON per.Num_Per = p.sNumPerLV "
                "WHERE p.sNumPerLV IS NOT NULL "
                "  AND NOT EXISTS (SELECT 1 FROM TbTurmas t WHERE t.Num_Per = p.sNumPerLV AND t.Cod_Cur = n.Cod_Cur "
                "                  AND t.Num_Niv = n.Num_Niv AND t.Num_Tur = 1) "
                "ORDER BY n.Cod_Cur, n.Num_Niv");
    q.exec();
}

void TDmIniFilial::DelTurmasLVUni(const QString& sglUni)
{
    // While the pseudo-period is null the comparison matches no row, and nothing is deleted.
    db::Query q(conexao(), "DELETE FROM TbTurmas WHERE Num_Per = (SELECT sNumPerLV FROM TbParametros LIMIT 1) "
                           "AND Sgl_Uni = :SglUni");
    q.bind("SglUni", sglUni).exec();
}

std::unique_ptr<db::Query> TDmIniFilial::QryUF()
{
    // Returned already executed and owned by the caller, who only has to step through the rows.
    auto q = std::make_unique<db::Query>(conexao(), "SELECT * FROM TbUF ORDER BY Cod_UF");
    q->exec();
    return q;
}

// --- Teachers ---

TDmIniFilial::Promocao TDmIniFilial::UltimaPromocao(int codPro)
{
    // The teacher is tested in the subquery too; otherwise the latest date could be another
    // teacher's and no row would match.
    db::Query q(conexao(), "SELECT Let, Dat_Prm FROM TbPromoProf WHERE Cod_Pro = :Cod_Pro "
                           "AND Dat_Prm = (SELECT MAX(Dat_Prm) FROM TbPromoProf WHERE Cod_Pro = :Cod_Pro)");
    q.bind("Cod_Pro", codPro).exec();
    if (!q.first())
        return {};
    return {q.value(0).asString(), q.value(1).asDate()};
}

void TDmIniFilial::PreencheLookup(QComboBox* combo, const QString& sql, const QVariantMap& parametros)
{
    // Keeps clearing and refilling from running the screen's change handlers.
    const QSignalBlocker silencio(combo);
    combo->clear();
    combo->addItem(QString(), QString());
    db::Query q(conexao(), sql);
    for (auto p = parametros.begin(); p != parametros.end(); ++p)
        q.bind(p.key(), p.value());
    q.exec();
    while (q.next())
        combo->addItem(q.value(1).asString(), q.value(0).asString());
}

void TDmIniFilial::SelecionaLookup(QComboBox* combo, const QString& codigo)
{
    const QSignalBlocker silencio(combo);
    // findData gives -1 for an unknown code, which max raises to 0, the empty item that
    // PreencheLookup puts first.
    combo->setCurrentIndex(std::max(0, combo->findData(codigo.trimmed())));
}
