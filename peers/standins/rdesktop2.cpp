// Stand-in for the remote-desktop program of desktop brokers. It records its arguments and, when
// asked to and a real RDP client is installed, hands the session over to it.

#include "standin_common.h"

#include <QCoreApplication>
#include <QProcess>

int main(int argc, char *argv[])
{
    const QStringList args = commandLineArgs(argc, argv);
    QCoreApplication app(argc, argv);
    recordInvocation(QStringLiteral("rdesktop2"), args);
    if (!handOverRequested())
        return 0;

    RealClient client = RealClient::FreeRdp;
    QString program = findInPath({QStringLiteral("xfreerdp"), QStringLiteral("xfreerdp3")});
    if (program.isEmpty()) {
        client = RealClient::Rdesktop;
        program = findInPath({QStringLiteral("rdesktop")});
    }
    if (program.isEmpty()) {
        qCWarning(lcStandin) << "hand-over requested, but no xfreerdp, xfreerdp3 or rdesktop in PATH;"
                                " ending as a stand-in";
        return 0;
    }

    QProcess *process = startRealClient(program, rdesktop2Handover(args, client), &app);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &app,
        [](int exitCode, QProcess::ExitStatus) { QCoreApplication::exit(exitCode); });
    QObject::connect(process, &QProcess::errorOccurred, &app, [process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(lcStandin).noquote()
            << "the real client did not start (" + process->errorString() + "); ending as a stand-in";
        QCoreApplication::exit(0);
    });
    return app.exec();
}
