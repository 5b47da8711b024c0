/*
 * Wraps Qt's event delivery in a try block and turns what escapes into one message: a fixed
 * sentence plus the text of a handler kept in a single process-wide slot.
 */
#include "platform/ui/Aplicacao.h"

#include "platform/ui/Prompts.h"

namespace ui {

namespace {

// Built on first call, so a handler can be set before the application object exists.
Aplicacao::Interrupcao& tratamentoDaInterrupcao()
{
    static Aplicacao::Interrupcao tratamento;
    return tratamento;
}

void interrompe(const std::exception* e)
{
    QString texto = QStringLiteral("Ocorreu um erro inesperado. A operação não foi concluída.");
    // With no handler set the std::function tests false, and the fixed sentence stands alone.
    if (const Aplicacao::Interrupcao& tratamento = tratamentoDaInterrupcao()) {
        const QString detalhe = tratamento(e);
        if (!detalhe.isEmpty())
            texto += QStringLiteral("\n\n") + detalhe;
    }
    Prompts::error(texto);
}

}  // namespace

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        // The pointer is valid only until this catch ends; a handler must not keep it.
        interrompe(&e);
    } catch (...) {
        interrompe(nullptr);
    }
    // Reached only after an exception: the sender learns the event was not handled.
    return false;
}

void Aplicacao::aoInterromper(Interrupcao tratamento) { tratamentoDaInterrupcao() = std::move(tratamento); }

}  // namespace ui
