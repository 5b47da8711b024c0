/*
 * Builds the exam-condition report of one period as a page model. The layout is declared first,
 * with due dates grouped inside exam types, and render then runs it over the rows of QryCoPrvPgto.
 */
#include "registers/money/TFrmImPrvPgt.h"

#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"

report::PageModel TFrmImPrvPgt::Gera(const QString& periodo)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Condição Prova-Pagamentos");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("CONDIÇÃO PROVA-PAGAMENTOS")}.adiciona(rpt);
    rpt.columnHeader(7).text({0, 1, 80, 5}, QStringLiteral("Período : ") + ConvertePeriodo(periodo, 1)).bold();
    // The heading depends on the row being printed, so it is a lambda run at render time, while
    // the period above is already known here.
    rpt.group(QStringLiteral("TipoProva")).header(7).expr({0, 1, 120, 5}, [](const report::Context& c) {
        return QStringLiteral("Tipo de Prova : ") + c.text(QStringLiteral("TipoProva"));
    }).bold();
    report::Band& conjunto = rpt.group(QStringLiteral("Vencimento")).header(12);
    conjunto.expr({5, 0, 120, 5}, [](const report::Context& c) {
        return QStringLiteral("Vencimento    : ") + c.text(QStringLiteral("Vencimento"));
    });
    conjunto.text({10, 6, 40, 5}, QStringLiteral("Plano/Parcela")).bold();
    rpt.detail(5).field({10, 0, 40, 5}, QStringLiteral("PlaPar"));
    const auto condicoes = TDmRelCadastros::QryCoPrvPgto(periodo);
    report::QuerySource fonte(*condicoes);
    return rpt.render(fonte);
}
