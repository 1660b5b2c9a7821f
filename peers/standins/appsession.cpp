#include "appsession.h"

#include "standin_common.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QProcess>

namespace {

// The session's progress as the client expects to hear it, one message per write.
const char *const greetings[] = {"logon", "startshell", "SHELLOK", "APPSTART", "A+8B"};
constexpr int greetingCount = int(sizeof(greetings) / sizeof(greetings[0]));

// Bound on every wait for the channel, so that a stuck client cannot hang the stand-in.
constexpr int ioTimeoutMs = 5000;

} // namespace

AppSession::AppSession(quint16 port, Timing timing, QObject *parent)
    : QObject(parent)
    , port(port)
    , timing(timing)
{
    connectTimer.setSingleShot(true);
    connectTimer.setInterval(ioTimeoutMs);
    stepTimer.setSingleShot(true);
    stepTimer.setInterval(timing.stepMs);
    sessionTimer.setSingleShot(true);
    sessionTimer.setInterval(timing.sessionMs);

    connect(&socket, &QTcpSocket::connected, this, &AppSession::onConnected);
    connect(&socket, &QTcpSocket::errorOccurred, this, &AppSession::onSocketError);
    connect(&socket, &QTcpSocket::readyRead, this, &AppSession::recordReceived);
    connect(&socket, &QTcpSocket::disconnected, this, &AppSession::onChannelLost);
    connect(&connectTimer, &QTimer::timeout, this, [this] {
        qCWarning(lcStandin) << "no answer from the client's message channel on port" << this->port;
        socket.abort();
        onChannelLost();
    });
    connect(&stepTimer, &QTimer::timeout, this, &AppSession::sendNextGreeting);
    connect(&sessionTimer, &QTimer::timeout, this, &AppSession::finish);
}

void AppSession::start(QProcess *client)
{
    realClient = client;
    if (client) {
        connect(client, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &AppSession::finish);
        connect(client, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                onRealClientFailed();
        });
    }
    connectTimer.start();
    socket.connectToHost(QHostAddress::LocalHost, port);
}

void AppSession::onConnected()
{
    connectTimer.stop();
    channelOpen = true;
    sendNextGreeting();
}

void AppSession::onSocketError(QAbstractSocket::SocketError)
{
    // Once open, a broken channel also ends with disconnected().
    if (channelOpen)
        return;
    connectTimer.stop();
    qCWarning(lcStandin).noquote() << QStringLiteral(
        "cannot reach the client's message channel on port %1: %2")
                                          .arg(port)
                                          .arg(socket.errorString());
    onChannelLost();
}

void AppSession::sendNextGreeting()
{
    if (done || socket.state() != QAbstractSocket::ConnectedState)
        return;
    socket.write(greetings[greetingsSent]);
    if (!socket.waitForBytesWritten(ioTimeoutMs))
        qCWarning(lcStandin).noquote()
            << "could not send" << greetings[greetingsSent] << "-" << socket.errorString();
    // Waiting runs the socket's signals: the session may have ended meanwhile.
    if (done || channelLost)
        return;
    ++greetingsSent;
    if (greetingsSent < greetingCount)
        stepTimer.start();
    else if (!handedOver())
        sessionTimer.start();
}

void AppSession::recordReceived()
{
    const QByteArray data = socket.readAll();
    if (data.isEmpty())
        return;
    recordEntry({{QStringLiteral("program"), QStringLiteral("MacFreeRDP")},
        {QStringLiteral("received"), QString::fromUtf8(data)}});
}

void AppSession::onChannelLost()
{
    if (done || channelLost)
        return;
    channelLost = true;
    recordReceived();
    stepTimer.stop();
    sessionTimer.stop();
    if (handedOver()) {
        qCInfo(lcStandin) << "message channel gone; waiting for the real client to end";
        return;
    }
    finish();
}

void AppSession::onRealClientFailed()
{
    qCWarning(lcStandin).noquote() << "the real client did not start (" + realClient->errorString()
            + "); going on as a stand-in";
    realClient->disconnect(this);
    realClient = nullptr;
    if (channelLost)
        finish();
    else if (greetingsSent == greetingCount)
        sessionTimer.start();
}

bool AppSession::handedOver() const
{
    return !realClient.isNull();
}

void AppSession::finish()
{
    if (done)
        return;
    done = true;
    connectTimer.stop();
    stepTimer.stop();
    sessionTimer.stop();
    if (socket.state() == QAbstractSocket::ConnectedState) {
        socket.write("close");
        if (!socket.waitForBytesWritten(ioTimeoutMs))
            qCWarning(lcStandin).noquote() << "could not send close -" << socket.errorString();
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(ioTimeoutMs);
    } else {
        socket.abort();
    }
    emit finished();
}
