/*
 * Builds the base of the validity date dialogs and holds the one check they share. The date is
 * read from the field each time it is needed, and the same check serves both leaving the field and
 * a derived Grava.
 */
#include "enrolment/enrolbar/DialogoValidade.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogoValidade::DialogoValidade(QWidget* parent, const QString& nome, const QString& titulo) : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(new QLabel(QStringLiteral("Data de Validade da Pré-Matrícula"), this));
    wwDclDatVal = new CampoData(this);
    wwDclDatVal->setObjectName(QStringLiteral("wwDclDatVal"));
    // The slashes belong to the mask, so text() returns them even with no digit typed; emptiness
    // is therefore tested with DataVazia, not isEmpty.
    wwDclDatVal->setInputMask(QStringLiteral("00/00/0000;_"));
    layout_->addWidget(wwDclDatVal);
    auto* barra = new QHBoxLayout;
    BtnGravar = new QPushButton(QStringLiteral("&GRAVAR"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnGravar->setToolTip(QStringLiteral("Grava dados da Pré-Matrícula do Aluno"));
    BtnGravar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancelar Operação corrente"));
    barra->addStretch();
    barra->addWidget(BtnGravar);
    barra->addWidget(BtnCancelar);
    layout_->addLayout(barra);
    wwDclDatVal->installEventFilter(this);
    connect(wwDclDatVal, &QLineEdit::textChanged, this,
            [this] { BtnGravar->setEnabled(!DataVazia(wwDclDatVal->text())); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { Grava(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    wwDclDatVal->setFocus();
}

// The button bar is the layout's last item, so count() - 1 inserts just above it: with label,
// field and bar the index is 2, and later controls follow in call order.
void DialogoValidade::adiciona(QWidget* controle) { layout_->insertWidget(layout_->count() - 1, controle); }

QDate DialogoValidade::Validade() const { return LeData(wwDclDatVal->text()); }

bool DialogoValidade::ValidaValidade()
{
    if (!ValidaData(wwDclDatVal))
        return false;
    // Today's date passes; only an earlier one is refused. The form is checked first, so only a
    // readable date is compared.
    if (Validade() < ObtemDataServidor()) {
        ui::Prompts::error(QStringLiteral("Data Inferior à data atual!"));
        wwDclDatVal->setFocus();
        return false;
    }
    return true;
}

bool DialogoValidade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDclDatVal && event->type() == QEvent::FocusOut && !DataVazia(wwDclDatVal->text())) {
        // During FocusOut, focusWidget() already gives the control receiving the focus.
        QWidget* destino = QApplication::focusWidget();
        if (destino != BtnCancelar)
            ValidaValidade();
    }
    return QDialog::eventFilter(watched, event);
}

void DialogoValidade::reject()
{
    // Escape and the window's close button also end here, and an empty field makes eventFilter
    // skip the check.
    wwDclDatVal->clear();
    QDialog::reject();
}
