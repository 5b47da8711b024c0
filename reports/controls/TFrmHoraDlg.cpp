/*
 * Lets the user type a time and keeps its parsed value in step with the text. Each edit reaches
 * Mudou, which parses it through LeHora, stores the result in hora_ and switches OK on or off, so
 * an accept through OK leaves a valid hora_.
 */
#include "reports/controls/TFrmHoraDlg.h"

#include "core/kit/PecasDialogo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TFrmHoraDlg::TFrmHoraDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hora"));
    EdtHora = new QLineEdit(this);
    EdtHora->setObjectName(QStringLiteral("EdtHora"));
    EdtHora->setInputMask(QStringLiteral("99:99;_"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Hora :"), this));
    linha->addWidget(EdtHora);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    // The field starts without a time and Mudou runs only on a change, so OK must start disabled
    // here.
    BtnOK->setEnabled(false);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(EdtHora, &QLineEdit::textChanged, this, &TFrmHoraDlg::Mudou);
}

QTime TFrmHoraDlg::LeHora(const QString& texto)
{
    // Rejects a half-filled mask before parsing; "24:00" passes this pattern but QTime finds it
    // invalid.
    static const QRegularExpression hhmm(QStringLiteral("^\\d\\d:\\d\\d$"));
    return hhmm.match(texto).hasMatch() ? QTime::fromString(texto, QStringLiteral("HH:mm")) : QTime();
}

void TFrmHoraDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EdtHora->setFocus();
}

void TFrmHoraDlg::Mudou(const QString& texto)
{
    hora_ = LeHora(texto);
    BtnOK->setEnabled(hora_.isValid());
}
