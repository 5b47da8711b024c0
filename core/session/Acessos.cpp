/*
 * Counts in the database the functions granted to a group under a name, and enables or shows
 * components by that count. Each check runs its own query, so a changed grant takes effect at the
 * next call.
 */
#include "core/session/Acessos.h"

#include "core/session/App.h"
#include "platform/db/Query.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace {

int funcoesDoGrupo(const QString& nome, int codGrp)
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT count(*)\n"
                                             "FROM TbAcessos A, TbFuncoes F\n"
                                             "WHERE A.Cod_Grp = :Cod_Grp\n"
                                             "AND A.Cod_Fun = F.Cod_Fun\n"
                                             "AND F.Nom_Obj = :Nom_Obj");
    q.bind("Cod_Grp", codGrp).bind("Nom_Obj", nome).exec();
    q.first();
    return q.value(0).asInt();
}

// The tab widget that holds a page, if the widget is one.
QTabWidget* abasDaPagina(QWidget* pagina, int* indice)
{
    // The walk goes upwards because a page's direct parent is the tab widget's inner stack. A
    // widget nested deeper in a page has index -1, so it is enabled or disabled itself.
    for (QWidget* w = pagina->parentWidget(); w; w = w->parentWidget()) {
        if (auto* abas = qobject_cast<QTabWidget*>(w)) {
            *indice = abas->indexOf(pagina);
            return *indice >= 0 ? abas : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void HabilitaPorAcesso(QObject* componente, int codGrp)
{
    const bool permitido = funcoesDoGrupo(componente->objectName(), codGrp) == 1;
    // QMenu is also a QWidget, so it has to be tested before the general widget case; its
    // menuAction is the entry shown in the parent menu.
    if (auto* acao = qobject_cast<QAction*>(componente)) {
        acao->setEnabled(permitido);
    } else if (auto* menu = qobject_cast<QMenu*>(componente)) {
        menu->menuAction()->setEnabled(permitido);
    } else if (auto* widget = qobject_cast<QWidget*>(componente)) {
        int indice = -1;
        if (QTabWidget* abas = abasDaPagina(widget, &indice))
            abas->setTabVisible(indice, permitido);
        else
            widget->setEnabled(permitido);
    }
}

void HabilitaMenuPorAcesso(QAction* item, int codGrp)
{
    if (item->isSeparator() || item->property("Tag").toInt() == 1)
        return;
    HabilitaPorAcesso(item, codGrp);
    // isEnabled reads the state the call above has just set, so the order matters.
    if (QMenu* submenu = item->menu(); submenu && item->isEnabled()) {
        for (QAction* filho : submenu->actions())
            HabilitaMenuPorAcesso(filho, codGrp);
    }
}

bool TemAcesso(const QString& nome, int codGrp)
{
    return funcoesDoGrupo(nome, codGrp) > 0;
}

bool PodeGravar(int)
{
    return true;
}
