/*
 * A small modal choice of which halves of the IFOP report to print, both ticked at first. The
 * caller reads the two answers after the dialog has been accepted.
 */
#include "classes/staff/TFrmPIIFOP.h"

#include "core/kit/PecasDialogo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPIIFOP::TFrmPIIFOP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIIFOP"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA EMISSÃO DO RELATÓRIO DO IFOP"));
    auto* layout = new QVBoxLayout(this);
    ChkAdm = new QCheckBox(QStringLiteral("Administração"), this);
    ChkAdm->setObjectName(QStringLiteral("ChkAdm"));
    ChkPro = new QCheckBox(QStringLiteral("Professores"), this);
    ChkPro->setObjectName(QStringLiteral("ChkPro"));
    for (QCheckBox* c : {ChkAdm, ChkPro}) {
        c->setChecked(true);
        layout->addWidget(c);
    }
    // BarraConfirmaCancela sets both pointers through references, so the connection to ok has to
    // come after that call.
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFrmPIIFOP::Administracao() const { return ChkAdm->isChecked(); }
bool TFrmPIIFOP::Professores() const { return ChkPro->isChecked(); }
