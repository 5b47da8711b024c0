/*
 * Shows two flat buttons, each opening one of the expense-control dialogs modally over this one.
 * The constructor ties each button to its own instance of AbreControle, and the registration at
 * the end makes the dialog available under the key MitCDP.
 */
#include "reports/expenses/TFrmCDP.h"

#include "core/session/ScreenRegistry.h"
#include "platform/ui/Prompts.h"
#include "reports/expenses/TFrmCDPReg.h"
#include "reports/expenses/TFrmCDPRev.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Opens a control modally and frees it unless it freed itself.
template <class Tela>
void AbreControle(QWidget* pai)
{
    // Both dialogs set WA_DeleteOnClose, so the object may be gone once the modal run returns. The
    // QPointer is then null and the delete does nothing; a plain pointer would be freed twice.
    const QPointer<QDialog> tela = new Tela(pai);
    ui::runModal(*tela);
    delete tela.data();
}

QPushButton* Ligacao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFlat(true);
    b->setMinimumHeight(48);
    return b;
}

}  // namespace

TFrmCDP::TFrmCDP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCDP"));
    setWindowTitle(QStringLiteral("CDP - CONT. DE DESPESA DE PROFESSORES"));
    auto* layout = new QVBoxLayout(this);
    auto* regulares = Ligacao(this, QStringLiteral("PanCurReg"), QStringLiteral("CURSOS REGULARES"));
    auto* revisao = Ligacao(this, QStringLiteral("PanCurRev"), QStringLiteral("CURSOS DE REVISÃO E ATIVIDADES EXTRAS"));
    layout->addWidget(regulares);
    layout->addWidget(revisao);
    connect(regulares, &QPushButton::clicked, this, [this] { AbreControle<TFrmCDPReg>(this); });
    connect(revisao, &QPushButton::clicked, this, [this] { AbreControle<TFrmCDPRev>(this); });
}

REGISTER_SCREEN("MitCDP", OpenMode::Modal, TFrmCDP)
