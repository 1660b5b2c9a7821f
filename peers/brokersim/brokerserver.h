#pragma once

#include "demodata.h"
#include "misbehaviour.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QTcpServer>
#include <QVector>

Q_DECLARE_LOGGING_CATEGORY(lcBrokerSim)

class QTcpSocket;

struct BrokerOptions
{
    QByteArray type = "Desktop";
    QString scenarioDir;
    QString logPath;
    // Without credentials every login is accepted.
    bool checkCredentials = false;
    QString user;
    QString password;
    QVector<Misbehaviour> misbehaviours;
};

// The broker on loopback: one GET per connection, answered and closed.
class BrokerServer : public QObject
{
    Q_OBJECT

public:
    explicit BrokerServer(const BrokerOptions &options, QObject *parent = nullptr);

    // Opens the log and listens on 127.0.0.1; announces the port on stdout.
    bool start(quint16 port);
    QString errorString() const;

private:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool drop = false;
    };

    // What the broker currently tells about itself, from the scenario's config.txt if there is one.
    struct Config
    {
        QByteArray text;
        QByteArray type;
        QByteArray agentPage;
    };

    void acceptConnections();
    void readRequest(QTcpSocket *socket);
    void handleRequest(QTcpSocket *socket, const QByteArray &requestLine);
    void logRequest(const QByteArray &target);
    Answer answer(BrokerCommand command, const RequestTarget &target, const Config &config);
    Answer launchTicket(const QByteArray &appId);
    Answer powerOperation(const QByteArray &desktopId, const QByteArray &operation);
    bool credentialsAccepted(const RequestTarget &target, const Config &config) const;
    Config currentConfig() const;
    std::optional<QByteArray> scenarioFile(const QString &name) const;
    QByteArrayList currentAppIds() const;
    static void deliver(QTcpSocket *socket, const Answer &answer);

    BrokerOptions options;
    DemoBroker demo;
    QTcpServer server;
    QFile log;
    // Bytes read so far of requests not yet complete.
    QHash<QTcpSocket *, QByteArray> incoming;
    QString error;
};
