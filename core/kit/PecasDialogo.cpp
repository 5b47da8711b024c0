/*
 * Builds named controls for dialogs and screens; each widget gets a parent, which then owns it,
 * and a name by which it can be found.
 */
#include "core/kit/PecasDialogo.h"

#include "platform/ui/Maiusculas.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QHBoxLayout* BarraConfirmaCancela(QDialog& dialogo, const QString& texto, QPushButton*& confirma, QPushButton*& cancela,
                                  const QString& nome)
{
    // The layout has no parent yet: the caller must add it to the dialog's own layout, and must
    // connect confirma, since only cancela is wired here.
    auto* barra = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes both buttons to the right.
    barra->addStretch();
    confirma = new QPushButton(texto, &dialogo);
    confirma->setObjectName(nome);
    confirma->setDefault(true);
    cancela = new QPushButton(QStringLiteral("&CANCELAR"), &dialogo);
    cancela->setObjectName(QStringLiteral("BtnCancelar"));
    barra->addWidget(confirma);
    barra->addWidget(cancela);
    QObject::connect(cancela, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return barra;
}

QLineEdit* CampoTexto(QWidget* dono, const char* nome, int maximo, bool maiusculas)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(maximo);
    // The validator is a child of the edit and is destroyed with it.
    if (maiusculas)
        e->setValidator(new ui::Maiusculas(e));
    return e;
}

QPushButton* Botao(QWidget* dono, const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

QLineEdit* CampoLeitura(QWidget* dono, const QString& nome, const QString& valor)
{
    auto* e = new QLineEdit(valor, dono);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}
