#pragma once

#include <QString>

class QAction;
class QObject;

// Access rights of user groups. A right is the component name of what it governs (a menu item, a tab page,
// a button, or a plain name a screen asks about); TbFuncoes names the functions and TbAcessos grants them.

// A tab page is shown, and a menu item (QAction or QMenu) or any other widget enabled, when the group holds
// exactly one function named after the component's objectName. Two functions of the group with the same
// name give no right.
void HabilitaPorAcesso(QObject* componente, int codGrp);

// Applies HabilitaPorAcesso to a menu item and, when the item is a submenu left enabled, to each of its
// items in turn. Header items (property Tag 1) and separators are left as they are; the items of a disabled
// submenu are not examined.
void HabilitaMenuPorAcesso(QAction* item, int codGrp);

// Whether the group holds at least one function with this name.
bool TemAcesso(const QString& nome, int codGrp);

// Every group may save, delete and create records in the register screens.
bool PodeGravar(int codGrp);
