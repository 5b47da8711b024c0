/*
 * Shows a memo in a dialog whose OK button becomes available once the text changes after opening.
 */
#include "core/kit/TFrmDigMemo.h"

#include "core/kit/PecasDialogo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDigMemo::TFrmDigMemo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("RESULTADO DO CONTATO"));
    auto* layout = new QVBoxLayout(this);
    MemGenerico = new QPlainTextEdit(this);
    MemGenerico->setObjectName(QStringLiteral("MemGenerico"));
    MemGenerico->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(MemGenerico, 1);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    resize(480, 300);
    connect(MemGenerico, &QPlainTextEdit::textChanged, this, [this] { BtnOK->setEnabled(true); });
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmDigMemo::showEvent(QShowEvent* event)
{
    // Text set by the caller before showing also emits textChanged and enables OK, so the button
    // is disabled again at each showing.
    BtnOK->setEnabled(false);
    QDialog::showEvent(event);
}
