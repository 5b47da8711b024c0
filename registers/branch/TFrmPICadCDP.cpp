/*
 * Builds a dialog with two check boxes above an OK and cancel bar, and reports each choice by
 * reading its box at the moment of the call, so the dialog must still exist when the answers are
 * fetched.
 */
#include "registers/branch/TFrmPICadCDP.h"

#include "platform/ui/BarraOkCancelar.h"

#include <QCheckBox>
#include <QVBoxLayout>

TFrmPICadCDP::TFrmPICadCDP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmPICadCDP"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA O RELATÓRIO DO CADASTRO DE DESPESAS DE PROFESSOR"));
    auto* layout = new QVBoxLayout(this);
    ChbCurReg = new QCheckBox(QStringLiteral("Cursos Regulares"), this);
    ChbCurReg->setObjectName(QStringLiteral("ChbCurReg"));
    ChbCurReg->setChecked(true);
    ChbCurRev = new QCheckBox(QStringLiteral("Cursos de Revisão e Atividades Extras"), this);
    ChbCurRev->setObjectName(QStringLiteral("ChbCurRev"));
    ChbCurRev->setChecked(true);
    layout->addWidget(ChbCurReg);
    layout->addWidget(ChbCurRev);
    layout->addLayout(ui::barraOkCancelar(*this));
}

// Both boxes start ticked, but nothing here keeps one ticked, so a caller can get false from both
// accessors.
bool TFrmPICadCDP::Regulares() const { return ChbCurReg->isChecked(); }

bool TFrmPICadCDP::Revisao() const { return ChbCurRev->isChecked(); }
