#pragma once

#include "handover.h"
#include "sessionend.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

class QTcpSocket;

// One run of a real RDP client for a stand-in: starts it with the credentials on its standard
// input, watches what it prints, ends it when it waits for an answer nobody will give, and tells
// in words why it ended.
class RealSession : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        int connectMs; // bound on connecting, once the client's progress can be seen
        int probeMs; // bound on the look at the target after a failed connection
    };
    // VELMAR_STANDIN_CONNECT_MS, or 15 s.
    static Timing timingFromEnvironment();

    RealSession(RealClient client, const QString &program, const HandoverCommand &command, Timing timing,
        QObject *parent = nullptr);

    // Starts the client once the event loop runs, so that every signal finds its connections.
    void start();

signals:
    void connected();
    // reason is empty for a session that ended normally.
    void ended(const QString &reason);
    void failedToStart(const QString &error);

private:
    void readOutput();
    void handleLine(const QString &line);
    void stopClient();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void probeTarget();
    void finish(std::optional<bool> listening);

    RealClient client;
    QString program;
    HandoverCommand command;
    Timing timing;
    QProcess process;
    QTimer connectTimer;
    QTimer killTimer;
    QPointer<QTcpSocket> probe;
    QByteArray pending; // output after the last complete line
    FreeRdpRun run;
    bool progressVisible = false; // the client's output arrives line by line
    bool stopping = false;
    bool done = false;
};
