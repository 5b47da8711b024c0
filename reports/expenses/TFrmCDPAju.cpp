/*
 * Lists the classes of one level and lets the user change each one's trial teacher. A double click
 * or a key on the trial column leads to TrocaTentativa, which writes to the database at once and
 * then reloads the grid through Carrega. Row i of the grid is element i of turmas_, so both are
 * refilled together. Closing with the button saves nothing more; it only tells the caller to
 * recalculate.
 */
#include "reports/expenses/TFrmCDPAju.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/App.h"
#include "platform/ui/AjustesTela.h"
#include "reports/controls/GradeControle.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Index of the trial teacher's name in the column list given to the grid below; reordering those
// titles means changing this too.
constexpr int kColunaTentativa = 3;

}  // namespace

TFrmCDPAju::TFrmCDPAju(QWidget* parent, const QString& numPer, const cdp::Nivel& nivel)
    : QDialog(parent), numPer_(numPer), nivel_(nivel)
{
    setObjectName(QStringLiteral("FrmCDPAju"));
    setWindowTitle(QStringLiteral("CDP(1) - TENTATIVA DE AJUSTE ( ") + nivel.nivel + QStringLiteral(" )"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    wwDbgCDPAju = controles::Grade(this, QStringLiteral("wwDbgCDPAju"),
                                   {QStringLiteral("Prof. Existente\nNome no Horário"), QStringLiteral("Prof. Existente\nLetra"),
                                    QStringLiteral("Turma"), QStringLiteral("Prof. Tentativa\nNome no Horário"),
                                    QStringLiteral("Prof. Tentativa\nLetra")});
    ui::AjustaColunas(*wwDbgCDPAju);
    wwDbgCDPAju->installEventFilter(this);
    layout->addWidget(wwDbgCDPAju, 1);
    auto* calcula = new QPushButton(QStringLiteral("&CALCULAR"), this);
    calcula->setObjectName(QStringLiteral("BtnCalcula"));
    layout->addWidget(calcula, 0, Qt::AlignRight);
    connect(calcula, &QPushButton::clicked, this, &QDialog::accept);
    connect(wwDbgCDPAju, &QTableWidget::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (coluna == kColunaTentativa)
            EscolheTentativa(linha);
    });
    Carrega();
}

void TFrmCDPAju::Carrega()
{
    try {
        turmas_ = cdp::LeAjuste(App::instance().DtbRADEZE(), numPer_, nivel_.codCur, nivel_.numNiv);
    } catch (const std::exception& e) {
        turmas_.clear();
        erros::Mostra(e);
    }
    // Read before the row count changes, since shrinking the table can move the current cell. The
    // old row is then clamped: row 7 with 5 rows left becomes 4, and -1 (no current row) becomes
    // 0.
    const int atual = wwDbgCDPAju->currentRow();
    wwDbgCDPAju->setRowCount(int(turmas_.size()));
    for (int i = 0; i < turmas_.size(); ++i) {
        const cdp::TurmaAjuste& t = turmas_.at(i);
        controles::PreencheLinha(wwDbgCDPAju, i, {t.nomHor, t.let, QString::number(t.numTur), t.nomHorTen, t.letTen});
    }
    if (!turmas_.isEmpty())
        wwDbgCDPAju->setCurrentCell(qBound(0, atual, int(turmas_.size()) - 1), kColunaTentativa);
}

void TFrmCDPAju::EscolheTentativa(int linha)
{
    // A cancelled search yields no value and leaves the class as it was.
    if (const auto professor = TFrmConPro::EscolheProfessor(this))
        TrocaTentativa(linha, professor->CodPro);
}

void TFrmCDPAju::TrocaTentativa(int linha, int codPro)
{
    // Also covers the -1 that currentRow() gives on an empty grid, which the key handler passes on
    // unchecked.
    if (linha < 0 || linha >= turmas_.size())
        return;
    const cdp::TurmaAjuste& t = turmas_.at(linha);
    try {
        auto& c = App::instance().DtbRADEZE();
        if (codPro)
            cdp::GravaAjuste(c, numPer_, nivel_.codCur, nivel_.numNiv, t.numTur, codPro);
        else if (t.codProTen)
            cdp::RemoveAjuste(c, numPer_, nivel_.codCur, nivel_.numNiv, t.numTur);
    } catch (const std::exception& e) {
        // The grid goes back to what is stored before the message appears, and focus is not moved
        // to the button as it is after a success.
        Carrega();
        erros::Mostra(e);
        return;
    }
    Carrega();
    findChild<QPushButton*>(QStringLiteral("BtnCalcula"))->setFocus();
}

bool TFrmCDPAju::eventFilter(QObject* watched, QEvent* event)
{
    // Keys count only on the trial column. Returning true consumes them: an Enter left to travel
    // on could reach the dialog and press its default button, closing it.
    if (watched == wwDbgCDPAju && event->type() == QEvent::KeyPress
        && wwDbgCDPAju->currentColumn() == kColunaTentativa) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Delete) {
            TrocaTentativa(wwDbgCDPAju->currentRow(), 0);
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EscolheTentativa(wwDbgCDPAju->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
