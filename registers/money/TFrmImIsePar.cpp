/*
 * Prints the instalment exemptions of one student in a period, nested by class and then by
 * instalment and plan. The period number also decides the wording of the headings. Like the debit
 * and credit report, it offers itself through a ServicoGuia entry filled in at start-up.
 */
#include "registers/money/TFrmImIsePar.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoGuia.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Report.h"

report::PageModel TFrmImIsePar::Gera(const QString& periodo, int codAlu)
{
    const bool lirvane = periodo == App::instance().session().sNumPerLV;
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Isenção de Parcela");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("RELATÓRIO DE ISENÇÃO DE PARCELA")}.adiciona(rpt);
    report::Band& aluno = rpt.columnHeader(13);
    aluno.expr({0, 0, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + c.text(QStringLiteral("Cod_Alu")) + " - " + c.text(QStringLiteral("Nom_Alu"));
    }).bold();
    // The plus binds tighter than the conditional, so the "Período : " prefix belongs to the
    // second branch alone and ConvertePeriodo is not called for the course line.
    aluno.text({0, 6, 80, 5}, lirvane ? QStringLiteral("Curso Lirvane") : QStringLiteral("Período : ") + ConvertePeriodo(periodo, 1))
        .bold();
    // The label is chosen once and captured by value, as the heading callback runs later, during
    // rendering.
    const QString rotulo = lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : ");
    rpt.group(QStringLiteral("turma")).header(7).expr({0, 1, 100, 5}, [rotulo](const report::Context& c) {
        return rotulo + c.text(QStringLiteral("turma"));
    }).bold();
    // This group is declared after the class group and so nests inside it: the rows should come
    // ordered by turma first and ParcPlano second.
    rpt.group(QStringLiteral("ParcPlano")).header(6).expr({5, 0, 100, 5}, [](const report::Context& c) {
        return QStringLiteral("Parcela/Plano : ") + c.text(QStringLiteral("ParcPlano"));
    });
    // The reason takes the first line; the date and the person who decided share the second, at 10
    // and 70, so the date box ends at 60 and leaves a gap.
    report::Band& isencao = rpt.detail(12);
    isencao.expr({10, 0, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("Motivo: ") + c.text(QStringLiteral("Dsc_Jus"));
    });
    isencao.expr({10, 6, 50, 5}, [](const report::Context& c) {
        return QStringLiteral("Data : ") + c.text(QStringLiteral("Dat_Ise"));
    });
    isencao.expr({70, 6, 100, 5}, [](const report::Context& c) {
        return QStringLiteral("Decidido por : ") + c.text(QStringLiteral("Nom_Usu"));
    });
    const auto isencoes = TDmRelCadastros::QryIsePar(periodo, codAlu);
    report::QuerySource fonte(*isencoes);
    return rpt.render(fonte);
}

namespace {
namespace RADEZE_UNIDADE {
// The constant exists for the side effect of its initialiser, which stores Gera in the service;
// its own value is just the true after the comma.
const bool servicoRegistrado = (ServicoGuia::instance().RelatorioIsePar = TFrmImIsePar::Gera, true);
}  // namespace RADEZE_UNIDADE
}
