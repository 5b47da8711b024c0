/*
 * Opens the cash desk, as a child window from the menu or as a modal dialog for other callers.
 * AbreCaixa does nothing until CriaOCX is set; it then deals with a hub already open, gets a cash
 * box number from BcxDoOperador and only with that number creates the window.
 */
#include "core/data/ServicoCaixa.h"

#include "core/data/TdmCaixa.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

ServicoCaixa& ServicoCaixa::instance()
{
    static ServicoCaixa servico;
    return servico;
}

namespace {

// The hub already open from the menu comes to the front, maximized when it was minimized.
void MostraHubAberto(QWidget* hub)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(hub->parentWidget())) {
        if (sub->isMinimized())
            sub->showMaximized();
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    hub->show();
    hub->raise();
}

int BcxDoOperador(QWidget* dono, ChamadorCaixa chamador)
{
    ServicoCaixa& s = ServicoCaixa::instance();
    TdmCaixa& dm = TdmCaixa::instance();
    // A box already open for the user is reused; only without one is the advance account required
    // and a new box opened. -1 means no box, and AbreCaixa then stops.
    if (dm.AchaBcxAberto(App::instance().session().Cod_Usu))
        return dm.NumBcxAtual;
    if (!dm.TemContaAdiantamento()) {
        ui::Prompts::information(
            QStringLiteral("ATENÇÃO%1! Para abrir um caixa, o usuário necessita ter uma conta de adiantamento de salário "
                           "associada a ele.").arg(chamador == ChamadorCaixa::Matricula ? " " : ""));
        return -1;
    }
    // Without an AbreACX callback no box can be opened, which counts as no box.
    return s.AbreACX ? s.AbreACX(dono, -1) : -1;
}

}  // namespace

void AbreCaixa(QWidget* dono, ChamadorCaixa chamador, int codAlu, const std::function<void(QWidget*)>& mostraFilha)
{
    ServicoCaixa& s = ServicoCaixa::instance();
    if (!s.CriaOCX)
        return;
    if (s.Hub) {
        if (chamador == ChamadorCaixa::Menu) {
            MostraHubAberto(s.Hub);
            return;
        }
        // A modal cash desk replaces the one open as a child window.
        s.Hub->close();
    }
    const int numBcx = BcxDoOperador(dono, chamador);
    if (numBcx == -1)
        return;
    const int estilo = chamador == ChamadorCaixa::Menu ? 0 : 1;
    // The student code is passed on only for the enrolment caller; others give -1. QPointer turns
    // null if the window is destroyed meanwhile.
    QPointer<QWidget> hub = s.CriaOCX(dono, numBcx, estilo, chamador == ChamadorCaixa::Matricula ? codAlu : -1);
    if (!hub)
        return;
    if (estilo == 0) {
        if (mostraFilha)
            mostraFilha(hub);
        else
            hub->show();
    } else if (auto* dialogo = qobject_cast<QDialog*>(hub.data())) {
        ui::runModal(*dialogo);
        // Should the dialog have deleted itself while running, the pointer is null and the delete
        // does nothing.
        delete hub.data();
    }
}
