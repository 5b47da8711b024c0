/*
 * Database access for scholarships and for the discount chains kept in TbCPB, written as free
 * functions over the application's shared connection. The reading functions map result columns by
 * position into plain structs, so a column list and its struct must change together. The writing
 * functions leave the work to dbo routines called through SELECT. Nothing is caught here: a
 * database error reaches the caller as an exception, while an absent row comes back as an empty or
 * default value.
 */
#include "enrolment/scholarships/DadosBolsas.h"

#include "core/session/App.h"
#include "platform/db/Connection.h"
#include "platform/db/Like.h"
#include "platform/db/Query.h"

namespace bolsas {

// The Turma text joins level and class number, so level "B2" and class 3 give "B2.3"; in the
// sNumPerLV period it is just "B2". The struct takes the class number before the level text, hence
// value(3) ahead of value(2).
QList<Turma> TurmasAlu(const QString& numPer, int codAlu)
{
    db::Query q(conexao(), QStringLiteral(
        "SELECT M.Cod_Cur, M.Num_Niv, N.Sgl_Niv, M.Num_Tur, "
        "       btrim(N.Sgl_Niv) || CASE WHEN M.Num_Per = P.sNumPerLV THEN '' ELSE '.' || M.Num_Tur END AS Turma "
        "FROM TbMatricula M JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
        "LEFT JOIN TbParametros P ON true "
        "WHERE M.Num_Per = :p AND M.Cod_Alu = :a ORDER BY N.Ord_Seq, M.Num_Tur"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
    QList<Turma> r;
    while (q.next())
        r << Turma{q.value(0).asInt(), q.value(1).asInt(), q.value(3).asInt(), q.value(2).asString().trimmed(),
                   q.value(4).asString()};
    return r;
}

// Nom_Org may be null, and in SQL joining text with a null gives null, so coalesce keeps the label
// from vanishing.
QList<TipoBolsa> TiposBolsa(const QString& numPer)
{
    db::Query q(conexao(), QStringLiteral("SELECT Cod_TipBol, btrim(Nom_Cam) || '  ' || coalesce(btrim(Nom_Org), '') "
                                          "FROM TbTipBolsa WHERE Num_Per = :p ORDER BY Nom_Cam, Cod_TipBol"));
    q.bind(QStringLiteral("p"), numPer).exec();
    QList<TipoBolsa> r;
    while (q.next())
        r << TipoBolsa{q.value(0).asInt(), q.value(1).asString()};
    return r;
}

// Passing -1 as codAlu returns the rows of all students in the period. The left join keeps rows
// whose user is no longer found in TbUsuarios.
QList<Prova> Provas(const QString& numPer, int codAlu)
{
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

// Binds the six values that identify a row, under the placeholder names used by both GravaFCB and
// ExcluiFCB; renaming one here means changing both statements. It returns the query so that
// further binds or exec can be chained.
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

// Returns the Novo flag reported by the routine. False also covers the case of no result row, so
// it does not by itself signal a failure.
bool GravaFCB(const Prova& p)
{
    db::Query q(conexao(), QStringLiteral("SELECT Novo FROM dbo.SpGravaFCB(:p, :c, :n, :t, :a, :b, :perc, :emp)"));
    ligaChave(q, p).bind(QStringLiteral("perc"), p.PerFCB).bind(QStringLiteral("emp"), p.NomEmpEsc).exec();
    return q.first() && q.value(0).variant().toBool();
}

void ExcluiFCB(const Prova& p)
{
    db::Query q(conexao(), QStringLiteral("SELECT dbo.SpExcluiFCB(:p, :c, :n, :t, :a, :b)"));
    ligaChave(q, p).exec();
}

// An unknown code gives an empty string, not an error.
QString NomeAluno(int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = :a"));
    q.bind(QStringLiteral("a"), codAlu).exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

// Null flags count as 'N' and a null discount as 0. The first flag becomes true for any value
// other than 'N', while the second is passed on as text for the caller to interpret. An empty
// table gives a default struct.
ParametrosCPB LeParametrosCPB()
{
    db::Query q(conexao(), QStringLiteral("SELECT coalesce(Flg_BolPar, 'N'), coalesce(Flg_DesPar, 'N'), coalesce(Des_Par, 0) "
                                          "FROM TbParametros LIMIT 1"));
    q.exec();
    if (!q.first())
        return {};
    return {q.value(0).asString() != QLatin1String("N"), q.value(1).asString(), q.value(2).asFloat()};
}

// Returns 0 when the student belongs to no chain in that period, so callers can test the number
// directly.
int CadeiaDoAluno(const QString& numPer, int codAlu)
{
    db::Query q(conexao(), QStringLiteral("SELECT Num_CDA FROM TbCPB WHERE Num_Per = :p AND Cod_Alu = :a"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

namespace {

// The order matches the indexes in leMembro. BaseAtual and Parentes spell out their own lists in
// this order, so a new column has to be added in all three and in leMembro.
const QString kMembro = QStringLiteral("Num_Per, Num_CPB, Num_CDA, Nom_Usu, Sgl_Uni, Cod_Alu, Nom_Alu, Gra_Par, Per_Des, Flg_Bas");

// Reads the current row and does not advance the query. Flg_Bas becomes true only for exactly 'S'.
Membro leMembro(const db::Query& q)
{
    return Membro{q.value(0).asString(), q.value(1).asInt(), q.value(2).asInt(), q.value(3).asString().trimmed(),
                  q.value(4).asString().trimmed(), q.value(5).asInt(), q.value(6).asString().trimmed(),
                  q.value(7).asString().trimmed(), q.value(8).asFloat(), q.value(9).asString() == QLatin1String("S")};
}

}  // namespace

// The order of the members comes from the Ordem column of the database function, which is used for
// sorting but not returned.
QList<Membro> Membros(int numCDA)
{
    db::Query q(conexao(), QStringLiteral("SELECT %1 FROM dbo.FnCadeiaCPB(:c) ORDER BY Ordem").arg(kMembro));
    q.bind(QStringLiteral("c"), numCDA).exec();
    QList<Membro> r;
    while (q.next())
        r << leMembro(q);
    return r;
}

// The base is found through Num_CPBBas of the chain row, not through the member's own Flg_Bas.
// NULL fills the place of Nom_Usu, which keeps the later columns at the positions leMembro
// expects. An unknown chain gives a default Membro.
Membro BaseAtual(int numCDA)
{
    db::Query q(conexao(), QStringLiteral("SELECT C.Num_Per, C.Num_CPB, C.Num_CDA, NULL, C.Sgl_Uni, C.Cod_Alu, C.Nom_Alu, "
                                          "C.Gra_Par, C.Per_Des, C.Flg_Bas FROM TbCPB C JOIN TbCadeia D "
                                          "ON D.Num_CDA = C.Num_CDA AND D.Num_CPBBas = C.Num_CPB WHERE C.Num_CDA = :c"));
    q.bind(QStringLiteral("c"), numCDA).exec();
    return q.first() ? leMembro(q) : Membro{};
}

// Filter 0 keeps all matching classes. Otherwise the SQL compares (:f = 2) with EXISTS: 2 keeps
// classes that have a TbFF row with Flg_DesCPB 'S' and no Cod_Bxa, and 1 keeps those without one.
// The numbers are the enum's values, so reordering FiltroTurmas would change the result. Unlike
// TurmasAlu, the parameter row is that of the enrolment's own branch, and an enrolment whose
// branch has none is left out.
QList<Turma> TurmasCPB(const QString& numPer, int codAlu, FiltroTurmas filtro)
{
    db::Query q(conexao(), QStringLiteral(
        "SELECT M.Cod_Cur, M.Num_Niv, N.Sgl_Niv, M.Num_Tur, "
        "       btrim(N.Sgl_Niv) || CASE WHEN M.Num_Per = P.sNumPerLV THEN '' ELSE '.' || M.Num_Tur END "
        "FROM TbMatricula M JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
        "JOIN TbParametros P ON btrim(P.Sgl_Uni) = btrim(M.Sgl_Uni) "
        "WHERE M.Num_Per = :p AND M.Cod_Alu = :a AND btrim(M.Flg_Mat) IN ('PM', 'MP', 'MD') AND coalesce(M.Via_HE, 'N') = 'N' "
        "  AND M.Flg_FF = 'A' AND (CAST(:f AS integer) = 0 OR (CAST(:f AS integer) = 2) = EXISTS (SELECT 1 FROM TbFF F "
        "  WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv "
        "  AND F.Num_Tur = M.Num_Tur AND F.Flg_DesCPB = 'S' AND F.Cod_Bxa IS NULL)) "
        "ORDER BY N.Ord_Seq, M.Num_Tur"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).bind(QStringLiteral("f"), static_cast<int>(filtro)).exec();
    QList<Turma> r;
    while (q.next())
        r << Turma{q.value(0).asInt(), q.value(1).asInt(), q.value(3).asInt(), q.value(2).asString().trimmed(),
                   q.value(4).asString()};
    return r;
}

// Searches by the start of the name: " sil" becomes "SIL%". The '%' is added after semCuringas, so
// that it still acts as a wildcard. A blank start matches any non-null name of the period.
QList<Membro> Parentes(const QString& numPer, const QString& inicioNome)
{
    db::Query q(conexao(), QStringLiteral("SELECT Num_Per, Num_CPB, Num_CDA, NULL, Sgl_Uni, Cod_Alu, Nom_Alu, Gra_Par, Per_Des, "
                                          "Flg_Bas FROM TbCPB WHERE Num_Per = :p AND Nom_Alu LIKE :n ORDER BY Nom_Alu"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("n"), db::semCuringas(inicioNome.trimmed().toUpper()) + QLatin1Char('%'));
    q.exec();
    QList<Membro> r;
    while (q.next())
        r << leMembro(q);
    return r;
}

// Sends the relative's data and the new member's in one call. Rows returned by the routine are not
// read, so a caller that needs the new state has to query it again.
void InsCPB(const NovoMembro& m)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM dbo.SpInsCPB(:p, :npar, :apar, :nompar, :unipar, :a, :nom, :uni, "
                                          ":grau, :usu)"));
    q.bind(QStringLiteral("p"), m.NumPer).bind(QStringLiteral("npar"), m.NumCPBParente).bind(QStringLiteral("apar"), m.CodAluParente);
    q.bind(QStringLiteral("nompar"), m.NomAluParente).bind(QStringLiteral("unipar"), m.SglUniParente);
    q.bind(QStringLiteral("a"), m.CodAlu).bind(QStringLiteral("nom"), m.NomAlu).bind(QStringLiteral("uni"), m.SglUni);
    q.bind(QStringLiteral("grau"), m.Parentesco).bind(QStringLiteral("usu"), m.CodUsu).exec();
}

// Applies to the one class given, so a student with several classes needs one call for each.
void InsDesFF(const QString& numPer, const Turma& turma, int codAlu, double perDes)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM dbo.SpInsDesFF(:p, :c, :n, :t, :a, :d, 'S', false)"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("c"), turma.CodCur).bind(QStringLiteral("n"), turma.NumNiv);
    q.bind(QStringLiteral("t"), turma.NumTur).bind(QStringLiteral("a"), codAlu).bind(QStringLiteral("d"), perDes).exec();
}

// Course, level and class go as NULL, so unlike InsDesFF the call names no class, only period,
// student and percentage.
void DelDesFF(const QString& numPer, int codAlu, double perDes)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM dbo.SpDelDesFF(:p, NULL, NULL, NULL, :a, :d, 'S', false)"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).bind(QStringLiteral("d"), perDes).exec();
}

// Takes the member's Num_CPB, not the chain number that Membros and BaseAtual expect.
void DelCPB(int numCPB)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM dbo.SpDelCPB(:m, false)"));
    q.bind(QStringLiteral("m"), numCPB).exec();
}

// atual and novo are passed as two plain integers next to the chain number, so the compiler cannot
// catch swapped arguments.
void TrocaBase(int atual, int novo, int numCDA, bool comDesconto)
{
    db::Query q(conexao(), QStringLiteral("SELECT * FROM dbo.SpTrocaBase(:atual, :novo, :c, :d, false)"));
    q.bind(QStringLiteral("atual"), atual).bind(QStringLiteral("novo"), novo).bind(QStringLiteral("c"), numCDA);
    q.bind(QStringLiteral("d"), comDesconto).exec();
}

}  // namespace bolsas
