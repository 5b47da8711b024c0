#include "platform/fiscal/PortaECF.h"

#include "platform/fiscal/EmuladorECF.h"
#include "platform/fiscal/SerialECF.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>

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
    return std::make_unique<EmuladorECF>(QDir(pastaECF()).filePath(QStringLiteral("emulador.json")));
}

}  // namespace

PortaECF& portaECF()
{
    if (!instalada())
        instalada() = daConfiguracao();
    return *instalada();
}

void instalaPortaECF(std::unique_ptr<PortaECF> porta) { instalada() = std::move(porta); }

QString pastaECF()
{
    const QString pasta = QDir(settings::dataDir()).filePath(QStringLiteral("ecf"));
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pasta;
}

}  // namespace ecf
