#include "launch/testthread.h"

#include "app/logging.h"
#include "platform/processstarter.h"

TestThread::TestThread()
    : QThread(nullptr)
{
}

void TestThread::setMessage(QString command)
{
    program = command;
}

void TestThread::setArguments(const QStringList &list)
{
    arguments = list;
}

void TestThread::run()
{
    QString error;
    const qint64 pid = startSessionProgram(program, arguments, &error);
    if (pid == 0) {
        qCWarning(lcLaunch) << "cannot start" << program << ":" << error;
        emit startFailed(program);
        return;
    }
    qCDebug(lcLaunch) << "started" << program << "as process" << pid;
    emit programStarted();
}
