/*
 * Asks for the number of lessons of a day through three radio buttons; the caller runs it modally
 * and then reads Resultado, which combines the way the dialog was closed with the button checked.
 */
#include "classes/diary/TFrmDigAulas.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmDigAulas::TFrmDigAulas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDigAulas"));
    setWindowTitle(QStringLiteral("INFORME O Nº DE AULAS"));
    auto* l = new QVBoxLayout(this);
    rbAula1 = new QRadioButton(QStringLiteral("1 Aula"), this);
    rbAula2 = new QRadioButton(QStringLiteral("2 Aulas"), this);
    rbAula3 = new QRadioButton(QStringLiteral("3 Aulas"), this);
    int n = 1;
    for (QRadioButton* r : {rbAula1, rbAula2, rbAula3}) {
        r->setObjectName(QStringLiteral("rbAula%1").arg(n++));
        l->addWidget(r);
    }
    // One button is checked from the start, so OK pressed at once already gives an answer, 1.
    rbAula1->setChecked(true);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("BtnOk"));
    botoes->addButton(QStringLiteral("CANCELAR"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botoes);
}

int TFrmDigAulas::Resultado() const
{
    // Closing by CANCELAR or Escape leaves a result other than Accepted, whatever button is
    // checked.
    if (result() != QDialog::Accepted)
        return 0;
    if (rbAula3->isChecked())
        return 3;
    return rbAula2->isChecked() ? 2 : 1;
}
