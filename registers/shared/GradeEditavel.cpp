#include "registers/shared/GradeEditavel.h"

#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "registers/branch/TFrmConsGen.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace {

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
    fechaEditor();
    if (editada_ < 0)
        return true;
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
    if (editada_ >= 0) {
        gravaEdicao();
        return true;
    }
    const int linha = currentRow();
    if (event->key() == Qt::Key_Down && (rowCount() == 0 || linha == rowCount() - 1)) {
        carregando_ = true;
        const int nova = rowCount();
        insertRow(nova);
        if (acoes_.insere)
            acoes_.insere(nova);
        carregando_ = false;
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
    if (event->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(event)))
        return true;
    return QTableWidget::eventFilter(watched, event);
}

CelulaEscolha::CelulaEscolha(const QString& nome, const QString& titulo, const QString& candidatos, QWidget* parent)
    : QLineEdit(parent), titulo_(titulo), candidatos_(candidatos)
{
    setObjectName(nome);
    setValidator(new ui::Maiusculas(this));
    QAction* escolhe = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    escolhe->setObjectName(QStringLiteral("ActEscolhe"));
    connect(escolhe, &QAction::triggered, this, [this] { Escolhe(); });
}

void CelulaEscolha::Escolhe()
{
    db::QueryDataSet candidatos(App::instance().DtbRADEZE(), candidatos_);
    TReg reg;
    TFrmConsGen lista(this);
    lista.Consulta(candidatos, 0, reg, titulo_);
    if (reg.Nada != 0)
        return;
    chave_ = reg.Valores.mid(0, reg.Valores.size() - 1);
    escolhida_ = reg.Valores.constLast().toString();
    setText(escolhida_);
}

QVariantList CelulaEscolha::Chave()
{
    const QString digitada = text().trimmed();
    if (digitada.isEmpty())
        return {};
    if (digitada == escolhida_)
        return chave_;
    db::Query q(App::instance().DtbRADEZE(), candidatos_);
    q.exec();
    while (q.next()) {
        const QSqlRecord r = q.record();
        if (r.value(r.count() - 1).toString().trimmed() == digitada) {
            QVariantList chave;
            for (int i = 0; i < r.count() - 1; ++i)
                chave << r.value(i);
            return chave;
        }
    }
    return {};
}
