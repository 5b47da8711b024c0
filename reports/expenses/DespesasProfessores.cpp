/*
 * Computes and reads teacher expenses per course level, keeps a trial teacher for each class, and
 * works out the revision expense and the budget. Calcula has to run before LeNiveis for the stored
 * figures to be up to date, while the trial cost is summed from the classes at each read.
 * GravaAjuste and RemoveAjuste change the trial rows that LeAjuste shows beside the classes' own
 * teachers. The language choice reaches the SQL as three parameters that go together.
 */
#include "reports/expenses/DespesasProfessores.h"

#include "core/kit/Valores.h"
#include "platform/db/Query.h"

#include <cmath>

namespace cdp {

namespace {

// The condition on a course C of the chosen languages, the server's own.
const char* const kIdiomas = "dbo.FnIdiomaEscolhidoCDP(C.Cod_Idi, :IdiIng, :IdiEsp, :IdiPor)";

// A language not chosen is sent as a null of string type, not as an empty string, so the server
// function receives NULL for it.
QVariant Letra(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

// Returns the query it was given, so that exec can follow in the same chain. The three names must
// match the ones in kIdiomas.
db::Query& BindIdiomas(db::Query& q, const Idiomas& i)
{
    return q.bind(":IdiIng", Letra(i.ing)).bind(":IdiEsp", Letra(i.esp)).bind(":IdiPor", Letra(i.por));
}

// The outer joins of LeAjuste give null for a class with no teacher or no trial row; 0 stands for
// both.
int Codigo(const db::Value& v)
{
    return v.isNull() ? 0 : v.asInt();
}

// Each class of the chosen languages without a trial row gets one with its own teacher.
void GeraTentativa(db::Connection& c, const QString& numPer, const Idiomas& idiomas)
{
    // ON CONFLICT DO NOTHING leaves existing trial rows alone, so teachers already swapped by
    // GravaAjuste survive a new calculation.
    db::Query q(c, QStringLiteral("INSERT INTO TbDespProfCurRegTen (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro) "
                                  "SELECT :NumPer, T.Cod_Cur, T.Num_Niv, T.Num_Tur, T.Cod_Pro "
                                  "FROM dbo.FnTurmasCDP(:NumPer) T JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur "
                                  "WHERE %1 ON CONFLICT DO NOTHING")
                       .arg(kIdiomas));
    BindIdiomas(q.bind(":NumPer", numPer), idiomas).exec();
}

}  // namespace

// Um('E') fills only esp. A letter other than I, E or P leaves all three empty, which is the same
// as Geral.
Idiomas Idiomas::Um(QChar letra)
{
    Idiomas i;
    if (letra == 'I')
        i.ing = letra;
    else if (letra == 'E')
        i.esp = letra;
    else if (letra == 'P')
        i.por = letra;
    return i;
}

void Calcula(db::Connection& c, const QString& numPer, const QString& perAnt, const QString& sglUni,
             const Idiomas& idiomas, bool geraTentativa)
{
    // Both steps share the transaction, and the commit is reached only if neither throws; new
    // trial rows are not kept without the figures that go with them.
    db::Transaction t(c);
    if (geraTentativa)
        GeraTentativa(c, numPer, idiomas);
    db::Query grava(c, QStringLiteral("SELECT Erro FROM dbo.SpGravaCDP(:NumPer, :PerAnt, :SglUni, :IdiIng, :IdiEsp, :IdiPor)"));
    BindIdiomas(grava.bind(":NumPer", numPer).bind(":PerAnt", perAnt).bind(":SglUni", sglUni), idiomas).exec();
    t.commit();
}

QList<Nivel> LeNiveis(db::Connection& c, const QString& numPer, const QString& sglUni, const Idiomas& idiomas)
{
    // The trial cost is summed per level inside the subquery, before the join. Joining the classes
    // directly would repeat the TbCDP row for each class: a level with 3 classes would come out
    // three times. A level with no class in the subquery gets 0.
    db::Query q(c, QStringLiteral(
                       "SELECT N.Sgl_Niv, D.Cod_Cur, D.Num_Niv, D.Qtd_Tur, D.Med_ARCAnt, D.Vlr_IntMen, D.Vlr_RecVir, "
                       "       D.Vlr_SalPro, COALESCE(X.Vlr_Ten, 0) AS Vlr_Ten "
                       "  FROM TbCDP D "
                       "  JOIN TbCursos C ON C.Cod_Cur = D.Cod_Cur AND C.Tip_Cur = 'R' "
                       "  JOIN TbNiveis N ON N.Cod_Cur = D.Cod_Cur AND N.Num_Niv = D.Num_Niv "
                       "  LEFT JOIN (SELECT T.Cod_Cur, T.Num_Niv, sum(T.Vlr_Ten) AS Vlr_Ten "
                       "               FROM dbo.FnTurmasCDP(:NumPer) T GROUP BY T.Cod_Cur, T.Num_Niv) X "
                       "         ON X.Cod_Cur = D.Cod_Cur AND X.Num_Niv = D.Num_Niv "
                       " WHERE D.Sgl_Uni = :SglUni AND D.Num_Per = :NumPer AND %1 "
                       " ORDER BY N.Ord_Seq, C.Ord_SeqCur, N.Sgl_Niv")
                       .arg(kIdiomas));
    BindIdiomas(q.bind(":NumPer", numPer).bind(":SglUni", sglUni), idiomas).exec();
    QList<Nivel> niveis;
    while (q.next()) {
        Nivel n;
        n.nivel = q.value(0).asString();
        n.codCur = q.value(1).asInt();
        n.numNiv = q.value(2).asInt();
        n.qtdTur = q.value(3).asInt();
        n.mediaArc = q.value(4).asString();
        n.valorInt = q.value(5).asMoney();
        n.receita = q.value(6).asMoney();
        n.valorTot = q.value(7).asMoney();
        n.valorTotTen = q.value(8).asMoney();
        niveis << n;
    }
    return niveis;
}

QList<TurmaAjuste> LeAjuste(db::Connection& c, const QString& numPer, int codCur, int numNiv)
{
    // Outer joins keep a class in the grid even without a teacher or a trial row; cancelled
    // classes are left out. T.Cod_Pro is the class's own teacher and X.Cod_Pro the trial one, each
    // with its own name and letter joins, so the column order separates the two sets.
    db::Query q(c, QStringLiteral(
                       "SELECT T.Num_Tur, T.Cod_Pro, P.Nom_Hor, L.Let, X.Cod_Pro, PT.Nom_Hor, LT.Let "
                       "  FROM TbTurmas T "
                       "  LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro "
                       "  LEFT JOIN dbo.FnLetrasProfessores() L ON L.Cod_Pro = T.Cod_Pro "
                       "  LEFT JOIN TbDespProfCurRegTen X ON X.Num_Per = T.Num_Per AND X.Cod_Cur = T.Cod_Cur "
                       "        AND X.Num_Niv = T.Num_Niv AND X.Num_Tur = T.Num_Tur "
                       "  LEFT JOIN TbProfessor PT ON PT.Cod_Pro = X.Cod_Pro "
                       "  LEFT JOIN dbo.FnLetrasProfessores() LT ON LT.Cod_Pro = X.Cod_Pro "
                       " WHERE T.Num_Per = :NumPer AND T.Cod_Cur = :CodCur AND T.Num_Niv = :NumNiv AND T.Dat_Can IS NULL "
                       " ORDER BY P.Nom_Hor, T.Num_Tur"));
    q.bind(":NumPer", numPer).bind(":CodCur", codCur).bind(":NumNiv", numNiv).exec();
    QList<TurmaAjuste> turmas;
    while (q.next())
        turmas << TurmaAjuste{q.value(0).asInt(),    Codigo(q.value(1)),   q.value(2).asString(), q.value(3).asString(),
                              Codigo(q.value(4)),    q.value(5).asString(), q.value(6).asString()};
    return turmas;
}

void GravaAjuste(db::Connection& c, const QString& numPer, int codCur, int numNiv, int numTur, int codPro)
{
    // One statement covers both cases: the first adjustment of a class inserts its row, a later
    // one replaces the teacher. It relies on a unique key over period, course, level and class,
    // which allows one trial row per class.
    db::Query(c, QStringLiteral("INSERT INTO TbDespProfCurRegTen (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro) "
                                "VALUES (:NumPer, :CodCur, :NumNiv, :NumTur, :CodPro) "
                                "ON CONFLICT (Num_Per, Cod_Cur, Num_Niv, Num_Tur) DO UPDATE SET Cod_Pro = EXCLUDED.Cod_Pro"))
        .bind(":NumPer", numPer)
        .bind(":CodCur", codCur)
        .bind(":NumNiv", numNiv)
        .bind(":NumTur", numTur)
        .bind(":CodPro", codPro)
        .exec();
}

// Afterwards LeAjuste shows the class with trial code 0, until GravaAjuste writes a row or Calcula
// generates one with the class's own teacher.
void RemoveAjuste(db::Connection& c, const QString& numPer, int codCur, int numNiv, int numTur)
{
    db::Query(c, QStringLiteral("DELETE FROM TbDespProfCurRegTen WHERE Num_Per = :NumPer AND Cod_Cur = :CodCur "
                                "AND Num_Niv = :NumNiv AND Num_Tur = :NumTur"))
        .bind(":NumPer", numPer)
        .bind(":CodCur", codCur)
        .bind(":NumNiv", numNiv)
        .bind(":NumTur", numTur)
        .exec();
}

double Percentual(db::Money custo, db::Money receita)
{
    // Cents are turned into double before dividing, since an integer division would drop the
    // fraction. A cost of 250.00 on a revenue of 1000.00 gives 25000 / 100000 × 100 = 25.
    return receita.cents() == 0 ? 0.0 : double(custo.cents()) / double(receita.cents()) * 100.0;
}

DespesaRevisao LeDespesaRevisao(db::Connection& c, const QString& numPer, const QString& sglUni)
{
    // Each class costs its hourly rate / 60 × (minutes of a lesson − Num_Itv) × Qtd_AulPvtPer,
    // rounded to cents before the sum. At a rate of 60.00, from 19:00 to 20:40 with Num_Itv 10 and
    // 8 lessons: 1 × (100 − 10) × 8 = 720.00. A class whose letter has no rate adds 0. The revenue
    // is a separate subquery, so the number of classes does not multiply it.
    db::Query q(c, QStringLiteral(
                       "SELECT SUM(ROUND(COALESCE(D.Vlr_Hor, 0) / 60 "
                       "                 * (COALESCE(EXTRACT(EPOCH FROM T.Hor_Fim - T.Hor_Ini)::integer / 60, 0) "
                       "                    - COALESCE(T.Num_Itv, 0)) "
                       "                 * COALESCE(T.Qtd_AulPvtPer, 0), 2)), "
                       "       (SELECT COALESCE(SUM(X.Vlr_RecVir), 0) FROM TbCDP X "
                       "          JOIN TbCursos CX ON CX.Cod_Cur = X.Cod_Cur AND CX.Tip_Cur = 'R' "
                       "         WHERE X.Sgl_Uni = :SglUni AND X.Num_Per = :NumPer AND CX.Cod_Idi IN ('I', 'E')) "
                       "  FROM TbTurmas T "
                       "  JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur <> 'R' "
                       "  LEFT JOIN TbDespProfCurRev D ON D.Let = T.Let_MedPro "
                       " WHERE T.Num_Per = :NumPer AND T.Flg_PgtPro = 'S' "
                       " GROUP BY T.Num_Per"));
    q.bind(":NumPer", numPer).bind(":SglUni", sglUni).exec();
    // GROUP BY makes the query return no row when no class qualifies; without it the aggregate
    // would give one row holding a null sum, and existe would be true.
    if (!q.hasRow())
        return {};
    return {true, q.value(0).asMoney(), q.value(1).asMoney()};
}

db::Money Verba(const QString& percentual, db::Money receita)
{
    const std::optional<QString> numero = NumeroDigitado(percentual);
    // Stays false when there is no number to convert, so the one test below covers both unreadable
    // text and a failed conversion.
    bool ok = false;
    const double p = numero ? numero->toDouble(&ok) : 0;
    if (!ok)
        return {};
    // Rounded to the nearest cent, halves away from zero: 50 % of 10.01 is 500.5 cents and gives
    // 5.01.
    return db::Money::fromCents(std::llround(double(receita.cents()) * p / 100.0));
}

}  // namespace cdp
