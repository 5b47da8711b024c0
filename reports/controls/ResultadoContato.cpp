/*
 * Reads, saves and cancels the contact results of an enrolment, and lets the user edit one in a
 * memo dialog. A result is found by the enrolment key plus the control code Tip_Ctr. The Sql...
 * functions run nothing: they return fragments for other queries to insert, written for the table
 * aliases they are given.
 */
#include "reports/controls/ResultadoContato.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmDigMemo.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QPlainTextEdit>

namespace controles {

// The statement must use exactly these five placeholder names. Returning the same query lets
// callers chain further binds or exec.
db::Query& LigaChave(db::Query& q, const ChaveMatricula& chave)
{
    return q.bind("Num_Per", chave.Num_Per)
        .bind("Cod_Cur", chave.Cod_Cur)
        .bind("Num_Niv", chave.Num_Niv)
        .bind("Num_Tur", chave.Num_Tur)
        .bind("Cod_Alu", chave.Cod_Alu);
}

QString LeResultado(db::Connection& c, const ChaveMatricula& chave, const QString& tipCtr)
{
    db::Query q(c, QStringLiteral("SELECT Rst_Con FROM TbRstControles WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur "
                                  "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu "
                                  "AND Tip_Ctr = :Tip_Ctr"));
    LigaChave(q, chave).bind("Tip_Ctr", tipCtr).exec();
    return q.next() ? q.value(0).asString() : QString();
}

void GravaResultado(db::Connection& c, const ChaveMatricula& chave, const QString& tipCtr, const QString& texto)
{
    db::Query q(c, QStringLiteral("SELECT dbo.SpGravaRstControle(:Tip_Ctr, :Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, "
                                  ":Cod_Alu, :Rst_Con)"));
    LigaChave(q, chave).bind("Tip_Ctr", tipCtr).bind("Rst_Con", texto).exec();
}

int CancelaResultados(db::Connection& c, const ChaveMatricula& chave)
{
    db::Query q(c, QStringLiteral("SELECT dbo.SpCancRstControles(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu)"));
    LigaChave(q, chave).exec();
    // The result has to be moved to its first row before the count can be read.
    q.next();
    return q.value(0).asInt();
}

// Returns whether the text was saved, not whether everything went well. Cancelling the dialog
// writes nothing and gives false.
bool RegistraContato(QWidget* parent, db::Connection& c, const ChaveMatricula& chave, const QString& tipCtr,
                     const QString& textoAtual, const std::function<void()>& releLista)
{
    TFrmDigMemo memo(parent);
    memo.MemGenerico->setPlainText(textoAtual);
    if (ui::runModal(memo) != QDialog::Accepted)
        return false;
    bool gravou = false;
    try {
        GravaResultado(c, chave, tipCtr, memo.MemGenerico->toPlainText());
        // Set before the list is reread: if releLista throws a DbError, the error is shown but the
        // caller still learns that the text was saved.
        gravou = true;
        releLista();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    return gravou;
}

// Any other Flg_Res gives NULL, as the CASE has no ELSE.
QString SqlResponsavel(const QString& a)
{
    return QStringLiteral("CASE %1.Flg_Res WHEN 'O' THEN %1.Nom_Res WHEN 'A' THEN 'O PRÓPRIO' WHEN 'M' THEN %1.Nom_Mae "
                          "WHEN 'P' THEN %1.Nom_Pai END")
        .arg(a);
}

// Level X and class 2 give X.2 in a regular period and just X in the pseudo-period.
QString SqlSiglaTurma(const QString& m, const QString& n)
{
    return QStringLiteral("CASE WHEN %1.Num_Per = (SELECT P.sNumPerLV FROM TbParametros P LIMIT 1) THEN %2.Sgl_Niv "
                          "ELSE %2.Sgl_Niv || '.' || %1.Num_Tur END")
        .arg(m, n);
}

// `transferido` lands between single quotes in the SQL, so it must be fixed text without an
// apostrophe.
QString SqlStatusMatricula(const QString& m, const QString& transferido)
{
    return QStringLiteral("CASE btrim(%1.Flg_Mat) WHEN 'PM' THEN 'Pré-Matriculado' WHEN 'MD' THEN 'Matriculado Dependente' "
                          "WHEN 'MP' THEN 'Matriculado Pleno' WHEN 'MT' THEN 'Matricula Trancada' WHEN 'TR' THEN '%2' END")
        .arg(m, transferido);
}

// Brings in the aliases R and U, which the calling query must leave free, and :Tip_Ctr, which it
// must bind. The control code is tested in the ON clause; in a WHERE it would drop the enrolments
// that have no result.
QString SqlJuntaResultado(const QString& m)
{
    return QStringLiteral("LEFT JOIN TbRstControles R ON R.Num_Per = %1.Num_Per AND R.Cod_Cur = %1.Cod_Cur "
                          "AND R.Num_Niv = %1.Num_Niv AND R.Num_Tur = %1.Num_Tur AND R.Cod_Alu = %1.Cod_Alu "
                          "AND R.Tip_Ctr = :Tip_Ctr LEFT JOIN TbUsuarios U ON U.Cod_Usu = R.Cod_Usu")
        .arg(m);
}

}  // namespace controles
