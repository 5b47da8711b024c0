/*
 * Turns one text row into report pages and prints them. Gera runs the caller's query and renders
 * the result; Imprime calls it, then opens the printer dialog only if there are pages.
 */
#include "core/kit/TFrmImTexto.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

namespace TFrmImTexto {

report::PageModel Gera(const QString& titulo, const QString& sql, int codigo)
{
    report::Report rpt;
    rpt.documentName = titulo;
    // Without a row no page is produced, not even the header, which is what Imprime tests.
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{titulo}.adiciona(rpt);
    report::Band& linha = rpt.detail(14).stretch();
    linha.field({0, 1, 195, 6}, "Titulo").bold().size(10);
    linha.field({0, 8, 195, 5}, "Texto").wrap();
    db::Query q(App::instance().DtbRADEZE(), sql);
    q.bind("Codigo", codigo).exec();
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

void Imprime(QWidget* tela, const QString& titulo, const QString& sql, int codigo)
{
    try {
        // Rendering comes before the printer dialog, so a database error or an empty result is
        // reported without asking for a printer.
        const report::PageModel paginas = Gera(titulo, sql, codigo);
        if (paginas.pages.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há texto para imprimir !"));
            return;
        }
        report::printWithDialog(paginas, tela);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

}  // namespace TFrmImTexto
