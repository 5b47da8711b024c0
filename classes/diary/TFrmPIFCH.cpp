/*
 * Asks for the date from which the attendance sheet is printed. OK closes the dialog only when the
 * date passes ValidaData, so the caller should read Data after the dialog is accepted.
 */
#include "classes/diary/TFrmPIFCH.h"

#include "classes/diary/Componentes.h"
#include "core/data/Datas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPIFCH::TFrmPIFCH(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIFCH"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA IMPRIMIR A FICHA DE CHAMADA"));
    auto* l = new QVBoxLayout(this);
    wwDclDatFCH = new QLineEdit(this);
    wwDclDatFCH->setObjectName(QStringLiteral("wwDclDatFCH"));
    // With this mask text() keeps the slashes, so a field left blank reads "//" and not an empty
    // string.
    wwDclDatFCH->setInputMask(QStringLiteral("99/99/9999"));
    l->addWidget(wwDclDatFCH);
    l->addWidget(new QLabel(QStringLiteral("(A FCH será impressa a partir desta data até o final do mês selecionado)"), this));
    l->addLayout(diario::BotoesOkCancelar(this, BtnOk, BtnCancelar));
    connect(BtnOk, &QPushButton::clicked, this, &TFrmPIFCH::BtnOkClick);
}

QDate TFrmPIFCH::Data() const { return LeData(wwDclDatFCH->text()); }

void TFrmPIFCH::BtnOkClick()
{
    if (ValidaData(wwDclDatFCH))
        accept();
}
