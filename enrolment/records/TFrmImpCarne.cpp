/*
 * Prints payment coupons, one per row of a single query, all sharing the same branch heading.
 * Renderiza reads the heading data first and turns it into fixed text while the band is laid out;
 * the student, instalment and amount are expressions evaluated for each row during render. Filters
 * left null widen the choice, from one student up to the whole period. The session supplies the
 * branch and the period code that switches the wording to Lirvane.
 */
#include "enrolment/records/TFrmImpCarne.h"

#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/Marca.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"


namespace {

// The coupons in one statement: the students of the choice with an open record and their open instalments'
// amounts, the instalment and its due date already as the coupon prints them. What is the same on every coupon
// (branch, period, messages) is read once by kCabecalho.
const QString kCupons = QStringLiteral(R"(
SELECT A.Cod_Alu, A.Nom_Alu,
       btrim(N.Sgl_Niv) || CASE WHEN v.Num_Per = :lv THEN '' ELSE '.' || v.Num_Tur END AS Turma,
       v.Num_Par || '/' || v.Pla_Pgto AS Parcela, coalesce(to_char(F.Dat_Ven, 'DD/MM/YYYY'), 'Na Matrícula') AS Vencimento,
       v.VlrPagar, nullif(F.Per_Des, 0) AS Per_Des,
       EXISTS (SELECT 1 FROM TbPacMat K WHERE K.Num_Per = v.Num_Per AND K.Cod_Cur = v.Cod_Cur AND K.Num_Niv = v.Num_Niv
                  AND K.Num_Tur = v.Num_Tur AND K.Cod_Alu = v.Cod_Alu) AS Pacote
  FROM (SELECT DISTINCT M.Cod_Alu FROM TbMatricula M
         WHERE M.Num_Per = :p AND M.Flg_FF = 'A' AND (M.Cod_Alu = :a OR CAST(:a AS integer) IS NULL)
           AND (M.Cod_Cur = :c OR CAST(:c AS integer) IS NULL) AND (M.Num_Niv = :n OR CAST(:n AS integer) IS NULL)
           AND (M.Num_Tur = :t OR CAST(:t AS integer) IS NULL)) S
 CROSS JOIN LATERAL dbo.FnValorParcelaAberta(:p, S.Cod_Alu, true, true) v
  JOIN TbFF F ON F.Num_Per = v.Num_Per AND F.Cod_Alu = v.Cod_Alu AND F.Cod_Cur = v.Cod_Cur AND F.Num_Niv = v.Num_Niv
             AND F.Num_Tur = v.Num_Tur AND F.Pla_Pgto = v.Pla_Pgto AND F.Num_Par = v.Num_Par
  JOIN TbAlunos A ON A.Cod_Alu = v.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = v.Cod_Cur AND N.Num_Niv = v.Num_Niv
 WHERE v.VlrPagar > 0 AND (v.Cod_Cur = :c OR CAST(:c AS integer) IS NULL) AND (v.Num_Niv = :n OR CAST(:n AS integer) IS NULL)
   AND (v.Num_Tur = :t OR CAST(:t AS integer) IS NULL)
 ORDER BY N.Ord_Seq, A.Nom_Alu, v.Cod_Alu, v.Num_Tur, v.Pla_Pgto, v.Num_Par)");

// The branch's data, the period's late-payment terms and the two messages.
const QString kCabecalho = QStringLiteral(R"(
SELECT U.Tel, U.CGC, U.Ins_Est, U.End_Uni, U.Bai, U.Cid, U.UF, U.CEP, R.sMsgCne1, R.sMsgCne2,
       coalesce(P.Per_Mul, 0), coalesce(P.Per_JurMor, 0), coalesce(P.Num_DiaAtr, 0)
  FROM (SELECT 1) X
  LEFT JOIN TbUnidades U ON U.Sgl_Uni = :u
  LEFT JOIN TbParametros R ON R.Sgl_Uni = :u
  LEFT JOIN TbPeriodos P ON P.Num_Per = :p)");

// The discount goes through FormataNumero, not through the two-decimal mask used for the amount to
// pay.
QString percentual(const QVariant& v)
{
    return FormataNumero(v);
}

}  // namespace

// The filter is kept as given and Renderiza doesn't change it, so each call reads the database
// again with the same choice.
TFrmImpCarne::TFrmImpCarne(Filtro filtro) : filtro_(std::move(filtro)) {}

report::PageModel TFrmImpCarne::Renderiza() const
{
    const SessionState& s = App::instance().session();
    // NumPer must be in the stored form, as it is compared directly with the session's code and
    // bound to both queries.
    const bool lirvane = filtro_.NumPer == s.sNumPerLV;
    // Columns are read below by position, so the SELECT list of kCabecalho and the numbers 0 to 12
    // must change together: 0 is Tel, 3 End_Uni, 8 and 9 the messages, 10 to 12 the late-payment
    // terms.
    db::Query cab(App::instance().DtbRADEZE(), kCabecalho);
    cab.bind(QStringLiteral("u"), s.Sgl_Uni).bind(QStringLiteral("p"), filtro_.NumPer).exec();
    // A row is there even for an unknown branch or period, because the tables are left-joined to a
    // one-row SELECT. The branch's texts then come out empty and the three terms as 0.
    cab.first();
    const auto de = [&cab](int coluna) { return cab.value(coluna).asString().trimmed(); };
    // The inner SELECT DISTINCT makes FnValorParcelaAberta run once per student, even one with
    // several enrolments. The function receives just period and student, so the outer WHERE has to
    // apply course, level and class again; without it, a student's other classes would get coupons
    // too. The package test is an EXISTS because a join could repeat a coupon.
    db::Query q(App::instance().DtbRADEZE(), kCupons);
    q.bind(QStringLiteral("p"), filtro_.NumPer).bind(QStringLiteral("lv"), s.sNumPerLV);
    // A null here passes its condition through the IS NULL half. The casts in the SQL give the
    // parameter a type there, where no column is compared with it.
    q.bind(QStringLiteral("a"), filtro_.CodAlu).bind(QStringLiteral("c"), filtro_.CodCur).bind(QStringLiteral("n"), filtro_.NumNiv);
    q.bind(QStringLiteral("t"), filtro_.NumTur).exec();
    report::QuerySource fonte(q);

    // Makes a "label + trimmed field" expression. The label and the field name are captured by
    // value because the closure runs at render time, after the helper has returned.
    const auto comTexto = [](const QString& rotulo, const char* campo) {
        return [rotulo, nome = QString::fromLatin1(campo)](const report::Context& c) {
            return rotulo + c.field(nome).toString().trimmed();
        };
    };
    report::Report rpt;
    rpt.documentName = QStringLiteral("Carnê de Pagamento");
    rpt.skipWhenEmpty = true;
    // Three bands take 3 × 84.9 = 254.7 mm of a Letter page's 279.4. The box ends at 80 mm and the
    // row of dashes starts at 82, in the gap between coupons.
    report::Band& cupom = rpt.detail(84.9);
    cupom.box({0, 0, 195.8, 80});
    // The branch's logo is the suite's brand picture, kept in its proportions beside the branch's lines.
    cupom.image({2, 1, 24, 17.3}, ImagemMarca());
    cupom.text({28, 1, 110, 5}, QStringLiteral("Unidade PELX : ") + s.Nom_Ope.trimmed()).bold();
    cupom.text({28, 6, 165, 4}, QStringLiteral("Endereço : ") + de(3) + QStringLiteral(" - ") + de(4));
    cupom.text({28, 10, 60, 4}, QStringLiteral("Cidade : ") + de(5));
    cupom.text({88, 10, 30, 4}, QStringLiteral("Estado : ") + de(6));
    cupom.text({118, 10, 40, 4}, QStringLiteral("CEP : ") + de(7));
    cupom.text({28, 14, 50, 4}, QStringLiteral("CNPJ : ") + de(1));
    cupom.text({78, 14, 55, 4}, QStringLiteral("Insc. Estadual : ") + de(2));
    cupom.text({133, 14, 60, 4}, QStringLiteral("Telefone : ") + de(0));
    cupom.line({0, 19, 195.8, 0});
    cupom.expr({2, 20, 120, 5}, comTexto(QStringLiteral("Aluno : "), "Nom_Alu")).bold();
    cupom.expr({122, 20, 70, 5}, comTexto(QStringLiteral("Código do aluno : "), "Cod_Alu"));
    cupom.expr({2, 25, 60, 5}, comTexto(lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : "), "Turma"));
    // The stored period has its halves swapped for print: "2024/1" becomes "1/2024".
    cupom.text({62, 25, 60, 5}, lirvane ? QStringLiteral("Curso : LIRVANE")
                                       : QStringLiteral("Período : ") + QStringLiteral("%1/%2").arg(filtro_.NumPer.section('/', 1, 1),
                                                                                                   filtro_.NumPer.section('/', 0, 0)));
    cupom.line({0, 31, 195.8, 0});
    cupom.text({2, 32, 40, 5}, QStringLiteral("Mensalidades")).bold();
    cupom.expr({2, 37, 60, 5}, comTexto(QStringLiteral("Parcela : "), "Parcela"));
    cupom.expr({62, 37, 80, 5}, comTexto(QStringLiteral("Data de vencimento : "), "Vencimento"));
    // The amount has cents only: its exact digits print without a detour through floating point.
    cupom.expr({142, 37, 52, 5}, [](const report::Context& c) {
        return QStringLiteral("Valor a pagar : R$ ") + c.text(QStringLiteral("VlrPagar"), QStringLiteral("#,##0.00"));
    }).bold();
    // The query turns a discount of 0 into null, so this one test hides the line both for no
    // discount and for a zero one.
    cupom.expr({2, 42, 120, 5}, [](const report::Context& c) {
        return QStringLiteral("Inclui desconto promocional de ") + percentual(c.field(QStringLiteral("Per_Des"))) + QStringLiteral(" %");
    }).showIf([](const report::Context& c) { return !c.field(QStringLiteral("Per_Des")).isNull(); });
    // The arguments are Per_Mul, Per_JurMor and Num_DiaAtr, in that order. The wording is shared
    // with TFrmImCmpPre, so a change there shows on the coupons as well.
    cupom.text({2, 48, 190, 5}, TFrmImCmpPre::TextoMulta(cab.value(10).asFloat(), cab.value(11).asFloat(), cab.value(12).asInt()));
    cupom.text({2, 54, 190, 5}, de(8));
    cupom.text({2, 60, 190, 5}, de(9));
    // EXISTS yields true or false and no null, so the field converts directly; a coupon outside a
    // package prints an empty string.
    cupom.expr({2, 66, 190, 5}, [](const report::Context& c) {
        return c.field(QStringLiteral("Pacote")).toBool() ? QStringLiteral("Obs.: Esta matrícula faz parte de um pacote de matrículas.")
                                                           : QString();
    });
    cupom.text({0, 82, 195.8, 3}, QString(120, QLatin1Char('-')));
    return rpt.render(fonte);
}
