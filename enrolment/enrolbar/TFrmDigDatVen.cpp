/*
 * Shows the due dates of a plan's instalments from the second on in a one-row editable grid, and
 * checks the edits on OK. The caller fills the grid with Prepara, runs the dialog, then reads
 * Datas and Alterou. Column i of the grid is instalment i + 1 and entry i - 1 of Datas. Showing
 * the dialog copies the cells into Datas; OK compares the cells with that copy, checks those that
 * differ, and rewrites Datas when at least one did.
 */
#include "enrolment/enrolbar/TFrmDigDatVen.h"

#include "core/data/Datas.h"
#include "platform/ui/Prompts.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Rows 0 and 1 are headings; this row holds the plan number in column 0 and a date in each column
// after it.
constexpr int kLinhaDatas = 2;

// A date is at most "dd/mm/yyyy".
class EditorData : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        // The base delegate picks the editor from the cell's data, so the cast leaves an editor
        // that is not a line edit as it is.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(10);
        return w;
    }
};

}  // namespace

TFrmDigDatVen::TFrmDigDatVen(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ALTERAR VENCIMENTOS"));
    auto* layout = new QVBoxLayout(this);
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PanNivel"));
    // Disabling the frame disables its children too, so the level is shown but cannot be typed
    // over.
    painel->setEnabled(false);
    auto* nivel = new QHBoxLayout(painel);
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), painel));
    EdtNumNiv = new QLineEdit(painel);
    EdtNumNiv->setObjectName(QStringLiteral("EdtNumNiv"));
    nivel->addWidget(EdtNumNiv);
    layout->addWidget(painel);
    StgDatVen = new QTableWidget(3, 7, this);
    StgDatVen->setObjectName(QStringLiteral("StgDatVen"));
    StgDatVen->horizontalHeader()->hide();
    StgDatVen->verticalHeader()->hide();
    // The grid does not take ownership of its delegate, hence the grid as its parent.
    StgDatVen->setItemDelegate(new EditorData(StgDatVen));
    StgDatVen->setColumnWidth(0, 45);
    StgDatVen->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Plano")));
    StgDatVen->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Pgto.")));
    layout->addWidget(StgDatVen);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setToolTip(QStringLiteral("Confirma alteração"));
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    cancelar->setToolTip(QStringLiteral("Cancela alteração"));
    barra->addWidget(ok);
    barra->addWidget(cancelar);
    layout->addLayout(barra);
    connect(ok, &QPushButton::clicked, this, &TFrmDigDatVen::BtnOKClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Sizes the grid to the plan: a plan of 4 gives four columns, with "2º", "3º" and "4º vencto." in
// columns 1 to 3 and datas[0] to datas[2] below them. setItem deletes the item it replaces, so a
// second call leaks nothing.
void TFrmDigDatVen::Prepara(const QString& siglaNivel, int plano, const QStringList& datas)
{
    EdtNumNiv->setText(siglaNivel.toUpper());
    // Column 0 carries the headings, so one column stays even for a plan of 0 or 1, which has no
    // dates to edit.
    StgDatVen->setColumnCount(qMax(plano, 1));
    auto fixo = [this](int linha, int coluna, const QString& texto) {
        auto* item = new QTableWidgetItem(texto);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        StgDatVen->setItem(linha, coluna, item);
    };
    fixo(0, 0, QStringLiteral("Plano"));
    fixo(1, 0, QStringLiteral("Pgto."));
    fixo(kLinhaDatas, 0, QString::number(plano));
    for (int i = 1; i < plano; ++i) {
        fixo(0, i, QString());
        fixo(1, i, QStringLiteral(" %1º vencto.").arg(i + 1));
        // value() gives an empty text past the end of a short list, so the cell still exists and
        // can be filled in.
        StgDatVen->setItem(kLinhaDatas, i, new QTableWidgetItem(datas.value(i - 1)));
        StgDatVen->setColumnWidth(i, 85);
    }
}

void TFrmDigDatVen::showEvent(QShowEvent* event)
{
    // This copy is what BtnOKClick compares with and Restaura writes back, so the cells must be
    // filled before the dialog is shown.
    Datas.clear();
    for (int i = 1; i < StgDatVen->columnCount(); ++i)
        Datas << (StgDatVen->item(kLinhaDatas, i) ? StgDatVen->item(kLinhaDatas, i)->text() : QString());
    StgDatVen->setFocus();
    QDialog::showEvent(event);
}

// Only the refused cell goes back; edits in the other cells stay for the next OK.
void TFrmDigDatVen::Restaura(int coluna)
{
    StgDatVen->item(kLinhaDatas, coluna)->setText(Datas.value(coluna - 1));
    StgDatVen->setCurrentCell(kLinhaDatas, coluna);
}

void TFrmDigDatVen::BtnOKClick()
{
    const int n = StgDatVen->columnCount();
    auto texto = [this](int coluna) { return StgDatVen->item(kLinhaDatas, coluna)->text().trimmed(); };
    const QDate hoje = ObtemDataServidor();
    for (int i = 1; i < n; ++i) {
        // An unchanged date is skipped, so a suggested date already in the past does not block OK
        // unless the user edits it.
        if (texto(i) == Datas.value(i - 1).trimmed())
            continue;
        const QDate esta = LeData(texto(i));
        // The last column and a column followed by an empty cell have no next date to compare
        // with.
        const bool temProxima = i + 1 < n && !texto(i + 1).isEmpty();
        const QDate proxima = temProxima ? LeData(texto(i + 1)) : QDate();
        if (!esta.isValid() || (temProxima && !proxima.isValid())) {
            ui::Prompts::error(QStringLiteral("Data inválida"));
            // If this date is valid, the one that failed to parse is the next, so that cell is
            // restored.
            Restaura(esta.isValid() ? i + 1 : i);
            return;
        }
        QString erro;
        // The limits are strict between neighbours: with 10/03 and 10/05 on either side, 10/03 and
        // 10/05 are both refused. Today itself is accepted. Column 1 has no date before it in the
        // grid, hence i >= 2.
        if (esta < hoje)
            erro = QStringLiteral("Data não pode ser menor que a data atual.");
        else if (temProxima && proxima <= esta)
            erro = QStringLiteral("Data deve ser menor que a próxima data.");
        else if (i >= 2 && LeData(texto(i - 1)) >= esta)
            erro = QStringLiteral("Data deve ser maior que a data anterior.");
        if (!erro.isEmpty()) {
            ui::Prompts::error(erro);
            Restaura(i);
            return;
        }
        Alterou = true;
    }
    // The texts are rewritten in the standard format only after every changed cell has passed;
    // with no change Datas keeps the texts as they were shown.
    if (Alterou) {
        Datas.clear();
        for (int i = 1; i < n; ++i)
            Datas << LeData(texto(i)).toString(FormatoData);
    }
    accept();
}
