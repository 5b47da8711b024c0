/*
 * Edits one line of text and closes on OK; the dialog has no getter, so the text is read from the
 * public EdtRstCon.
 */
#include "reports/controls/TFrmRstConDlg.h"

#include "core/kit/PecasDialogo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmRstConDlg::TFrmRstConDlg(const QString& atual, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Digite o Resultado do Contato"));
    EdtRstCon = CampoTexto(this, "EdtRstCon", 60, false);
    EdtRstCon->setText(atual);
    EdtRstCon->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EdtRstCon);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    // BtnOK is filled in by BarraConfirmaCancela, so this connection must come after it.
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}
