#include "realsession.h"

#include "standin_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>

#include <cstdio>

namespace {

// Enough of the client's output to classify its end; older output is dropped.
constexpr int maxKeptOutput = 256 * 1024;
// stopClient asks the client to terminate first; if it still runs after this many milliseconds,
// killTimer kills it.
constexpr int killAfterTerminateMs = 1500;

// Quotes empty words and words with spaces, so an empty domain shows as "" in the log. The mask
// turns " /P:abc" into " /P:****".
QString shownCommand(const QStringList &words)
{
    static const QRegularExpression shellPassword(QStringLiteral("( /P:)\\S*"));
    QStringList shown;
    for (const QString &word : words) {
        if (word.isEmpty() || word.contains(QLatin1Char(' ')))
            shown << QLatin1Char('"') + word + QLatin1Char('"');
        else
            shown << word;
    }
    // The arguments carry no password; the password hash inside the remote shell argument is
    // masked all the same.
    return shown.join(QLatin1Char(' ')).replace(shellPassword, QStringLiteral("\\1****"));
}

// Only used in the message for a changed certificate, to tell the user which file to edit.
QString knownHostsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("freerdp/known_hosts2"));
}

} // namespace

RealSession::RealSession(
    RealClient client, const QString &program, const HandoverCommand &command, Timing timing, QObject *parent)
    : QObject(parent)
    , client(client)
    , program(program)
    , command(command)
    , timing(timing)
{
    run.target = command.target;
    run.knownHostsFile = knownHostsFile();
    // Rounds up to whole seconds for the message: 15000 ms gives 15 and 1500 ms gives 2.
    run.timeoutSeconds = (timing.connectMs + 999) / 1000;
    // Error lines reach readOutput too, which lastFreeRdpError and the "printed" checks rely on.
    process.setProcessChannelMode(QProcess::MergedChannels);
    connectTimer.setSingleShot(true);
    connectTimer.setInterval(timing.connectMs);
    killTimer.setSingleShot(true);
    killTimer.setInterval(killAfterTerminateMs);

    // The credentials are written, then input is closed so the client finds nothing more to read.
    // The deadline runs only when progress is visible; otherwise the connected line may never
    // arrive in time and a working session would be killed.
    connect(&process, &QProcess::started, this, [this] {
        notePid(process.processId());
        process.write(this->command.input);
        process.closeWriteChannel();
        if (progressVisible)
            connectTimer.start();
    });
    connect(&process, &QProcess::readyRead, this, &RealSession::readOutput);
    connect(
        &process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &RealSession::onFinished);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // done is set here so that a later finish() cannot also emit ended.
        if (error == QProcess::FailedToStart && !done) {
            done = true;
            emit failedToStart(process.errorString());
        }
    });
    connect(&connectTimer, &QTimer::timeout, this, [this] {
        qCWarning(lcStandin).noquote()
            << "no connection to" << run.target << "after" << run.timeoutSeconds << "s; ending the client";
        run.timedOut = true;
        stopClient();
    });
    connect(&killTimer, &QTimer::timeout, &process, &QProcess::kill);
}

RealSession::Timing RealSession::timingFromEnvironment()
{
    // The probe bound is fixed at 2 s; only the connect bound comes from the environment.
    return {envNumber("VELMAR_STANDIN_CONNECT_MS", 15000), 2000};
}

void RealSession::start()
{
    QString startProgram = program;
    QStringList arguments = command.arguments;
    if (client == RealClient::FreeRdp) {
        // xfreerdp reports its progress on standard output, which it buffers when that is a pipe;
        // stdbuf makes it hand over each line as it is written.
        const QString stdbuf = findInPath({QStringLiteral("stdbuf")});
        if (!stdbuf.isEmpty()) {
            // Gives "stdbuf -oL program args…": prepending program first keeps "-oL" ahead of it.
            arguments.prepend(program);
            arguments.prepend(QStringLiteral("-oL"));
            startProgram = stdbuf;
            progressVisible = true;
        }
    }
    run.progressVisible = progressVisible;
    // Logs the client's own command, not the stdbuf wrapper.
    qCInfo(lcStandin).noquote() << "handing over to:"
                                << shownCommand(QStringList(program) + command.arguments);
    QMetaObject::invokeMethod(
        this, [this, startProgram, arguments] { process.start(startProgram, arguments); },
        Qt::QueuedConnection);
}

void RealSession::readOutput()
{
    // An incomplete last line stays in pending until its newline arrives: "ab\ncd" handles "ab\n"
    // and keeps "cd".
    pending += process.readAll();
    int end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(end + 1);
        pending.remove(0, end + 1);
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        handleLine(QString::fromLocal8Bit(line));
    }
    std::fflush(stderr);
}

void RealSession::handleLine(const QString &line)
{
    run.output += line;
    // Drops the oldest text, so only the last 262144 characters remain.
    if (run.output.size() > maxKeptOutput)
        run.output.remove(0, run.output.size() - maxKeptOutput);
    // For rdesktop the output is only kept, for its last line in the failure reason.
    if (client != RealClient::FreeRdp)
        return;
    if (!run.connected && freeRdpConnectedLine(line)) {
        run.connected = true;
        connectTimer.stop();
        emit connected();
    } else if (!run.certificateChanged && freeRdpCertificateChangedLine(line)) {
        qCWarning(lcStandin).noquote()
            << "the certificate of" << run.target << "has changed; ending the client";
        run.certificateChanged = true;
        stopClient();
    }
}

void RealSession::stopClient()
{
    connectTimer.stop();
    // Marks the end as caused here, so a signal exit is not counted as a crash and no probe
    // follows.
    stopping = true;
    process.terminate();
    killTimer.start();
}

void RealSession::onFinished(int exitCode, QProcess::ExitStatus status)
{
    connectTimer.stop();
    killTimer.stop();
    // A final line without a newline is still echoed and checked.
    if (!pending.isEmpty()) {
        pending += '\n';
        readOutput();
    }
    run.exitCode = exitCode;
    run.crashed = status == QProcess::CrashExit && !stopping;
    if (client == RealClient::FreeRdp && !run.connected && !stopping && !run.crashed
        && freeRdpTransportFailure(exitCode)) {
        // finish() then comes from the probe, so it must not run here.
        probeTarget();
        return;
    }
    finish(std::nullopt);
}

// A failed connection looks the same in xfreerdp's output whether nothing listens on the port or
// the server hung up at once; one plain TCP connection tells them apart.
void RealSession::probeTarget()
{
    // Splits at the last colon, so colons inside the host part stay with the host.
    const int colon = run.target.lastIndexOf(QLatin1Char(':'));
    const QString host = run.target.left(colon);
    const quint16 port = quint16(run.target.mid(colon + 1).toUInt());
    probe = new QTcpSocket(this);
    // Connected means listening, refused means not listening, any other error or the probe timeout
    // means unknown; the done guard in finish() keeps the first of them.
    connect(probe, &QTcpSocket::connected, this, [this] { finish(true); });
    connect(probe, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        finish(error == QAbstractSocket::ConnectionRefusedError ? std::optional<bool>(false) : std::nullopt);
    });
    QTimer::singleShot(timing.probeMs, this, [this] { finish(std::nullopt); });
    probe->connectToHost(host, port);
}

void RealSession::finish(std::optional<bool> listening)
{
    // Both the probe's signals and its timeout can arrive after the first call.
    if (done)
        return;
    done = true;
    if (probe)
        probe->abort();
    run.listening = listening;
    QString reason;
    if (client == RealClient::FreeRdp)
        reason = freeRdpFailureReason(run);
    else
        reason = rdesktopFailureReason(run.target, run.exitCode, run.crashed, run.output);
    if (reason.isEmpty()) {
        qCInfo(lcStandin) << "the session ended";
    } else {
        qCWarning(lcStandin).noquote() << "the session failed:" << reason;
        recordEntry({{QStringLiteral("program"), QCoreApplication::applicationName()},
            {QStringLiteral("failure"), reason}});
    }
    emit ended(reason);
}
