/*
 * Runs the launcher from the single-instance check to the exit status. The application object must
 * already exist.
 */
#include "manager/Paxtor.h"

#include "core/session/InicioPrograma.h"
#include "manager/InstanciaUnica.h"
#include "manager/Tform_principal_paxtor.h"

#include <QApplication>
#include <QScreen>

int ExecutaPaxtor()
{
    InstanciaUnica instancia;
    if (!instancia.primeira())
        return 0;
    PreparaPrograma("Gerenciador de Programas PELX");

    Tform_principal_paxtor janela;
    // Connected before the set-up, whose prompts run event loops in which a later start's request
    // can arrive.
    QObject::connect(&instancia, &InstanciaUnica::trazerParaFrente, &janela, &Tform_principal_paxtor::TrazParaFrente);
    janela.adjustSize();
    janela.move(janela.screen()->availableGeometry().center() - janela.rect().center());
    janela.show();
    janela.activateWindow();
    // The first set-up runs now, whether or not the desktop reports the activation.
    janela.FormActivate();
    // Exiting before exec() has no effect, so an ended set-up must return here.
    if (janela.Encerrado())
        return janela.CodigoSaida();
    return QApplication::exec();
}
