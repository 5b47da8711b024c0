/*
 * Lists the students of a second-call or new-chance exam with their correction records, and writes
 * those records one item at a time. Both lists share one SELECT, completed with a date expression,
 * an optional join and a closing filter, and lista runs it and maps the rows. The exam code and
 * the record code are separate parameters: they are equal for the second call, while the new
 * chance puts "N" before the record code. Each row carries its enrolment key and record code,
 * which are what GravaItemCorrecao needs to save an edited cell.
 */
#include "reports/controls/CorrecaoCSC.h"

#include "core/data/Datas.h"
#include "platform/db/Query.h"

namespace controles {

namespace {

// The columns and joins both lists share: the enrolment, its class and teacher, and its correction record of
// the code bound as :Cod_Prv with the correcting teacher. The exam code is matched in the scheme's description
// as text (strpos), never as a pattern.
const char* const kSqlColunas = R"(
SELECT N.Sgl_Niv || '.' || M.Num_Tur AS SGL_TUR, M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Nom_Alu,
       coalesce(PC.Nom_Hor, P.Nom_Hor) AS NomHorCalc, %1 AS DatPrvCalc, K.Dat_Prv IS NOT NULL AS DatPrvGravada,
       K.Hor_Prv::time AS HorPrvCalc, K.Dat_Ent, coalesce(K.Num_Sal, 0) AS Num_Sal, K.Rst_Con
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbCDM C ON C.Cod_CDM = N.Cod_CDM
  JOIN TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv AND T.Num_Tur = M.Num_Tur
  LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro
  LEFT JOIN TbCorrecao2CNC K ON K.Num_Per = M.Num_Per AND K.Cod_Cur = M.Cod_Cur AND K.Num_Niv = M.Num_Niv
                            AND K.Num_Tur = M.Num_Tur AND K.Cod_Alu = M.Cod_Alu AND K.Tip_Prv = :Cod_Prv
  LEFT JOIN TbProfessor PC ON PC.Cod_Pro = K.Cod_Pro
  %2
 WHERE M.Num_Per = :Num_Per AND btrim(M.Sgl_Uni) = FnFilialPropria() AND strpos(C.Dsc_CDM, :Tip_Prv) > 0
)";

// Continues the WHERE of kSqlColunas, hence the leading AND. The student must have an absence on
// the very date FnDatPrvTurma gives for the class and exam; the cast to date drops any time part
// that would break the equality.
const char* const kSqlCSC = R"(
   AND M.Flg_Mat IN ('MP', 'MD')
   AND EXISTS (SELECT 1 FROM TbFaltaAlu F
                WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                  AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu
                  AND F.Dat_Aul::date = FnDatPrvTurma(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, :Tip_Prv))
 ORDER BY N.Ord_Seq, M.Num_Tur, A.Nom_Alu
)";

// Also continues the shared WHERE. The closing flag is compared with the record code, "N"
// included, so one parameter serves both this filter and the join of the correction record.
const char* const kSqlCNC = R"(
   AND M.Flg_Fec = :Cod_Prv
 ORDER BY M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu
)";

// Runs either list. Tip_Prv is the plain exam code searched for in the scheme's description, and
// Cod_Prv is the code under which the correction is recorded. Both closing filters use only these
// three parameters, so the same binding fits them.
QList<LinhaCorrecao> lista(db::Connection& c, const QString& sql, const QString& tipPrv, const QString& codPrv,
                           const QString& numPer)
{
    db::Query q(c, sql);
    q.bind("Tip_Prv", tipPrv).bind("Cod_Prv", codPrv).bind("Num_Per", numPer).exec();
    QList<LinhaCorrecao> linhas;
    while (q.next()) {
        LinhaCorrecao l;
        l.chave = {q.value("Num_Per").asString(), q.value("Cod_Cur").asInt(), q.value("Num_Niv").asInt(),
                   q.value("Num_Tur").asInt(), q.value("Cod_Alu").asInt()};
        l.SGL_TUR = q.value("SGL_TUR").asString();
        l.Nom_Alu = q.value("Nom_Alu").asString();
        // Keeps the record code, not the exam code, so that a new-chance row is written back under
        // its "N" code.
        l.TipPrv = codPrv;
        l.NomHorCalc = q.value("NomHorCalc").asString().trimmed();
        l.DatPrvCalc = q.value("DatPrvCalc").asDate();
        l.DatPrvGravada = q.value("DatPrvGravada").variant().toBool();
        // A student without a correction record has NULL here, which toTime turns into an invalid
        // QTime.
        l.HorPrvCalc = q.value("HorPrvCalc").variant().toTime();
        l.Dat_Ent = q.value("Dat_Ent").asDate();
        l.Num_Sal = q.value("Num_Sal").asInt();
        l.Rst_Con = q.value("Rst_Con").asString();
        linhas << l;
    }
    return linhas;
}

}  // namespace

QList<LinhaCorrecao> wwQryMatCSC(db::Connection& c, const QString& tipPrv, const QString& numPer)
{
    // The second call shows only the recorded date, so the extra join is empty. The closing filter
    // is appended after arg has filled the placeholders.
    return lista(c, QString::fromLatin1(kSqlColunas).arg(QStringLiteral("K.Dat_Prv"), QString()) + kSqlCSC, tipPrv,
                 tipPrv, numPer);
}

// For exam "MPE" the description is searched for "MPE" while the record and the closing flag use
// "NMPE". The date is the recorded one or, failing that, the period's date from TbDatPrv2C;
// DatPrvGravada tells the two apart.
QList<LinhaCorrecao> wwQryMatCNC(db::Connection& c, const QString& tipPrv, const QString& numPer)
{
    // A left join, so students stay listed when the period has no new-chance date. It relies on
    // one row per period and code, since a second one would repeat every student.
    const QString datPrv2C = QStringLiteral("LEFT JOIN TbDatPrv2C D ON D.Num_Per = M.Num_Per AND D.Tip_Prv = :Cod_Prv");
    return lista(c, QString::fromLatin1(kSqlColunas).arg(QStringLiteral("coalesce(K.Dat_Prv, D.Dat_Prv)"), datPrv2C) +
                        kSqlCNC,
                 tipPrv, QStringLiteral("N") + tipPrv, numPer);
}

QString TextoData(const QDate& d) { return d.isValid() ? d.toString(QString::fromLatin1(FormatoData)) : QString(); }
QString TextoHora(const QTime& t) { return t.isValid() ? t.toString(QString::fromLatin1(FormatoHora)) : QString(); }
// Room 0 stands for none recorded, as the query's coalesce produces it, so it shows as empty.
QString TextoSala(int numSal) { return numSal > 0 ? QString::number(numSal) : QString(); }

QList<TaxaPaga> wwQryTaxas(db::Connection& c, int codAlu)
{
    // The left join keeps payments whose user is not found. NULLS LAST is needed because
    // PostgreSQL puts NULLs first in descending order. The columns are read by position below, so
    // their order must match the fields of TaxaPaga.
    db::Query q(c, QStringLiteral("SELECT X.Dsc_Tax, T.Dat_Pgt, T.Qtd, U.Nom_Usu FROM TbTaxasPagas T "
                                  "JOIN TbTaxas X ON X.Cod_Tax = T.Cod_Tax LEFT JOIN TbUsuarios U ON U.Cod_Usu = T.Cod_Usu "
                                  "WHERE T.Cod_Alu = :Cod_Alu ORDER BY T.Dat_Pgt DESC NULLS LAST"));
    q.bind("Cod_Alu", codAlu).exec();
    QList<TaxaPaga> taxas;
    while (q.next())
        taxas << TaxaPaga{q.value(0).asString(), q.value(1).asDateTime(), q.value(2).asInt(), q.value(3).asString()};
    return taxas;
}

QDate QryDatPrv2C(db::Connection& c, const QString& numPer, const QString& tipPrv)
{
    // Tip_Prv is matched exactly, so for a new-chance date the caller passes the code with its
    // "N".
    db::Query q(c, QStringLiteral("SELECT Dat_Prv FROM TbDatPrv2C WHERE Num_Per = :Num_Per AND Tip_Prv = :Tip_Prv"));
    q.bind("Num_Per", numPer).bind("Tip_Prv", tipPrv).exec();
    return q.next() ? q.value(0).asDate() : QDate();
}

QList<int> wwTbSalas(db::Connection& c)
{
    db::Query q(c, QStringLiteral("SELECT Num_Sal FROM TbSalas ORDER BY Num_Sal"));
    q.exec();
    QList<int> salas;
    while (q.next())
        salas << q.value(0).asInt();
    return salas;
}

// Sends all the item parameters in one call but fills only the one that belongs to the item;
// Coluna tells the server which column is meant. The two dates share the Data parameter, so there
// the column name alone separates them.
void GravaItemCorrecao(db::Connection& c, const ChaveMatricula& chave, const QString& tipPrv, ItemCorrecao item,
                       const QVariant& valor)
{
    // Indexed by the value of ItemCorrecao, so both must keep the same order: NumSal is 4 and
    // picks "Num_Sal".
    static const char* const kColunas[] = {"Dat_Prv", "Hor_Prv", "Cod_Pro", "Dat_Ent", "Num_Sal", "Rst_Con"};
    const bool data = item == ItemCorrecao::DatPrv || item == ItemCorrecao::DatEnt;
    // The casts give a type to the parameters that arrive as NULL, so that PostgreSQL can resolve
    // the function's arguments.
    db::Query q(c, QStringLiteral("SELECT dbo.SpGravaCorrecao(:Tip_Prv, :Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu, "
                                  ":Coluna, :Data::date, :Hora::time, :Cod_Pro::integer, :Num_Sal::integer, "
                                  ":Rst_Con::varchar)"));
    q.bind("Tip_Prv", tipPrv)
        .bind("Num_Per", chave.Num_Per)
        .bind("Cod_Cur", chave.Cod_Cur)
        .bind("Num_Niv", chave.Num_Niv)
        .bind("Num_Tur", chave.Num_Tur)
        .bind("Cod_Alu", chave.Cod_Alu)
        .bind("Coluna", QString::fromLatin1(kColunas[static_cast<int>(item)]))
        .bind("Data", data ? valor : QVariant())
        .bind("Hora", item == ItemCorrecao::HorPrv ? valor : QVariant())
        .bind("Cod_Pro", item == ItemCorrecao::CodPro ? valor : QVariant())
        .bind("Num_Sal", item == ItemCorrecao::NumSal ? valor : QVariant())
        .bind("Rst_Con", item == ItemCorrecao::RstCon ? valor : QVariant())
        .exec();
}

}  // namespace controles
