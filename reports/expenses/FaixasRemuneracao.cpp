/*
 * Maintains the pay bands of a branch, period and language, and summarises the pay they produce
 * per employee. LeFaixas, GravaFaixa and ExcluiFaixa work directly on TbFxaRemVar. The summaries
 * read TbUsuFxa, a temporary table that Atualiza builds from a server function. It belongs to the
 * database session, so Atualiza must run first on the same connection as the readers, and they
 * keep showing that snapshot until the next Atualiza or Descarta.
 */
#include "reports/expenses/FaixasRemuneracao.h"

#include "platform/db/Query.h"

namespace faixas {

namespace {

// An open limit is sent as a null of integer type, not as 0, which would be a real limit.
QVariant Opcional(const std::optional<int>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

std::optional<int> Inteiro(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
}

// Expects the three columns of kTotais side by side from index primeira: count, quantity as text,
// amount.
Totais LeTotais(db::Query& q, int primeira)
{
    return {q.value(primeira).asInt(), q.value(primeira + 1).asString(), q.value(primeira + 2).asMoney()};
}

// The three totals of a set of TbUsuFxa rows.
const char* const kTotais = "count(*)::integer, COALESCE(sum(F.QtdMult), 0)::numeric(12,2), "
                            "COALESCE(sum(F.QtdMult * F.Vlr_Tot), 0)::numeric(12,2)";

}  // namespace

QList<Faixa> LeFaixas(db::Connection& c, const QString& sglUni, const QString& numPer, QChar codIdi)
{
    // The band number is not stored but counted by starting value. Bands starting at 1, 11 and 21
    // are numbers 1, 2 and 3; adding one at 5 makes the band at 11 the third.
    db::Query q(c, QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY F.nIniFxa), F.nIniFxa, F.nFimFxa, F.nVlrRem "
                                  "FROM TbFxaRemVar F WHERE F.Sgl_Uni = :SglUni AND F.Num_Per = :NumPer "
                                  "AND F.Cod_Idi = :CodIdi ORDER BY F.nIniFxa"));
    q.bind(":SglUni", sglUni).bind(":NumPer", numPer).bind(":CodIdi", QString(codIdi)).exec();
    QList<Faixa> out;
    while (q.next()) {
        Faixa f{q.value(0).asInt(), Inteiro(q.value(1)), Inteiro(q.value(2)), std::nullopt};
        if (!q.value(3).isNull())
            f.vlrRem = q.value(3).asMoney();
        out << f;
    }
    return out;
}

void GravaFaixa(db::Connection& c, const QString& sglUni, const QString& numPer, QChar codIdi,
                std::optional<int> chaveLida, const Faixa& f)
{
    // chaveLida is the start the band had when it was read. The update finds the row by it, so the
    // start itself can change: from 3 to 5 binds :Chave = 3 and :Ini = 5. Without it the band is
    // new and is inserted.
    db::Query q(c, chaveLida
                       ? QStringLiteral("UPDATE TbFxaRemVar SET nIniFxa = :Ini, nFimFxa = :Fim, nVlrRem = :Vlr "
                                        "WHERE Sgl_Uni = :SglUni AND Num_Per = :NumPer AND Cod_Idi = :CodIdi "
                                        "AND nIniFxa = :Chave")
                       : QStringLiteral("INSERT INTO TbFxaRemVar (Sgl_Uni, Num_Per, Cod_Idi, nIniFxa, nFimFxa, nVlrRem) "
                                        "VALUES (:SglUni, :NumPer, :CodIdi, :Ini, :Fim, :Vlr)"));
    q.bind(":SglUni", sglUni).bind(":NumPer", numPer).bind(":CodIdi", QString(codIdi));
    q.bind(":Ini", Opcional(f.ini)).bind(":Fim", Opcional(f.fim));
    q.bind(":Vlr", f.vlrRem ? f.vlrRem->toVariant() : QVariant(QMetaType::fromType<QString>()));
    // Only the UPDATE text has this parameter.
    if (chaveLida)
        q.bind(":Chave", *chaveLida);
    q.exec();
}

void ExcluiFaixa(db::Connection& c, const QString& sglUni, const QString& numPer, QChar codIdi, int ini)
{
    db::Query(c, QStringLiteral("DELETE FROM TbFxaRemVar WHERE Sgl_Uni = :SglUni AND Num_Per = :NumPer "
                                "AND Cod_Idi = :CodIdi AND nIniFxa = :Ini"))
        .bind(":SglUni", sglUni)
        .bind(":NumPer", numPer)
        .bind(":CodIdi", QString(codIdi))
        .bind(":Ini", ini)
        .exec();
}

void Atualiza(db::Connection& c, const Selecao& s)
{
    // PostgreSQL undoes DROP and CREATE TABLE along with the rest of a transaction, so a rollback
    // brings the previous snapshot back.
    db::Transaction t(c);
    // The table of an earlier call in this session would make the CREATE fail.
    Descarta(c);
    c.execute(QStringLiteral("CREATE TEMP TABLE TbUsuFxa (Cod_Usu integer, Faixa integer, QtdMult numeric(12,2), "
                             "Vlr_Tot numeric(12,2))"));
    // Vlr_Rem lands in the column Vlr_Tot and is still the value of one unit; kTotais multiplies
    // it by the quantity.
    db::Query(c, QStringLiteral("INSERT INTO pg_temp.TbUsuFxa (Cod_Usu, Faixa, QtdMult, Vlr_Tot) "
                                "SELECT Cod_Usu, Faixa, QtdMult, Vlr_Rem "
                                "  FROM dbo.SpMatFxaRemVar(:Idioma, :NumPer, :NumPerAnt, :DatBase, :Per1)"))
        .bind(":Idioma", s.idioma)
        .bind(":NumPer", s.numPer)
        .bind(":NumPerAnt", s.numPerAnt)
        .bind(":DatBase", s.datBase)
        .bind(":Per1", s.per1 ? QStringLiteral("S") : QStringLiteral("N"))
        .exec();
    t.commit();
}

void Descarta(db::Connection& c)
{
    // IF EXISTS lets it be called when no snapshot was made, as on the first Atualiza. The pg_temp
    // prefix keeps it from ever dropping a permanent table of that name.
    c.execute(QStringLiteral("DROP TABLE IF EXISTS pg_temp.TbUsuFxa"));
}

Totais TotaisFilial(db::Connection& c)
{
    // Rows of 2 × 15.00 and 1.5 × 20.00 give a count of 2, a quantity of 3.50 and an amount of
    // 60.00. An empty table still returns one row, all zeros.
    db::Query q(c, QStringLiteral("SELECT %1 FROM pg_temp.TbUsuFxa F").arg(kTotais));
    q.exec();
    return q.hasRow() ? LeTotais(q, 0) : Totais{};
}

QList<Funcionario> LeFuncionarios(db::Connection& c)
{
    // The outer join keeps employees not found in TbUsuarios, with an empty name. A null code
    // becomes 0, the value LeFaixasFuncionario matches to the same rows.
    db::Query q(c, QStringLiteral("SELECT F.Cod_Usu, COALESCE(U.Nom_Usu, '') FROM pg_temp.TbUsuFxa F "
                                  "LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu "
                                  "GROUP BY U.Nom_Usu, F.Cod_Usu ORDER BY U.Nom_Usu, F.Cod_Usu"));
    q.exec();
    QList<Funcionario> out;
    while (q.next())
        out << Funcionario{q.value(0).isNull() ? 0 : q.value(0).asInt(), q.value(1).asString()};
    return out;
}

QList<LinhaFaixa> LeFaixasFuncionario(db::Connection& c, int codUsu)
{
    // ROLLUP adds a row over all the bands, and the descending GROUPING puts it first: bands 1 and
    // 3 come out as TOTAL, 1, 3. GROUPING, not a null test, marks the total, so a row whose band
    // is null is not mistaken for it.
    db::Query q(c, QStringLiteral("SELECT CASE WHEN GROUPING(F.Faixa) = 1 THEN 'TOTAL' ELSE F.Faixa::text END, %1 "
                                  "FROM pg_temp.TbUsuFxa F WHERE COALESCE(F.Cod_Usu, 0) = :CodUsu "
                                  "GROUP BY ROLLUP (F.Faixa) ORDER BY GROUPING(F.Faixa) DESC, F.Faixa")
                       .arg(kTotais));
    q.bind(":CodUsu", codUsu).exec();
    QList<LinhaFaixa> out;
    while (q.next())
        out << LinhaFaixa{q.value(0).asString(), LeTotais(q, 1)};
    return out;
}

QList<LinhaRelatorio> LeRelatorio(db::Connection& c)
{
    // One line per employee and band, without total rows. The band is converted to text just for
    // output and sorted as a number, so 10 follows 9 and not 1.
    db::Query q(c, QStringLiteral("SELECT COALESCE(F.Cod_Usu, 0), COALESCE(U.Nom_Usu, ''), F.Faixa::text, %1 "
                                  "FROM pg_temp.TbUsuFxa F LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_Usu "
                                  "GROUP BY U.Nom_Usu, F.Cod_Usu, F.Faixa ORDER BY U.Nom_Usu, F.Cod_Usu, F.Faixa")
                       .arg(kTotais));
    q.exec();
    QList<LinhaRelatorio> out;
    while (q.next())
        out << LinhaRelatorio{{q.value(0).asInt(), q.value(1).asString()}, {q.value(2).asString(), LeTotais(q, 3)}};
    return out;
}

}  // namespace faixas
