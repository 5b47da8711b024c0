/*
 * Gives the cash desk's forms a common grid and a way to open a menu screen by name. A grid
 * belongs to its parent widget, but its model stays the caller's to own. A screen lives just for
 * the call: it is created, run and deleted before the function returns.
 */
#include "cashdesk/Telas.h"

#include "core/session/ScreenRegistry.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

QTableView* CriaGrade(QWidget* dono, const QString& nome, QAbstractItemModel* modelo)
{
    auto* grade = new QTableView(dono);
    grade->setObjectName(nome);
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    ui::AjustaColunas(*grade);
    return grade;
}

void AbreTelaModal(const QString& item, QWidget* dono)
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(item);
    if (!tela || !tela->create)
        return;
    // The screen may free itself when closed.
    const QPointer<QWidget> w = tela->create(dono);
    w->setWindowFlag(Qt::Window);
    if (auto* dialogo = qobject_cast<QDialog*>(w.data()))
        ui::runModal(*dialogo);
    // Deleting null does nothing, which covers a screen already gone.
    delete w.data();
}
