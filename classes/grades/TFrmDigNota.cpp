/*
 * Asks for one mark, either an exam total with its questions added up in a grid or a single value
 * for an assignment, and returns it as a number. DigitaNota prepares the mode, runs the dialog and
 * translates the outcome: the mark, -1 to clear it or -2 when cancelled. Each change in the grid
 * makes SomaQuestoes rewrite EdtTotal, and the mark returned is read from that field, not from the
 * grid. The confirming buttons and the clearing one all pass through Confirma, which refuses an
 * unreadable total.
 */
#include "classes/grades/TFrmDigNota.h"

#include "classes/grades/MotorCDM.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kQuestaoInvalida = QStringLiteral("Valor de questão inválido!");

// A question cell holds at most five characters. Typing into a filled cell replaces its mark, and Return
// takes the mark and goes on to the next question, as the marks are typed down the column.
class CelulaQuestao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // An editor that is not a line edit comes out of the cast as null, and the cell then gets
        // no editor.
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, o, i));
        if (e)
            e->setMaxLength(5);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        QStyledItemDelegate::setEditorData(editor, i);
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            e->selectAll();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* editor = qobject_cast<QWidget*>(objeto);
        if (editor && evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // The value is committed before the editor closes: the move to the next cell fires
                // currentCellChanged, whose check reads the text of the cell just left. Returning
                // true keeps the base class from handling the key a second time.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }
};

QString texto(const QTableWidget* t, int linha)
{
    // A cell never filled has no item, and counts as empty.
    const QTableWidgetItem* i = t->item(linha, 0);
    return i ? i->text().trimmed() : QString();
}

}  // namespace

TFrmDigNota::TFrmDigNota(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDigNota"));
    auto* l = new QVBoxLayout(this);
    auto* cod = new QHBoxLayout;
    cod->addWidget(new QLabel(QStringLiteral("Cód. do aluno"), this));
    EdtCodAlu = new QLineEdit(this);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    EdtCodAlu->setReadOnly(true);
    cod->addWidget(EdtCodAlu);
    l->addLayout(cod);
    StgQuest = new QTableWidget(5, 1, this);
    StgQuest->setObjectName(QStringLiteral("StgQuest"));
    StgQuest->setHorizontalHeaderLabels({QStringLiteral("Digite a Nota de Cada Questão ou Total da Prova")});
    StgQuest->horizontalHeader()->setStretchLastSection(true);
    StgQuest->setItemDelegate(new CelulaQuestao(StgQuest));
    StgQuest->installEventFilter(this);
    l->addWidget(StgQuest);
    auto* total = new QHBoxLayout;
    LblTotal = new QLabel(this);
    EdtTotal = new QLineEdit(this);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    total->addWidget(LblTotal);
    total->addWidget(EdtTotal);
    l->addLayout(total);
    auto* paineis = new QHBoxLayout;
    PanNaoConfere = new QPushButton(QStringLiteral("TOTAL NAO CONFERE\nDIGITAR NOVAMENTE"), this);
    PanNaoConfere->setObjectName(QStringLiteral("PanNaoConfere"));
    PanConfere = new QPushButton(QStringLiteral("TOTAL CONFERE\nLANCAR CDM"), this);
    PanConfere->setObjectName(QStringLiteral("PanConfere"));
    PanLimpar = new QPushButton(QStringLiteral("LIMPAR NOTA"), this);
    PanLimpar->setObjectName(QStringLiteral("PanLimpar"));
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {PanNaoConfere, PanConfere, PanLimpar, BtnOK, BtnCancelar})
        paineis->addWidget(b);
    l->addLayout(paineis);

    connect(StgQuest, &QTableWidget::cellChanged, this, &TFrmDigNota::SomaQuestoes);
    connect(StgQuest, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        // A row below can be reached only from a valid cell, with the cell above it filled.
        if (linha <= 0 || anterior < 0)
            return;
        const QString atual = texto(StgQuest, anterior);
        cdm::Nota n;
        if ((!atual.isEmpty() && !cdm::LeNota(atual, &n)) || texto(StgQuest, linha - 1).isEmpty()) {
            if (!atual.isEmpty() && !cdm::LeNota(atual, &n))
                ui::Prompts::error(kQuestaoInvalida);
            // Without the blocker, going back would fire currentCellChanged again and run this
            // check on the return move.
            const QSignalBlocker b(StgQuest);
            StgQuest->setCurrentCell(anterior, 0);
        }
    });
    connect(PanNaoConfere, &QPushButton::clicked, this, [this] {
        // The total needs its own clear, because LimpaQuestoes holds the grid's signals and no new
        // sum is made.
        LimpaQuestoes();
        EdtTotal->clear();
    });
    connect(PanConfere, &QPushButton::clicked, this, &TFrmDigNota::Confirma);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmDigNota::Confirma);
    connect(PanLimpar, &QPushButton::clicked, this, &TFrmDigNota::Limpa);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// modo 0 is an exam, with the question grid and its buttons; another value shows just the total
// with OK and CANCELAR.
double TFrmDigNota::DigitaNota(const QString& coluna, int codAlu, int modo, bool nulo, double valor)
{
    modo_ = modo;
    limpar_ = false;
    setWindowTitle(coluna.isEmpty() ? QStringLiteral("INCLUIR/ALTERAR NOTA")
                                    : QStringLiteral("INCLUIR/ALTERAR NOTA - ") + coluna.toUpper().replace('~', ' '));
    EdtCodAlu->setText(QString::number(codAlu));
    LblTotal->setText(modo == 0 ? QStringLiteral("Total da Prova") : QStringLiteral("Nota do Trabalho"));
    EdtTotal->setText(nulo ? QString() : cdm::FormataNota(valor));
    const bool exame = modo == 0;
    for (QWidget* w : {static_cast<QWidget*>(StgQuest), static_cast<QWidget*>(PanNaoConfere),
                       static_cast<QWidget*>(PanConfere), static_cast<QWidget*>(PanLimpar)})
        w->setVisible(exame);
    BtnOK->setVisible(!exame);
    BtnCancelar->setVisible(!exame);
    resize(width(), exame ? 349 : 153);
    // Leaves alone the total set above, so the current mark stays visible until a question is
    // typed.
    LimpaQuestoes();
    if (exame) {
        StgQuest->setCurrentCell(0, 0);
        StgQuest->setFocus();
    } else {
        EdtTotal->setFocus();
    }
    if (ui::runModal(*this) != QDialog::Accepted)
        return -2;
    // Tested before the total is read, since clearing overrides whatever the field holds.
    if (limpar_)
        return -1;
    cdm::Nota n;
    cdm::LeNota(EdtTotal->text(), &n);
    // The dialog is accepted through Confirma, which requires a readable, non-empty total, so
    // there is a value here.
    return *n;
}

bool TFrmDigNota::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == StgQuest && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down) {
        const int linha = StgQuest->currentRow();
        // Down on the last row adds another one if that row is filled. The key is not consumed, so
        // the grid then handles it and can move to the new row.
        if (linha == StgQuest->rowCount() - 1 && !texto(StgQuest, linha).isEmpty())
            StgQuest->insertRow(StgQuest->rowCount());
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmDigNota::SomaQuestoes()
{
    double soma = 0;
    for (int i = 0; i < StgQuest->rowCount(); ++i) {
        const QString t = texto(StgQuest, i);
        // The sum ends at the first blank cell: 2, 3, blank, 4 gives 5.
        if (t.isEmpty())
            break;
        cdm::Nota n;
        // An unreadable mark leaves the previous total standing.
        if (!cdm::LeNota(t, &n))
            return;
        soma += *n;
    }
    EdtTotal->setText(cdm::FormataNota(soma));
}

// A blank cell is valid, as LeNota reads it as null, and so is having no current cell.
bool TFrmDigNota::QuestaoAtualValida() const
{
    cdm::Nota n;
    const int linha = StgQuest->currentRow();
    return linha < 0 || cdm::LeNota(texto(StgQuest, linha), &n);
}

void TFrmDigNota::Confirma()
{
    cdm::Nota n;
    if (!cdm::LeNota(EdtTotal->text(), &n) || !n) {
        ui::Prompts::error(QStringLiteral("Total da prova inválido!"));
        EdtTotal->setFocus();
        return;
    }
    // Only an exam has questions to check; otherwise the grid is hidden.
    if (modo_ == 0 && !QuestaoAtualValida()) {
        ui::Prompts::error(kQuestaoInvalida);
        return;
    }
    accept();
}

void TFrmDigNota::Limpa()
{
    if (!ui::Prompts::confirm(QStringLiteral("Limpa campo de nota?")))
        return;
    limpar_ = true;
    // Confirma may refuse and leave the dialog open. The flag is then withdrawn, or a mark
    // confirmed later would come back as -1.
    Confirma();
    if (result() != QDialog::Accepted)
        limpar_ = false;
}

void TFrmDigNota::LimpaQuestoes()
{
    // With signals on, a change of cell would run SomaQuestoes and put the sum of an empty grid
    // over EdtTotal. Rows added with Down are dropped, back to five.
    const QSignalBlocker b(StgQuest);
    StgQuest->clearContents();
    StgQuest->setRowCount(5);
}
