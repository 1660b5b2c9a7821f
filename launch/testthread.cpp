#include "launch/testthread.h"

#include "app/logging.h"

#include <QProcess>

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
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid)) {
        qCWarning(lcLaunch) << "cannot start" << program;
        emit startFailed(program);
        return;
    }
    qCDebug(lcLaunch) << "started" << program << "as process" << pid;
    emit programStarted();
}
