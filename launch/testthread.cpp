#include "launch/testthread.h"

#include "app/logging.h"
#include "broker/replyfile.h"
#include "platform/processstarter.h"

TestThread::TestThread(const QString &replyFilePath, const QByteArray &replyBody, const QString &type,
    const SessionContext &context)
    : replyFilePath(replyFilePath)
    , replyBody(replyBody)
    , type(type)
    , context(context)
{
    static const int registered = qRegisterMetaType<PreparedLaunch>();
    Q_UNUSED(registered)
    // It is deleted on the pool's thread: it belongs to no thread's event loop.
    moveToThread(nullptr);
}

void TestThread::run()
{
    const PreparedLaunch launch = prepareLaunch(replyBody, type);
    if (launch.refusal != PreparedLaunch::Refusal::None) {
        storeReplyFile();
        emit refused(launch);
        return;
    }
    const LaunchCommand command = sessionCommand(launch, context);
    if (launch.type == QLatin1String("Application"))
        emit sessionStarting();
    QString error;
    const qint64 pid = startSessionProgram(command.program, command.arguments, &error);
    if (pid == 0) {
        qCWarning(lcLaunch) << "cannot start" << command.program << ":" << error;
        emit startFailed(command.program);
    } else {
        qCDebug(lcLaunch) << "started" << command.program << "as process" << pid;
        emit programStarted();
    }
    storeReplyFile();
}

// The ticket came from the bytes received, so a reply file that cannot be replaced costs the launch
// nothing: what it holds is never read here.
void TestThread::storeReplyFile()
{
    if (!writeReplyFile(replyFilePath, replyBody))
        qCWarning(lcLaunch) << "the launch reply could not be stored in" << replyFilePath;
}
