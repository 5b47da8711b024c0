/*
 * Edits a table one row at a time and leaves loading and storing to the callbacks in acoes_. The
 * first changed cell marks its row in editada_, and keys from the grid or its cell widgets meet in
 * tecla, which saves, discards, deletes or adds. A finished edit reloads the rows, with
 * carregando_ keeping the filled cells from counting as typing.
 */
#include "core/kit/GradeEditavel.h"

#include "platform/ui/AjustesTela.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Delete counts only with Ctrl, so a plain Delete still edits text in a cell.
bool ehDaGrade(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Escape
        || (e->key() == Qt::Key_Delete && e->modifiers().testFlag(Qt::ControlModifier));
}

}  // namespace

GradeEditavel::GradeEditavel(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    ui::AjustaColunas(*this);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!carregando_ && editada_ < 0)
            editada_ = item->row();
    });
}

void GradeEditavel::limpa()
{
    // The flag is restored, not cleared: during a running reload, clearing it would make the cells
    // filled next count as edits.
    const bool carregando = carregando_;
    carregando_ = true;
    setRowCount(0);
    carregando_ = carregando;
    editada_ = -1;
    nova_ = false;
}

void GradeEditavel::poeEditor(int linha, int coluna, QWidget* editor)
{
    setCellWidget(linha, coluna, editor);
    editor->installEventFilter(this);
}

bool GradeEditavel::gravaEdicao()
{
    // Must come first: committing the open cell may be what marks the row as edited.
    fechaEditor();
    if (editada_ < 0)
        return true;
    // On a refusal the row stays marked, with its typed values, for another try.
    if (acoes_.grava && !acoes_.grava(editada_, nova_))
        return false;
    abandona();
    return true;
}

void GradeEditavel::abandona()
{
    recarrega();
    setFocus();
}

void GradeEditavel::recarrega()
{
    editada_ = -1;
    nova_ = false;
    carregando_ = true;
    if (acoes_.recarrega)
        acoes_.recarrega();
    carregando_ = false;
}

void GradeEditavel::fechaEditor()
{
    // A cell still open in its editor is committed first, as leaving the cell would.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = QApplication::focusWidget(); editor && viewport()->isAncestorOf(editor)) {
        commitData(editor);
        // NoHint closes the editor without opening another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool GradeEditavel::tecla(QKeyEvent* event)
{
    if (!ehDaGrade(event) || !isEnabled())
        return false;
    // A cell still open in its editor counts as typed: its row is the one being edited.
    fechaEditor();
    switch (event->key()) {
    case Qt::Key_Escape:
        abandona();
        return true;
    case Qt::Key_Delete:
        // A new row was never stored, so reloading is enough to drop it and exclui is not called.
        if (nova_) {
            abandona();
        } else if (currentRow() >= 0 && acoes_.exclui) {
            acoes_.exclui(currentRow());
            abandona();
        }
        return true;
    default:
        break;
    }
    // With an edit pending, Up or Down only saves; moving takes another press.
    if (editada_ >= 0) {
        gravaEdicao();
        return true;
    }
    const int linha = currentRow();
    // With three rows and the last one current, Down adds row 3. An empty grid gets row 0.
    if (event->key() == Qt::Key_Down && (rowCount() == 0 || linha == rowCount() - 1)) {
        carregando_ = true;
        const int nova = rowCount();
        insertRow(nova);
        if (acoes_.insere)
            acoes_.insere(nova);
        carregando_ = false;
        // Set by hand because itemChanged was ignored during the insertion; the row is pending
        // even if nothing is typed.
        editada_ = nova;
        nova_ = true;
        setCurrentCell(nova, 0);
        return true;
    }
    if (event->key() == Qt::Key_Down)
        selectRow(linha + 1);
    else if (linha > 0)
        selectRow(linha - 1);
    return true;
}

void GradeEditavel::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event))
        QTableWidget::keyPressEvent(event);
}

bool GradeEditavel::event(QEvent* event)
{
    // Esc belongs to the grid, not to the window's cancel shortcut.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc as an ordinary key press, which then reaches
        // tecla.
        event->accept();
        return true;
    }
    return QTableWidget::event(event);
}

bool GradeEditavel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    // Runs before the cell widget sees the key, so Up and Down act on rows instead of changing its
    // value.
    if (event->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(event)))
        return true;
    return QTableWidget::eventFilter(watched, event);
}
