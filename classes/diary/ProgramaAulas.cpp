/*
 * Reads and writes the lesson programme rows of a class in TbFPATurma. Le returns the rows, Gera
 * and InsereExtra leave the creation of rows to server functions, and Altera and ExcluiExtra act
 * on a single row found by class key plus activity key. That key travels inside Atividade, so an
 * item must come from Le or have passed through InsereExtra before it can be changed or deleted.
 */
#include "classes/diary/ProgramaAulas.h"

#include "platform/db/Query.h"

namespace fpa {

namespace {

// Binds exactly the names that fch::kFiltroTurma and kChaveAtividade put in the SQL, so the three
// must change together.
db::Query& chaveAtividade(db::Query& q, const fch::Turma& t, const Atividade& a)
{
    return fch::BindTurma(q, t).bind("Num_Aul", a.numAul).bind("Cod_FPA", a.codFPA).bind("Num_SubAul", a.numSubAul);
}

const char* kChaveAtividade = "AND Num_Aul = :Num_Aul AND Cod_FPA = :Cod_FPA AND Num_SubAul = :Num_SubAul";

// An invalid date becomes a null that still carries the date type, so the parameter stays typed.
QVariant dataOuNula(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }
QVariant textoOuNulo(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

}  // namespace

QList<Atividade> Le(db::Connection& c, const fch::Turma& t)
{
    // The columns are read below by position, so this order must match the indexes.
    db::Query q(c, QStringLiteral("SELECT Num_Aul, Cod_FPA, Num_SubAul, Num_Lic, Dur_Atv, Tip_Atv, CAST(Dat_Aul AS date), "
                                  "Dsc_UltIte, Dsc_And FROM TbFPATurma WHERE %1 ORDER BY Num_Aul, Cod_FPA, Num_SubAul")
                       .arg(fch::kFiltroTurma));
    fch::BindTurma(q, t).exec();
    QList<Atividade> lista;
    while (q.next())
        lista << Atividade{q.value(0).asInt(),     q.value(1).asInt(),    q.value(2).asInt(),
                           q.value(3).variant(),   q.value(4).variant(),  q.value(5).asString(),
                           q.value(6).asDate(),    q.value(7).asString(), q.value(8).asString().trimmed()};
    return lista;
}

int Gera(db::Connection& c, const fch::Turma& t)
{
    return c.execParams(QStringLiteral("SELECT SpGeraFPA($1, $2, $3, $4)"), {t.numPer, t.codCur, t.numNiv, t.numTur})
        .value(0)
        .toInt();
}

void InsereExtra(db::Connection& c, const fch::Turma& t, Atividade& a)
{
    const QSqlRecord r = c.execParams(
        QStringLiteral("SELECT Num_Aul, Cod_FPA, Num_SubAul FROM SpInsFPAExtra($1, $2, $3, $4, $5, $6, $7, $8, $9)"),
        {t.numPer, t.codCur, t.numNiv, t.numTur, a.tipAtv, a.durAtv, dataOuNula(a.datAul), textoOuNulo(a.ultIte),
         textoOuNulo(a.andamento)});
    // The server picks the key; copying it back lets Altera and ExcluiExtra find the new row.
    a.numAul = r.value(0).toInt();
    a.codFPA = r.value(1).toInt();
    a.numSubAul = r.value(2).toInt();
}

bool Altera(db::Connection& c, const fch::Turma& t, const Atividade& a)
{
    db::Query q(c, QStringLiteral("UPDATE TbFPATurma SET Tip_Atv = upper(:Tip_Atv), Dur_Atv = :Dur_Atv, Dat_Aul = :Dat_Aul, "
                                  "Dsc_UltIte = upper(:Dsc_UltIte), Dsc_And = :Dsc_And WHERE %1 %2")
                       .arg(fch::kFiltroTurma, kChaveAtividade));
    chaveAtividade(q, t, a)
        .bind("Tip_Atv", a.tipAtv)
        .bind("Dur_Atv", a.durAtv)
        .bind("Dat_Aul", dataOuNula(a.datAul))
        .bind("Dsc_UltIte", textoOuNulo(a.ultIte))
        .bind("Dsc_And", textoOuNulo(a.andamento))
        .exec();
    return q.rowsAffected() > 0;
}

bool ExcluiExtra(db::Connection& c, const fch::Turma& t, const Atividade& a)
{
    // Num_SubAul > 0 makes a copied activity match no row, so the result is false.
    db::Query q(c, QStringLiteral("DELETE FROM TbFPATurma WHERE %1 %2 AND Num_SubAul > 0").arg(fch::kFiltroTurma, kChaveAtividade));
    chaveAtividade(q, t, a).exec();
    return q.rowsAffected() > 0;
}

}  // namespace fpa
