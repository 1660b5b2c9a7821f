#pragma once

#include "launch/launchticket.h"

#include <QByteArray>
#include <QString>
#include <QThread>

// One launch reply, from its bytes to the session program started, off the window's thread: reads
// the ticket, checks it, resolves its host and starts the program as a separate process (program
// path and argument list: no shell, no text split again). Only then does it store the reply in its
// reply file, which nothing of the start waits for.
class TestThread : public QThread
{
    Q_OBJECT

public:
    TestThread(const QString &replyFilePath, const QByteArray &replyBody, const QString &type,
        const SessionContext &context);

signals:
    // Nothing may start; the reply file is stored already.
    void refused(const PreparedLaunch &launch);
    // An application broker's session program is about to start: it reports on the local channel.
    void sessionStarting();
    // The program runs.
    void programStarted();
    // The program could not be started.
    void startFailed(const QString &program);

protected:
    void run() override;

private:
    void storeReplyFile();

    QString replyFilePath;
    QByteArray replyBody;
    QString type;
    SessionContext context;
};
