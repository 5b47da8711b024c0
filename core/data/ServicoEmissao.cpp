/*
 * Runs the emission of a receipt's documents through functions that another area supplies.
 */
#include "core/data/ServicoEmissao.h"

ServicoEmissao& ServicoEmissao::instance()
{
    static ServicoEmissao servico;
    return servico;
}

void EmiteComprovantes(QWidget* dono, const QList<int>& codigosNF, const QString& origem)
{
    // Both functions are checked before the dialog, so no kind is asked for that could not then be
    // emitted.
    ServicoEmissao& s = ServicoEmissao::instance();
    if (codigosNF.isEmpty() || !s.EscolheTipoDoc || !s.Emite)
        return;
    const QString tipo = s.EscolheTipoDoc(dono, {});
    if (tipo.isEmpty())
        return;
    for (int codNF : codigosNF)
        s.Emite(dono, codNF, origem, tipo, {});
}
