#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

class RealSession;

// The session's side of the client's local message channel, as the application-broker stand-in
// plays it: reports the session's progress, records what the client sends, and says "close" when
// the session ends. With a real client, the progress is the real client's, and a failure is told
// to the client as "SESSIONERROR:" and the reason before the "close".
class AppSession : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        int stepMs; // pause between two messages, so that each arrives as one read
        int sessionMs; // length of a session without a real client
    };

    AppSession(quint16 port, Timing timing, QObject *parent = nullptr);

    // realSession may be null; otherwise it drives the progress and the end.
    void start(RealSession *realSession);

signals:
    void finished();

private:
    void onConnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void post(const QByteArray &message);
    void sendNext();
    void recordReceived();
    void onChannelLost();
    void onRealConnected();
    void onRealEnded(const QString &reason);
    void onRealFailedToStart(const QString &error);
    bool handedOver() const;
    void end();
    void finish();

    quint16 port;
    Timing timing;
    QTcpSocket socket;
    QTimer connectTimer;
    QTimer stepTimer;
    QTimer sessionTimer;
    QPointer<RealSession> realSession;
    QByteArrayList outbox; // messages waiting for their turn on the channel
    bool channelOpen = false;
    bool channelLost = false;
    bool ending = false; // "close" is queued: the session is over once it is out
    bool done = false;
};
