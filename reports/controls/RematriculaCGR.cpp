/*
 * Builds the student queries from shared SQL pieces: kColunasAluno gives the columns, kSqlFlagged
 * the rows and kSqlProximas a student's later enrolments. The lists read students and later
 * enrolments in separate queries, while QryImpCGR joins them in one statement. leAluno and
 * leProxima read by position from a given offset, so both forms can share them; a column moved in
 * a template must be moved in its reader too. Checking and cancelling an enrolment are left to
 * stored functions that receive its key.
 */
#include "reports/controls/RematriculaCGR.h"

#include "platform/db/Query.h"

namespace controles {

namespace {

// The label comes first and the key after it. It always carries the class number, unlike
// SqlSiglaTurma, which drops it for the pseudo-period.
const char* const kSqlTurmas = R"(
SELECT N.Sgl_Niv || '.' || T.Num_Tur, T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur
  FROM TbTurmas T
  JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
 WHERE T.Num_Per = :Num_Per
 ORDER BY N.Ord_Seq, T.Cod_Cur, T.Num_Niv, T.Num_Tur
)";

// DISTINCT gives one row per level however many classes it has. Ord_Seq is selected though never
// read, because PostgreSQL demands that the ORDER BY columns of a SELECT DISTINCT be in its list.
const char* const kSqlNiveis = R"(
SELECT DISTINCT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv, N.Ord_Seq
  FROM TbTurmas T
  JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
 WHERE T.Num_Per = :Num_Per
 ORDER BY N.Ord_Seq, N.Cod_Cur, N.Num_Niv
)";

// The student's columns of an enrolment M of student A with its result R and recorder U (positions 0-13).
const char* const kColunasAluno = R"(M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Nom_Alu,
       btrim(M.Flg_Mat), A.Tel_Rsd, %1, A.Tel_RsdRes, btrim(M.Flg_Fec), R.Rst_Con, R.Dat_Con, U.Nom_Usu)";

// The flagged enrolments of the own branch in the period; a class, or every class with :Todas = 1. %2 joins
// more to each enrolment.
const char* const kSqlFlagged = R"(
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  %1 %2
 WHERE btrim(M.Sgl_Uni) = FnFilialPropria() AND M.Num_Per = :Num_Per
   AND (:Todas = 1 OR (M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur))
   AND ((M.Flg_Fec = 'REPR') OR (:REPR = 0)) AND M.Flg_CGR = 'S'
)";

// The later enrolments PX of a student, the course line's pseudo-period left out: the columns read from 0, then
// the order's.
const char* const kSqlProximas = R"(
SELECT PX.Num_Per AS ProxPer, %1 AS ProxTur, %2 AS ProxStatus, PX.Dat_ValPreMat AS ProxVal,
       CASE WHEN PX.Num_Per = FnPeriodoLirvane() THEN '-' ELSE T.Num_VagDsp::text END AS ProxVagDsp,
       btrim(PX.Flg_Mat) AS ProxFlgMat, PX.Cod_Cur AS ProxCur, NP.Ord_Seq AS ProxOrd, PX.Num_Tur AS ProxTurma
  FROM TbMatricula PX
  JOIN TbNiveis NP ON NP.Cod_Cur = PX.Cod_Cur AND NP.Num_Niv = PX.Num_Niv
  LEFT JOIN TbTurmas T ON T.Num_Per = PX.Num_Per AND T.Cod_Cur = PX.Cod_Cur AND T.Num_Niv = PX.Num_Niv
                      AND T.Num_Tur = PX.Num_Tur
 WHERE PX.Cod_Alu = %3 AND PX.Num_Per > %4 AND PX.Num_Per <> FnPeriodoLirvane()
)";

// Fills its own %1 before the pieces are concatenated, so it can't be confused with the %1 of
// another template.
QString colunasAluno() { return QString::fromUtf8(kColunasAluno).arg(SqlResponsavel("A")); }

// With no `juntas`, %2 becomes empty and the statement keeps one row per enrolment.
QString selecaoMarcados(const QString& juntas = {})
{
    return QString::fromUtf8(kSqlFlagged).arg(SqlJuntaResultado("M"), juntas);
}

// `codAlu` and `numPer` are SQL text, not values: a placeholder such as :Cod_Alu or a column such
// as M.Cod_Alu. They enter the statement as they are, so data must not be passed here.
QString proximas(const QString& codAlu, const QString& numPer, const QString& transferido)
{
    return QString::fromUtf8(kSqlProximas)
        .arg(SqlSiglaTurma("PX", "NP"), SqlStatusMatricula("PX", transferido), codAlu, numPer);
}

// A null `turma` sets Todas to 1, which makes the class condition true whatever the key; the zeros
// are bound only because the placeholders are still in the statement. REPR 0 lets every Flg_Fec
// through, 1 only 'REPR'. The period comes from `numPer`, not from the class.
db::Query& ligaTurma(db::Query& q, const QString& numPer, const TurmaCGR* turma, bool soReprovados)
{
    return q.bind("Num_Per", numPer)
        .bind("Todas", turma ? 0 : 1)
        .bind("Cod_Cur", turma ? turma->Cod_Cur : 0)
        .bind("Num_Niv", turma ? turma->Num_Niv : 0)
        .bind("Num_Tur", turma ? turma->Num_Tur : 0)
        .bind("REPR", soReprovados ? 1 : 0)
        .bind("Tip_Ctr", QStringLiteral("CGR"));
}

// Reads the 14 columns of kColunasAluno from position `de`: 0 when they open the SELECT, 1 when
// the class label precedes them.
AlunoCGR leAluno(const db::Query& q, int de)
{
    AlunoCGR a;
    a.chave = {q.value(de).asString(), q.value(de + 1).asInt(), q.value(de + 2).asInt(), q.value(de + 3).asInt(),
               q.value(de + 4).asInt()};
    a.Nom_Alu = q.value(de + 5).asString();
    a.Flg_Mat = q.value(de + 6).asString();
    a.Tel_Rsd = q.value(de + 7).asString();
    a.Resp = q.value(de + 8).asString();
    a.Tel_RsdRes = q.value(de + 9).asString();
    a.Flg_Fec = q.value(de + 10).asString();
    a.Rst_Con = q.value(de + 11).asString();
    a.Dat_Con = q.value(de + 12).asDate();
    a.Nom_Usu = q.value(de + 13).asString();
    return a;
}

// The date is the fourth column but the last field of the struct, hence de + 3 at the end. The
// columns from de + 6 on serve only the ORDER BY.
ProxMatricula leProxima(const db::Query& q, int de)
{
    return {q.value(de).asString(),     q.value(de + 1).asString(), q.value(de + 2).asString(),
            q.value(de + 4).asString(), q.value(de + 5).asString(), q.value(de + 3).asDate()};
}

}  // namespace

QList<TurmaCGR> QryTurmasdoPeriodo(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlTurmas));
    q.bind("Num_Per", numPer).exec();
    QList<TurmaCGR> turmas;
    while (q.next())
        turmas << TurmaCGR{q.value(1).asString(), q.value(2).asInt(), q.value(3).asInt(), q.value(4).asInt(),
                           q.value(0).asString()};
    return turmas;
}

QList<NivelCGR> QryNiveisTurPer(db::Connection& c, const QString& numPer)
{
    db::Query q(c, QString::fromLatin1(kSqlNiveis));
    q.bind("Num_Per", numPer).exec();
    QList<NivelCGR> niveis;
    while (q.next())
        niveis << NivelCGR{q.value(0).asInt(), q.value(1).asInt(), q.value(2).asString()};
    return niveis;
}

// The student code breaks ties in the order, so students of the same name keep a fixed sequence.
QList<AlunoCGR> wwQryAluCGR(db::Connection& c, const TurmaCGR& turma, bool soReprovados)
{
    db::Query q(c, QStringLiteral("SELECT ") + colunasAluno() + selecaoMarcados() +
                       QStringLiteral(" ORDER BY A.Nom_Alu, M.Cod_Alu"));
    ligaTurma(q, turma.Num_Per, &turma, soReprovados).exec();
    QList<AlunoCGR> alunos;
    while (q.next())
        alunos << leAluno(q, 0);
    return alunos;
}

QList<ProxMatricula> wwQryProxFM(db::Connection& c, const QString& numPer, int codAlu)
{
    db::Query q(c, proximas(":Cod_Alu", ":Num_Per", QStringLiteral("Transferido para Outra Unidade")) +
                       QStringLiteral(" ORDER BY ProxPer, ProxCur, ProxOrd, ProxTurma"));
    q.bind("Cod_Alu", codAlu).bind("Num_Per", numPer).exec();
    QList<ProxMatricula> proximasMat;
    while (q.next())
        proximasMat << leProxima(q, 0);
    return proximasMat;
}

bool QryVerifRemat(db::Connection& c, const ChaveMatricula& chave)
{
    db::Query q(c, QStringLiteral("SELECT FnRematriculouIdioma(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu)"));
    LigaChave(q, chave).exec();
    // No row counts as not re-enrolled.
    return q.next() && q.value(0).variant().toBool();
}

int StpCancelaCGR(db::Connection& c, const ChaveMatricula& chave)
{
    db::Query q(c, QStringLiteral("SELECT SpCancelaCGR(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu, false)"));
    LigaChave(q, chave).exec();
    return q.next() ? q.value(0).asInt() : 0;
}

QList<LinhaImpCGR> QryImpCGR(db::Connection& c, const QString& numPer, const TurmaCGR* turma, bool soReprovados)
{
    // LATERAL lets the subquery refer to the enrolment M of the outer row, and LEFT with ON true
    // keeps the students who have no later enrolment.
    const QString porMatricula =
        QStringLiteral("LEFT JOIN LATERAL (") +
        proximas("M.Cod_Alu", "M.Num_Per", QStringLiteral("Transfer. p/ outra unidade")) +
        QStringLiteral(") X ON true");
    // Column 0 is the class label, 1 to 14 the student and 15 onwards the later enrolment. A
    // student with two later enrolments takes two consecutive lines, both with the same student
    // data.
    db::Query q(c, QStringLiteral("SELECT N.Sgl_Niv || '.' || M.Num_Tur, ") + colunasAluno() + QStringLiteral(", X.*") +
                       selecaoMarcados(porMatricula) +
                       QStringLiteral(" ORDER BY N.Ord_Seq, M.Cod_Cur, M.Num_Niv, M.Num_Tur, A.Nom_Alu, M.Cod_Alu, "
                                      "X.ProxPer, X.ProxCur, X.ProxOrd, X.ProxTurma"));
    ligaTurma(q, numPer, turma, soReprovados).exec();
    QList<LinhaImpCGR> linhas;
    while (q.next()) {
        LinhaImpCGR l;
        l.aluno = leAluno(q, 1);
        // Taken from the row and not from the `turma` argument, which is null when all classes are
        // listed.
        l.turma = {l.aluno.chave.Num_Per, l.aluno.chave.Cod_Cur, l.aluno.chave.Num_Niv, l.aluno.chave.Num_Tur,
                   q.value(0).asString()};
        // Column 15 is ProxPer. A matched row can't have it null, since it passed the comparison
        // with M.Num_Per, so null means that the join found nothing.
        l.temProxima = !q.value(15).isNull();
        if (l.temProxima)
            l.proxima = leProxima(q, 15);
        linhas << l;
    }
    return linhas;
}

}  // namespace controles
