#pragma once

#include "platform/fiscal/PortaECF.h"

#include <QSerialPort>
#include <QString>

namespace ecf {

// A printer on a serial line. Ports 1..4 are the device paths of the machine settings "ECF/Porta1".."ECF/Porta4"
// (default /dev/ttyS0..3), at "ECF/Velocidade" (9600) 8N1; a reply not ended by "}" within "ECF/TempoResposta"
// milliseconds (5000) is no reply.
class SerialECF : public PortaECF {
public:
    SerialECF();
    int Abre(int porta) override;
    void Fecha() override;
    int Envia(const QByteArray& comando) override;
    QByteArray Le() override;

    // The device path of a port number, from the settings.
    static QString Dispositivo(int porta);

private:
    QSerialPort serial_;
    int tempoResposta_ = 5000;
};

}  // namespace ecf
