/*
 * Builds a dialog's button row, wired to accept() and reject() and centred by a stretch on either
 * side.
 */
#include "platform/ui/BarraOkCancelar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QHBoxLayout* barraOkCancelar(QDialog& dialogo)
{
    // Created without a parent, so the layout is the caller's until it is added to another one.
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialogo);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), &dialogo);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    botoes->addStretch();
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return botoes;
}

}  // namespace ui
