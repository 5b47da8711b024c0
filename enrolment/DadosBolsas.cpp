/*
 * Reads and writes the scholarship data of a period through App's DtbRADEZE connection. The list
 * functions turn query rows into plain structs by column position, so a SELECT and the struct
 * filled from it must change together. Saving and deleting go through database functions, both
 * addressed by the six-part key that ligaChave binds.
 */
#include "enrolment/DadosBolsas.h"

#include "core/session/App.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace bolsas {

namespace {

db::Connection& conexao() { return App::instance().DtbRADEZE(); }

}  // namespace

QList<Turma> TurmasAlu(const QString& numPer, int codAlu)
{
    // The class label is the level's short name alone when the enrolment's period equals
    // sNumPerLV, otherwise the class number follows: "5A" and 2 give "5A.2". The LEFT JOIN keeps
    // the enrolments when TbParametros has no row; the comparison is then null and the number is
    // added.
    db::Query q(conexao(), QStringLiteral(
        "SELECT M.Cod_Cur, M.Num_Niv, N.Sgl_Niv, M.Num_Tur, "
        "       btrim(N.Sgl_Niv) || CASE WHEN M.Num_Per = P.sNumPerLV THEN '' ELSE '.' || M.Num_Tur END AS Turma "
        "FROM TbMatricula M JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
        "LEFT JOIN TbParametros P ON true "
        "WHERE M.Num_Per = :p AND M.Cod_Alu = :a ORDER BY N.Ord_Seq, M.Num_Tur"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
    QList<Turma> r;
    // Columns 3 and 2 are read in swapped order, the class number before the level's short name,
    // to suit Turma's fields.
    while (q.next())
        r << Turma{q.value(0).asInt(), q.value(1).asInt(), q.value(3).asInt(), q.value(2).asString().trimmed(),
                   q.value(4).asString()};
    return r;
}

QList<TipoBolsa> TiposBolsa(const QString& numPer)
{
    // Without coalesce a null Nom_Org would make the whole label null, as || does with any null
    // operand.
    db::Query q(conexao(), QStringLiteral("SELECT Cod_TipBol, btrim(Nom_Cam) || '  ' || coalesce(btrim(Nom_Org), '') "
                                          "FROM TbTipBolsa WHERE Num_Per = :p ORDER BY Nom_Cam, Cod_TipBol"));
    q.bind(QStringLiteral("p"), numPer).exec();
    QList<TipoBolsa> r;
    while (q.next())
        r << TipoBolsa{q.value(0).asInt(), q.value(1).asString()};
    return r;
}

QList<Prova> Provas(const QString& numPer, int codAlu)
{
    // A codAlu of -1 lists every student of the period. The LEFT JOIN keeps a row whose Cod_Usu
    // matches no user, with a null user name.
    db::Query q(conexao(), QStringLiteral(
        "SELECT B.Num_Per, B.Cod_Cur, B.Num_Niv, B.Num_Tur, B.Cod_Alu, B.Cod_TipBol, B.Dat_FCB, B.Per_FCB, U.Nom_Usu, "
        "       B.Dat_Cri, B.Nom_EmpEsc "
        "FROM TbFCB B LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu "
        "WHERE B.Num_Per = :p AND (B.Cod_Alu = :a OR CAST(:a AS integer) = -1) "
        "ORDER BY B.Cod_Alu, B.Cod_Cur, B.Num_Niv, B.Num_Tur, B.Dat_Cri, B.Cod_TipBol"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
    QList<Prova> r;
    while (q.next())
        r << Prova{q.value(0).asString(), q.value(1).asInt(), q.value(2).asInt(), q.value(3).asInt(), q.value(4).asInt(),
                   q.value(5).asInt(), q.value(6).asDate(), q.value(7).asFloat(), q.value(8).asString().trimmed(),
                   q.value(9).variant().toDateTime(), q.value(10).asString().trimmed()};
    return r;
}

namespace {

// Binds the key under the names p, c, n, t, a and b, which the SQL of the caller must use. Returns
// the same query, so further values can be chained before exec.
db::Query& ligaChave(db::Query& q, const Prova& p)
{
    return q.bind(QStringLiteral("p"), p.NumPer)
        .bind(QStringLiteral("c"), p.CodCur)
        .bind(QStringLiteral("n"), p.NumNiv)
        .bind(QStringLiteral("t"), p.NumTur)
        .bind(QStringLiteral("a"), p.CodAlu)
        .bind(QStringLiteral("b"), p.CodTipBol);
}

}  // namespace

bool GravaFCB(const Prova& p)
{
    db::Query q(conexao(), QStringLiteral("SELECT Novo FROM dbo.SpGravaFCB(:p, :c, :n, :t, :a, :b, :perc, :emp)"));
    ligaChave(q, p).bind(QStringLiteral("perc"), p.PerFCB).bind(QStringLiteral("emp"), p.NomEmpEsc).exec();
    // True when the function reports Novo as true; false covers both a false Novo and no row
    // returned.
    return q.first() && q.value(0).variant().toBool();
}

void ExcluiFCB(const Prova& p)
{
    // The deletion happens inside the database function, run by the SELECT; its result is not
    // read.
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpExcluiFCB(:p, :c, :n, :t, :a, :b)"));
    ligaChave(q, p).exec();
}

QString NomeAluno(int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :a"));
    q.bind(QStringLiteral("a"), codAlu).exec();
    // An unknown student code gives an empty name.
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

}  // namespace bolsas
