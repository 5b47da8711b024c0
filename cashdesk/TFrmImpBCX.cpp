/*
 * Lays out the cash bulletin report: a header, the movements with a running balance, the cheques
 * and a closing summary. One query returns movements and cheques as rows of the same shape, and
 * the row predicates decide which fields of the shared bands appear for each. Monta assembles the
 * bands, runs the query and renders one bulletin; MontaVarios joins the pages of several. The
 * summary relies on the movement rows being in the result, so both depend on the same condition.
 */
#include "cashdesk/TFrmImpBCX.h"

#include "core/kit/PecasDialogo.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

// Asks which parts to print, with both ticked at first. It only collects the answer: after
// Accepted the caller reads ChbBCX and ChbCheques.
TFrmPIBCXChq::TFrmPIBCXChq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIBCXChq"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA EMISSÃO DO BCX"));
    auto* layout = new QVBoxLayout(this);
    ChbBCX = new QCheckBox(QStringLiteral("BCX"), this);
    ChbBCX->setObjectName(QStringLiteral("ChbBCX"));
    ChbBCX->setChecked(true);
    ChbCheques = new QCheckBox(QStringLiteral("Cheques"), this);
    ChbCheques->setObjectName(QStringLiteral("ChbCheques"));
    ChbCheques->setChecked(true);
    layout->addWidget(ChbBCX);
    layout->addWidget(ChbCheques);
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, cancela));
    cancela->setText(QStringLiteral("&CANCELAR"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {

// The bulletin's header columns on every row; its movements (one empty row without any) with their running
// balance, then its cheques to deposit (Num_Aut 9999).
const char* const QryExbBCX = R"(
WITH B AS (SELECT B.Num_BCX, B.Num_CCF, B.Dat_BCX, CASE B.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS STATUS,
                  B.Vlr_SldIni, B.Vlr_SldDin, B.Vlr_SldChqDep, B.Vlr_SldChqDev, B.Flg_Sta, U.Nom_Usu,
                  coalesce(B.Vlr_SldIni, 0) + (SELECT coalesce(sum(coalesce(M.Vlr_Cre, 0) - coalesce(M.Vlr_Deb, 0)), 0)
                                                 FROM TbMovBcx M WHERE M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX) AS Total,
                  (SELECT coalesce(sum(C.Vlr_Chq), 0) FROM TbCheques C WHERE C.Sgl_Uni = B.Sgl_Uni AND C.Num_BCX = B.Num_BCX
                      AND C.Flg_Tip <> 'D' AND C.Flg_Sta = 'A') AS ChqADep,
                  (SELECT coalesce(sum(C.Vlr_Chq), 0) FROM TbCheques C WHERE C.Sgl_Uni = B.Sgl_Uni AND C.Num_BCX = B.Num_BCX
                      AND C.Flg_Tip = 'D') AS ChqDev
             FROM TbBCX B LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
            WHERE B.Sgl_Uni = :SGLUNI AND B.Num_BCX = :NUMBCX)
SELECT B.*, M.Num_Aut, M.Num_Cnt, P.Nom_Cnt, M.Vlr_Deb, M.Vlr_Cre, M.Dsc_His, M.Cod_Alu, M.Nom_Alu,
       coalesce(B.Vlr_SldIni, 0) + sum(coalesce(M.Vlr_Cre, 0) - coalesce(M.Vlr_Deb, 0)) OVER (ORDER BY M.Num_Aut) AS Saldo,
       NULL::char(1) AS Flg_Tip, NULL::varchar AS Num_Banco, NULL::varchar AS Num_Agc, NULL::varchar AS Cnt_Chq,
       NULL::varchar AS Num_Chq, NULL::numeric AS Vlr_Chq, NULL::date AS Dat_Dep, NULL::text AS Quebra_Chq
  FROM B
  LEFT JOIN TbMovBcx M ON M.Sgl_Uni = :SGLUNI AND M.Num_BCX = B.Num_BCX
  LEFT JOIN TbPlaConta P ON P.Sgl_Uni = M.Sgl_Uni AND P.Num_Cnt = M.Num_Cnt
 WHERE :IMP_BCX = 'S'
UNION ALL
SELECT B.*, 9999, NULL, NULL, NULL, NULL, NULL, C.Cod_Alu, coalesce(A.Nom_Alu, C.Nom_Alu), NULL,
       C.Flg_Tip, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, C.Vlr_Chq, C.Dat_Dep,
       C.Num_Banco || C.Num_Agc || C.Num_Cnt || C.Num_Chq
  FROM B
  JOIN TbCheques C ON C.Sgl_Uni = :SGLUNI AND C.Num_BCX = B.Num_BCX
  LEFT JOIN TbAlunos A ON A.Cod_Alu = C.Cod_Alu
 WHERE :IMP_CHQ = 'S' AND C.Flg_Tip IN ('N', 'P') AND C.Flg_Sta <> 'E'
 ORDER BY Num_Aut NULLS FIRST, Flg_Tip, Num_Banco, Num_Agc, Cnt_Chq, Num_Chq)";

const QString kMoeda = QStringLiteral("#,##0.00");

// 9999 is the constant the query gives to cheque rows. It also sorts them after the movements, so
// this relies on no movement bearing that number.
bool ehCheque(const report::Context& c) { return c.field("Num_Aut").toInt() == 9999; }
// A bulletin without movements yields one row with a null Num_Aut from the left join. It is
// neither a movement nor a cheque, and exists so that header and summary still have data.
bool ehMovimento(const report::Context& c) { return !c.field("Num_Aut").isNull() && !ehCheque(c); }
bool fechado(const report::Context& c) { return c.field("Flg_Sta").toString() == "F"; }
QString moeda(const report::Context& c, const QString& campo) { return c.format(db::Money::fromVariant(c.field(campo)), kMoeda); }

// Adds the bulletin's own data to the shared heading. Its two lines start at 26 and 32 mm, and the
// band is set to 38 mm so that the second one, 5 mm high, fits.
void cabecalho(report::Report& rpt, const QString& titulo)
{
    report::Band& h = TImCabecalhoCadastro{titulo}.adiciona(rpt);
    h.height(38);
    h.text({0, 26, 18, 5}, QStringLiteral("Nº BCX : ")).bold();
    h.field({18, 26, 20, 5}, QStringLiteral("Num_BCX"));
    h.text({40, 26, 18, 5}, QStringLiteral("Nº CCF : ")).bold();
    h.field({58, 26, 20, 5}, QStringLiteral("Num_CCF"));
    h.text({80, 26, 14, 5}, QStringLiteral("DATA : ")).bold();
    h.expr({94, 26, 25, 5}, [](const report::Context& c) { return c.field("Dat_BCX").toDate().toString("dd/MM/yyyy"); });
    h.text({120, 26, 24, 5}, QStringLiteral("OPERADOR : ")).bold();
    h.field({144, 26, 46, 5}, QStringLiteral("Nom_Usu"));
    h.text({0, 32, 22, 5}, QStringLiteral("SITUAÇÃO : ")).bold();
    h.field({22, 32, 30, 5}, QStringLiteral("STATUS"));
    h.text({60, 32, 34, 5}, QStringLiteral("SALDO INICIAL : ")).bold();
    h.expr({94, 32, 30, 5}, [](const report::Context& c) { return moeda(c, "Vlr_SldIni"); });
}

// The movements' columns end at the right margin of the paper: the history takes what is left and wraps, as does
// an account's name, so neither a document number in a history nor an account's number is ever cut.
void corpo(report::Report& rpt, double largura)
{
    // The key changes from "M" to "C" at most once, because the query sorts cheques last. That
    // change swaps the column titles, and reprinting the header repeats them on following pages.
    report::Group& secao = rpt.group([](const report::Context& c) { return ehCheque(c) ? QStringLiteral("C") : QStringLiteral("M"); });
    secao.reprintHeader(true);
    report::Band& titulos = secao.header(6);
    // Hides the titles on the empty row of a bulletin without movements; the detail band below has
    // the same condition.
    titulos.printIf([](const report::Context& c) { return !c.field("Num_Aut").isNull(); });
    const auto mov = [](const report::Context& c) { return !ehCheque(c); };
    const std::pair<double, const char*> colunasMov[] = {{0, "Aut."}, {12, "Conta Contábil"}, {80, "Débito"}, {100, "Crédito"},
                                                         {120, "Saldo"}, {140, "Histórico"}};
    for (const auto& [x, t] : colunasMov)
        titulos.text({x, 0, 40, 5}, QString::fromUtf8(t)).bold().showIf(mov);
    // Each cheque title over its own field's width (a longer one wraps there), the type's legend between the type
    // and the student.
    const std::tuple<double, double, const char*> colunasChq[] = {
        {0, 21, "Nº Cheque"}, {22, 18, "Valor"}, {42, 13, "Banco"}, {56, 15, "Agência"}, {72, 23, "Conta"},
        {96, 23, "Data Depósito"}, {120, 8, "Tipo"}, {150, largura - 150, "Aluno"}};
    for (const auto& [x, w, t] : colunasChq)
        titulos.text({x, 0, w, 5}, QString::fromUtf8(t)).bold().showIf(ehCheque);
    titulos.text({129, 0, 20, 5}, QStringLiteral("( N - Normal / P - Pré-datado )")).size(6).showIf(ehCheque);

    // Movement and cheque fields lie over each other in this one band, at the same positions. Each
    // needs its showIf, or both sets would print on top of one another.
    report::Band& d = rpt.detail(5).stretch();
    d.printIf([](const report::Context& c) { return !c.field("Num_Aut").isNull(); });
    d.field({0, 0, 11, 5}, QStringLiteral("Num_Aut")).showIf(ehMovimento);
    d.expr({12, 0, 67, 5}, [](const report::Context& c) {
        return c.field("Nom_Cnt").toString() + ' ' + c.field("Num_Cnt").toString();
    }).wrap().showIf(ehMovimento);
    d.expr({80, 0, 19, 5}, [](const report::Context& c) { return moeda(c, "Vlr_Deb"); }).alignRight().showIf(ehMovimento);
    d.expr({100, 0, 19, 5}, [](const report::Context& c) { return moeda(c, "Vlr_Cre"); }).alignRight().showIf(ehMovimento);
    // Saldo is computed by the query: opening balance plus credits minus debits up to this
    // Num_Aut. From 100.00, a credit of 50.00 and then a debit of 30.00 show 150.00 and 120.00.
    d.expr({120, 0, 19, 5}, [](const report::Context& c) { return moeda(c, "Saldo"); }).alignRight().showIf(ehMovimento);
    // The history takes the width left on the paper: a printable width of 190 mm gives it 49 mm.
    d.field({141, 0, largura - 141, 5}, QStringLiteral("Dsc_His")).wrap().showIf(ehMovimento);
    d.field({0, 0, 21, 5}, QStringLiteral("Num_Chq")).showIf(ehCheque);
    d.expr({22, 0, 18, 5}, [](const report::Context& c) { return moeda(c, "Vlr_Chq"); }).alignRight().showIf(ehCheque);
    d.field({42, 0, 13, 5}, QStringLiteral("Num_Banco")).showIf(ehCheque);
    d.field({56, 0, 15, 5}, QStringLiteral("Num_Agc")).showIf(ehCheque);
    d.field({72, 0, 23, 5}, QStringLiteral("Cnt_Chq")).showIf(ehCheque);
    d.expr({96, 0, 23, 5}, [](const report::Context& c) { return c.field("Dat_Dep").toDate().toString("dd/MM/yyyy"); })
        .showIf(ehCheque);
    d.field({120, 0, 8, 5}, QStringLiteral("Flg_Tip")).showIf(ehCheque);
    d.expr({150, 0, largura - 150, 5}, [](const report::Context& c) {
        return c.field("Cod_Alu").toString() + ' ' + c.field("Nom_Alu").toString();
    }).wrap().showIf(ehCheque);
    // An extra line under a movement names the student. It is skipped when Cod_Alu is zero or
    // null, as toInt() gives 0 for both.
    report::Band& aluno = d.child(5);
    aluno.printIf([](const report::Context& c) { return ehMovimento(c) && c.field("Cod_Alu").toInt() != 0; });
    aluno.expr({12, 0, largura - 12, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno: ") + c.field("Cod_Alu").toString() + ' ' + c.field("Nom_Alu").toString();
    });
}

// Adds the totals and the make-up of the balance. Monta leaves it out when only cheques are
// requested, since the sums would then have no movements to add up.
void resumo(report::Report& rpt)
{
    rpt.sumMoney(QStringLiteral("Deb"), QStringLiteral("Vlr_Deb"));
    rpt.sumMoney(QStringLiteral("Cre"), QStringLiteral("Vlr_Cre"));
    report::Band& s = rpt.summary(42);
    const auto linha = [&s](double y, const QString& rotulo, report::TextOf valor) {
        s.text({60, y, 70, 5}, rotulo).bold();
        s.expr({130, y, 40, 5}, std::move(valor)).alignRight();
    };
    linha(2, QStringLiteral("TOTAL DE DÉBITOS : "), [](const report::Context& c) { return c.format(c.money("Deb"), kMoeda); });
    linha(7, QStringLiteral("TOTAL DE CRÉDITOS : "), [](const report::Context& c) { return c.format(c.money("Cre"), kMoeda); });
    // Worked out from the printed movements: an opening balance of 100.00, credits of 50.00 and
    // debits of 30.00 give 120.00.
    linha(12, QStringLiteral("SALDO FINAL : "), [](const report::Context& c) {
        return c.format(db::Money::fromVariant(c.field("Vlr_SldIni")) + c.money("Cre") - c.money("Deb"), kMoeda);
    });
    s.text({60, 18, 70, 5}, QStringLiteral("COMPOSIÇÃO DO SALDO")).bold();
    // Picks the column by status: a closed bulletin shows the amount stored in it, an open one the
    // amount the query sums from the cheques now. Only the pointers are captured, so pass string
    // literals, which outlive the rendering.
    const auto guardadoOuAgora = [](const char* guardado, const char* agora) {
        return [guardado, agora](const report::Context& c) { return moeda(c, fechado(c) ? guardado : agora); };
    };
    // For an open bulletin cash is what remains after the cheques: a total of 1000.00 with 200.00
    // to deposit and 50.00 returned leaves 750.00. A closed one shows its stored amount.
    linha(23, QStringLiteral("DINHEIRO + VALES"), [](const report::Context& c) {
        if (fechado(c))
            return moeda(c, "Vlr_SldDin");
        return c.format(db::Money::fromVariant(c.field("Total")) - db::Money::fromVariant(c.field("ChqADep"))
                            - db::Money::fromVariant(c.field("ChqDev")), kMoeda);
    });
    // ChqADep sums cheques with Flg_Sta 'A', while the printed list takes every status but 'E', so
    // the list can add up to more than this line.
    linha(28, QStringLiteral("CHEQUES"), guardadoOuAgora("Vlr_SldChqDep", "ChqADep"));
    linha(33, QStringLiteral("CHEQUES DEVOLVIDOS PELA DG"), guardadoOuAgora("Vlr_SldChqDev", "ChqDev"));
    // Total is computed from the movements in either state. For an open bulletin the three lines
    // above add up to it by construction.
    linha(38, QStringLiteral("TOTAL"), [](const report::Context& c) { return moeda(c, "Total"); });
}

}  // namespace

// Renders one bulletin for the given paper. impBcx and impChq matter only when Modo is "BCX"; in
// any other mode both parts are printed.
report::PageModel TFrmImpBCX::Monta(int numBcx, bool impBcx, bool impChq, QPageSize::PageSizeId papel) const
{
    report::Report rpt;
    rpt.page.paper = papel;
    rpt.documentName = QStringLiteral("BCX %1").arg(numBcx);
    const bool inteiro = Modo != QStringLiteral("BCX");
    cabecalho(rpt, QStringLiteral("BCX - BOLETIM DE CAIXA") + (inteiro || impChq ? QStringLiteral("/    CHEQUES") : QString()));
    // Printable width in millimetres, from which corpo sizes its last columns. It must be taken
    // from the same paper as rpt.page.paper, or those columns would miss the right margin.
    corpo(rpt, QPageSize(papel).size(QPageSize::Millimeter).width() - rpt.page.margins.left() - rpt.page.margins.right());
    if (inteiro || impBcx)
        resumo(rpt);
    db::Query q(App::instance().DtbRADEZE(), QryExbBCX);
    q.bind("SGLUNI", App::instance().session().Sgl_Uni).bind("NUMBCX", numBcx);
    // Each flag switches one half of the UNION on or off. The first uses the same condition as the
    // summary above; with it at "N", a bulletin without printable cheques returns no rows.
    q.bind("IMP_BCX", inteiro || impBcx ? "S" : "N").bind("IMP_CHQ", inteiro || impChq ? "S" : "N").exec();
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

// Renders each bulletin in full and appends its pages in the order of the list: bulletins of 2 and
// 3 pages give 5. An empty list returns a model without pages.
report::PageModel TFrmImpBCX::MontaVarios(const QList<int>& bulletins, QPageSize::PageSizeId papel) const
{
    report::PageModel todos;
    for (int numBcx : bulletins) {
        const report::PageModel um = Monta(numBcx, true, true, papel);
        // The first model supplies the settings besides the pages. Its pages are emptied here
        // because the line below appends them for every bulletin, and they would otherwise appear
        // twice.
        if (todos.pages.isEmpty()) {
            const QList<report::Page> nenhuma;
            todos = um;
            todos.pages = nenhuma;
        }
        todos.pages += um.pages;
    }
    return todos;
}
