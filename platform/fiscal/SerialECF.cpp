/*
 * Talks to a printer over QSerialPort in turns: Envia frames and writes one command, then Le
 * gathers bytes until the "}" that ends the reply. Abre must succeed first; on a closed line Envia
 * returns 1 and Le an empty reply. The time limit is read once, in the constructor, the device
 * path and speed at each Abre.
 */
#include "platform/fiscal/SerialECF.h"

#include "platform/settings/Settings.h"

#include <QElapsedTimer>

namespace ecf {

SerialECF::SerialECF()
{
    tempoResposta_ = settings::machineSettings()->value("ECF/TempoResposta", 5000).toInt();
}

QString SerialECF::Dispositivo(int porta)
{
    return settings::machineSettings()
        ->value(QStringLiteral("ECF/Porta%1").arg(porta), QStringLiteral("/dev/ttyS%1").arg(porta - 1))
        .toString();
}

int SerialECF::Abre(int porta)
{
    if (serial_.isOpen() || porta < 1 || porta > 4)
        return 1;
    serial_.setPortName(Dispositivo(porta));
    if (!serial_.open(QIODevice::ReadWrite))
        return 2;
    serial_.setBaudRate(settings::machineSettings()->value("ECF/Velocidade", 9600).toInt());
    serial_.setDataBits(QSerialPort::Data8);
    serial_.setParity(QSerialPort::NoParity);
    serial_.setStopBits(QSerialPort::OneStop);
    serial_.setFlowControl(QSerialPort::NoFlowControl);
    serial_.clear();
    return 0;
}

void SerialECF::Fecha()
{
    if (serial_.isOpen())
        serial_.close();
}

int SerialECF::Envia(const QByteArray& comando)
{
    if (!serial_.isOpen())
        return 1;
    // Drops a late reply to an earlier command, which Le would otherwise take for the answer to
    // this one.
    serial_.clear(QSerialPort::Input);
    const QByteArray quadro = '\x1b' + comando + '}';
    if (serial_.write(quadro) != quadro.size())
        return 2;
    while (serial_.bytesToWrite() > 0)
        if (!serial_.waitForBytesWritten(tempoResposta_))
            return 3;
    return 0;
}

QByteArray SerialECF::Le()
{
    if (!serial_.isOpen())
        return {};
    QByteArray resposta;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        resposta += serial_.readAll();
        const qsizetype fim = resposta.indexOf('}');
        if (fim >= 0)
            return resposta.left(fim + 1);
        // The limit covers the whole reply, not each wait: with 5000 ms and 3200 gone, the next
        // wait gets 1800.
        const qint64 resta = tempoResposta_ - relogio.elapsed();
        if (resta <= 0 || !serial_.waitForReadyRead(int(resta)))
            return {};
    }
}

}  // namespace ecf
