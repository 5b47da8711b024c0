/*
 * Positions the register's table on a key value, walks forward while its rows are refused, then
 * shows the record or clears the screen. A database error is shown and also ends in the cleared
 * state, because achou is still false.
 */
#include "registers/shared/MostraPrimeiroDaChave.h"

#include "core/kit/TFrmCadastro.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/Prompts.h"

bool MostraPrimeiroDaChave(TFrmCadastro& tela, const QVariant& valor, const std::function<bool()>& aceita)
{
    db::TableDataSet& tabela = tela.tabela();
    const QString procurado = valor.toString();
    auto daChave = [&] { return !tabela.eof() && tabela.value(0).toString() == procurado; };
    bool achou = false;
    try {
        if (!tabela.isOpen())
            tabela.open();
        if (!procurado.isEmpty()) {
            // The row reached may have another key; daChave checks that and stops the walk.
            tabela.findNearest({valor});
            while (daChave() && aceita && !aceita())
                tabela.next();
            achou = daChave();
        }
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    if (achou) {
        tela.MostraRegistro(TDBInterFace::moByPass);
    } else {
        tela.binding().Clear(false);
        tela.HabilitaBotoes(TFrmCadastro::kSemRegistro);
    }
    return achou;
}
