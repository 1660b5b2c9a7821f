#pragma once

#include "launch/launchticket.h"

#include <QByteArray>
#include <QObject>
#include <QRunnable>
#include <QString>

// One launch reply, from its bytes to the session program started, off the window's thread: reads
// the ticket, checks it, resolves its host and starts the program as a separate process (program
// path and argument list: no shell, no text split again). Only then does it store the reply in its
// reply file, which nothing of the start waits for. It runs on a waiting thread of the global
// thread pool, which deletes it afterwards: a thread made for each launch took up to 3 ms to get
// its first turn on a busy machine.
class TestThread : public QObject, public QRunnable
{
    Q_OBJECT

public:
    TestThread(const QString &replyFilePath, const QByteArray &replyBody, const QString &type,
        const SessionContext &context);

    void run() override;

signals:
    // Nothing may start; the reply file is stored already.
    void refused(const PreparedLaunch &launch);
    // An application broker's session program is about to start: it reports on the local channel.
    void sessionStarting();
    // The program runs.
    void programStarted();
    // The program could not be started.
    void startFailed(const QString &program);

private:
    void storeReplyFile();

    QString replyFilePath;
    QByteArray replyBody;
    QString type;
    SessionContext context;
};
