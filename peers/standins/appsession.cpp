#include "appsession.h"

#include "realsession.h"
#include "standin_common.h"

#include <QHostAddress>
#include <QJsonObject>

namespace {

// The progress the client expects to hear before the application is up, and after it.
const char *const startingMessages[] = {"logon", "startshell", "SHELLOK"};
const char *const startedMessages[] = {"APPSTART", "A+8B"};

// Bound on every wait for the channel, so that a stuck client cannot hang the stand-in.
constexpr int ioTimeoutMs = 5000;
// Time the client gets to read the failure before "close" follows it.
constexpr int errorBeforeCloseMs = 200;

} // namespace

AppSession::AppSession(quint16 port, Timing timing, QObject *parent)
    : QObject(parent)
    , port(port)
    , timing(timing)
{
    connectTimer.setSingleShot(true);
    connectTimer.setInterval(ioTimeoutMs);
    stepTimer.setSingleShot(true);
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
    connect(&stepTimer, &QTimer::timeout, this, &AppSession::sendNext);
    connect(&sessionTimer, &QTimer::timeout, this, &AppSession::end);
}

void AppSession::start(RealSession *real)
{
    realSession = real;
    for (const char *message : startingMessages)
        post(message);
    if (real) {
        connect(real, &RealSession::connected, this, &AppSession::onRealConnected);
        connect(real, &RealSession::ended, this, &AppSession::onRealEnded);
        connect(real, &RealSession::failedToStart, this, &AppSession::onRealFailedToStart);
    } else {
        for (const char *message : startedMessages)
            post(message);
    }
    connectTimer.start();
    socket.connectToHost(QHostAddress::LocalHost, port);
}

void AppSession::onConnected()
{
    connectTimer.stop();
    channelOpen = true;
    sendNext();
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

void AppSession::post(const QByteArray &message)
{
    outbox.append(message);
    if (channelOpen && !channelLost && !stepTimer.isActive())
        sendNext();
}

// One message per turn, stepMs apart, so that each arrives as one read; the session without a
// real client runs its time once everything is out, and an ending session finishes.
void AppSession::sendNext()
{
    if (done)
        return;
    if (outbox.isEmpty() || channelLost || !channelOpen) {
        if (ending)
            finish();
        else if (!handedOver() && outbox.isEmpty() && channelOpen && !sessionTimer.isActive())
            sessionTimer.start();
        return;
    }
    const QByteArray message = outbox.takeFirst();
    socket.write(message);
    if (!socket.waitForBytesWritten(ioTimeoutMs))
        qCWarning(lcStandin).noquote() << "could not send" << message << "-" << socket.errorString();
    // Waiting runs the socket's signals: the session may have ended meanwhile.
    if (done || channelLost)
        return;
    stepTimer.start(message.startsWith("SESSIONERROR:") ? errorBeforeCloseMs : timing.stepMs);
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
    if (handedOver() && !ending) {
        qCInfo(lcStandin) << "message channel gone; waiting for the real client to end";
        return;
    }
    finish();
}

void AppSession::onRealConnected()
{
    for (const char *message : startedMessages)
        post(message);
}

void AppSession::onRealEnded(const QString &reason)
{
    realSession = nullptr;
    if (!reason.isEmpty()) {
        // Whatever progress is still queued is past: the client hears the failure at once.
        outbox.clear();
        post("SESSIONERROR:" + reason.toUtf8());
    }
    end();
}

void AppSession::onRealFailedToStart(const QString &error)
{
    qCWarning(lcStandin).noquote() << "the real client did not start (" + error + "); going on as a stand-in";
    realSession = nullptr;
    for (const char *message : startedMessages)
        post(message);
    if (channelLost)
        finish();
}

bool AppSession::handedOver() const
{
    return !realSession.isNull();
}

void AppSession::end()
{
    if (ending)
        return;
    sessionTimer.stop();
    post("close");
    ending = true;
    // While the channel is still being opened, its outcome finishes the session.
    if (channelLost)
        finish();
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
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(ioTimeoutMs);
    } else {
        socket.abort();
    }
    emit finished();
}
