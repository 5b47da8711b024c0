#include "manager/Paxtor.h"

#include "core/session/IconeSuite.h"
#include "manager/InstanciaUnica.h"
#include "manager/Tform_principal_paxtor.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Traducao.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int ExecutaPaxtor()
{
    InstanciaUnica instancia;
    if (!instancia.primeira())
        return 0;
    QApplication::setApplicationName("Gerenciador de Programas PELX");
    QApplication::setWindowIcon(IconeSuite());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::instalaTraducoes(*qApp);
    ui::instalaAjustesDeTela(*qApp);

    Tform_principal_paxtor janela;
    QObject::connect(&instancia, &InstanciaUnica::trazerParaFrente, &janela, &Tform_principal_paxtor::TrazParaFrente);
    janela.adjustSize();
    janela.move(janela.screen()->availableGeometry().center() - janela.rect().center());
    janela.show();
    janela.activateWindow();
    // The first set-up runs now, whether or not the desktop reports the activation.
    janela.FormActivate();
    if (janela.Encerrado())
        return janela.CodigoSaida();
    return QApplication::exec();
}
