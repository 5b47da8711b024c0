/*
 * Start and end steps shared by the suite's programs. PreparaPrograma works on qApp, so the
 * QApplication must exist before it is called.
 */
#include "core/session/InicioPrograma.h"

#include "core/session/App.h"
#include "core/session/IconeSuite.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Traducao.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>

void PreparaPrograma(const QString& nome)
{
    QApplication::setApplicationName(nome);
    QApplication::setWindowIcon(IconeSuite());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::instalaTraducoes(*qApp);
    ui::instalaAjustesDeTela(*qApp);
}

FimDaExecucao::~FimDaExecucao()
{
    App::instance().encerra();
}

bool LocalizaBanco()
{
    return semErro("Não foi possível preparar o banco de dados.", [] {
        ui::WaitCursor espera;
        // The returned parameters are not needed here: the call is made for its effect and for the
        // errors semErro shows.
        App::instance().branchParams();
        return true;
    });
}

void MostraMaximizada(QWidget& janela)
{
    janela.setGeometry(janela.screen()->availableGeometry());
    janela.showMaximized();
}
