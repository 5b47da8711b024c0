/*
 * Prints one student's debit and credit entries for a period, grouped by level, and registers
 * itself with ServicoGuia so that other code can request it without including this class. The
 * student heading and the entries are all read from the same query, so no separate lookup of the
 * name is made.
 */
#include "registers/money/TFrmImDebCre.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoGuia.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Report.h"

report::PageModel TFrmImDebCre::Gera(const QString& periodo, int codAlu)
{
    // The flag affects only the heading; the query below receives the period number in both cases.
    const bool lirvane = periodo == App::instance().session().sNumPerLV;
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Débito/Crédito");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("RELATÓRIO DE DÉBITO/CRÉDITO")}.adiciona(rpt);
    report::Band& aluno = rpt.columnHeader(13);
    aluno.expr({0, 0, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + c.text(QStringLiteral("Cod_Alu")) + " - " + c.text(QStringLiteral("Nom_Alu"));
    }).bold();
    // The band stays 13 units high when this line is left out, so the entries start at the same
    // height for both kinds of course.
    if (!lirvane)
        aluno.text({0, 6, 80, 5}, QStringLiteral("Período : ") + ConvertePeriodo(periodo, 1)).bold();
    // The heading belongs to a value of Sgl_Niv, so the query has to deliver the entries of a
    // level together.
    rpt.group(QStringLiteral("Sgl_Niv")).header(7).expr({0, 1, 100, 5}, [](const report::Context& c) {
        return QStringLiteral("Nível : ") + c.text(QStringLiteral("Sgl_Niv"));
    }).bold();
    // An entry fills three lines at offsets 0, 6 and 11. The justification box ends at 11, exactly
    // where the last line begins, so making it taller means moving that line and enlarging the
    // band.
    report::Band& lancamento = rpt.detail(17);
    lancamento.expr({5, 0, 60, 5}, [](const report::Context& c) {
        return QStringLiteral("Data : ") + c.text(QStringLiteral("Dat_DebCre"), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    });
    lancamento.expr({70, 0, 50, 5}, [](const report::Context& c) {
        return QStringLiteral("Valor : ") + c.text(QStringLiteral("Vlr_DebCre"), QStringLiteral("#,##0.00"));
    });
    lancamento.field({120, 0, 40, 5}, QStringLiteral("DebCre"));
    lancamento.expr({5, 6, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("Justificativa: ") + c.text(QStringLiteral("Dsc_Jus"));
    });
    lancamento.expr({5, 11, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("Decidido por : ") + c.text(QStringLiteral("Nom_Usu"));
    });
    const auto lancamentos = TDmRelCadastros::QryDebCre(periodo, codAlu);
    report::QuerySource fonte(*lancamentos);
    return rpt.render(fonte);
}

namespace {
namespace RADEZE_UNIDADE {
// Assigning the function while this constant is initialised makes the report available before any
// screen asks for it.
const bool servicoRegistrado = (ServicoGuia::instance().RelatorioDebCre = TFrmImDebCre::Gera, true);
}  // namespace RADEZE_UNIDADE
}
