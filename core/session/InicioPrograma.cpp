#include "core/session/InicioPrograma.h"

#include "core/session/IconeSuite.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Traducao.h"

#include <QApplication>
#include <QLocale>

void PreparaPrograma(const QString& nome)
{
    QApplication::setApplicationName(nome);
    QApplication::setWindowIcon(IconeSuite());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::instalaTraducoes(*qApp);
    ui::instalaAjustesDeTela(*qApp);
}
