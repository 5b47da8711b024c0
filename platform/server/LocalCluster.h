#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace server {

class ServerError : public std::runtime_error {
public:
    explicit ServerError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct ClusterConfig {
    QString dataDir;     // the cluster's own folder: data/, the socket and the log live below it
    int port = 54329;
    QString adminUser = "sa";
    bool durable = true;  // false for throw-away test clusters (fsync off)
};

// A private PostgreSQL cluster on this machine: scram-sha-256 on 127.0.0.1 only, its socket in its own folder,
// a failed login answered only after a pause (auth_delay, given at the start to a cluster created without it).
// PostgreSQL refuses to run as root, so as root every server command runs as the postgres account, which
// then owns the cluster's folder.
class LocalCluster {
public:
    explicit LocalCluster(ClusterConfig config);

    bool initialised() const;
    void init(const QString& adminPassword);
    void start();
    void stop();
    // Listens on another port from its next start.
    void setPort(int port);
    bool running() const;
    const ClusterConfig& config() const { return config_; }

    // Folder of the PostgreSQL server programs (initdb, pg_ctl, ...).
    static QString binDir();
    static bool runningAsRoot();

private:
    QString pgData() const { return config_.dataDir + "/data"; }
    int run(const QString& program, const QStringList& args, QString* output = nullptr) const;
    QString readConf() const;
    void writeConf(const QString& text) const;

    ClusterConfig config_;
};

}  // namespace server
