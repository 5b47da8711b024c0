/*
 * Asks for a student's number of absences and returns it as an integer. DigitaFaltas fills the
 * fields, waits for the modal dialog and reads the text back; Confirma stands between the OK
 * button and accept, so the dialog stays open until the text is a number.
 */
#include "core/kit/TFrmDigFaltas.h"

#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmDigFaltas::TFrmDigFaltas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDigFaltas"));
    setWindowTitle(QStringLiteral("DIGITAÇÃO DO Nº DE FALTAS"));
    auto* form = new QFormLayout(this);
    EdtCodAlu = new QLineEdit(this);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    EdtCodAlu->setReadOnly(true);
    EdtNumFal = new QLineEdit(this);
    EdtNumFal->setObjectName(QStringLiteral("EdtNumFal"));
    form->addRow(QStringLiteral("Cód. do aluno"), EdtCodAlu);
    form->addRow(QStringLiteral("Nº de Faltas"), EdtNumFal);
    auto* botoes = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    form->addRow(botoes);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmDigFaltas::Confirma);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TFrmDigFaltas::DigitaFaltas(int codAlu, int atual, bool nulo)
{
    EdtCodAlu->setText(QString::number(codAlu));
    // A null count appears as an empty field, which keeps it distinct from a recorded 0.
    EdtNumFal->setText(nulo ? QString() : QString::number(atual));
    EdtNumFal->setFocus();
    if (ui::runModal(*this) != QDialog::Accepted)
        return -2;
    // The conversion cannot fail here, since Confirma has already checked the same trimmed text.
    return EdtNumFal->text().trimmed().toInt();
}

void TFrmDigFaltas::Confirma()
{
    bool ok = false;
    // Only the flag is used: " 3 " passes, while an empty text or "2,5" is refused.
    EdtNumFal->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Número de faltas inválido!"));
        EdtNumFal->setFocus();
        return;
    }
    accept();
}
