// Stand-in for the remote-desktop program of application brokers. It records its arguments, plays
// the session's side of the client's local message channel and, where xfreerdp is installed,
// hands the session itself over to it.

#include "appsession.h"
#include "realsession.h"
#include "standin_common.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    const QStringList args = commandLineArgs(argc, argv);
    QCoreApplication app(argc, argv);
    recordInvocation(QStringLiteral("MacFreeRDP"), args);
    notePid(QCoreApplication::applicationPid());

    RealSession *realSession = nullptr;
    if (handOverRequested()) {
        const QString program = findInPath({QStringLiteral("xfreerdp"), QStringLiteral("xfreerdp3")});
        if (program.isEmpty())
            qCInfo(lcStandin) << "no xfreerdp or xfreerdp3 in PATH: simulating the session";
        else
            realSession = new RealSession(RealClient::FreeRdp, program, macFreeRdpHandover(args),
                RealSession::timingFromEnvironment(), &app);
    }

    constexpr int defaultPort = 19999;
    int port = envNumber("VELMAR_STANDIN_CHANNEL_PORT", defaultPort);
    if (port == 0 || port > 65535)
        port = defaultPort;
    const AppSession::Timing timing {
        envNumber("VELMAR_STANDIN_STEP_MS", 400), envNumber("VELMAR_STANDIN_SESSION_MS", 20000)};
    AppSession session(quint16(port), timing);
    QObject::connect(&session, &AppSession::finished, &app, &QCoreApplication::quit);
    session.start(realSession);
    if (realSession)
        realSession->start();
    const int status = app.exec();
    forgetPids();
    return status;
}
