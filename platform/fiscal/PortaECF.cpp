/*
 * Holds the process's one printer port in a function-local static and builds it from the machine
 * settings when it is first asked for. Any setting but "serial" gives the emulator, which gets its
 * state file and paper roll here.
 */
#include "platform/fiscal/PortaECF.h"

#include "platform/fiscal/EmuladorECF.h"
#include "platform/fiscal/SerialECF.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ecf {

namespace {

std::unique_ptr<PortaECF>& instalada()
{
    static std::unique_ptr<PortaECF> porta;
    return porta;
}

std::unique_ptr<PortaECF> daConfiguracao()
{
    if (settings::machineSettings()->value("ECF/Dispositivo").toString() == QLatin1String("serial"))
        return std::make_unique<SerialECF>();
    auto emulador = std::make_unique<EmuladorECF>(QDir(pastaECF()).filePath(QStringLiteral("emulador.json")));
    emulador->ArquivoBobina = bobinaEmulador();
    return emulador;
}

}  // namespace

PortaECF& portaECF()
{
    if (!instalada())
        instalada() = daConfiguracao();
    return *instalada();
}

// Destroys the port installed before, so a reference got from portaECF() must not be kept across
// this call.
void instalaPortaECF(std::unique_ptr<PortaECF> porta) { instalada() = std::move(porta); }

QString bobinaEmulador()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documentos).filePath(QStringLiteral("Marvesta/ECF/Bobina do ECF 001.txt"));
}

QString pastaECF()
{
    const QString pasta = QDir(settings::dataDir()).filePath(QStringLiteral("ecf"));
    QDir().mkpath(pasta);
    // Applied on each call, so a folder that already existed is narrowed too.
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pasta;
}

}  // namespace ecf
