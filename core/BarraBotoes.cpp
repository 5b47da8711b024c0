/*
 * Builds a dialog's button bar and hands both buttons back through the reference parameters. The
 * dialog owns the buttons, but the layout has no parent until the caller adds it to the dialog's
 * own.
 */
#include "core/BarraBotoes.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* BarraConfirmaCancela(QDialog& dialogo, const QString& texto, QPushButton*& confirma, QPushButton*& cancela,
                                  const QString& nome)
{
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    confirma = new QPushButton(texto, &dialogo);
    confirma->setObjectName(nome);
    cancela = new QPushButton(QStringLiteral("&CANCELAR"), &dialogo);
    cancela->setObjectName(QStringLiteral("BtnCancelar"));
    barra->addWidget(confirma);
    barra->addWidget(cancela);
    QObject::connect(cancela, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return barra;
}
