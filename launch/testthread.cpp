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
    if (!QProcess::startDetached(program, arguments)) {
        qCWarning(lcLaunch) << "cannot start" << program;
        emit startFailed(program);
    }
}
