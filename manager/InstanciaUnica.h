#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One Paxtor per user and desktop. The first start listens on a local socket named after the user and the
// desktop in the user's runtime folder; a later start finds it there, asks it to come to the front and leaves.
// The check and the listen happen behind a lock file, so two starts at once still leave one listener, and a
// socket left behind by a crashed run (nobody answers) is removed.
class InstanciaUnica : public QObject {
    Q_OBJECT

public:
    explicit InstanciaUnica(const QString& nome = NomePadrao(), QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // False when another instance was running and has been asked to come to the front.
    bool primeira() const { return primeira_; }
    // The socket's path.
    const QString& caminho() const { return caminho_; }

    // "paxtor-" + the user id + the desktop (the display's name, kept to letters and digits).
    static QString NomePadrao();

signals:
    // A later start asked this one to come to the front; emitted from the event loop, after its connection's signal.
    void trazerParaFrente();

private:
    void atende();

    QString caminho_;
    QLocalServer* servidor_ = nullptr;
    bool primeira_ = true;
};
