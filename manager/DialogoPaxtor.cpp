/*
 * Gives the settings dialogs a common frame and button row. The caller prepares the dialog, then
 * adds the returned row to its own layout.
 */
#include "manager/DialogoPaxtor.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

void PreparaDialogo(QDialog& dialogo, const QString& nome, const QString& titulo)
{
    dialogo.setObjectName(nome);
    dialogo.setWindowTitle(titulo);
    dialogo.setModal(true);
    // CustomizeWindowHint drops the default title-bar buttons, leaving the title. Changing flags
    // hides a visible window, so call this before showing it.
    dialogo.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QHBoxLayout* BotoesOkCancelar(QDialog& dialogo, const QString& nomeOk, const QString& textoOk,
                              const QString& nomeCancelar, std::function<void()> aoConfirmar)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    auto* ok = new QPushButton(textoOk, &dialogo);
    ok->setObjectName(nomeOk);
    ok->setDefault(true);
    // The callback alone decides whether the dialog closes, so it can keep it open on bad input.
    QObject::connect(ok, &QPushButton::clicked, &dialogo, std::move(aoConfirmar));
    auto* cancelar = new QPushButton("Cancelar", &dialogo);
    cancelar->setObjectName(nomeCancelar);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    linha->addWidget(ok);
    linha->addWidget(cancelar);
    return linha;
}
