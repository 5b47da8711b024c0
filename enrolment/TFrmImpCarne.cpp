/*
 * Renders payment coupons, one detail band for each open instalment of the students a filter
 * selects. A single statement brings the student, instalment, branch, period and message data on
 * each row, so the band needs no further query. Renderiza binds the filter and the session's
 * values, lays out the band and renders it over the result; what is equal on all coupons goes in
 * as fixed text, the rest as expressions evaluated row by row.
 */
#include "enrolment/TFrmImpCarne.h"

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/TFrmImCmpPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QLocale>

namespace {

// The coupons in one statement: the students of the choice with an open record, their open instalments' amounts,
// the branch's and the period's data on every row.
const QString kCupons = QStringLiteral(R"(
SELECT A.Cod_Alu, A.Nom_Alu, N.Ord_Seq,
       btrim(N.Sgl_Niv) || CASE WHEN v.Num_Per = :lv THEN '' ELSE '.' || v.Num_Tur END AS Turma,
       v.Num_Per, v.Num_Par, v.Pla_Pgto, F.Dat_Ven, v.VlrPagar, coalesce(F.Per_Des, 0) AS Per_Des,
       EXISTS (SELECT 1 FROM TbPacMat K WHERE K.Num_Per = v.Num_Per AND K.Cod_Cur = v.Cod_Cur AND K.Num_Niv = v.Num_Niv
                  AND K.Num_Tur = v.Num_Tur AND K.Cod_Alu = v.Cod_Alu) AS Pacote,
       coalesce(P.Per_Mul, 0) AS Per_Mul, coalesce(P.Per_JurMor, 0) AS Per_JurMor, coalesce(P.Num_DiaAtr, 0) AS Num_DiaAtr,
       U.Tel, U.CGC, U.Ins_Est, U.End_Uni, U.Bai, U.Cid, U.UF, U.CEP, R.sMsgCne1 AS Msg1, R.sMsgCne2 AS Msg2
  FROM (SELECT DISTINCT M.Cod_Alu FROM TbMatricula M
         WHERE M.Num_Per = :p AND M.Flg_FF = 'A' AND (M.Cod_Alu = :a OR CAST(:a AS integer) IS NULL)
           AND (M.Cod_Cur = :c OR CAST(:c AS integer) IS NULL) AND (M.Num_Niv = :n OR CAST(:n AS integer) IS NULL)
           AND (M.Num_Tur = :t OR CAST(:t AS integer) IS NULL)) S
 CROSS JOIN LATERAL dbo.FnValorParcelaAberta(:p, S.Cod_Alu, true, true) v
  JOIN TbFF F ON F.Num_Per = v.Num_Per AND F.Cod_Alu = v.Cod_Alu AND F.Cod_Cur = v.Cod_Cur AND F.Num_Niv = v.Num_Niv
             AND F.Num_Tur = v.Num_Tur AND F.Pla_Pgto = v.Pla_Pgto AND F.Num_Par = v.Num_Par
  JOIN TbAlunos A ON A.Cod_Alu = v.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = v.Cod_Cur AND N.Num_Niv = v.Num_Niv
  LEFT JOIN TbPeriodos P ON P.Num_Per = v.Num_Per
  LEFT JOIN TbUnidades U ON U.Sgl_Uni = :u
  LEFT JOIN TbParametros R ON R.Sgl_Uni = :u
 WHERE v.VlrPagar > 0 AND (v.Cod_Cur = :c OR CAST(:c AS integer) IS NULL) AND (v.Num_Niv = :n OR CAST(:n AS integer) IS NULL)
   AND (v.Num_Tur = :t OR CAST(:t AS integer) IS NULL)
 ORDER BY N.Ord_Seq, A.Nom_Alu, v.Cod_Alu, v.Num_Tur, v.Pla_Pgto, v.Num_Par)");

// Brazilian format whatever the machine's locale: 1234.5 becomes "1.234,50", and a null becomes
// "0,00".
QString dinheiro(const QVariant& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2); }

}  // namespace

TFrmImpCarne::TFrmImpCarne(Filtro filtro) : filtro_(std::move(filtro)) {}

// The statement runs again on each call, so the amounts are those of that moment. A student enters
// only with an enrolment of the period whose Flg_FF is 'A', and an instalment only with VlrPagar
// above zero.
report::PageModel TFrmImpCarne::Renderiza() const
{
    const SessionState& s = App::instance().session();
    // The same period value is bound as :lv below, so the labels and the data agree: in this
    // period the Turma column holds the level alone and is labelled "Nível", in others it holds
    // level "." class.
    const bool lirvane = filtro_.NumPer == s.sNumPerLV;
    // The inner SELECT DISTINCT reduces the enrolments to students; without it, a student with two
    // matching enrolments would have his instalments fetched and printed twice.
    db::Query q(App::instance().DtbRADEZE(), kCupons);
    q.bind(QStringLiteral("p"), filtro_.NumPer).bind(QStringLiteral("lv"), s.sNumPerLV).bind(QStringLiteral("u"), s.Sgl_Uni);
    // A criterion bound as null switches its test off through the statement's "OR CAST(...) IS
    // NULL". Course, level and class are tested twice, on the enrolments and again on the
    // instalments, because FnValorParcelaAberta receives only period and student and could bring
    // instalments of the student's other classes.
    q.bind(QStringLiteral("a"), filtro_.CodAlu).bind(QStringLiteral("c"), filtro_.CodCur).bind(QStringLiteral("n"), filtro_.NumNiv);
    q.bind(QStringLiteral("t"), filtro_.NumTur).exec();
    report::QuerySource fonte(q);

    // The returned lambda runs at rendering, after this call's arguments are gone, so it captures
    // its own copies of label and field name. A null field prints the label alone.
    const auto comTexto = [](const QString& rotulo, const char* campo) {
        return [rotulo, nome = QString::fromLatin1(campo)](const report::Context& c) {
            return rotulo + c.field(nome).toString().trimmed();
        };
    };
    report::Report rpt;
    rpt.documentName = QStringLiteral("Carnê de Pagamento");
    rpt.skipWhenEmpty = true;
    // The band is taller than its box of 80; the remainder holds the row of dashes at 82 that
    // parts one coupon from the next.
    report::Band& cupom = rpt.detail(84.9);
    cupom.box({0, 0, 195.8, 80});
    cupom.text({2, 1, 110, 5}, QStringLiteral("Unidade PELX : ") + s.Nom_Ope.trimmed()).bold();
    cupom.expr({2, 6, 130, 4}, [](const report::Context& c) {
        return QStringLiteral("Endereço : ") + c.field(QStringLiteral("End_Uni")).toString().trimmed() + QStringLiteral(" - ") +
               c.field(QStringLiteral("Bai")).toString().trimmed();
    });
    cupom.expr({2, 10, 70, 4}, comTexto(QStringLiteral("Cidade : "), "Cid"));
    cupom.expr({72, 10, 30, 4}, comTexto(QStringLiteral("Estado : "), "UF"));
    cupom.expr({102, 10, 40, 4}, comTexto(QStringLiteral("CEP : "), "CEP"));
    cupom.expr({2, 14, 60, 4}, comTexto(QStringLiteral("CNPJ : "), "CGC"));
    cupom.expr({62, 14, 60, 4}, comTexto(QStringLiteral("Insc. Estadual : "), "Ins_Est"));
    cupom.expr({122, 14, 70, 4}, comTexto(QStringLiteral("Telefone : "), "Tel"));
    cupom.line({0, 19, 195.8, 0});
    cupom.expr({2, 20, 120, 5}, comTexto(QStringLiteral("Aluno : "), "Nom_Alu")).bold();
    cupom.expr({122, 20, 70, 5}, comTexto(QStringLiteral("Código do aluno : "), "Cod_Alu"));
    cupom.expr({2, 25, 60, 5}, comTexto(lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : "), "Turma"));
    // The period is stored year first and printed the other way round: "2024/1" becomes "1/2024".
    cupom.text({62, 25, 60, 5}, lirvane ? QStringLiteral("Curso : LIRVANE")
                                       : QStringLiteral("Período : ") + QStringLiteral("%1/%2").arg(filtro_.NumPer.section('/', 1, 1),
                                                                                                   filtro_.NumPer.section('/', 0, 0)));
    cupom.line({0, 31, 195.8, 0});
    cupom.text({2, 32, 40, 5}, QStringLiteral("Mensalidades")).bold();
    cupom.expr({2, 37, 60, 5}, [](const report::Context& c) {
        return QStringLiteral("Parcela : ") + c.field(QStringLiteral("Num_Par")).toString() + '/' +
               c.field(QStringLiteral("Pla_Pgto")).toString();
    });
    // An instalment without a due date is shown as payable on enrolment.
    cupom.expr({62, 37, 80, 5}, [](const report::Context& c) {
        const QDate d = c.field(QStringLiteral("Dat_Ven")).toDate();
        return QStringLiteral("Data de vencimento : ") + (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Na Matrícula"));
    });
    cupom.expr({142, 37, 52, 5}, [](const report::Context& c) {
        return QStringLiteral("Valor a pagar : R$ ") + dinheiro(c.field(QStringLiteral("VlrPagar")));
    }).bold();
    // The statement turns a missing discount into 0, so the condition hides this line for both
    // null and zero; 10 prints "10,00 %".
    cupom.expr({2, 42, 120, 5}, [](const report::Context& c) {
        return QStringLiteral("Inclui desconto promocional de ") + dinheiro(c.field(QStringLiteral("Per_Des"))) + QStringLiteral(" %");
    }).showIf([](const report::Context& c) { return c.field(QStringLiteral("Per_Des")).toDouble() != 0; });
    // A period without a row in TbPeriodos still gives coupons, with the three values as 0, since
    // the join is a left one and the columns are coalesced.
    cupom.expr({2, 48, 190, 5}, [](const report::Context& c) {
        return TFrmImCmpPre::TextoMulta(c.field(QStringLiteral("Per_Mul")).toDouble(), c.field(QStringLiteral("Per_JurMor")).toDouble(),
                                        c.field(QStringLiteral("Num_DiaAtr")).toInt());
    });
    // Both messages come from the branch's parameters by a left join, so a branch without
    // parameters still gets its coupons, with these fields null.
    cupom.field({2, 54, 190, 5}, QStringLiteral("Msg1"));
    cupom.field({2, 60, 190, 5}, QStringLiteral("Msg2"));
    cupom.expr({2, 66, 190, 5}, [](const report::Context& c) {
        return c.field(QStringLiteral("Pacote")).toBool() ? QStringLiteral("Obs.: Esta matrícula faz parte de um pacote de matrículas.")
                                                           : QString();
    });
    cupom.text({0, 82, 195.8, 3}, QString(120, QLatin1Char('-')));
    return rpt.render(fonte);
}
