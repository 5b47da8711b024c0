/*
 * Finds enrolments with overdue instalments, details those instalments for the grid and the
 * report, and adds up the open debt. The list and the report take the same FiltroCAD, bound in one
 * place by ligaFiltro, and they share the overdue test with the instalment grid. Given the same
 * limit date, the grid therefore shows the instalments that put an enrolment on the list. The debt
 * totals come from a server function whose rows are either sums or failures, and the two kinds are
 * kept apart.
 */
#include "reports/controls/DevedoresCAD.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

// The debtor enrolments of the branch: full or dependant, not from the school history, with an overdue
// instalment; one class and one student when chosen.
const char* const kSqlLista = R"(
SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Nom_Alu, %1 AS SGL_TUR, %2 AS Resp, A.Tel_Rsd,
       A.Tel_RsdRes, R.Rst_Con, R.Dat_Con, U.Nom_Usu
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  %3
 WHERE btrim(A.Sgl_Uni) = :Sgl_Uni AND btrim(M.Sgl_Uni) = :Sgl_Uni AND M.Via_HE = 'N'
   AND btrim(M.Flg_Mat) IN ('MP', 'MD') AND M.Num_Per = :Num_Per
   AND ((M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur) OR (:porTurma = 0))
   AND ((M.Cod_Alu = :Cod_Alu) OR (:porAluno = 0))
   AND EXISTS (SELECT 1 FROM TbFF F
                WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
                  AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur
                  AND FnParcelaEmAtraso(F.Num_Par, F.Dat_Ven, F.Cod_Bxa, F.Per_Des, CAST(:Dat_Ven AS date)))
 ORDER BY A.Nom_Alu, M.Cod_Cur, N.Ord_Seq, M.Num_Tur
)";

// Applies the same overdue test as the list to a single enrolment. The order uses the numeric
// columns and not the joined text, so instalment 2 comes before 10 within a plan.
const char* const kSqlParcelas = R"(
SELECT F.Num_Par || '/' || F.Pla_Pgto AS Parcela, F.Dat_Ven
  FROM TbFF F
 WHERE F.Num_Per = :Num_Per AND F.Cod_Alu = :Cod_Alu AND F.Cod_Cur = :Cod_Cur AND F.Num_Niv = :Num_Niv
   AND F.Num_Tur = :Num_Tur
   AND FnParcelaEmAtraso(F.Num_Par, F.Dat_Ven, F.Cod_Bxa, F.Per_Des, CAST(:Dat_Ven AS date))
 ORDER BY F.Pla_Pgto, F.Num_Par
)";

// The instalment is ordered by its number, then plan (as text "10/4" would come before "2/4").
const char* const kSqlRelatorio = R"(
SELECT M.Cod_Alu, A.Nom_Alu, %1 AS Turma, F.Num_Par || '/' || F.Pla_Pgto AS Parcela,
       CASE WHEN F.Num_Par = 1 THEN 'Na matrícula' ELSE to_char(F.Dat_Ven, 'DD/MM/YYYY') END AS Dat_Ven,
       R.Dat_Con, R.Rst_Con
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbFF F ON F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur
             AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur
  %2
 WHERE btrim(A.Sgl_Uni) = :Sgl_Uni AND btrim(M.Sgl_Uni) = :Sgl_Uni AND M.Via_HE = 'N'
   AND btrim(M.Flg_Mat) IN ('MP', 'MD') AND M.Num_Per = :Num_Per
   AND ((M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur) OR (:porTurma = 0))
   AND ((M.Cod_Alu = :Cod_Alu) OR (:porAluno = 0))
   AND FnParcelaEmAtraso(F.Num_Par, F.Dat_Ven, F.Cod_Bxa, F.Per_Des, CAST(:Dat_Ven AS date))
 ORDER BY A.Nom_Alu, Turma, F.Num_Par, F.Pla_Pgto, F.Dat_Ven
)";

// A row carries either the sum of one instalment number or, when Msg is filled, a failure with the
// enrolment it concerns.
const char* const kSqlDevidas = R"(
SELECT Num_Par, Vlr_Dev, Qtd_Par, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Msg
  FROM SpMensalidadesDevidas(:NumPer, CAST(:DatVen AS date), :SglUni)
)";

// An invalid date is bound as a NULL that still has the date type, so a missing limit date reaches
// the overdue test as NULL.
QVariant data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// Binds what the list and the report have in common and returns the query, so that the caller can
// add Tip_Ctr and execute. Each optional filter has a 0/1 flag that switches its condition off.
// With only student 120 chosen, porTurma is 0 and every class passes, while porAluno is 1 and
// Cod_Alu must be 120. With both chosen, both must match.
db::Query& ligaFiltro(db::Query& q, const FiltroCAD& f)
{
    // With no class chosen the default key only fills the parameters; its values have no effect
    // because porTurma is 0. The student inside the key is not used, since that filter comes from
    // f.Cod_Alu.
    const ChaveMatricula t = f.turma.value_or(ChaveMatricula{});
    return q.bind("Sgl_Uni", f.Sgl_Uni.trimmed())
        .bind("Num_Per", f.Num_Per)
        .bind("Dat_Ven", data(f.Dat_Ven))
        .bind("porTurma", f.turma ? 1 : 0)
        .bind("Cod_Cur", t.Cod_Cur)
        .bind("Num_Niv", t.Num_Niv)
        .bind("Num_Tur", t.Num_Tur)
        .bind("porAluno", f.Cod_Alu ? 1 : 0)
        .bind("Cod_Alu", f.Cod_Alu.value_or(0));
}

}  // namespace

QList<LinhaCAD> wwQryMatCAD(db::Connection& c, const FiltroCAD& filtro)
{
    // The third fragment supplies the aliases R and U that the SELECT reads, and Tip_Ctr limits
    // the contact results to those of this control. The overdue test is an EXISTS, so an enrolment
    // with three overdue instalments still gives one row.
    db::Query q(c, QString::fromUtf8(kSqlLista).arg(SqlSiglaTurma("M", "N"), SqlResponsavel("A"), SqlJuntaResultado("M")));
    ligaFiltro(q, filtro).bind("Tip_Ctr", QStringLiteral("CAD")).exec();
    QList<LinhaCAD> linhas;
    while (q.next()) {
        LinhaCAD l;
        l.chave = {q.value("Num_Per").asString(), q.value("Cod_Cur").asInt(), q.value("Num_Niv").asInt(),
                   q.value("Num_Tur").asInt(), q.value("Cod_Alu").asInt()};
        l.Nom_Alu = q.value("Nom_Alu").asString();
        l.SGL_TUR = q.value("SGL_TUR").asString().trimmed();
        l.Resp = q.value("Resp").asString();
        l.Tel_Rsd = q.value("Tel_Rsd").asString();
        l.Tel_RsdRes = q.value("Tel_RsdRes").asString();
        l.Rst_Con = q.value("Rst_Con").asString();
        l.Dat_Con = q.value("Dat_Con").asDate();
        l.Nom_Usu = q.value("Nom_Usu").asString();
        linhas << l;
    }
    return linhas;
}

QList<ParcelaCAD> wwQryFFCAD(db::Connection& c, const ChaveMatricula& chave, const QDate& datVen)
{
    db::Query q(c, QString::fromLatin1(kSqlParcelas));
    // All five parts of the key are needed, because a student can have instalments in several
    // classes and periods.
    q.bind("Num_Per", chave.Num_Per)
        .bind("Cod_Cur", chave.Cod_Cur)
        .bind("Num_Niv", chave.Num_Niv)
        .bind("Num_Tur", chave.Num_Tur)
        .bind("Cod_Alu", chave.Cod_Alu)
        .bind("Dat_Ven", data(datVen))
        .exec();
    QList<ParcelaCAD> parcelas;
    while (q.next())
        parcelas << ParcelaCAD{q.value("Parcela").asString(), q.value("Dat_Ven").asDate()};
    return parcelas;
}

// Joins the instalments directly instead of testing that one exists, so an enrolment with three
// overdue instalments gives three rows here against one in wwQryMatCAD.
QList<LinhaImpCAD> QryImpCAD(db::Connection& c, const FiltroCAD& filtro)
{
    // Read as UTF-8 because the SQL holds an accented literal, the text shown in place of the due
    // date for instalment 1. That text is also why Dat_Ven is a string in LinhaImpCAD.
    db::Query q(c, QString::fromUtf8(kSqlRelatorio).arg(SqlSiglaTurma("M", "N"), SqlJuntaResultado("M")));
    ligaFiltro(q, filtro).bind("Tip_Ctr", QStringLiteral("CAD")).exec();
    QList<LinhaImpCAD> linhas;
    // The initializer follows the field order of LinhaImpCAD, where the contact result comes
    // before its date, unlike in the SELECT. Reading by name keeps the two orders independent.
    while (q.next())
        linhas << LinhaImpCAD{q.value("Cod_Alu").asInt(),         q.value("Nom_Alu").asString(),
                              q.value("Turma").asString().trimmed(), q.value("Parcela").asString(),
                              q.value("Dat_Ven").asString(),       q.value("Rst_Con").asString(),
                              q.value("Dat_Con").asDate()};
    return linhas;
}

QString FalhaParcela::Texto() const
{
    // Gives, for example, "2 - 3 - 1 - 120 - 10 - message". The instalment number is left out,
    // though Num_Par holds it.
    return QStringList{QString::number(Cod_Cur), QString::number(Num_Niv), QString::number(Num_Tur),
                       QString::number(Cod_Alu), QString::number(Pla_Pgto), Msg}
        .join(QStringLiteral(" - "));
}

// The totals cover only the rows without a message, so they are partial whenever falhas is not
// empty. Sums of 100.00 for 1 instalment and 250.00 for 2 give a total of 350.00 and a quantity of
// 3.
MensalidadesDevidas CalculaMensalidadesDevidas(db::Connection& c, const QString& numPer, const QDate& datVen,
                                               const QString& sglUni)
{
    db::Query q(c, QString::fromLatin1(kSqlDevidas));
    q.bind("NumPer", numPer).bind("DatVen", data(datVen)).bind("SglUni", sglUni).exec();
    MensalidadesDevidas r;
    while (q.next()) {
        // The test is for NULL, so even an empty message marks a failure. Such a row must skip the
        // sums below.
        if (!q.value("Msg").isNull()) {
            r.falhas << FalhaParcela{q.value("Num_Par").asInt(), q.value("Cod_Cur").asInt(), q.value("Num_Niv").asInt(),
                                     q.value("Num_Tur").asInt(), q.value("Cod_Alu").asInt(), q.value("Pla_Pgto").asInt(),
                                     q.value("Msg").asString()};
            continue;
        }
        const SomaParcela s{q.value("Num_Par").asInt(), q.value("Vlr_Dev").asMoney(), q.value("Qtd_Par").asInt()};
        r.somas << s;
        r.total += s.Vlr_Dev;
        r.quantidade += s.Qtd_Par;
    }
    return r;
}

}  // namespace controles
