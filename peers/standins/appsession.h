#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

class QProcess;

// The session's side of the client's local message channel, as the application-broker stand-in
// plays it: greets the client with the session's progress, records what the client sends, and
// says "close" when the session ends. With a real client, the session lasts as long as it runs.
class AppSession : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        int stepMs; // pause between two greeting messages, so that each arrives as one read
        int sessionMs; // length of a session without a real client
    };

    AppSession(quint16 port, Timing timing, QObject *parent = nullptr);

    // realClient may be null; otherwise the session ends when it finishes.
    void start(QProcess *realClient);

signals:
    void finished();

private:
    void onConnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void sendNextGreeting();
    void recordReceived();
    void onChannelLost();
    void onRealClientFailed();
    bool handedOver() const;
    void finish();

    quint16 port;
    Timing timing;
    QTcpSocket socket;
    QTimer connectTimer;
    QTimer stepTimer;
    QTimer sessionTimer;
    QPointer<QProcess> realClient;
    int greetingsSent = 0;
    bool channelOpen = false;
    bool channelLost = false;
    bool done = false;
};
