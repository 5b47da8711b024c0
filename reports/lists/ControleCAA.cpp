/*
 * Lists the enrolments of a period flagged Flg_CAA = 'S' and records a teacher's opinion on one of
 * them. QryMatCAA splices the shared SQL fragments into one statement and gives each row the key
 * of its enrolment. That key comes back through RegistraParecer, which shows the memo, hands the
 * text to GravaPacPro and then has the caller's list read again.
 */
#include "reports/lists/ControleCAA.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmDigMemo.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QPlainTextEdit>

namespace listas {

namespace {

// The enrolment date: the first instalment's payment, a full scholarship's earliest proof, the first instalment's
// creation day, else 01/01/1900.
const char* const kSqlCAA = R"(
SELECT %1 AS SGL_TUR, M.Cod_Alu, A.Nom_Alu, A.Tel_Rsd, %2 AS Resp, A.Tel_RsdRes,
       CASE M.Flg_OriCAA WHEN 'E' THEN 'ENQUADRAMENTO POR SOLICITAÇÃO' WHEN 'C' THEN 'CCT'
                         WHEN 'N' THEN 'MUDANÇA DE NÍVEL' WHEN 'M' THEN 'MATRÍCULA ON-LINE' END AS Origem,
       R.Rst_Con, R.Dat_Con, U.Nom_Usu AS RespContato, P.Nom_Hor, R.Pac_Pro,
       M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv AND T.Num_Tur = M.Num_Tur
  LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro
  %3
 WHERE M.Num_Per = :Num_Per AND M.Flg_CAA = 'S'
   AND (CAST(:Ano AS integer) IS NULL
        OR extract(year FROM COALESCE(SpObtemDataMat(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, M.Num_Tur),
                                      DATE '1900-01-01')) = CAST(:Ano AS integer))
)";

const char* const kOrdemTurma = "ORDER BY M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu";
// PostgreSQL puts nulls last in an ascending sort, so NULLS FIRST is what brings the classes
// without a teacher to the top. Neither order starts with a blank: the line break that ends
// kSqlCAA separates them.
const char* const kOrdemProfessor = "ORDER BY P.Nom_Hor NULLS FIRST, M.Num_Per, M.Cod_Cur, N.Ord_Seq, M.Num_Tur, A.Nom_Alu";

}  // namespace

QList<LinhaCAA> QryMatCAA(db::Connection& c, const QString& numPer, std::optional<int> ano, bool porProfessor)
{
    db::Query q(c, QString::fromUtf8(kSqlCAA)
                       .arg(controles::SqlSiglaTurma("M", "N"), controles::SqlResponsavel("A"),
                            controles::SqlJuntaResultado("M")) +
                       QString::fromLatin1(porProfessor ? kOrdemProfessor : kOrdemTurma));
    // Without a year, a null typed as integer is bound, which switches the year test off. With
    // 2024, an enrolment without any date counts as 1900 and drops out. Tip_Ctr is not in the text
    // above: it belongs to a spliced fragment, as does the alias R.
    q.bind("Num_Per", numPer)
        .bind("Ano", ano ? QVariant(*ano) : QVariant(QMetaType(QMetaType::Int)))
        .bind("Tip_Ctr", QStringLiteral("CAA"))
        .exec();
    QList<LinhaCAA> linhas;
    while (q.next()) {
        LinhaCAA l;
        l.SGL_TUR = q.value(0).asString();
        l.Nom_Alu = q.value(2).asString();
        l.Tel_Rsd = q.value(3).asString();
        l.Resp = q.value(4).asString();
        l.Tel_RsdRes = q.value(5).asString();
        l.Origem = q.value(6).asString();
        l.Rst_Con = q.value(7).asString();
        l.Dat_Con = q.value(8).asDate();
        l.RespContato = q.value(9).asString();
        l.Nom_Hor = q.value(10).asString();
        l.Pac_Pro = q.value(11).asString();
        // The braces fill the key by position: period, course, level, class and then the student,
        // who is column 1 of the select.
        l.chave = {q.value(12).asString(), q.value(13).asInt(), q.value(14).asInt(), q.value(15).asInt(),
                   q.value(1).asInt()};
        linhas << l;
    }
    return linhas;
}

void GravaPacPro(db::Connection& c, const controles::ChaveMatricula& chave, const QString& texto)
{
    db::Query(c, QStringLiteral("SELECT dbo.SpGravaPacPro(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu, :Pac_Pro)"))
        .bind("Num_Per", chave.Num_Per)
        .bind("Cod_Cur", chave.Cod_Cur)
        .bind("Num_Niv", chave.Num_Niv)
        .bind("Num_Tur", chave.Num_Tur)
        .bind("Cod_Alu", chave.Cod_Alu)
        .bind("Pac_Pro", texto)
        .exec();
}

bool RegistraParecer(QWidget* parent, db::Connection& c, const controles::ChaveMatricula& chave,
                     const QString& textoAtual, const std::function<void()>& releLista)
{
    TFrmDigMemo memo(parent);
    memo.setWindowTitle(QStringLiteral("PARECER DO PROFESSOR"));
    memo.MemGenerico->setPlainText(textoAtual);
    if (ui::runModal(memo) != QDialog::Accepted)
        return false;
    try {
        GravaPacPro(c, chave, memo.MemGenerico->toPlainText());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    // This runs after the try block, so an error from the re-read goes on to the caller and is not
    // taken for a failed write. releLista must hold a function, since calling an empty one throws.
    releLista();
    return true;
}

}  // namespace listas
