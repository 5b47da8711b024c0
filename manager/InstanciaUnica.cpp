#include "manager/InstanciaUnica.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int kEsperaMs = 2000;
const QByteArray kPedido = "raise\n";

// Asks a running instance to come to the front; false when nobody listens on the path.
bool pedeParaTrazer(const QString& caminho)
{
    QLocalSocket socket;
    socket.connectToServer(caminho);
    if (!socket.waitForConnected(kEsperaMs))
        return false;
    socket.write(kPedido);
    socket.waitForBytesWritten(kEsperaMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

QString InstanciaUnica::NomePadrao()
{
    QString tela = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    tela.remove(QRegularExpression("[^A-Za-z0-9]"));
    return QString("paxtor-%1%2").arg(getuid()).arg(tela.isEmpty() ? QString() : "-" + tela);
}

InstanciaUnica::InstanciaUnica(const QString& nome, QObject* parent) : QObject(parent)
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    caminho_ = pasta + "/" + nome;
    QLockFile trava(caminho_ + ".lock");
    trava.lock();
    if (pedeParaTrazer(caminho_)) {
        primeira_ = false;
        return;
    }
    QLocalServer::removeServer(caminho_);
    servidor_ = new QLocalServer(this);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    servidor_->listen(caminho_);
    connect(servidor_, &QLocalServer::newConnection, this, &InstanciaUnica::atende);
}

InstanciaUnica::~InstanciaUnica()
{
    if (servidor_)
        servidor_->close();
}

void InstanciaUnica::atende()
{
    while (QLocalSocket* socket = servidor_->nextPendingConnection()) {
        // The raise runs from the event loop, never inside the socket's signal: the prompt and the settings it may
        // open outlive the connection, which is deleted when the second start ends.
        auto le = [this, socket] {
            if (socket->readAll().contains(kPedido.trimmed()))
                QMetaObject::invokeMethod(this, &InstanciaUnica::trazerParaFrente, Qt::QueuedConnection);
        };
        connect(socket, &QLocalSocket::readyRead, this, le);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            le();
    }
}
