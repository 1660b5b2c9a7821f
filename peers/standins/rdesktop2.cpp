// Stand-in for the remote-desktop program of desktop brokers. It records its arguments and, where
// a real RDP client is installed, hands the session over to it. The client starts it detached and
// never hears from it again, so a failure is shown here, in a small window of its own.

#include "realsession.h"
#include "standin_common.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

// Runs the session and returns why it failed, empty when it ended normally or was not handed over.
QString runSession(int &argc, char *argv[], const QStringList &args)
{
    QCoreApplication app(argc, argv);
    recordInvocation(QStringLiteral("rdesktop2"), args);
    notePid(QCoreApplication::applicationPid());
    if (!handOverRequested())
        return QString();

    RealClient client = RealClient::FreeRdp;
    QString program = findInPath({QStringLiteral("xfreerdp"), QStringLiteral("xfreerdp3")});
    if (program.isEmpty()) {
        client = RealClient::Rdesktop;
        program = findInPath({QStringLiteral("rdesktop")});
    }
    if (program.isEmpty()) {
        qCInfo(lcStandin) << "no xfreerdp, xfreerdp3 or rdesktop in PATH: nothing to hand the session to";
        return QString();
    }

    QString reason;
    RealSession session(
        client, program, rdesktop2Handover(args, client), RealSession::timingFromEnvironment());
    QObject::connect(&session, &RealSession::ended, &app, [&reason](const QString &why) {
        reason = why;
        QCoreApplication::quit();
    });
    QObject::connect(&session, &RealSession::failedToStart, &app, [&reason, &program](const QString &error) {
        reason = QStringLiteral("The remote desktop client %1 could not be started: %2").arg(program, error);
        QCoreApplication::quit();
    });
    session.start();
    app.exec();
    return reason;
}

// Whether a window can reach a user: not on the platforms that draw nowhere (where a box would
// wait for ever), and on X11 or Wayland only with a display to draw on.
bool windowCanBeSeen()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return false;
#ifdef Q_OS_MACOS
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Only a failure needs a window, so the session itself runs without one; the window's
// application object is made once the session's is gone.
void showFailure(int &argc, char *argv[], const QString &reason)
{
    std::fprintf(stderr, "rdesktop2: %s\n", qUtf8Printable(reason));
    if (!windowCanBeSeen())
        return;
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Remote desktop"), reason, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("sessionFailure"));
    box.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList args = commandLineArgs(argc, argv);
    const QString reason = runSession(argc, argv, args);
    if (!reason.isEmpty())
        showFailure(argc, argv, reason);
    forgetPids();
    return reason.isEmpty() ? 0 : 1;
}
