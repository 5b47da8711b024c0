#pragma once

#include <QVariant>
#include <functional>

class TFrmCadastro;

// Shows on a register screen the first record, in its table's order, whose first key field holds the value
// (and that the optional test accepts); without one the screen is cleared to its no-record state. The key
// edits are cleared too: the caller puts the value back in its own. True when a record was shown.
bool MostraPrimeiroDaChave(TFrmCadastro& tela, const QVariant& valor, const std::function<bool()>& aceita = {});
