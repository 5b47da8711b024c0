// The school history's part of the student data module.
#include "enrolment/records/TDmAlunos.h"

#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

#include <QSqlField>

namespace {

// An absent grade becomes a null QVariant that still carries the type double, so the column is
// cleared; a grade of 0 stays 0 and is not taken for a missing one.
QVariant Nota(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }

// Fills the five placeholders of kChave and returns the same query, so a caller can chain exec()
// after it. The names bound here must stay the ones written in kChave.
db::Query& ChaveLigada(db::Query& q, const TDmAlunos::ChaveHE& c, int codAlu)
{
    return q.bind(QStringLiteral("NUM_PER"), c.numPer)
        .bind(QStringLiteral("COD_CUR"), c.codCur)
        .bind(QStringLiteral("NUM_NIV"), c.numNiv)
        .bind(QStringLiteral("NUM_TUR"), c.numTur)
        .bind(QStringLiteral("COD_ALU"), codAlu);
}

// Goes after the WHERE of both LinhaHE and QryUpdNotas. The columns carry no table alias, so the
// text fits the plain SELECT and the UPDATE that names its table M.
const QString kChave = QStringLiteral(
    "Num_Per = :NUM_PER AND Cod_Cur = :COD_CUR AND Num_Niv = :NUM_NIV AND Num_Tur = :NUM_TUR AND Cod_Alu = :COD_ALU");

// The result's column names in lower case, read once for all its rows.
QStringList Nomes(const db::Query& q)
{
    const QSqlRecord r = q.record();
    QStringList nomes;
    for (int i = 0; i < r.count(); ++i)
        nomes << r.fieldName(i).toLower();
    return nomes;
}

// Copies the row the query stands on. Names and values are paired by position, so nomes has to
// come from this same result.
QVariantHash Colunas(db::Query& q, const QStringList& nomes)
{
    QVariantHash linha;
    linha.reserve(nomes.size());
    for (int i = 0; i < nomes.size(); ++i)
        linha.insert(nomes.at(i), q.value(i).variant());
    return linha;
}

}  // namespace

// Gives one hash per enrolment row, keyed by lower-case column name, ordered by period, course,
// level and class; a student without rows gives an empty list.
QList<QVariantHash> TDmAlunos::TbHE(int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM TbMatricula WHERE Cod_Alu = :COD_ALU "
                                          "ORDER BY Num_Per, Cod_Cur, Num_Niv, Num_Tur"));
    q.bind(QStringLiteral("COD_ALU"), codAlu).exec();
    const QStringList nomes = Nomes(q);
    QList<QVariantHash> linhas;
    while (q.next())
        linhas.append(Colunas(q, nomes));
    return linhas;
}

// Takes the key back out of a row made by Colunas, hence the lower-case names. A column missing
// from the hash gives an empty text or 0.
TDmAlunos::ChaveHE TDmAlunos::ChaveDaLinha(const QVariantHash& l)
{
    return {l.value(QStringLiteral("num_per")).toString(), l.value(QStringLiteral("cod_cur")).toInt(),
            l.value(QStringLiteral("num_niv")).toInt(), l.value(QStringLiteral("num_tur")).toInt()};
}

// An empty hash means that no row has this key.
QVariantHash TDmAlunos::LinhaHE(const ChaveHE& chave, int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM TbMatricula WHERE ") + kChave);
    ChaveLigada(q, chave, codAlu).exec();
    return q.first() ? Colunas(q, Nomes(q)) : QVariantHash();
}

QStringList TDmAlunos::TbUnidades()
{
    db::Query q(conexao(), QStringLiteral("SELECT Sgl_Uni FROM TbUnidades ORDER BY Sgl_Uni"));
    q.exec();
    QStringList unidades;
    while (q.next())
        unidades << q.value(0).asString().trimmed();
    return unidades;
}

// Column 1 is the description. The inner join makes a level without a matching TbCDM row look like
// a level that does not exist: both return a null text.
QString TDmAlunos::QryAchaCDM(int codCur, int numNiv)
{
    db::Query q(conexao(), QStringLiteral("SELECT C.Cod_CDM, C.Dsc_CDM FROM TbNiveis N JOIN TbCDM C ON C.Cod_CDM = N.Cod_CDM "
                                          "WHERE N.Cod_Cur = :COD_CUR AND N.Num_Niv = :NUM_NIV"));
    q.bind(QStringLiteral("COD_CUR"), codCur).bind(QStringLiteral("NUM_NIV"), numNiv).exec();
    return q.first() ? q.value(1).asString().trimmed() : QString();
}

// The query selects a constant because only the existence of a row counts.
bool TDmAlunos::QryAchaTurma(const ChaveHE& c)
{
    db::Query q(conexao(), QStringLiteral("SELECT 1 FROM TbTurmas WHERE Num_Per = :NUM_PER AND Cod_Cur = :COD_CUR "
                                          "AND Num_Niv = :NUM_NIV AND Num_Tur = :NUM_TUR"));
    q.bind(QStringLiteral("NUM_PER"), c.numPer)
        .bind(QStringLiteral("COD_CUR"), c.codCur)
        .bind(QStringLiteral("NUM_NIV"), c.numNiv)
        .bind(QStringLiteral("NUM_TUR"), c.numTur)
        .exec();
    return q.first();
}

// Writes all nine grades at once, so an absent one erases what the row held. Not_Did takes the
// final grade only where the level's Sgl_Niv begins with QVDD in either case: "qvdd1" gets :MF,
// while "AQVDD" keeps its old value.
void TDmAlunos::QryUpdNotas(const ChaveHE& chave, int codAlu, const NotasHE& n)
{
    db::Query q(conexao(),
                QStringLiteral("UPDATE TbMatricula M SET Not_MPE = :MPE, Not_NovMPE = :NMPE, Not_MPO = :MPO, "
                               "Not_NovMPO = :NMPO, Not_FE = :FE, Not_NovFE = :NFE, Not_FO = :FO, Not_NovFO = :NFO, "
                               "Not_MF = :MF, Not_Did = CASE WHEN EXISTS (SELECT 1 FROM TbNiveis N "
                               "WHERE N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv AND upper(N.Sgl_Niv) LIKE 'QVDD%') "
                               "THEN :MF ELSE M.Not_Did END WHERE ") +
                    kChave);
    q.bind(QStringLiteral("MPE"), Nota(n.mpe))
        .bind(QStringLiteral("NMPE"), Nota(n.novMpe))
        .bind(QStringLiteral("MPO"), Nota(n.mpo))
        .bind(QStringLiteral("NMPO"), Nota(n.novMpo))
        .bind(QStringLiteral("FE"), Nota(n.fe))
        .bind(QStringLiteral("NFE"), Nota(n.novFe))
        .bind(QStringLiteral("FO"), Nota(n.fo))
        .bind(QStringLiteral("NFO"), Nota(n.novFo))
        .bind(QStringLiteral("MF"), Nota(n.mf));
    ChaveLigada(q, chave, codAlu).exec();
}
