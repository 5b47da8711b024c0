#pragma once

#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QString>
#include <QVBoxLayout>

// An entry screen shown modally inside a dialog, bound to the opener's student (AlunoFixo) and period
// (PeriodoChamador).
template <typename Tela>
void AbreModal(QWidget* pai, const QString& periodoChamador, int alunoFixo)
{
    QDialog dialogo(pai);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tela = new Tela(&dialogo);
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    tela->PeriodoChamador = periodoChamador;
    tela->AlunoFixo = alunoFixo;
    layout->addWidget(tela);
    dialogo.setWindowTitle(tela->windowTitle());
    dialogo.resize(tela->size());
    ui::runModal(dialogo);
}
